#pragma once
// Master-data records ("Static"/...) as the world reads them, and those the client reads in the
// same form. Where the client's own record carries behaviour of the game (its rewards name items
// of the game database, say), the world's record here holds the members the world acts on; a
// member the world does not know is ignored when it reads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

// One board of "Static"/"LeaderboardPrototypes" (a map key -> board).
struct RawLeaderboardData {
  std::string leaderboardId;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  std::string group;
  std::string valueUnit;
};
LV_JSON_STRUCT(RawLeaderboardData, (), (leaderboardId, startAt, endAt, group, valueUnit))

// One reward or price entry: a class name ("item", "currency", ...), its key (an item id or a
// currency name) and an amount.
struct RewardRecord {
  std::string rewardClass;
  std::string itemId;
  std::int64_t amount = 0;
};
LV_JSON_STRUCT(RewardRecord, (), (rewardClass, itemId, amount))

// "Static"/"TicketFeatures": the price and the ticket of each paid feature, by feature key.
struct FeatureCostRecord {
  std::string featureKey;
  bool costActive = false;           // whether the feature has a price
  std::optional<RewardRecord> cost;  // none when absent
  bool ticketActive = false;         // whether a ticket item can be used instead
  std::optional<RewardRecord> ticket;
};
LV_JSON_STRUCT(FeatureCostRecord, (), (featureKey, costActive, cost, ticketActive, ticket))

struct TicketFeaturesRecord {
  lv::OrderedMap<std::string, FeatureCostRecord> features;
};
LV_JSON_STRUCT(TicketFeaturesRecord, (), (features))

// One tier of "Static"/"VIPs" (member "data", in ascending points).
struct VipTierRecord {
  std::string vipId;
  std::string name;
  std::int64_t point = 0;  // the VIP point total that reaches the tier
  std::vector<RewardRecord> rewards;
};
LV_JSON_STRUCT(VipTierRecord, (), (vipId, name, point, rewards))

struct VipsRecord {
  std::vector<VipTierRecord> data;
};
LV_JSON_STRUCT(VipsRecord, (), (data))

// One row of the level table ("Static"/"Levels", member "baseLevels") as the world reads it.
struct BaseLevelRecord {
  std::int64_t currentLevel = 0;
  std::int64_t staminaCapacity = 0;
};
LV_JSON_STRUCT(BaseLevelRecord, (), (currentLevel, staminaCapacity))

struct LevelsRecord {
  std::vector<BaseLevelRecord> baseLevels;
};
LV_JSON_STRUCT(LevelsRecord, (), (baseLevels))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BaseLevelRecord, Lumaville::LevelsRecord)
LV_JSON_EXTERN(Lumaville::RawLeaderboardData, Lumaville::RewardRecord, Lumaville::FeatureCostRecord,
               Lumaville::TicketFeaturesRecord, Lumaville::VipTierRecord, Lumaville::VipsRecord)
