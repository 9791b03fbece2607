#pragma once
// CraftData: the crafting recipe of one item (value of "Static"/"Crafts", keyed by the crafted
// item's id), with its common part CommonCraftData (success rate, resources, effect, tier).
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_reward.hpp"

namespace Lumaville {

struct CommonCraftData {
  float successRate = 0;
  std::vector<BaseReward> resources;
  std::string effectId;
  std::int32_t tier = 0;
};
LV_JSON_STRUCT(CommonCraftData, (), (successRate, resources, effectId, tier))

struct CraftData : CommonCraftData {};
LV_JSON_STRUCT(CraftData, (CommonCraftData), ())

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CommonCraftData, Lumaville::CraftData)
