#pragma once
// The rules of an achievement both sides apply: the client shows an achievement's progress by them
// and the world counts and checks it by them.
#include <string_view>

namespace Lumaville::AchievementRules {

// A collective condition (items held or used, of an item or a category, or crafted) counts what the
// player hands in toward the target; the other types count events.
constexpr bool IsCollectiveType(std::string_view typeId) {
  return typeId == "item" || typeId == "item_category" || typeId == "consume" || typeId == "consume_category" ||
         typeId == "craft";
}

}  // namespace Lumaville::AchievementRules
