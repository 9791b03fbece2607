#pragma once
// The daily missions' requests as the client writes them and the world reads them: a mission
// submitted or rerolled and a milestone's reward claimed, each on one board (categoryId).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "daily_mission_submit_v2".
struct DailyMissionSubmitRequest {
  std::string missionId;
  std::string categoryId;
};
LV_JSON_STRUCT(DailyMissionSubmitRequest, (), (missionId, categoryId))

// "daily_mission_reward_claim_v2".
struct DailyMissionClaimRewardRequest {
  std::string rewardId;
  std::string categoryId;
};
LV_JSON_STRUCT(DailyMissionClaimRewardRequest, (), (rewardId, categoryId))

// "daily_mission_reroll_v2".
struct DailyMissionRerollRequest {
  std::string missionId;
  std::string categoryId;
};
LV_JSON_STRUCT(DailyMissionRerollRequest, (), (missionId, categoryId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::DailyMissionSubmitRequest, Lumaville::DailyMissionClaimRewardRequest,
               Lumaville::DailyMissionRerollRequest)
