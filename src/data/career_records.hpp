#pragma once
// The records of careers and of the animation a character plays while doing a job, as the master
// data and the local data files write them.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

// One career: its tier, its passive and active skills and the items that go with them.
struct CareerSkillData {
  std::string careerId;
  std::int32_t tier = 0;
  std::string passiveSkillId;
  std::string activeSkillId;
  std::vector<std::string> passiveItemIds;
  std::vector<std::string> activeItemIds;
  std::string condition;
};
LV_JSON_STRUCT(CareerSkillData, (),
               (careerId, tier, passiveSkillId, activeSkillId, passiveItemIds, activeItemIds, condition))

// The animation of one job (`workAnimationId` is the job's id).
struct WorkAnimationData {
  std::string workAnimationId;
  std::string background;
  std::string action;
  std::string prop;
  std::int32_t propOrder = 0;
  std::string balloon;
  std::int32_t careerTier = 0;
};
LV_JSON_STRUCT(WorkAnimationData, (), (workAnimationId, background, action, prop, propOrder, balloon, careerTier))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CareerSkillData, Lumaville::WorkAnimationData)
