#pragma once
// AchievementManager: the achievements of one storage list with the local player's progress
// records. The personal manager (Instance) holds the player, club and couple achievements, the event
// manager (Event) the event achievements counted in the player's own stats, the server-wide manager
// (Server) those counted in the shared stats of ("SystemActivities", "EventAchievementActivity").
// Each builds its masters and records once per run of the main scene (Initialize; a game restart
// marks it uninitialised), answers progress queries by category, decides which achievements are
// finished within their reset period and claims rewards through the world. It is the achievement
// kind of the generic quest manager (its records, masters and index lists), whose controller holds
// the master map. Progress is never stored: the conditions read the stat maps whenever they are
// checked. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "base/json/ordered_map.hpp"
#include "data/achievement_records.hpp"
#include "engine/tasks.hpp"
#include "quest/achievement_master_data.hpp"
#include "quest/core/base_quest_manager.hpp"

namespace Lumaville {

struct RewardSetData;
enum class QuestStatus : std::int32_t;

extern template class BaseQuestManager<AchievementData, AchievementMasterData, AchievementRequirement,
                                       AchievementCondition>;
extern template class BaseQuestController<AchievementData, AchievementMasterData, AchievementRequirement,
                                          AchievementCondition>;

class AchievementManager;

// The generic controller of the achievements: it holds the master map the manager hands over.
class AchievementController
    : public BaseQuestController<AchievementData, AchievementMasterData, AchievementRequirement, AchievementCondition> {
 public:
  explicit AchievementController(AchievementManager& manager) : manager_(manager) {}
  AchievementManager& manager() const { return manager_; }

 private:
  AchievementManager& manager_;
};

using AchievementQuestManagerBase =
    BaseQuestManager<AchievementData, AchievementMasterData, AchievementRequirement, AchievementCondition>;

class AchievementManager : public AchievementQuestManagerBase {
 public:
  using Base = AchievementQuestManagerBase;
  using MasterPtr = std::shared_ptr<AchievementMasterData>;
  using DataPtr = std::shared_ptr<AchievementData>;
  using StatMap = lv::OrderedMap<std::string, std::int32_t>;
  enum class eSortMode : std::int32_t { FinishedLast = 0, Id = 1 };
  static constexpr std::uint32_t AllTypes = 999;
  static constexpr std::string_view StorageCollectionId = "SystemActivities";
  static constexpr std::string_view StorageKey = "EventAchievementActivity";

  // One achievement of a category as the event pages read it: its id, the count that completes it
  // and the stat that counts toward it (the prototype's requestItemId).
  struct ActiveAchievement {
    std::string id;
    std::int32_t target = 0;
    std::string statId;
  };

  explicit AchievementManager(AchievementKeySource source) : keySource_(source), controller_(*this) {}
  explicit AchievementManager(bool serverWide)
      : AchievementManager(serverWide ? AchievementKeySource::Server : AchievementKeySource::EventPersonal) {}
  AchievementManager(const AchievementManager&) = delete;
  AchievementManager& operator=(const AchievementManager&) = delete;

  // The personal, event and server-wide managers.
  static AchievementManager& Instance();
  static AchievementManager& Event();
  static AchievementManager& Server();
  // The prefix lengths of the categories' ids, fixed by the first id seen of each and kept for the run.
  static std::map<std::string, std::size_t>& KeyFormatLengthDefine();

  AchievementKeySource PredefineKeySource() const { return keySource_; }
  bool IsInitialized() const { return isInitialized_; }

  // Waits for the player data, then builds the masters of the storage list and the progress
  // records once; nothing when already initialised.
  lv::engine::Task<void> Initialize();
  // Builds from the given records at once (the player data must be there).
  void InitializeFrom(const std::vector<AchievementPrototypeData>& records);
  // Uninitialised (the game restart): the next Initialize rebuilds everything.
  void Reset() { isInitialized_ = false; }

  MasterPtr GetData(std::uint32_t uid) const override;
  MasterPtr GetData(std::string_view achievementId) const;
  // The record of an Active or Completed achievement (the event and server-wide managers: any record).
  DataPtr GetProgressData(std::uint32_t uid) const;
  DataPtr GetProgressData(std::uint32_t uid) override { return std::as_const(*this).GetProgressData(uid); }

  // The base's operations of this kind: the master map goes to the controller, every achievement
  // is available, an activated record needs nothing more, and a requirement array is evaluated
  // afresh (false at the first unfulfilled one).
  using Base::CheckRequirements;
  void SetMasterdataDict(const std::shared_ptr<MasterDict<AchievementMasterData>>& masters) override {
    controller_.SetMasterdataDict(masters);
  }
  bool CheckRequirements(const std::vector<std::shared_ptr<AchievementRequirement>>& requirements) override;
  bool CheckAvailability(std::uint32_t) override { return true; }
  void ActiveQuest(const std::shared_ptr<AchievementData>&) override {}
  // The badge's first state and its follow-up on every player-record update (the personal manager).
  void InitializeNotiPoint() override;
  bool HasFinishableByType(std::uint32_t type) override { return HasFinishable(type); }
  const AchievementController& Controller() const { return controller_; }
  const std::vector<MasterPtr>& Masters() const { return masters_; }
  std::vector<std::uint32_t> GetAchievementProgressIndices(eSortMode sortMode) const;

  // The achievements of the category's types (the personal manager: the active ones), with their
  // records in the same order.
  void GetActiveAchievementProgressByCategory(AchievementCategory category, std::vector<MasterPtr>& masters,
                                              std::vector<DataPtr>& records,
                                              eSortMode sortMode = eSortMode::FinishedLast) const;
  void GetActiveAchievementProgress(const std::vector<AchievementType>& types, std::vector<MasterPtr>& masters,
                                    std::vector<DataPtr>& records, eSortMode sortMode) const;
  // The player's, the couple's when married and the club's when in one.
  void GetPlayerAndClubActiveAchievementProgress(std::vector<MasterPtr>& masters, std::vector<DataPtr>& records) const;
  void GetSortedAchievementProgress(std::vector<MasterPtr>& masters, std::vector<DataPtr>& records,
                                    eSortMode sortMode) const;

  // Finished within its current reset period.
  bool IsCompleted(std::string_view achievementId) const;
  bool IsInResetTime(const lv::DateTimeOffset& time, const AchievementMasterData& master) const;

  // The claim of a Rewarded status through the world, not awaited; onFinish gets the outcome.
  void RequestSetStatus(std::uint32_t uid, QuestStatus status, std::function<void(bool)> onFinish);
  // The claim itself: the world's answer merged, the finish time kept, the next step activated.
  lv::engine::Task<bool> Claim(std::uint32_t uid);
  // The local effect of a claim: the record Rewarded, the series' next step Active unless it is done.
  void SetAchievementStatus(std::uint32_t uid, QuestStatus status);

  // An active achievement of the type (AllTypes: any) whose condition holds now; false before Initialize.
  bool HasFinishable(std::uint32_t type) const;
  std::vector<BaseReward> GetRewards(std::uint32_t uid) const;
  std::vector<const AchievementExtra*> GetTagsByAchievementIds(const std::vector<std::uint32_t>& uids) const;
  // The badge: the achievement category and the trophies evaluated again (the personal manager).
  void CheckNotiPoint() override;

  // The server-wide stats of the last RefeshData (empty before one).
  const StatMap& AchievementStats() const { return serverStats_; }
  // The stat map a condition reads: the club's, the couple's or the player's for the personal
  // source, the player's for event achievements, the server-wide manager's for Server.
  static const StatMap* StatMapOf(AchievementCategory category, AchievementKeySource source,
                                  const AchievementManager* manager);

  // The event pages' list: the prototypes of the category's types in the manager's list, by id.
  std::vector<ActiveAchievement> GetActiveAchievementProgressByCategory(AchievementCategory category) const;
  // The count of a stat; 0 when there is none.
  std::int32_t GetStat(std::string_view statId) const;
  void SetServerStats(StatMap stats) { serverStats_ = std::move(stats); }
  // The server-wide manager reads the shared stats again ("daily" ones as 0 when the object's
  // "resetTimer" is before today's reset); the others need no read.
  lv::engine::Task<void> RefeshData();
  // The shared object's stats as read: "daily" ones zeroed when resetTimer is before today's reset.
  static StatMap ReadServerStats(const std::string& storageValue);

  // The category named `text` (its member name, "Player", "EventGoldenPie2506" ...); Player for an
  // unknown text (data/achievement_category_names.hpp).
  static AchievementCategory GetCategoryString(std::string_view text);
  // The member name of a category; "" for a number that is no category.
  static std::string_view CategoryName(AchievementCategory category);

  // Every manager uninitialised and emptied, the prefix lengths forgotten (tests).
  static void ResetAllForTests();

 private:
  const std::vector<AchievementPrototypeData>& GetStorageData() const;
  void Build(const std::vector<AchievementPrototypeData>& records);
  // The progress records of the masters, in the order the readers make them.
  std::vector<DataPtr> ReadPlayerProgressData() const;
  std::vector<DataPtr> ReadPlayerProgressDataCommon() const;
  DataPtr MakeRecord(const MasterPtr& master, QuestStatus status) const;
  const TextMap<lv::DateTimeOffset>* Finishes() const;

  AchievementKeySource keySource_;
  bool isInitialized_ = false;
  AchievementController controller_;
  std::vector<MasterPtr> masters_;
  std::map<std::string, std::uint32_t, std::less<>> idConvertedDict_;
  std::map<std::uint32_t, BaseReward> rewardsDict_;
  StatMap serverStats_;
  lv::ScopedConnection updateConnection_;
  // The personal manager's: the prefix length of each category's ids.
  std::map<std::string, std::size_t> keyFormatLengthDefine_;
};

}  // namespace Lumaville
