#pragma once
// The player and social sections of the game configuration ("Configs"/"ServerConfigs", members
// "player" and "social") as the client and the world both read them (JSON keys: the member names),
// and the part of the document the world reads for them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

struct WorkboardConfig {
  std::int32_t limit = 0;
  std::int32_t rentCost = 0;
  std::string rentSkill;
};
LV_JSON_STRUCT(WorkboardConfig, (), (limit, rentCost, rentSkill))

struct DailyMissionConfig {
  std::int32_t appearPerDay = 0;
  std::int32_t submitLimit = 0;
  std::int32_t rerollCost = 0;
  std::vector<std::string> categories;
};
LV_JSON_STRUCT(DailyMissionConfig, (), (appearPerDay, submitLimit, rerollCost, categories))

// Duration texts: a whole number and a unit "ms", "s", "m" or "h"; absent when the document has
// none.
struct PlayerConfig {
  std::optional<std::string> staminaRegenDuration;
  std::optional<std::string> onsenStaminaRegenDuration;
  std::optional<std::string> onsenStaminaRegenDurationVip;
  std::optional<std::string> bedStaminaRegenDuration;
  std::int32_t npcGiftNormalPoint = 0;
  std::int32_t npcGiftLikePoint = 0;
  std::int32_t inventoryCapacity = 0;
  std::int32_t bagIncreaseCost = 0;
  std::int32_t bagCapacityBonusLimit = 0;
  std::int32_t megaphoneMinLevel = 0;
  std::int32_t purchaseFloorCost = 0;
  std::int32_t purchaseFloorLimit = 0;
  std::string craftUnlockItem;
  std::int32_t radioCost = 0;
  WorkboardConfig workboard;
  DailyMissionConfig dailyMission;
  std::optional<std::int32_t> restStaminaPerPing;  // the stamina one resting ping gives; 1 when absent
};
LV_JSON_STRUCT(PlayerConfig, (),
               (staminaRegenDuration, onsenStaminaRegenDuration, onsenStaminaRegenDurationVip,
                bedStaminaRegenDuration, npcGiftNormalPoint, npcGiftLikePoint, inventoryCapacity,
                bagIncreaseCost, bagCapacityBonusLimit, megaphoneMinLevel, purchaseFloorCost,
                purchaseFloorLimit, craftUnlockItem, radioCost, workboard, dailyMission, restStaminaPerPing))

struct SocialConfig {
  std::string megaphoneItem;
  std::int32_t popularDailyLimit = 0;
  std::int32_t popularMinLevel = 0;
  std::int32_t ringVisitMinLevel = 0;
  std::int32_t ringComplimentMinLevel = 0;
};
LV_JSON_STRUCT(SocialConfig, (),
               (megaphoneItem, popularDailyLimit, popularMinLevel, ringVisitMinLevel,
                ringComplimentMinLevel))

// The part of the game configuration the world reads for the player's and the social features.
struct PlayerServerConfigs {
  PlayerConfig player;
  SocialConfig social;
};
LV_JSON_STRUCT(PlayerServerConfigs, (), (player, social))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::WorkboardConfig, Lumaville::DailyMissionConfig, Lumaville::PlayerConfig,
               Lumaville::SocialConfig, Lumaville::PlayerServerConfigs)
