#pragma once
// KKRLobbyPanel: VuduvAdido's lobby on screen, the party games' lobby view (PartyGameLobbyView)
// with four rows and the room settings (Settings opens them for the host). Leave asks first
// ("Want_To_Leave") and its alerts go through the HUD's alert popup. Main thread.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/component.hpp"
#include "games/party/party_game_lobby_view.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

struct UIAlertPopupData;

class KKRLobbyPanel final : public lv::engine::Cloneable<KKRLobbyPanel, PartyGameLobbyView> {
 public:
  static constexpr std::size_t kRows = 4;

  // Where its alerts show (the HUD's alert popup), and the way home after a confirmed leave.
  std::function<void(UIAlertPopupData)> showAlert;
  std::function<void()> onLeave;

  // The panel under the parent, closed.
  static KKRLobbyPanel* Build(lv::engine::Transform* parent);
  // An alert of the party-game text of the key with "OK" (and "Cancel"), the sound "cancel".
  void AlertPopup(const std::string& key, bool cancelable, std::function<void()> onAccept,
                  std::function<void()> onCancel = {});
  // Leave after the confirmation: the way home, else the game's lobby's leave.
  void OnLeaveTrigger() override;
};

}  // namespace Lumaville
