#pragma once
// ConfigData: the server's game-configuration document ("Configs"/"ServerConfigs") in nine
// sections. Missing keys keep the empty or zero value; the four stamina durations stay absent. The
// sections the world reads too (system, player, social, party games, club, marriage, match limits)
// are the protocol's records.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/club_records.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/world_config_records.hpp"

namespace Lumaville {

struct MinigameConfig {
  std::int32_t insectStamina = 0;
  std::int32_t miningStamina = 0;
  std::int32_t birdStamina = 0;
  std::string selfieReset;
  std::int32_t selfieSpawnLimit = 0;
  std::int32_t suggestFriendCount = 0;
  std::int32_t maxSelfie = 0;
};
LV_JSON_STRUCT(MinigameConfig, (),
               (insectStamina, miningStamina, birdStamina, selfieReset, selfieSpawnLimit,
                suggestFriendCount, maxSelfie))

struct ShopConfig {
  std::string adsReward;
  std::int32_t adsPerDay = 0;
  float vipPointMultiplier = 0.0f;
  std::int32_t stardustCost = 0;
  std::int32_t moonshardCostPerTier = 0;
  float ratePerCandy = 0.0f;
  std::int32_t fusionMod = 0;
  std::int32_t fusionMinTier = 0;
};
LV_JSON_STRUCT(ShopConfig, (),
               (adsReward, adsPerDay, vipPointMultiplier, stardustCost, moonshardCostPerTier,
                ratePerCandy, fusionMod, fusionMinTier))

struct ConfigData {
  SystemConfig system;
  MinigameConfig minigame;
  PlayerConfig player;
  SocialConfig social;
  PartyGameConfig partyGame;
  ShopConfig shop;
  ClubConfig club;
  MarryConfig marry;
  MatchLimit matchLimit;
};
LV_JSON_STRUCT(ConfigData, (),
               (system, minigame, player, social, partyGame, shop, club, marry, matchLimit))

}  // namespace Lumaville
