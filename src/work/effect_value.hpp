#pragma once
// EffectValue: the prices the local player's skills make: a shop's mint prices less the player's
// active shop discount (the skills whose effect has feature "Shop" and method "Discount"), the same
// figure the world charges. Main thread.
#include <cstdint>
#include <string_view>

#include "data/item_enums.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class EffectValue {
 public:
  EffectValue() = delete;

  // The discount kinds of the effect values (their key in the summed values).
  enum class ShopDiscountKind : std::int32_t { DiscountCostume = 4, DiscountAppearance = 5, DiscountGeneral = 6 };

  // The summed value (a fraction: 0.1 = 10 %) of the discount kind over the active skills: each
  // active skill with a skill and an effect record whose effect is a shop discount passing the
  // currency rule (target "Currency01"/"Currency02" names the kind's currency, mint; any other target
  // passes) and the shop rule (featureId "All"; "Costume" for the costume kind, "Appearance" for the
  // appearance kind); 0 when none.
  static float GetShopDiscountValue(ShopDiscountKind kind);
  // 0 unless the currency is currency01; then DiscountGeneral for Default, BuildModeShop and
  // AppearanceColorShop, DiscountCostume for CostumeShop, DiscountAppearance for AppearanceShop, 0
  // for any other shop type.
  static float GetDiscountPercentShop(ShopType shopType, CurrencyType currency);
  // The unit price of the item in the last opened shop (SceneNavigator::LastShopId): 0 with currency
  // currency00 when the shop or item id is empty or the shop does not sell the item; otherwise the
  // item's master buy cost (below 0 counts as 0) less the discount percent x cost cut to a whole
  // number.
  static std::int64_t GetFinalPriceDiscountApplied(std::string_view itemId, CurrencyType& currency);
  // A job's final stamina cost: the base less the point discount of the work skills (a whole
  // number) and the percent discount times the base (cut to a whole number); never below 0.
  static std::int32_t GetFinalStaminaConsumeByWork(std::int32_t stamina);
  // The same for a shop named here.
  static std::int64_t GetFinalPriceDiscountApplied(std::string_view shopId, std::string_view itemId,
                                                   CurrencyType& currency);
};

}  // namespace Lumaville
