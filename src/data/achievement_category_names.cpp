/*
 * Converts between achievement categories and their member names by scanning one shared table,
 * comparing text exactly, so a listed name and its category lead back to each other.
 */
#include "data/achievement_category_names.hpp"

#include <array>
#include <utility>

namespace Lumaville {

namespace {

// The names differ from AchievementCategory::KeyTexts: here "EventRefill0306", there
// "event_refill0306". A category without a row would read as Player and have no name, so the table
// grows together with AchievementCategory::Total.
constexpr std::array<std::pair<std::string_view, AchievementCategory>, 14> kCategoryNames = {{
    {"Player", AchievementCategory::Player},
    {"Club", AchievementCategory::Club},
    {"Marry", AchievementCategory::Marry},
    {"EventTreasurehunt2506", AchievementCategory::EventTreasurehunt2506},
    {"EventGoldenPie2506", AchievementCategory::EventGoldenPie2506},
    {"EventFightpirate250604", AchievementCategory::EventFightpirate250604},
    {"EventRefill0306", AchievementCategory::EventRefill0306},
    {"EventChefOfParadise", AchievementCategory::EventChefOfParadise},
    {"EventSpendMoon0107", AchievementCategory::EventSpendMoon0107},
    {"EventRefill0107", AchievementCategory::EventRefill0107},
    {"EventOctopusGame2507", AchievementCategory::EventOctopusGame2507},
    {"Subscribe291024", AchievementCategory::Subscribe291024},
    {"EventDetective2505", AchievementCategory::EventDetective2505},
    {"EventWonderland2503", AchievementCategory::EventWonderland2503},
}};

}  // namespace

AchievementCategory AchievementCategoryNamed(std::string_view text) {
  for (const auto& [name, category] : kCategoryNames) {
    if (name == text) return category;
  }
  return AchievementCategory::Player;
}

std::string_view AchievementCategoryName(AchievementCategory category) {
  for (const auto& [name, value] : kCategoryNames) {
    if (value == category) return name;
  }
  // Number 0 ends here; passing the empty result back to AchievementCategoryNamed gives Player,
  // not 0.
  return {};
}

}  // namespace Lumaville
