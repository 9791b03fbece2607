#pragma once
// StoreUtils: whether the store shows a package card, shows it blocked by its limit, or hides it.
#include <cstdint>
#include <string_view>

#include "data/records/shop_records.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class StoreUtils {
 public:
  StoreUtils() = delete;

  // The display rule of a package, in order: a product without an enabled package is hidden (limit
  // None, -1); its special condition may hide it (NewPlayerOnly: value seconds after the account's
  // creation; WhileSkillNotActive: the skill or effect of the value active; the three conditions
  // on another product's limit and sale end); no limit (-1) shows it; purchases left show it; at the
  // limit a "user" package is hidden, a "none" one shown, a "day", "week" or "month" one
  // RestrictByLimitPurchase. availablePurchase is the limit less the purchases counted (0 when the
  // rule ended before counting).
  static eStorePackageVisibility CheckProductDisplayCondition(std::string_view productId, eStorePackageLimitBy& limitBy,
                                                              std::int32_t& limitPurchase,
                                                              std::int32_t& availablePurchase);
};

}  // namespace Lumaville
