#pragma once
// The member names of the achievement categories ("Player", "EventGoldenPie2506" ...), as the
// masterdata, the event pages' payloads and the analytics name them.
#include <string_view>

#include "data/achievement_records.hpp"

namespace Lumaville {

// The category named `text`; Player for an unknown text.
AchievementCategory AchievementCategoryNamed(std::string_view text);
// The member name of a category; "" for a number that is no category.
std::string_view AchievementCategoryName(AchievementCategory category);

}  // namespace Lumaville
