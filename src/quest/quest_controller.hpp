#pragma once
// QuestManager::QuestController: the active quests grouped as the base controller groups them, plus
// what timed and scripted quests need. It keeps the timed quests in an expiry queue ordered by
// expiry, checks the head once a second of real time and expires a quest whose time is up (the
// cancel on the world, then a notice); it keeps the registry of per-quest mechanic records and
// drives the mechanic components (the item tracking, the office hack) when quests start, progress and
// end. At start-up it queues the running timed quests and expires in one request those whose time
// ran out while the game was closed. The quest manager makes a new one at each initialisation; the
// loop of a dropped controller stops and expires nothing. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "engine/tasks.hpp"
#include "quest/quest_manager.hpp"
#include "quest/quest_mechanics.hpp"

namespace Lumaville {

class SelfieQuestController;

class QuestManager::QuestController
    : public BaseQuestController<QuestData, QuestMasterData, QuestRequirement, QuestCondition> {
 public:
  // A mechanic record a component registers for a quest; `type` names the mechanic kind.
  struct MechanicData {
    virtual ~MechanicData() = default;
    std::uint32_t questId = 0;
    std::string type;
  };
  struct SelfieData {
    std::string questConditionId;
    std::string selfieItemId;
    std::vector<std::string> requiredDialogSaveKeys;
    std::string furnitureId;
  };
  struct SelfieMechanicData : MechanicData {
    static constexpr const char* TypeName = "SelfieMechanicData";
    std::vector<SelfieData> dataList;
  };
  using ExpireEntry = std::pair<std::uint32_t, lv::DateTimeOffset>;

  explicit QuestController(QuestManager& manager);
  QuestController(const QuestController&) = delete;
  QuestController& operator=(const QuestController&) = delete;
  ~QuestController() override;

  // The start-up sweep over the running quests: each tracked again, the timed ones queued, those
  // whose time is up expired in one request (whose result is not looked at).
  lv::engine::Task<void> RegisterActiveAndClearExpireQuests(std::vector<std::uint32_t> uids);
  // A quest became active: a timed one is queued (the loop started when none runs); its mechanics
  // are checked.
  void RegisterActiveQuest(std::uint32_t uid);
  // The office-hack registration, then the item tracking, of the quest.
  void UpdateActiveQuest(std::uint32_t uid);
  // A quest ended: its mechanics go; its queue entry goes while the loop runs (the loop restarts
  // when it was the head).
  void UnregisterQuest(std::uint32_t uid);
  // Before the first strictly later entry; an entry of the quest met first is overwritten.
  void InsertExpireTime(std::uint32_t uid, const lv::DateTimeOffset& expiry);
  // Starts the check loop (not awaited).
  void CheckQuestDuration();
  // Expires one quest (not awaited): through the open conversation's interrupt, else at once.
  void CallExpireQuest(std::uint32_t uid);
  // The quest's queued expiry minus the server's now; the zero date minus now when not queued.
  lv::TimeSpan GetQuestTimeLeft(std::uint32_t uid) const;
  // The quest's expiry when it is timed (a duration of 0 or more); false otherwise.
  bool TryGetExpiry(std::uint32_t uid, lv::DateTimeOffset& expiry) const;

  // The first record of a quest stays.
  void RegisterMechanic(std::uint32_t uid, std::shared_ptr<MechanicData> data);
  void RemoveMechanic(std::uint32_t uid);
  // The record of the quest when it is a T (the quest id read through the manager).
  template <class T>
  std::shared_ptr<T> GetMechanicData(const std::string& questId) const;
  // For each uid with a record, that record as a T (null when it is of another kind).
  template <class T>
  std::vector<std::shared_ptr<T>> GetMechanicData(const std::vector<std::uint32_t>& uids) const;

  // The item tracking's reset (the office hack keeps its step).
  void Reset();
  bool IsRequiredItem(const std::string& itemId) const { return itemTracking_.IsRequiredItem(itemId); }
  // After a finishing request: the NPCs whose look follows the quest look again.
  void CheckCallbackOnFinish(std::uint32_t uid);

  const std::vector<ExpireEntry>& expireTimeQueue() const { return expireTimeQueue_; }
  bool isDurationCounting() const { return isDurationCounting_; }
  const std::map<std::uint32_t, std::shared_ptr<MechanicData>>& mechanicDict() const { return mechanicDict_; }
  ItemRequireTrackingController& itemTracking() { return itemTracking_; }
  OfficeHackController& officeHack() { return officeHack_; }
  SelfieQuestController& selfie() { return *selfie_; }
  QuestManager& manager() const { return manager_; }

  // Raised on each tick of the check loop.
  lv::Event<> OnDurationUpdate;

 private:
  static lv::engine::Task<void> DurationLoop(QuestController* self, lv::core::LifetimeToken alive,
                                             lv::engine::CancellationToken token);
  static lv::engine::Task<void> ExpireNow(QuestController* self, lv::core::LifetimeToken alive, std::uint32_t uid);
  void StopLoop();
  void ShowExpireNotice(std::uint32_t uid) const;

  QuestManager& manager_;
  std::map<std::uint32_t, std::shared_ptr<MechanicData>> mechanicDict_;
  ItemRequireTrackingController itemTracking_;
  OfficeHackController officeHack_;
  std::unique_ptr<SelfieQuestController> selfie_;
  std::vector<ExpireEntry> expireTimeQueue_;
  bool isDurationCounting_ = false;
  std::unique_ptr<lv::engine::CancellationTokenSource> loopCancel_;
  lv::core::Lifetime lifetime_;
};

template <class T>
std::shared_ptr<T> QuestManager::QuestController::GetMechanicData(const std::string& questId) const {
  const auto master = manager_.GetData(questId);
  if (!master) return nullptr;
  const auto it = mechanicDict_.find(master->id);
  return it == mechanicDict_.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

template <class T>
std::vector<std::shared_ptr<T>> QuestManager::QuestController::GetMechanicData(
    const std::vector<std::uint32_t>& uids) const {
  std::vector<std::shared_ptr<T>> found;
  for (const std::uint32_t uid : uids) {
    const auto it = mechanicDict_.find(uid);
    if (it != mechanicDict_.end()) found.push_back(std::dynamic_pointer_cast<T>(it->second));
  }
  return found;
}

}  // namespace Lumaville
