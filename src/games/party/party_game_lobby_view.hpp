#pragma once
// PartyGameLobbyView: a party game's lobby on screen, a panel with open and close over the game's
// lobby (its rows, ready map and room line, PartyGameLobbyPanel), down the right of the screen:
// the room line "name-(players/limit)" in its expanded and collapsed forms (each one's button opens
// the other), a row per player (name, "Host", ready or not, and for the host a kick button on every
// other row), and at the bottom the buttons Leave, Ready (under its cooldown's fill mask) or Start,
// and Settings where the game has room settings. The rows share the column by the room's player
// limit. The buttons are the game's lobby's actions (Start and Settings only for the host, Ready
// for the others). Main thread.
#include <cstddef>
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

// One player's row.
class PartyGameLobbyPlayerElement final : public lv::engine::Cloneable<PartyGameLobbyPlayerElement> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> readyText;
  lv::engine::Ref<lv::engine::GameObject> hostIcon;
  lv::engine::Ref<lv::engine::ui::Button> kickButton;
  // The player the row shows (empty when the row is unused).
  std::string userId;
};

class PartyGameLobbyView : public lv::engine::Cloneable<PartyGameLobbyView, ExternalPanel> {
 public:
  std::vector<lv::engine::Ref<PartyGameLobbyPlayerElement>> rows;
  lv::engine::Ref<PartyGameLobbySubInfoPanel> showMoreGUI;
  lv::engine::Ref<PartyGameLobbySubInfoPanel> showLessGUI;
  lv::engine::Ref<lv::engine::ui::Button> leaveButton;
  lv::engine::Ref<lv::engine::ui::Button> readyButton;
  lv::engine::Ref<lv::engine::ui::Button> startButton;
  // None where the game has no room settings.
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
  // The game's lobby the panel shows and whose actions its buttons are.
  lv::engine::Ref<PartyGameLobbyPanel> lobby;

  // A view under the parent (its object named `name`), closed, with `rowCount` rows (the most
  // players a room of the game takes) and the Settings button when `withSettings`.
  static PartyGameLobbyView* Build(const std::string& name, lv::engine::Transform* parent, std::size_t rowCount,
                                   bool withSettings);
  // The buttons bound (their listeners replaced), the labels set, the room line expanded.
  void Initialize();
  // The host's kick of the player of row `index`: its button locked, the lobby's kick sent.
  void OnKickTrigger(std::size_t index);
  // Leave: the game's lobby's own (which asks first).
  virtual void OnLeaveTrigger();
  // The lobby on the panel: the room line, the rows, the host's or the others' buttons.
  void Refresh();
  // "Lobby: Haunt-(2/4); Hanako Host; Bojana Ready" for the answer script.
  std::string Describe() const;
  // How many rows share the column now (the room's player limit, at most the rows built).
  std::size_t ArrangedRows() const { return arranged_; }

 protected:
  // Lays the view out below the panel's object (the component added by the caller).
  void Lay(std::size_t rowCount, bool withSettings);
  void Update() override;

 private:
  // The rows down the column, each of the height that `count` rows leave.
  void ArrangeRows(std::size_t count);
  std::string shown_;
  std::size_t arranged_ = 0;
};

}  // namespace Lumaville
