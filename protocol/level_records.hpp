#pragma once
// The level tables of the master data ("Static"/"Levels"), as the client and the world both read
// them: each row's level and the experience it needs to rise (0 at the highest level), the base
// rows with the stamina that level holds; one job level table a career tier (the first for tier 1).
#include <cstdint>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

struct BaseLevelData {
  std::uint8_t currentLevel = 0;
  std::uint32_t expRequirment = 0;
};
LV_JSON_STRUCT(BaseLevelData, (), (currentLevel, expRequirment))

struct LevelData : BaseLevelData {
  std::uint16_t staminaCapacity = 0;
};
LV_JSON_STRUCT(LevelData, (BaseLevelData), (staminaCapacity))

struct StaminaAndExpResponse {
  std::vector<LevelData> baseLevels;
  // Rows of equal length (in JSON an array of arrays).
  std::vector<std::vector<BaseLevelData>> jobLevels;
};
LV_JSON_STRUCT(StaminaAndExpResponse, (), (baseLevels, jobLevels))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BaseLevelData, Lumaville::LevelData, Lumaville::StaminaAndExpResponse)
