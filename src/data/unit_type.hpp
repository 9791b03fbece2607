#pragma once
// UnitType: the unit of a leaderboard's score (times, duration, points, ...), with the text the
// leaderboard data writes for it and the localization key of its title.
#include <cstdint>
#include <string>
#include <string_view>

namespace Lumaville {

class UnitType {
 public:
  static constexpr std::uint32_t Total = 10;

  static const UnitType Times;
  static const UnitType Duration;
  static const UnitType Number;
  static const UnitType Point;
  static const UnitType Score;
  static const UnitType Mint;
  static const UnitType Moon;
  static const UnitType Level;
  static const UnitType Fame;
  static const UnitType None;

  constexpr UnitType() = default;
  // From a number (explicit) and to its number (implicit).
  constexpr explicit UnitType(std::uint32_t value) : type(value) {}
  constexpr operator std::uint32_t() const { return type; }  // NOLINT(google-explicit-constructor)

  // The value of that number.
  static constexpr UnitType At(std::uint32_t index) { return UnitType(index); }

  // The unit's text ("Times" .. "Fame"); the empty text for None, for 0 and above Total.
  std::string ToString() const;
  // The localization key of the unit's title; the empty text for None, for 0 and above Total.
  std::string GetTitleLocalizedKey() const;

  // The first unit 1..Total whose text equals unitText exactly (case-sensitive): true with it.
  // No match: false with None. The empty text matches None.
  static bool TryParse(std::string_view unitText, UnitType& unitType);

  friend constexpr bool operator==(UnitType a, UnitType b) { return a.type == b.type; }

  std::uint32_t type = 0;
};

inline constexpr UnitType UnitType::Times{1};
inline constexpr UnitType UnitType::Duration{2};
inline constexpr UnitType UnitType::Number{3};
inline constexpr UnitType UnitType::Point{4};
inline constexpr UnitType UnitType::Score{5};
inline constexpr UnitType UnitType::Mint{6};
inline constexpr UnitType UnitType::Moon{7};
inline constexpr UnitType UnitType::Level{8};
inline constexpr UnitType UnitType::Fame{9};
inline constexpr UnitType UnitType::None{10};

}  // namespace Lumaville
