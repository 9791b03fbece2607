#pragma once
// EffectValue: the prices the local player's skills make: a shop's mint prices less the player's
// active shop discount (the skills whose effect has feature "Shop" and method "Discount"), the same
// figure the world charges. Main thread.
#include <cstdint>
#include <string_view>

#include "protocol/item_enums.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class EffectValue {
 public:
  EffectValue() = delete;

  // 0 unless the currency is currency01; then the summed value (a fraction: 0.1 = 10 %) of the
  // local player's skills DiscountGeneral for Default, BuildModeShop and AppearanceColorShop,
  // DiscountCostume for CostumeShop, DiscountAppearance for AppearanceShop, 0 for any other shop
  // type.
  static float GetDiscountPercentShop(ShopType shopType, CurrencyType currency);
  // A job's final stamina cost: the base less the point discount of the work skills (a whole
  // number) and the percent discount times the base (cut to a whole number); never below 0.
  static std::int32_t GetFinalStaminaConsumeByWork(std::int32_t stamina);
  // The unit price of the item in the shop: 0 with currency currency00 when the shop or item id is
  // empty or the shop does not sell the item; otherwise the item's master buy cost (below 0 counts
  // as 0) less the discount percent x cost cut to a whole number.
  static std::int64_t GetFinalPriceDiscountApplied(std::string_view shopId, std::string_view itemId,
                                                   CurrencyType& currency);
};

}  // namespace Lumaville
