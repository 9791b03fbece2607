#pragma once
// ConfigData: the server's game-configuration document ("Configs"/"ServerConfigs") in nine
// sections. Missing keys keep the empty or zero value; the four stamina durations stay absent. The
// sections the world reads too (player, social, club) are the protocol's records.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/club_records.hpp"
#include "protocol/server_config_records.hpp"

namespace Lumaville {

struct SystemConfig {
  bool cheatEnabled = false;
  std::string auctionReset;
};
LV_JSON_STRUCT(SystemConfig, (), (cheatEnabled, auctionReset))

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

struct HideandseekConfig {
  std::int32_t minPlayer = 0;
};
LV_JSON_STRUCT(HideandseekConfig, (), (minPlayer))

struct PartyGameConfig {
  std::int32_t ticketPerDay = 0;
  std::string ticketItem;
  HideandseekConfig hideandseek;
};
LV_JSON_STRUCT(PartyGameConfig, (), (ticketPerDay, ticketItem, hideandseek))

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

struct MarryEngageConfig {
  std::string requestItem;
  std::string fromItemId;
  std::string toItemId;
};
LV_JSON_STRUCT(MarryEngageConfig, (), (requestItem, fromItemId, toItemId))

struct MarryRegisterConfig {
  std::string fromItemId;
  std::string toItemId;
  std::int32_t registerCost = 0;
  std::string registerTicket;
  std::string weddingItemId;
  std::string inviteCardItemId;
  std::int32_t inviteCardTextLimit = 0;
};
LV_JSON_STRUCT(MarryRegisterConfig, (),
               (fromItemId, toItemId, registerCost, registerTicket, weddingItemId,
                inviteCardItemId, inviteCardTextLimit))

struct MarryMarryConfig {
  std::int32_t furnitureLimit = 0;
  std::int32_t divorceCost = 0;
  std::int32_t normal = 0;
  std::int32_t bonus = 0;
};
LV_JSON_STRUCT(MarryMarryConfig, (), (furnitureLimit, divorceCost, normal, bonus))

struct MarryConfig {
  MarryEngageConfig engage;
  MarryRegisterConfig register_;
  MarryMarryConfig marry;
};
LV_JSON_STRUCT(MarryConfig, (), (engage, register_, marry))
LV_JSON_RENAME(MarryConfig, {"register_", "register"})

// Player capacities of realtime matches by kind.
struct MatchLimit {
  std::int32_t addition = 0;
  std::int32_t boardGame = 0;
  std::int32_t kkr = 0;
  std::int32_t marry = 0;
  std::int32_t myClub = 0;
  std::int32_t myRoom = 0;
  std::int32_t system = 0;
  std::int32_t toyland = 0;
  std::int32_t wedding = 0;
  std::int32_t monopoly = 0;
  std::int32_t hideandseek = 0;
};
LV_JSON_STRUCT(MatchLimit, (),
               (addition, boardGame, kkr, marry, myClub, myRoom, system, toyland, wedding,
                monopoly, hideandseek))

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
