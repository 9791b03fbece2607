#pragma once
// KKRLobbyPanel: VuduvAdido's lobby on screen, a panel with open and close over the frame's lobby
// (its rows, ready map and room line, PartyGameLobbyPanel): the room line "name-(players/limit)" in
// its expanded and collapsed forms (each one's button opens the other), a row per player (name,
// "Host", ready or not, and for the host a kick button on every other row), and the buttons Leave,
// Ready (under its cooldown's fill mask), Start and Settings, which the frame's lobby answers
// (Start and Settings only for the host, Ready for the others). Leave asks first
// ("Want_To_Leave"). Its alerts go through the HUD's alert popup. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/panels/external_panel.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class PartyGameLobbyPanel;
class PartyGameLobbySubInfoPanel;
struct UIAlertPopupData;

class KKRLobbyPlayerRow final : public lv::engine::Cloneable<KKRLobbyPlayerRow> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> readyText;
  lv::engine::Ref<lv::engine::GameObject> hostIcon;
  lv::engine::Ref<lv::engine::ui::Button> kickButton;
  // The player the row shows (empty when the row is unused).
  std::string userId;
};

class KKRLobbyPanel final : public lv::engine::Cloneable<KKRLobbyPanel, ExternalPanel> {
 public:
  static constexpr std::size_t kRows = 4;

  lv::engine::Ref<PartyGameLobbySubInfoPanel> showMoreGUI;
  lv::engine::Ref<PartyGameLobbySubInfoPanel> showLessGUI;
  std::vector<lv::engine::Ref<KKRLobbyPlayerRow>> rows;
  lv::engine::Ref<lv::engine::ui::Button> leaveButton;
  lv::engine::Ref<lv::engine::ui::Button> readyButton;
  lv::engine::Ref<lv::engine::ui::Button> startButton;
  lv::engine::Ref<lv::engine::ui::Button> settingButton;
  // The labels of Leave, Ready, Start and Settings (party-game texts): Ready's follows the local
  // player's ready state ("Lobby_Ready", and "Lobby_NotReady" once he is ready); Settings shows
  // the settings panel's title.
  lv::engine::Ref<lv::engine::ui::Text> leaveLabel;
  lv::engine::Ref<lv::engine::ui::Text> readyLabel;
  lv::engine::Ref<lv::engine::ui::Text> startLabel;
  lv::engine::Ref<lv::engine::ui::Text> settingLabel;
  // Over Ready: the ready cooldown's remaining seconds as its fill.
  lv::engine::Ref<lv::engine::ui::Image> readyMask;
  // The frame's lobby the panel shows and whose actions its buttons are.
  lv::engine::Ref<PartyGameLobbyPanel> lobby;
  // Where its alerts show (the HUD's alert popup), and the way home after a confirmed leave.
  std::function<void(UIAlertPopupData)> showAlert;
  std::function<void()> onLeave;

  // The panel under the parent, closed.
  static KKRLobbyPanel* Build(lv::engine::Transform* parent);
  // The buttons bound (their listeners replaced), the room line expanded.
  void Initialize();
  // The host's kick of the player of row `index`: its button locked, the frame's kick sent.
  void OnKickTrigger(std::size_t index);
  // The frame's lobby on the panel: the room line, the rows, the host's or the others' buttons.
  void Refresh();
  // An alert of the party-game text of the key with "OK" (and "Cancel"), the sound "cancel".
  void AlertPopup(const std::string& key, bool cancelable, std::function<void()> onAccept,
                  std::function<void()> onCancel = {});
  void OnLeaveTrigger();
  // "Lobby: Haunt-(2/4); Hanako Host; Bojana Ready" for the answer script.
  std::string Describe() const;

 protected:
  void Update() override;

 private:
  std::string shown_;
};

}  // namespace Lumaville
