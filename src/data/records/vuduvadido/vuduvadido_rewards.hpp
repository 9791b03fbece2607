#pragma once
// The end of a VuduvAdido match: each player's reward cards (push 680) and the reward tables of the
// master data that the client declares without reading. The play logs of push 677 are in
// protocol/vuduvadido_records.hpp.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/value.hpp>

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

struct KKRReward {
  std::string rewardId;
  std::string itemId;
  std::int32_t tier = 0;
  std::int32_t amount = 0;
  KKRRewardStarGroup star1;
  KKRRewardStarGroup star2;
  KKRRewardStarGroup star3;
  KKRRewardStarGroup star4;
  KKRRewardStarGroup star5;
  KKRRewardStarGroup star6;
};
LV_JSON_STRUCT(KKRReward, (), (rewardId, itemId, tier, amount, star1, star2, star3, star4, star5, star6))

// One player's cards: the picked card's reward, the others' in card order, the bonuses (absent
// when not earned), the currency won and the same rewards as a reward set (kept as read; the
// reward display reads it as the player state's reward set).
struct KKRPlayerReward {
  std::string userId;
  KKRReward item;
  std::vector<KKRReward> leftOverItems;
  std::optional<KKRReward> holyItem;
  std::optional<KKRReward> thankyouItem;
  std::optional<KKRReward> cipherItem;
  std::optional<KKRReward> box;
  std::int64_t currency01 = 0;
  boost::json::value rewardSet;
  std::int32_t finalRewardCount = 0;
};
LV_JSON_STRUCT(KKRPlayerReward, (),
               (userId, item, leftOverItems, holyItem, thankyouItem, cipherItem, box, currency01, rewardSet,
                finalRewardCount))

// 680.
struct EndGameRewardMessage {
  std::vector<KKRPlayerReward> players;
};
LV_JSON_STRUCT(EndGameRewardMessage, (), (players))

// Declared by the client, read by the server's game logic only.
struct KKRRewards {
  std::vector<KKRReward> rewards;
  KKRReward currencyReward;
};
LV_JSON_STRUCT(KKRRewards, (), (rewards, currencyReward))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::KKRRewardStarGroup, Lumaville::KKRReward, Lumaville::KKRPlayerReward,
               Lumaville::EndGameRewardMessage, Lumaville::KKRRewards)
