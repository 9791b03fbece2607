#pragma once
// ActiveFurnitureProperty: the active period of a function furniture from its item-function
// values: "active<unix seconds>" and "inactive<unix seconds>" at the fixed UTC+7 offset, both ends
// included.
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"

namespace Lumaville {

class ActiveFurnitureProperty {
 public:
  ActiveFurnitureProperty() = delete;

  static constexpr std::string_view AcitvePropertyKey = "active";
  static constexpr std::string_view ActiveAtPropertyPattern = "active[0-9]+";
  static constexpr std::string_view InactivePropertyKey = "inactive";
  static constexpr std::string_view InactiveAtPropertyPattern = "inactive[0-9]+";

  // The first value holding each pattern is its entry; without both entries the piece is active
  // and both times stay zero.
  static bool ParseActiveTime(const std::vector<std::string>& values, lv::DateTimeOffset& startAt,
                              lv::DateTimeOffset& endAt);
  // The first match of each pattern in its text (empty when none).
  static bool ParseActiveTime(const std::string& activeText, const std::string& inactiveText,
                              lv::DateTimeOffset& startAt, lv::DateTimeOffset& endAt);
  // startAt <= now <= endAt, each read from its text with the key removed (zero when it does not
  // read as Unix seconds).
  static bool CommonDetermineActiveTime(const std::string& activeText, const std::string& inactiveText,
                                        lv::DateTimeOffset& startAt, lv::DateTimeOffset& endAt);
};

}  // namespace Lumaville
