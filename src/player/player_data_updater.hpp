#pragma once
// The partial-update pipeline: applies a server answer's player record (and the collections its
// reward set lists) to the hub's record, brings the hub's components up to date in a fixed order,
// then tells the listeners. Also the full refresh, where a stored record replaces the local one.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "player/player_records.hpp"
#include "player/reward_set_data.hpp"

namespace Lumaville::SkillAndEffect {
enum class RawEffectValueType : std::int32_t;
}  // namespace Lumaville::SkillAndEffect

namespace Lumaville::Data {

// The collections to merge, taken from a reward set or from a full record (references to the
// source's collections, never copies; an absent field has nothing to merge).
struct TrimUpdatePlayerData {
  std::shared_ptr<ItemInstanceMap> UpdatedFinalItems;
  SharedTextMap<std::int32_t> UpdatedAchievementStats;
  SharedTextMap<lv::DateTimeOffset> UpdatedAchievementFinishes;
  std::shared_ptr<std::vector<QuestLog>> UpdatedQuestLogs;
  SharedTextMap<lv::DateTimeOffset> UpdatedQuestKeys;
  SharedTextMap<std::shared_ptr<RewardClaimed>> UpdatedFinishQuests;
  SharedTextMap<lv::DateTimeOffset> UpdatedReceivedQuestReward;
  std::shared_ptr<DailyMissionMap> UpdatedDailyMissions;
  std::shared_ptr<DailyClaimMap> UpdatedRewardActivity;
  std::shared_ptr<::Lumaville::PlayerRewardCount> PlayerRewardCount;
  std::shared_ptr<Event1YearMap> Event1YearReward;
  SharedTextMap<std::int32_t> UpdatedStickerbook;
};

struct RewardSetDataExtension {
  static TrimUpdatePlayerData GetTrimData(const std::shared_ptr<RewardSetData>& rewardSet);
};

struct PlayerInfoExtension {
  static TrimUpdatePlayerData GetTrimData(const PlayerInfo& playerInfo);
};

// Runs before the arriving record is stored; may change its shared sub-records.
class IPlayerDataRefresher {
 public:
  virtual ~IPlayerDataRefresher() = default;
  virtual void Refresh(PlayerInfo& playerInfo, const TrimUpdatePlayerData& trim) = 0;
};

// Runs after the arriving record is stored; reads the stored record through the hub.
class IPlayerDataUpdater {
 public:
  virtual ~IPlayerDataUpdater() = default;
  virtual void Update(const PlayerInfo& playerInfo, const TrimUpdatePlayerData& trim) = 0;
};

// PartyGame from the reward set's counters; the four id lists become the union of the arriving,
// the reward set's and the hub's lists.
class RewardCountUpdater final : public IPlayerDataRefresher {
 public:
  void Refresh(PlayerInfo& playerInfo, const TrimUpdatePlayerData& trim) override;
};

class PlayerDataComponentUpdater final : public IPlayerDataUpdater {
 public:
  void Update(const PlayerInfo& playerInfo, const TrimUpdatePlayerData& trim) override;
};

class ActivitiesUpdater final : public IPlayerDataUpdater {
 public:
  void Update(const PlayerInfo& playerInfo, const TrimUpdatePlayerData& trim) override;
};

class InventoryUpdater final : public IPlayerDataUpdater {
 public:
  void Update(const PlayerInfo& playerInfo, const TrimUpdatePlayerData& trim) override;
};

class QuestUpdater final : public IPlayerDataUpdater {
 public:
  void Update(const PlayerInfo& playerInfo, const TrimUpdatePlayerData& trim) override;
};

// The daily, weekly and monthly resets when the record's reset time lies strictly before the
// start of the period. (The periodic statistics of quests and achievements are the quest
// feature's: it resets them from the record's reset time when the update finishes.)
class ResetRewardUpdater final : public IPlayerDataUpdater {
 public:
  void Update(const PlayerInfo& playerInfo, const TrimUpdatePlayerData& trim) override;
};

// The work folder's part of the pipeline (careers and skills live above this folder): applied is
// called after each accepted record is stored, before OnFinishUpdatePlayerInfo (the active career
// follows the record's career, the local player's skills its log); reset when the hub resets (the
// career's change listeners and the skill data dropped). Empty: nothing.
struct PlayerWorkHooks {
  std::function<void(const PlayerInfo&)> applied;
  std::function<void()> reset;
  // The local player's summed effect value of a kind as a whole number (the stamina capacity and
  // the popularity cap add theirs). Empty: 0.
  std::function<std::int32_t(SkillAndEffect::RawEffectValueType)> effectValueInt;
};

class PlayerDataUpdater {
 public:
  PlayerDataUpdater() = delete;

  static void SetWorkHooks(PlayerWorkHooks hooks);
  static const PlayerWorkHooks& WorkHooks();
  // The work hooks' effect value of that kind; 0 without them.
  static std::int32_t EffectValueInt(SkillAndEffect::RawEffectValueType type);

  // Partial update: the trim of the reward set (absent: nothing to merge). False when refused.
  static bool UpdatePlayerInfoData(PlayerInfo updatePlayerInfo, const std::shared_ptr<RewardSetData>& rewardSet);
  // The common update.
  static bool UpdatePlayerInfoData(PlayerInfo updatePlayerInfo, const TrimUpdatePlayerData& trim);
  // Full update: the hub's record becomes the empty record with the arriving ban and counters,
  // then the common update with the trim of the record itself.
  static bool UpdatePlayerInfoDataAll(PlayerInfo updatePlayerInfo);
  // False for the empty record and for a record whose ban is active (which shows the ban alert).
  static bool IsValidToUpdate(const PlayerInfo& updatePlayerInfo);
  // Stores the record in the hub with the hub's own big collections.
  static void SetUpdatePlayerInfo(PlayerInfo updatePlayerInfo);
};

}  // namespace Lumaville::Data
