#pragma once
// Crafting as the client and the world both read it: a recipe of "Static"/"Crafts" (the produced
// item's id -> recipe) in the members the world acts on, the shop section of the game
// configuration that prices the craft's boosts, and the "craft" request's payload.
#include <cstdint>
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
struct CraftShopConfig {
  std::int32_t stardustCost = 0;
  std::int32_t moonshardCostPerTier = 0;
  float ratePerCandy = 0;
};
LV_JSON_STRUCT(CraftShopConfig, (), (stardustCost, moonshardCostPerTier, ratePerCandy))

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

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CraftRecipeRecord, Lumaville::CraftShopConfig, Lumaville::CraftServerConfigs,
               Lumaville::CraftRequest, Lumaville::AdvancedCraftRecord)
