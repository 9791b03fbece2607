#pragma once
// The payloads of the quest procedures ("quest_start", "quest_update", "quest_progress",
// "quest_reward", "quest_finish", "quest_cancel") as the client writes them and the world reads
// them; a list written as null is left out by the world. And a quest of the master data
// ("Static"/"QuestPrototypes", quest id -> quest) in the members the world acts on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/master_records.hpp"

namespace Lumaville {

struct QuestClaimItemPayload {
  std::string itemId;
  std::int32_t count = 0;
};
LV_JSON_STRUCT(QuestClaimItemPayload, (), (itemId, count))

struct QuestRequestPayload {
  std::string questId;
  std::optional<std::vector<QuestClaimItemPayload>> claimItems;
  std::optional<std::vector<std::string>> addKeyIds;
  std::optional<std::vector<std::string>> removeKeyIds;
  std::optional<std::string> keyId;
  std::optional<bool> isFinishQuest;
};
LV_JSON_STRUCT(QuestRequestPayload, (), (questId, claimItems, addKeyIds, removeKeyIds, keyId, isFinishQuest))

struct QuestCancelPayload {
  std::vector<std::string> questIds;
};
LV_JSON_STRUCT(QuestCancelPayload, (), (questIds))

// An item a quest asks the player to hold or to hand in.
struct QuestItemRecord {
  std::string itemId;
  std::int64_t itemAmount = 0;
};
LV_JSON_STRUCT(QuestItemRecord, (), (itemId, itemAmount))

// What a quest's start asks: its window (ISO 8601 texts; a text that does not parse leaves that
// end open), its hours of the day (nanoseconds since midnight, Thai time; both 0: any hour), the
// items held, the career and its level, the base level, the gender (0: any) and a quest finished
// before.
struct QuestRequirementRecord {
  std::optional<std::string> startAt;
  std::optional<std::string> endAt;
  std::int64_t timeBegin = 0;
  std::int64_t timeEnd = 0;
  std::vector<QuestItemRecord> items;
  std::string career;
  std::int64_t jobLevel = 0;
  std::int64_t baseLevel = 0;
  std::int64_t gender = 0;
  std::string completedQuestId;
};
LV_JSON_STRUCT(QuestRequirementRecord, (),
               (startAt, endAt, timeBegin, timeEnd, items, career, jobLevel, baseLevel, gender, completedQuestId))

// A progress condition: its id and the items handed in to meet it.
struct QuestConditionRecord {
  std::string keyProgressId;
  std::vector<QuestItemRecord> items;
};
LV_JSON_STRUCT(QuestConditionRecord, (), (keyProgressId, items))

// An item the quest gives once its dialog saves every one of the keys.
struct QuestReceivedItemRecord {
  std::vector<std::string> dialogSaveKeys;
  std::string itemId;
  std::int64_t amount = 0;
};
LV_JSON_STRUCT(QuestReceivedItemRecord, (), (dialogSaveKeys, itemId, amount))

// A quest: how often it may be finished (per period for "daily", "weekly" and "monthly"; 0 never
// offered, below 0 without limit), its start requirements (JSON "condition", also read as
// "requirement"), its progress conditions ("progresses", also read as "conditions"), the items
// its dialog gives and its rewards by reward key.
struct QuestPrototypeRecord {
  std::string questId;
  std::int64_t repeat = 0;
  std::string category;
  std::optional<QuestRequirementRecord> condition;
  std::optional<QuestRequirementRecord> requirement;
  std::optional<std::vector<QuestConditionRecord>> progresses;
  std::optional<std::vector<QuestConditionRecord>> conditions;
  std::vector<QuestReceivedItemRecord> recievedItems;
  lv::OrderedMap<std::string, std::vector<RewardRecord>> rewards;
};
LV_JSON_STRUCT(QuestPrototypeRecord, (),
               (questId, repeat, category, condition, requirement, progresses, conditions, recievedItems, rewards))

using QuestPrototypesRecord = lv::OrderedMap<std::string, QuestPrototypeRecord>;

// An achievement's claim ("achievement_claim"): its string id.
struct AchievementPayload {
  std::string achievementId;
};
LV_JSON_STRUCT(AchievementPayload, (), (achievementId))

// A club's or the server-wide claim ("club_achievement_claim", "server_achievement_claim"): the
// string id and the club (null for the server-wide claim).
struct ClubAchievementPayload {
  std::string achievementId;
  std::optional<std::string> groupId;
};
LV_JSON_STRUCT(ClubAchievementPayload, (), (achievementId, groupId))

// The decorations handed in to the Christmas event ("event_christmas_submit").
struct ChristmasSubmitPayload {
  std::int64_t count = 0;
};
LV_JSON_STRUCT(ChristmasSubmitPayload, (), (count))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::QuestClaimItemPayload, Lumaville::QuestRequestPayload, Lumaville::QuestCancelPayload,
               Lumaville::QuestItemRecord, Lumaville::QuestRequirementRecord, Lumaville::QuestConditionRecord,
               Lumaville::QuestReceivedItemRecord, Lumaville::QuestPrototypeRecord, Lumaville::AchievementPayload,
               Lumaville::ClubAchievementPayload, Lumaville::ChristmasSubmitPayload)
