/*
 * Builds an alert from localized texts and sends it to the panel's own popup or, without one, to
 * the navigator's. ShowPartyGameAlertPopup plays the sound, then passes BuildAlert's result to
 * ShowPopup.
 */
#include "games/party/party_game_popup_panel.hpp"

#include <utility>

#include "games/party/party_game_localize_key.hpp"
#include "localization/localization_system.hpp"
#include "games/party/party_game_sound.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

void PartyGamePopupPanel::ShowPopup(UIAlertPopupData data) {
  if (alertPopup) {
    alertPopup(std::move(data));
  } else {
    NavigatorState::ShowAlertPopup(std::move(data));
  }
}

UIAlertPopupData PartyGamePopupPanel::BuildAlert(const std::string& localizeId, std::function<void()> onAccept,
                                                 std::function<void()> onCancel) {
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetPartyGameLocalized(localizeId);
  data.confirm = LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::OK);
  // Without a cancel action neither the text nor the callback is set, so both keep the defaults of
  // UIAlertPopupData.
  if (onCancel) {
    data.cancel = LocalizationSystem::GetPartyGameLocalized("Cancel");
    data.OnCancel = std::move(onCancel);
  }
  // The accept action is passed on unchecked, so an empty one leaves OnConfirm empty.
  data.OnConfirm = std::move(onAccept);
  return data;
}

void PartyGamePopupPanel::ShowPartyGameAlertPopup(const std::string& localizeId, std::function<void()> onAccept,
                                                  std::function<void()> onCancel) {
  PlayPartyGameSound("cancel");
  ShowPopup(BuildAlert(localizeId, std::move(onAccept), std::move(onCancel)));
}

}  // namespace Lumaville
