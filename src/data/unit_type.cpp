/*
 * Translates between a unit's number, its text and its title key through two parallel tables.
 * Entry does the lookup for both directions, so the offset between number and slot is kept in one
 * place.
 */
#include "data/unit_type.hpp"

#include <array>

#include "core/text_table.hpp"

namespace Lumaville {

namespace {

// Indexed by type - 1.
constexpr std::array<std::string_view, UnitType::Total> kTexts = {"Times", "Duration", "Number", "Point", "Score",
                                                                  "Mint",  "Moon",     "Level",  "Fame",  ""};
// Same order as kTexts. The key for Fame breaks the naming pattern, so keys cannot be built from
// the texts.
constexpr std::array<std::string_view, UnitType::Total> kLocalizedTitleKeys = {
    "unit_title_times", "unit_title_duration", "unit_title_number", "unit_title_point", "unit_title_score",
    "unit_title_mint",  "unit_title_moon",     "unit_title_level",  "club_info_rep",    ""};

std::string_view Entry(const std::array<std::string_view, UnitType::Total>& table, std::uint32_t type) {
  // The number is unsigned: 0 - 1 would wrap to 4294967295, so 0 is answered before the
  // subtraction.
  return type == 0 ? std::string_view() : TextAt(table, type - 1);
}

}  // namespace

std::string UnitType::ToString() const { return std::string(Entry(kTexts, type)); }

std::string UnitType::GetTitleLocalizedKey() const { return std::string(Entry(kLocalizedTitleKeys, type)); }

bool UnitType::TryParse(std::string_view unitText, UnitType& unitType) {
  unitType = None;
  // Total is included, so an empty text returns true with None, while "mint" matches nothing and
  // returns false with None.
  for (std::uint32_t i = 1; i <= Total; ++i) {
    if (Entry(kTexts, i) == unitText) {
      unitType = UnitType(i);
      return true;
    }
  }
  return false;
}

}  // namespace Lumaville
