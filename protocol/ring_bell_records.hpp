#pragma once
// The ring bell's payloads as the client writes them and the world reads them: the house whose bell
// is rung or that is complimented, and a fame step's claim (JSON keys: the member names).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville::RingBell {

// "social_ring_visit_*" and "social_ring_compliment_*": the house's owner (a player, a club or a
// couple).
struct RingBellRequest {
  std::string targetId;
};
LV_JSON_STRUCT(RingBellRequest, (), (targetId))

// "player_ring_reward_*": the fame step (none for the first) and, for a club or a couple, its id.
struct RingRewardRequest {
  std::string RewardId;
  std::string GroupId;
};
LV_JSON_STRUCT(RingRewardRequest, (), (RewardId, GroupId))

}  // namespace Lumaville::RingBell

LV_JSON_EXTERN(Lumaville::RingBell::RingBellRequest, Lumaville::RingBell::RingRewardRequest)
