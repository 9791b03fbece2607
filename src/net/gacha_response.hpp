#pragma once
// GachaResponse: the answer of a gacha draw (the store's gacha pools, opening gacha items, the gacha
// machine's server message): the changed player record, the reward set, the drawn rewards and the
// tier of the draw. It sits beside the base answers because it carries the player record.
#include <cstdint>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_reward.hpp"
#include "net/shared_request_records.hpp"

namespace Lumaville {

struct GachaResponse : BaseRewardResponse {
  std::vector<BaseReward> rewards;  // empty when the answer has none
  std::int32_t rewardTier = 0;
};
LV_JSON_STRUCT(GachaResponse, (BaseRewardResponse), (rewards, rewardTier))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::GachaResponse)
