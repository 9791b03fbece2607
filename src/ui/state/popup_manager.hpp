#pragma once
// PopupManager: the stock message popups. A caller names the situation with a PopupMessageType
// and the manager shows its localized text alone in the navigator's alert popup.
#include <cstdint>
#include <string>
#include <string_view>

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
  PopupManager() = delete;

  // The text key of the type; "" for a type without one (Default, InvalidDate, a value outside
  // the enumeration).
  static std::string_view LocalizationKey(PopupMessageType type);
  // The localized text of the type (a missing key shows as "[key]") followed by cat; "" for a type
  // without a key (cat is not added).
  static std::string GetLocalizationTextByType(PopupMessageType type, std::string_view cat = {});
  // The text as a message popup: only the message and its close control, no close action.
  static void ShowMessagePopup(PopupMessageType type, std::string_view cat = {});
};

}  // namespace Lumaville
