/*
 * Turns the summed values of the local player's skills into what the player pays.
 * GetFinalPriceDiscountApplied finds the item, takes its buy currency, gets the fraction from
 * GetDiscountPercentShop and leaves the arithmetic to TradeRules. GetFinalStaminaConsumeByWork
 * works on its own, with one point and one percent discount.
 */
#include "protocol/trade_rules.hpp"
#include "work/effect_value.hpp"

#include <algorithm>
#include <string>

#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/shop_data_container.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/skill_effect_records.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"
#include "work/work_town.hpp"

namespace Lumaville {

float EffectValue::GetDiscountPercentShop(ShopType shopType, CurrencyType currency) {
  if (currency != CurrencyType::currency01) return 0.0f;
  // A shop type without a discount kind becomes None here and so ends in the default case with 0.
  switch (TradeRules::DiscountKindOf(shopType).value_or(ShopType::None)) {
    case ShopType::Default:
      return LocalSkillAndEffect::GetEffectValue(SkillAndEffect::RawEffectValueType::DiscountGeneral);
    case ShopType::CostumeShop:
      return LocalSkillAndEffect::GetEffectValue(SkillAndEffect::RawEffectValueType::DiscountCostume);
    case ShopType::AppearanceShop:
      return LocalSkillAndEffect::GetEffectValue(SkillAndEffect::RawEffectValueType::DiscountAppearance);
    default:
      return 0.0f;
  }
}

std::int64_t EffectValue::GetFinalPriceDiscountApplied(std::string_view shopId, std::string_view itemId,
                                                       CurrencyType& currency) {
  // Set before the checks, so an early return of 0 comes with currency00.
  currency = CurrencyType::currency00;
  if (shopId.empty() || itemId.empty()) return 0;
  const GameDatabase& database = WorkTown::Database();
  if (database.ShopDataContainer().GetShopItemData(shopId, itemId) == nullptr) return 0;
  const std::shared_ptr<const RawItemData> raw = database.ItemDataContainer().GetItemDataByItemId(std::string(itemId));
  if (!raw) return 0;
  currency = raw->masterItem.buy.currency;
  // Needs the currency assigned just above, since the discount depends on it.
  const float fraction = GetDiscountPercentShop(ShopDataContainer::GetShopType(shopId), currency);
  return TradeRules::DiscountedPrice(raw->masterItem.buy.amount, fraction);
}

}  // namespace Lumaville

namespace Lumaville {

std::int32_t EffectValue::GetFinalStaminaConsumeByWork(std::int32_t stamina) {
  using SkillAndEffect::RawEffectValueType;
  // Both discounts come off the base, not off each other: a cost of 30 with 5 points and 0.15
  // gives 30 - 5 - 4 = 21, as 4.5 is cut to 4.
  const std::int32_t point = LocalSkillAndEffect::GetEffectValueInt(RawEffectValueType::DiscountPointStaminaConsumeByWork);
  const float percent = LocalSkillAndEffect::GetEffectValue(RawEffectValueType::DiscountPercentStaminaConsumeByWork);
  const auto off = static_cast<std::int32_t>(percent * static_cast<float>(stamina));
  return std::max(stamina - point - off, 0);
}

}  // namespace Lumaville
