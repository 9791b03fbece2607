/*
 * Puts a confirmation between the lobby's leave button and the actual leave. OnLeaveTrigger raises
 * the alert through AlertPopup, and the accept action picks the way out.
 */
#include "games/vuduvadido/kkr_lobby_panel.hpp"

#include <utility>

#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "games/party/party_game_lobby_panel.hpp"
#include "games/party/party_game_popup_panel.hpp"
#include "games/party/party_game_sound.hpp"

namespace Lumaville {

KKRLobbyPanel* KKRLobbyPanel::Build(lv::engine::Transform* parent) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("KKRLobbyPanel", parent);
  root->AddComponent<lv::engine::RectTransform>();
  root->SetActive(false);
  auto* panel = root->AddComponent<KKRLobbyPanel>();
  panel->Lay(kRows, true);
  return panel;
}

void KKRLobbyPanel::AlertPopup(const std::string& key, bool cancelable, std::function<void()> onAccept,
                               std::function<void()> onCancel) {
  // Cancelable alerts have their cancel button even without a cancel action.
  if (cancelable && !onCancel) onCancel = [] {};
  // A cancel action passed with cancelable false is dropped here, so such an alert has no cancel
  // action.
  UIAlertPopupData data =
      PartyGamePopupPanel::BuildAlert(key, std::move(onAccept), cancelable ? std::move(onCancel) : nullptr);
  PlayPartyGameSound("cancel");
  // Without a showAlert hook the alert is just logged and neither action runs, so a leave request
  // then has no effect.
  if (showAlert) {
    showAlert(std::move(data));
  } else {
    lv::engine::Debug::LogWarning("VuduvAdido lobby: no alert popup for \"" + key + "\"");
  }
}

void KKRLobbyPanel::OnLeaveTrigger() {
  // The alert may outlive the panel, so the action holds a Ref and does nothing once the panel is
  // gone.
  lv::engine::Ref<KKRLobbyPanel> self(this);
  AlertPopup("Want_To_Leave", true, [self] {
    KKRLobbyPanel* panel = self.Get();
    if (panel == nullptr) return;
    if (panel->onLeave) {
      panel->onLeave();
    } else if (PartyGameLobbyPanel* frame = panel->lobby.Get()) {
      frame->OnLeaveTrigger();
    }
  });
}

}  // namespace Lumaville
