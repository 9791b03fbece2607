#pragma once
// RewardType: the kinds of reward as a value over an unsigned number, with the text each kind is
// written with in reward classes. The table grows with the kinds the player's rewards know.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_table.hpp"

namespace Lumaville {

struct RewardType {
  std::uint32_t type = 0;

  constexpr RewardType() = default;
  constexpr explicit RewardType(std::uint32_t value) : type(value) {}
  constexpr operator std::uint32_t() const { return type; }

  static const RewardType DailyMissionPoint;

  // The text of each kind, by number; a kind without a text yet has the empty one.
  static constexpr std::array<std::string_view, 12> Texts = {"", "", "", "", "", "",
                                                             "", "", "", "", "", "daily_mission"};
  // The number of texts.
  static constexpr std::uint32_t Total = static_cast<std::uint32_t>(Texts.size());

  // The kind's text; the empty text for a kind past the table or without a text.
  std::string ToString() const { return std::string(TextAt(Texts, type)); }

  friend constexpr bool operator==(RewardType a, RewardType b) { return a.type == b.type; }
};

inline constexpr RewardType RewardType::DailyMissionPoint{11};

}  // namespace Lumaville
