#pragma once
// The reward tables of VuduvAdido's master data, which the client declares without reading. Each
// player's reward cards (push 680) and the play logs of push 677 are in
// protocol/vuduvadido_records.hpp.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/vuduvadido_records.hpp"

namespace Lumaville {

struct KKRRewardStarGroup {
  float thankyou = 0;
  float holy = 0;
  float f = 0;
  float d = 0;
  float c = 0;
  float b = 0;
  float a = 0;
  float s = 0;
};
LV_JSON_STRUCT(KKRRewardStarGroup, (), (thankyou, holy, f, d, c, b, a, s))

// A reward of the master data's table: the card's members and its draw weights by difficulty.
struct KKRReward : KKRRewardCard {
  KKRRewardStarGroup star1;
  KKRRewardStarGroup star2;
  KKRRewardStarGroup star3;
  KKRRewardStarGroup star4;
  KKRRewardStarGroup star5;
  KKRRewardStarGroup star6;
};
LV_JSON_STRUCT(KKRReward, (KKRRewardCard), (star1, star2, star3, star4, star5, star6))

// Declared by the client, read by the server's game logic only.
struct KKRRewards {
  std::vector<KKRReward> rewards;
  KKRReward currencyReward;
};
LV_JSON_STRUCT(KKRRewards, (), (rewards, currencyReward))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::KKRRewardStarGroup, Lumaville::KKRReward, Lumaville::KKRRewards)
