#pragma once
// CraftData: the crafting recipe of one item (value of "Static"/"Crafts", keyed by the crafted
// item's id), with its common part CommonCraftData (success rate, resources, effect, tier) on the
// shop row BaseShopItemData (the produced item, a shop's conditions, the date window); an exchange
// offer (store_records.hpp) has the same common part.
#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/base_reward.hpp"

namespace Lumaville {

// One sold entry of a shop or an exchange shop.
struct BaseShopItemData {
  std::string itemId;
  std::string conditionItemId;
  std::string conditionQuestKey;  // a quest key the player must hold; empty for none
  lv::DateTimeOffset startAt;     // absent: the empty value
  lv::DateTimeOffset endAt;
};
LV_JSON_STRUCT(BaseShopItemData, (), (itemId, conditionItemId, conditionQuestKey, startAt, endAt))

struct CommonCraftData : BaseShopItemData {
  float successRate = 0;
  std::vector<BaseReward> resources;
  std::string effectId;
  std::int32_t tier = 0;
};
LV_JSON_STRUCT(CommonCraftData, (BaseShopItemData), (successRate, resources, effectId, tier))

struct CraftData : CommonCraftData {
  // The effect the recipe carries (never acted on).
  const std::string& craftEffectId() const { return effectId; }
};
LV_JSON_STRUCT(CraftData, (CommonCraftData), ())

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BaseShopItemData, Lumaville::CommonCraftData, Lumaville::CraftData)
