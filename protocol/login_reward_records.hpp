#pragma once
// The login boards: the claim of a board's next reward ("claim_daily_reward") as the client writes
// it and the world reads it, and the boards of the master data ("Static"/"DailyRewards") as the
// world reads them.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/master_records.hpp"

namespace Lumaville {

struct ClaimDailyRewardRequest {
  std::string rewardId;
  std::string boardId;
};
LV_JSON_STRUCT(ClaimDailyRewardRequest, (), (rewardId, boardId))

// One reward of a board, claimed in the board's order.
// time: the entry's place on the board (the refill board: the activity points it needs).
struct DailyRewardEntryRecord {
  std::string rewardId;
  std::int64_t time = 0;
  std::vector<RewardRecord> rewards;
};
LV_JSON_STRUCT(DailyRewardEntryRecord, (), (rewardId, time, rewards))

struct DailyRewardBoardRecord {
  std::string id;
  std::string rewardFeature;  // "daily" for the login board
  std::string gender;         // "all", "male" or "female": whose board it is
  std::vector<DailyRewardEntryRecord> entries;
};
LV_JSON_STRUCT(DailyRewardBoardRecord, (), (id, rewardFeature, gender, entries))

// "Static"/"DailyRewards": the boards by id.
struct DailyRewardsRecord {
  lv::OrderedMap<std::string, DailyRewardBoardRecord> rewards;
};
LV_JSON_STRUCT(DailyRewardsRecord, (), (rewards))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ClaimDailyRewardRequest, Lumaville::DailyRewardEntryRecord, Lumaville::DailyRewardBoardRecord,
               Lumaville::DailyRewardsRecord)
