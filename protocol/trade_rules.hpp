#pragma once
// The rules of a trade that the client shows before it asks and the world checks when it answers:
// the price of an item after the player's shop discount, and the room of a bag. Both sides call
// these; neither writes the rule again.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "protocol/shared_enums.hpp"

namespace Lumaville::TradeRules {

// The bag's room per item category before the player's bonus ("itemCapacityBonus").
inline constexpr std::int64_t kStartBagCapacity = 100;

// The shop kind whose discount a shop of that kind takes: the general discount (Default) for the
// default, build-mode and appearance-colour shops, the costume and appearance discounts for their
// own shops; none for the others.
constexpr std::optional<ShopType> DiscountKindOf(ShopType kind) {
  switch (kind) {
    case ShopType::Default:
    case ShopType::BuildModeShop:
    case ShopType::AppearanceColorShop:
      return ShopType::Default;
    case ShopType::CostumeShop:
      return ShopType::CostumeShop;
    case ShopType::AppearanceShop:
      return ShopType::AppearanceShop;
    default:
      return std::nullopt;
  }
}

// The unit price of an item whose master buy cost is `cost` (below 0 counts as 0) with the
// discount `fraction` (0.1 = 10 %): the cost less fraction x cost in single precision cut to a
// whole number, never below 0 nor above the cost.
constexpr std::int64_t DiscountedPrice(std::int64_t cost, float fraction) {
  const std::int64_t base = std::max<std::int64_t>(cost, 0);
  const auto off = static_cast<std::int64_t>(fraction * static_cast<float>(base));
  return std::clamp<std::int64_t>(base - off, 0, base);
}

// The room of a bag's category: the start capacity plus the bonus, held to the 64-bit range.
constexpr std::int64_t BagCapacity(std::int64_t bonus) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  return bonus > kMost - kStartBagCapacity ? kMost : kStartBagCapacity + bonus;
}

// Whether a category holding `held` different items has room for `added` new ones.
constexpr bool BagHasRoom(std::int64_t capacity, std::int64_t held, std::int64_t added) {
  return added <= 0 || (held <= capacity && added <= capacity - held);
}

}  // namespace Lumaville::TradeRules
