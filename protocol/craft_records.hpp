#pragma once
// Crafting as the client and the world both read it: a recipe of "Static"/"Crafts" (the produced
// item's id -> recipe) in the members the world acts on, the shop section of the game
// configuration that prices the craft's boosts, and the "craft" and "exchange" requests' payloads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "protocol/master_records.hpp"

namespace Lumaville {

// One recipe: the base chance of success (a fraction), what it consumes, its tier and its date
// window (both ends unset: always on offer).
struct CraftRecipeRecord {
  float successRate = 0;
  std::vector<RewardRecord> resources;
  std::int32_t tier = 0;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
};
LV_JSON_STRUCT(CraftRecipeRecord, (), (successRate, resources, tier, startAt, endAt))

// The recipe table as one document.
using CraftRecipesRecord = lv::OrderedMap<std::string, CraftRecipeRecord>;

// "Configs"/"ServerConfigs" member "shop": stardust for the sure craft, moon shards per tier for
// the protection that keeps the resources of a failed craft, the chance one candy adds.
// The fusion's: the modulus that folds the hour onto the pools' hours (0: the plain hour) and the
// least tier of a costume given up.
struct CraftShopConfig {
  std::int32_t stardustCost = 0;
  std::int32_t moonshardCostPerTier = 0;
  float ratePerCandy = 0;
  std::int32_t fusionMod = 0;
  std::int32_t fusionMinTier = 0;
};
LV_JSON_STRUCT(CraftShopConfig, (), (stardustCost, moonshardCostPerTier, ratePerCandy, fusionMod, fusionMinTier))

struct CraftServerConfigs {
  CraftShopConfig shop;
};
LV_JSON_STRUCT(CraftServerConfigs, (), (shop))

// "craft": the produced item's id and the boosts chosen (candyCost candies, 0 to 100).
struct CraftRequest {
  std::string itemId;
  bool useStardust = false;
  bool useProtection = false;
  std::int32_t candyCost = 0;
};
LV_JSON_STRUCT(CraftRequest, (), (itemId, useStardust, useProtection, candyCost))

// A recipe of a club room's craft machine ("Static"/"CraftAdvancedPrototypes", recipe id ->
// recipe): the machine (its item id) and the item it makes, how many and the club points they
// bring, the materials it takes, the craft's and the protection's time in seconds, and the item a
// member must hold to set it ("" for none).
struct AdvancedCraftRecord {
  std::string machineId;
  std::string itemId;
  std::int64_t amount = 0;
  std::int64_t clubPoint = 0;
  std::vector<RewardRecord> resources;
  std::int64_t harvestSec = 0;
  std::int64_t protectSec = 0;
  std::string conditionItemId;
};
LV_JSON_STRUCT(AdvancedCraftRecord, (),
               (machineId, itemId, amount, clubPoint, resources, harvestSec, protectSec, conditionItemId))

using AdvancedCraftsRecord = lv::OrderedMap<std::string, AdvancedCraftRecord>;

// One offer of an exchange shop ("Static"/"Shops", a shop's "exchange" rows): the item given, the
// condition item and quest key the caller must hold ("" for none), the date window, the chance of
// success (a fraction; a mixer's rows below 1) and what it takes.
struct ExchangeRowRecord {
  std::string itemId;
  std::string conditionItemId;
  std::string conditionQuestKey;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  float successRate = 0;
  std::vector<RewardRecord> resources;
  std::int32_t exchangeId = 0;
};
LV_JSON_STRUCT(ExchangeRowRecord, (),
               (itemId, conditionItemId, conditionQuestKey, startAt, endAt, successRate, resources, exchangeId))

// A shop in the members an exchange reads: its date window and its offers.
struct ExchangeShopRecord {
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  std::optional<std::vector<ExchangeRowRecord>> exchange;
};
LV_JSON_STRUCT(ExchangeShopRecord, (), (startAt, endAt, exchange))

using ExchangeShopsRecord = lv::OrderedMap<std::string, ExchangeShopRecord>;

// "Static"/"FusionPrototypes" {"pools": [...]}: a pool active at one folded hour, its card name,
// its price (a currency and an amount) and its prizes, weighted within the pool.
struct FusionWeightRecord {
  std::int32_t tier = 0;
  std::int64_t amount = 0;
  std::string itemId;
  double weight = 0;
  std::string rewardClass;
};
LV_JSON_STRUCT(FusionWeightRecord, (), (tier, amount, itemId, weight, rewardClass))

struct FusionRateGroupRecord {
  std::string rateId;
  std::vector<FusionWeightRecord> weights;
};
LV_JSON_STRUCT(FusionRateGroupRecord, (), (rateId, weights))

struct FusionPoolRecord {
  std::string poolId;
  std::int32_t hourMod = 0;
  std::string poolName;
  std::vector<FusionRateGroupRecord> rateGroups;
  RewardRecord cost;
};
LV_JSON_STRUCT(FusionPoolRecord, (), (poolId, hourMod, poolName, rateGroups, cost))

struct FusionPrototypesRecord {
  std::vector<FusionPoolRecord> pools;
};
LV_JSON_STRUCT(FusionPrototypesRecord, (), (pools))

// "fusion": the six costumes given up, in slot order (an item placed twice listed twice).
struct FusionRequest {
  std::vector<std::string> ItemIds;
};
LV_JSON_STRUCT(FusionRequest, (), (ItemIds))

// "exchange": the offer (its "exchangeId", unique within the shop's "exchange" rows) of an
// exchange shop or machine ("Static"/"Shops").
struct ExchangeRequest {
  std::int32_t exchangeId = 0;
  std::string shopId;
};
LV_JSON_STRUCT(ExchangeRequest, (), (exchangeId, shopId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CraftRecipeRecord, Lumaville::CraftShopConfig, Lumaville::CraftServerConfigs,
               Lumaville::CraftRequest, Lumaville::AdvancedCraftRecord, Lumaville::ExchangeRequest,
               Lumaville::ExchangeRowRecord, Lumaville::ExchangeShopRecord, Lumaville::FusionWeightRecord,
               Lumaville::FusionRateGroupRecord, Lumaville::FusionPoolRecord, Lumaville::FusionPrototypesRecord,
               Lumaville::FusionRequest)
