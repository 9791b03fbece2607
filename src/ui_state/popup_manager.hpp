#pragma once
// PopupManager: the stock message popups. A caller names the situation with a PopupMessageType
// and the manager shows its localized text, alone in the navigator's alert popup or as a toast.
// The player, net and the features call it directly. Main thread.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "base/format.hpp"

namespace Lumaville {

enum class PopupMessageType : std::int32_t {
  Default = 0,
  RequestFailed = 1,
  ClubEditing = 2,
  MaritalEditing = 3,
  CantSell = 4,
  ItemLocked = 5,
  ItemLockedFormat = 6,
  CantExchange = 7,
  MixFailed = 8,
  InvalidDate = 9,
  AlreadyClaimed = 10,
  ItemUnvaliable = 11,
};

class PopupManager {
 public:
  // The manager, with its map set up on first use.
  static PopupManager& Instance();

  // Builds the map of the ten types that have a text key, replacing any earlier map (the
  // navigator's canvas calls it first thing in its set-up).
  void Setup();
  const std::map<PopupMessageType, std::string>& popupMessageLocalizationMap() const { return map_; }

  // The text key of the type; "" for a type without one (Default, InvalidDate, a value outside
  // the enumeration).
  static std::string_view LocalizationKey(PopupMessageType type);

  // The localized text of the type followed by cat: with arguments the key's format filled in one
  // pass (a placeholder's argument is never read again as a format; a text that does not fit the
  // arguments is logged and shown as it stands), without them the key's text (a missing key shows
  // as "[key]"). "" for a type without a key (cat is not added).
  template <typename... Args>
  static std::string GetLocalizationTextByType(PopupMessageType type, std::string_view cat = {},
                                               const Args&... args) {
    const lv::FormatArg list[] = {lv::FormatArg(args)..., lv::FormatArg()};
    return TextByType(type, cat, std::span<const lv::FormatArg>(list, sizeof...(Args)));
  }
  // The text as a message popup: only the message and its close control, no close action.
  template <typename... Args>
  static void ShowMessagePopup(PopupMessageType type, std::string_view cat = {}, const Args&... args) {
    const lv::FormatArg list[] = {lv::FormatArg(args)..., lv::FormatArg()};
    ShowMessagePopupArgs(type, cat, std::span<const lv::FormatArg>(list, sizeof...(Args)));
  }
  // The text as a toast; sendChatSystem echoes it into the system chat, canStackRepeat counts a
  // repeat of a visible toast up.
  template <typename... Args>
  static void ShowMessageNotification(PopupMessageType type, bool sendChatSystem = true, bool canStackRepeat = true,
                                      std::string_view cat = {}, const Args&... args) {
    const lv::FormatArg list[] = {lv::FormatArg(args)..., lv::FormatArg()};
    ShowMessageNotificationArgs(type, sendChatSystem, canStackRepeat, cat,
                                std::span<const lv::FormatArg>(list, sizeof...(Args)));
  }

  static std::string TextByType(PopupMessageType type, std::string_view cat, std::span<const lv::FormatArg> args);
  static void ShowMessagePopupArgs(PopupMessageType type, std::string_view cat, std::span<const lv::FormatArg> args);
  static void ShowMessageNotificationArgs(PopupMessageType type, bool sendChatSystem, bool canStackRepeat,
                                          std::string_view cat, std::span<const lv::FormatArg> args);

 private:
  PopupManager() { Setup(); }
  std::map<PopupMessageType, std::string> map_;
};

}  // namespace Lumaville
