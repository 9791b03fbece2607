#pragma once
// The records of daily missions: a mission prototype, a milestone reward (claimed as mission points
// of one category accumulate) and the storage value that holds both.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_reward.hpp"

namespace Lumaville {

struct MissionMasterData {
  std::string id;
  // JSON member "cost": what the mission asks for.
  BaseReward requirement;
  std::int32_t tier = 0;
  std::string npcId;
  std::int32_t weight = 0;
  std::string categoryId;
  std::vector<BaseReward> rewards;
};
LV_JSON_STRUCT(MissionMasterData, (), (id, requirement, tier, npcId, weight, categoryId, rewards))
LV_JSON_RENAME(MissionMasterData, {"requirement", "cost"})

struct MissionRewardMileStoneData {
  std::string rewardId;
  std::vector<BaseReward> rewards;
  bool reset = false;
  // JSON member "assert": `rewardClass` says what is counted, `itemId` names the mission category.
  // Absent when the entry has no condition.
  std::optional<BaseReward> condition;
};
LV_JSON_STRUCT(MissionRewardMileStoneData, (), (rewardId, rewards, reset, condition))
LV_JSON_RENAME(MissionRewardMileStoneData, {"condition", "assert"})

// The storage value "DailyMissions"; a member the value lacks is absent.
struct RawDailyMissionsStorage {
  std::optional<lv::OrderedMap<std::string, MissionMasterData>> prototypes;
  std::optional<lv::OrderedMap<std::string, MissionRewardMileStoneData>> reward;
};
LV_JSON_STRUCT(RawDailyMissionsStorage, (), (prototypes, reward))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::MissionMasterData,
               Lumaville::MissionRewardMileStoneData,
               Lumaville::RawDailyMissionsStorage)
