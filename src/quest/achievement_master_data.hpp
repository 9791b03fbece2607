#pragma once
// The converted achievements: the master of one storage record (AchievementMasterData) with its
// uid, stat key, period and series links, its one condition (AchievementCondition: the stat of its
// key against the amount, less the earlier steps of a collective series) and its requirement that
// the previous step is done (AchievementRequirement); the runtime record (AchievementData) and the
// claim states of a reward box. Progress is never stored: every check reads the stat maps afresh.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/achievement_records.hpp"
#include "player/player_json.hpp"
#include "protocol/shared_enums.hpp"
#include "quest/core/quest_master_data.hpp"

namespace Lumaville {

class AchievementManager;

// Where an achievement's stats live.
enum class AchievementKeySource : std::int32_t { Personal = 1, EventPersonal = 2, Server = 3 };
std::string_view ToString(AchievementKeySource source);

enum class eAchievementPeriodicType : std::int32_t { None = 0, Daily = 1, Weekly = 2, Monthly = 3 };

// The kinds of an achievement's condition and requirements.
struct AchievementConditionType {
  static constexpr std::uint32_t ItemCollect = 1;          // "item"
  static constexpr std::uint32_t ItemCollectCategory = 2;  // "item_category"
  static constexpr std::uint32_t ItemConsume = 3;          // "consume"
  static constexpr std::uint32_t ItemConsumeCategory = 4;  // "consume_category"
  static constexpr std::uint32_t AllCraft = 5;             // "craft"
  static constexpr std::uint32_t CheckKeyCount = 8;        // every achievement condition
  static constexpr std::uint32_t AchievementSumCount = 1001;
  static constexpr std::uint32_t AchievementDone = 1002;
  // A stat of these families counts upward across every step of a series.
  static bool IsCollectiveType(std::string_view typeId);
};

class AchievementCondition : public QuestCondition {
 public:
  // The amounts of the earlier steps of a collective series (0 for others).
  std::int32_t prevStepTargetValue = 0;
  AchievementCategory category;
  AchievementKeySource keySource = AchievementKeySource::Personal;
  // Reads the server-wide stats (key source Server).
  const AchievementManager* manager = nullptr;

  std::uint32_t achievementId() const { return id; }
  // The stat of the key less prevStepTargetValue against the amount; progress 0 and not fulfilled
  // when the stat map is missing, empty or lacks the key.
  void Checking() override;
  using BaseCondition::Checking;
};

class AchievementRequirement : public BaseQuestRequirement {
 public:
  AchievementManager* manager = nullptr;
  std::string previousId;  // the string id of the step that must be done first

  // AchievementDone: the manager finished the previous step in its current period;
  // AchievementSumCount: always.
  void Checking() override;
  using BaseCondition::Checking;
};

class AchievementMasterData : public BaseQuestMasterData<AchievementRequirement, AchievementCondition> {
 public:
  static constexpr std::uint32_t IdNumberMultiplier = AchievementType::IdNumberMultiplier;
  static constexpr std::string_view MaleIdCondition = "_m_";
  static constexpr std::string_view FemaleIdCondition = "_f_";

  std::string statId;
  std::string trophyId;
  std::string nextUid;      // the string id of the series' next step ("" for none)
  std::string previousUid;  // the string id of the previous step ("" for none)
  std::uint32_t category = 0;
  AchievementKeySource keySource = AchievementKeySource::Personal;
  AchievementTag tag = AchievementTag::None;
  eAchievementPeriodicType periodicType = eAchievementPeriodicType::None;

  const std::string& achievementId() const { return questId; }
  bool IsPeriodicCount() const { return periodicType != eAchievementPeriodicType::None; }

  // The master of a record; none when its uid is 0 (the other gender, an unparsable number, an
  // unknown categoryId) or it has no typeId (no countable condition), with a log line for the latter.
  static std::shared_ptr<AchievementMasterData> Convert(const AchievementPrototypeData& record,
                                                        std::int32_t previousStepCollectiveValue,
                                                        AchievementKeySource keySource, AchievementManager* manager);
  static std::uint32_t GetIdFromAchievementId(std::string_view id, std::string_view categoryId);
  // The number after the category's prefix (its length fixed by the category's first id); 0 on failure.
  static std::uint32_t GetParseId(std::string_view id, std::string_view categoryId);
  // False when the prefix marks the other gender than the local player's.
  static bool PassGenderIdNameCondition(std::string_view prefix);
  // The first type whose text equals the given one (compared lower-cased); 0 when none.
  static std::uint32_t GetTypeFromCategory(std::string_view categoryId);
  static AchievementTag GetTag(std::string_view id);
  static eAchievementPeriodicType GetPeriodicType(std::uint32_t type, std::string_view requestItemId);
  // The prefix lengths of the categories, kept for the run; tests start afresh.
  static void ResetKeyFormatLengthForTests();
};

class AchievementData : public BaseQuestData {
 public:
  using BaseQuestData::BaseQuestData;
  const std::string& achievementId() const { return questId; }
  eRewardClaimState GetRewardClaimState(float progress) const;
};

// Progress and claim states over the conditions.
struct AchievementProgress {
  // Rewarded: alreadyClaimed; another status than Active: canClaim; Active: canClaim at progress
  // exactly 1, else cannotClaim.
  static eRewardClaimState GetAchievemetClaimState(const AchievementData& data, const AchievementMasterData& master);
  // The mean progress of the eligible conditions (0 for none).
  static float GetProgress(const std::vector<std::shared_ptr<AchievementCondition>>& conditions);
  // Every condition fulfilled (checked first with needCheck); true for none.
  static bool CheckIfFulFilled(const std::vector<std::shared_ptr<AchievementCondition>>& conditions, bool needCheck);
  // The mean progress after a check (0 for none).
  static float GetOverallProgress(const std::vector<std::shared_ptr<AchievementCondition>>& conditions);
};

}  // namespace Lumaville
