/*
 * Turns a message type into localized text and hands it to NavigatorState as an alert popup or a
 * toast. Setup copies the key table into the singleton's map, LocalizationKey looks a type up in
 * it, and TextByType resolves the key and appends the caller's suffix. Both Show functions get
 * their text from TextByType, so a popup and a toast for the same type read alike.
 */
#include "ui_state/popup_manager.hpp"

#include <utility>

#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// The types that have a text, in the order of the enumeration.
constexpr std::pair<PopupMessageType, std::string_view> kKeys[] = {
    {PopupMessageType::RequestFailed, "request_failed"},
    {PopupMessageType::ClubEditing, "club_editing"},
    {PopupMessageType::MaritalEditing, "marital_editing"},
    {PopupMessageType::CantSell, "popup_cant_sell"},
    {PopupMessageType::ItemLocked, "item_locked"},
    {PopupMessageType::ItemLockedFormat, "item_locked_specific"},
    {PopupMessageType::CantExchange, "cant_exchange"},
    {PopupMessageType::MixFailed, "mix_failed"},
    {PopupMessageType::AlreadyClaimed, "already_claimed"},
    {PopupMessageType::ItemUnvaliable, "data_item_error"},
};

}  // namespace

PopupManager& PopupManager::Instance() {
  static PopupManager manager;
  return manager;
}

void PopupManager::Setup() {
  std::map<PopupMessageType, std::string> map;
  for (const auto& [type, key] : kKeys) map.emplace(type, std::string(key));
  map_ = std::move(map);
}

// The returned view points into the map's own string, so it holds until the next Setup replaces
// the map; TextByType copies it at once.
std::string_view PopupManager::LocalizationKey(PopupMessageType type) {
  const auto& map = Instance().map_;
  const auto it = map.find(type);
  return it == map.end() ? std::string_view() : std::string_view(it->second);
}

std::string PopupManager::TextByType(PopupMessageType type, std::string_view cat, std::span<const lv::FormatArg> args) {
  const std::string key(LocalizationKey(type));
  if (key.empty()) return {};
  std::string text = args.empty() ? LocalizationSystem::GetText(key, true) : LocalizationSystem::GetTextFormatArgs(key, args);
  // Appended after the formatting, so braces inside cat are not read as placeholders.
  return text.append(cat);
}

void PopupManager::ShowMessagePopupArgs(PopupMessageType type, std::string_view cat,
                                        std::span<const lv::FormatArg> args) {
  NavigatorState::ShowMessagePopup(TextByType(type, cat, args), nullptr);
}

void PopupManager::ShowMessageNotificationArgs(PopupMessageType type, bool sendChatSystem, bool canStackRepeat,
                                               std::string_view cat, std::span<const lv::FormatArg> args) {
  NavigatorState::ShowNotification(TextByType(type, cat, args), sendChatSystem, canStackRepeat);
}

}  // namespace Lumaville
