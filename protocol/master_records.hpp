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

// A career of "Static"/"CareerPrototypes" (career id -> career) as the world reads it: its tier,
// its passive and active skills, and the condition that opens it ("" or "level>=N").
struct CareerPrototypeRecord {
  std::string careerId;
  std::int64_t tier = 0;
  std::string passiveSkillId;
  std::string activeSkillId;
  std::string condition;
};
LV_JSON_STRUCT(CareerPrototypeRecord, (), (careerId, tier, passiveSkillId, activeSkillId, condition))

// A skill of "Static"/"Skills" (skill id -> skill) as the world reads it: its effect, the effect's
// value and how it counts (valueType), the system that gives it, and how long it runs in seconds
// (0: without end).
struct SkillRecord {
  std::string skillId;
  std::string effectId;
  double value = 0;
  std::int64_t valueType = 0;
  std::int64_t system = 0;
  std::int64_t duration = 0;
};
LV_JSON_STRUCT(SkillRecord, (), (skillId, effectId, value, valueType, system, duration))

using SkillsRecord = lv::OrderedMap<std::string, SkillRecord>;

// A food of "Static"/"Consumes" (the item's master id -> entry): the skill eating it starts and
// the stack of skills that extend one another instead of running side by side.
struct ConsumeRecord {
  std::string consumeId;
  std::string skillId;
  std::string stackId;
};
LV_JSON_STRUCT(ConsumeRecord, (), (consumeId, skillId, stackId))

using ConsumesRecord = lv::OrderedMap<std::string, ConsumeRecord>;

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BaseLevelRecord, Lumaville::LevelsRecord, Lumaville::CareerPrototypeRecord,
               Lumaville::SkillRecord, Lumaville::ConsumeRecord)
LV_JSON_EXTERN(Lumaville::RawLeaderboardData, Lumaville::RewardRecord, Lumaville::FeatureCostRecord,
               Lumaville::TicketFeaturesRecord, Lumaville::VipTierRecord, Lumaville::VipsRecord)
