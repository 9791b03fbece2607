#pragma once
// The club levels as the master data writes them: what each level costs, how many members it
// holds and the club points it gives.
#include <cstdint>
#include <optional>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_reward.hpp"

namespace Lumaville {

struct ClubLevel {
  std::vector<BaseReward> costs;
  std::uint8_t currentLevel = 0;
  std::uint8_t memberCapacity = 0;
  std::uint32_t rewardClubPoint = 0;
};
LV_JSON_STRUCT(ClubLevel, (), (costs, currentLevel, memberCapacity, rewardClubPoint))

// The storage value of the club levels; `levels` is absent when the value has no such member.
struct ClubLevels {
  std::optional<std::vector<ClubLevel>> levels;
};
LV_JSON_STRUCT(ClubLevels, (), (levels))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ClubLevel, Lumaville::ClubLevels)
