/*
 * Turns a message type into a localization key, the key into text, and the text into a popup with
 * no close action.
 */
#include "ui/state/popup_manager.hpp"

#include "ui/localization/localization_system.hpp"
#include "ui/state/navigator_state.hpp"

namespace Lumaville {

std::string_view PopupManager::LocalizationKey(PopupMessageType type) {
  switch (type) {
    case PopupMessageType::RequestFailed: return "request_failed";
    case PopupMessageType::ClubEditing: return "club_editing";
    case PopupMessageType::MaritalEditing: return "marital_editing";
    case PopupMessageType::CantSell: return "popup_cant_sell";
    case PopupMessageType::ItemLocked: return "item_locked";
    case PopupMessageType::ItemLockedFormat: return "item_locked_specific";
    case PopupMessageType::CantExchange: return "cant_exchange";
    case PopupMessageType::MixFailed: return "mix_failed";
    case PopupMessageType::AlreadyClaimed: return "already_claimed";
    case PopupMessageType::ItemUnvaliable: return "data_item_error";
    // Listed by name instead of under a default label, so a compiler that checks switches can
    // point out a newly added type that has no case.
    case PopupMessageType::Default:
    case PopupMessageType::InvalidDate: break;
  }
  return {};
}

std::string PopupManager::GetLocalizationTextByType(PopupMessageType type, std::string_view cat) {
  const std::string_view key = LocalizationKey(type);
  // Checked before the lookup, so a type without a key yields an empty string and not a
  // placeholder for an empty key.
  if (key.empty()) return {};
  // The suffix is joined as it stands, with no separator; a caller that wants a space has to put
  // it in cat.
  return LocalizationSystem::GetText(key, true).append(cat);
}

void PopupManager::ShowMessagePopup(PopupMessageType type, std::string_view cat) {
  NavigatorState::ShowMessagePopup(GetLocalizationTextByType(type, cat), nullptr);
}

}  // namespace Lumaville
