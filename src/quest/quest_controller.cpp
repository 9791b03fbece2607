/*
 * Runs the time limits and the mechanics of active quests. A timed quest's expiry is its record's
 * start plus its master's duration; it goes into a queue whose head a loop examines about once a
 * second. An expired head goes to CallExpireQuest, which cancels the quest through the quest
 * screen, the open conversation or directly, and then a notice is shown. isDurationCounting_ and
 * loopCancel_ together say which loop is current. Work that waits carries a lifetime token,
 * because the controller can be destroyed in the meantime.
 */
#include "quest/quest_controller.hpp"

#include "quest/selfie_quest_controller.hpp"

#include <algorithm>
#include <utility>

#include "core/time_utils.hpp"
#include "dialog/dialog_manager.hpp"
#include "localization/localization_system.hpp"
#include "quest/core/quest_requirement.hpp"
#include "quest/ui/quest_panel.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

std::string QueueTimeText(const lv::DateTimeOffset& at) { return at.ToString(); }

}  // namespace

// Members are built in declaration order, so the queue, the loop state and the lifetime do not
// exist yet while these components receive the controller; their constructors may keep the
// reference but not use those members.
QuestManager::QuestController::QuestController(QuestManager& manager)
    : manager_(manager),
      itemTracking_(manager, *this),
      officeHack_(manager, *this),
      selfie_(std::make_unique<SelfieQuestController>(manager, *this)) {}

QuestManager::QuestController::~QuestController() {
  // A dropped controller's loop stops; its pending expiries see the lifetime end and do nothing.
  lifetime_.End();
  StopLoop();
}

// --- mechanics --------------------------------------------------------------------------------------

void QuestManager::QuestController::UpdateActiveQuest(std::uint32_t uid) {
  selfie_->CheckRegisterMechanic(uid);
  officeHack_.CheckRegisterMachanic(uid);
  itemTracking_.UpdateTrackingItem(uid);
}

void QuestManager::QuestController::RegisterMechanic(std::uint32_t uid, std::shared_ptr<MechanicData> data) {
  if (!data) return;
  // try_emplace leaves an existing record alone, so replacing one takes a RemoveMechanic first.
  mechanicDict_.try_emplace(uid, std::move(data));
}

void QuestManager::QuestController::RemoveMechanic(std::uint32_t uid) { mechanicDict_.erase(uid); }

void QuestManager::QuestController::Reset() {
  itemTracking_.Reset();
  selfie_->Reset();
}

void QuestManager::QuestController::CheckCallbackOnFinish(std::uint32_t uid) {
  const auto it = masterDict->find(uid);
  if (it == masterDict->end() || !it->second) return;
  // The NPCs whose skin follows the quest show their new look at their next set-up.
  Debug::Log("finished " + it->second->questId + ": the NPC looks that follow it change");
}

// --- expiry -----------------------------------------------------------------------------------------

bool QuestManager::QuestController::TryGetExpiry(std::uint32_t uid, lv::DateTimeOffset& expiry) const {
  const auto master = manager_.GetData(uid);
  if (!master || master->duration < 0) return false;
  const auto record = manager_.dataDict.find(uid);
  if (record == manager_.dataDict.end() || !record->second) return false;
  // A start of 10:00:00 with a duration of 3600 gives 11:00:00. A duration of 0 expires at the
  // start itself, and a negative one was turned away above as untimed. On a false return the
  // caller's expiry is unchanged.
  expiry = record->second->startTime.AddSeconds(static_cast<double>(master->duration));
  return true;
}

void QuestManager::QuestController::InsertExpireTime(std::uint32_t uid, const lv::DateTimeOffset& expiry) {
  for (auto it = expireTimeQueue_.begin(); it != expireTimeQueue_.end(); ++it) {
    // The comparison is strict, so a quest with the same expiry as a queued one goes behind it.
    // With 10:00 and 12:00 queued, 11:00 lands before 12:00.
    if (it->second > expiry) {
      expireTimeQueue_.insert(it, ExpireEntry{uid, expiry});
      return;
    }
    if (it->first == uid) {
      *it = ExpireEntry{uid, expiry};
      return;
    }
  }
  expireTimeQueue_.push_back(ExpireEntry{uid, expiry});
}

void QuestManager::QuestController::RegisterActiveQuest(std::uint32_t uid) {
  lv::DateTimeOffset expiry;
  if (TryGetExpiry(uid, expiry)) {
    InsertExpireTime(uid, expiry);
    // A running loop reads the head afresh on each tick, so a new entry needs no restart even when
    // it becomes the head.
    if (!expireTimeQueue_.empty() && !isDurationCounting_) CheckQuestDuration();
  }
  UpdateActiveQuest(uid);
}

void QuestManager::QuestController::UnregisterQuest(std::uint32_t uid) {
  RemoveMechanic(uid);
  itemTracking_.Remove(uid);
  selfie_->Remove(uid);
  officeHack_.Remove(uid);
  const auto it = std::find_if(expireTimeQueue_.begin(), expireTimeQueue_.end(),
                               [uid](const ExpireEntry& entry) { return entry.first == uid; });
  if (it == expireTimeQueue_.end() || !isDurationCounting_) return;
  // The position is taken before the erase, which invalidates the iterator.
  const auto index = static_cast<std::size_t>(it - expireTimeQueue_.begin());
  Debug::LogError("<color=#00FFFF>UnregisterQuest : " + std::to_string(uid) + " found @idex:" + std::to_string(index) +
                  "</color>");
  expireTimeQueue_.erase(it);
  if (index != 0) return;
  // The head went: the loop starts over from the new head, one loop at a time.
  StopLoop();
  if (!expireTimeQueue_.empty()) CheckQuestDuration();
}

void QuestManager::QuestController::StopLoop() {
  // The token is cancelled before its source is released, so a loop still waiting in its delay
  // finds out that it has been replaced.
  if (loopCancel_) {
    loopCancel_->Cancel();
    loopCancel_.reset();
  }
  isDurationCounting_ = false;
}

void QuestManager::QuestController::CheckQuestDuration() {
  // Stopping the previous loop first keeps two loops from working on the same queue. The new
  // source must be stored before DurationLoop starts, since the loop takes its token from it and
  // releases it at the end.
  StopLoop();
  isDurationCounting_ = true;
  loopCancel_ = std::make_unique<lv::engine::CancellationTokenSource>();
  if (expireTimeQueue_.empty()) {
    Debug::Log("<color=#00FFFF>Start check quests duration, count:0");
  } else {
    Debug::Log("<color=#00FFFF>Start check quests duration, count:" + std::to_string(expireTimeQueue_.size()) + ", " +
               QueueTimeText(expireTimeQueue_.front().second) + "</color>");
  }
  DurationLoop(this, lifetime_.Token(), loopCancel_->Token()).Forget();
}

// Static, with both tokens passed by value, so that after a wait it can test whether the
// controller still exists before it touches self.
lv::engine::Task<void> QuestManager::QuestController::DurationLoop(QuestController* self, lv::core::LifetimeToken alive,
                                                                   lv::engine::CancellationToken token) {
  while (alive && !self->expireTimeQueue_.empty()) {
    co_await lv::engine::Delay(1000, true, token);
    // This must precede any use of self: the controller may have been destroyed, or another loop
    // started, during the delay.
    if (!alive || token.IsCancellationRequested()) co_return;
    if (self->expireTimeQueue_.empty()) break;
    // A copy, because the entry is erased before its uid is used for the last time.
    const ExpireEntry head = self->expireTimeQueue_.front();
    const double remaining = (head.second - TimeUtils::Now()).TotalSeconds();
    // With 0.4 seconds left the quest expires now instead of on the next tick; with 1.0 it waits.
    // One entry is handled per tick, so two quests that expire together go about a second apart.
    if (remaining < 1.0) {
      Debug::Log("<color=#00FFFF>Remove duration expireTimeQueue[0]: " + std::to_string(head.first) + " (with " +
                 std::to_string(remaining) + "s)</color>");
      // The entry leaves the queue before the expiry call, so an UnregisterQuest for the same
      // quest finds nothing here and does not restart the loop.
      self->expireTimeQueue_.erase(self->expireTimeQueue_.begin());
      self->CallExpireQuest(head.first);
      // The expiry call can run code that drops the controller or replaces this loop, so both are
      // tested again.
      if (!alive || token.IsCancellationRequested()) co_return;
      if (self->expireTimeQueue_.empty()) break;
    }
    self->OnDurationUpdate.Invoke();
  }
  // A cancelled loop must not clear the flag and the source below, as they may already belong to
  // its successor.
  if (!alive || token.IsCancellationRequested()) co_return;
  Debug::Log("<color=#00FFFF>Finish CheckQuestDuration() as there is no more durationed quest ..</color>");
  self->isDurationCounting_ = false;
  self->loopCancel_.reset();
}

lv::TimeSpan QuestManager::QuestController::GetQuestTimeLeft(std::uint32_t uid) const {
  const auto it = std::find_if(expireTimeQueue_.begin(), expireTimeQueue_.end(),
                               [uid](const ExpireEntry& entry) { return entry.first == uid; });
  const lv::DateTimeOffset expiry = it == expireTimeQueue_.end() ? lv::DateTimeOffset() : it->second;
  // The span is negative for an overdue quest and also for one that is not queued, so the sign
  // alone does not tell them apart.
  return expiry - TimeUtils::Now();
}

void QuestManager::QuestController::ShowExpireNotice(std::uint32_t uid) const {
  const auto master = manager_.GetData(uid);
  if (!master) return;
  Debug::Log("<color=#00FFFF>Quest duration ended! " + master->questId + "</color>");
  NavigatorState::ShowNotification(
      LocalizationSystem::GetTextFormat("quest_expire", LocalizationSystem::GetQuestTitle(master->questId)), true, true);
}

void QuestManager::QuestController::CallExpireQuest(std::uint32_t uid) {
  const auto master = manager_.GetData(uid);
  if (!master) return;
  // The quest screen is asked before the conversation, so when both are open the screen handles
  // the cancel.
  if (QuestPanel::ActivePanel() != nullptr) {
    // The quest screen cancels it, builds its module again, then the notice shows.
    const lv::core::LifetimeToken alive = lifetime_.Token();
    QuestPanel::ExpireQuestOnPanel(uid, [this, alive, uid] {
      if (alive) ShowExpireNotice(uid);
    });
    return;
  }
  DialogManager& dialogs = manager_.dialogManager();
  if (dialogs.IsDialogOpen()) {
    // The open conversation runs the cancel as an interrupt, then closes the quest's lines.
    QuestManager* manager = &manager_;
    const lv::core::LifetimeToken alive = lifetime_.Token();
    // The cancel captures the manager and not the controller, so it can run after the controller
    // is gone; the notice alone depends on the lifetime token.
    std::function<lv::engine::Task<bool>()> task = [manager, uid] { return manager->CancelQuest(uid); };
    std::function<void()> onSuccess = [this, manager, master, alive, uid] {
      manager->dialogManager().CloseQuestDialog(master->id, master->npcTalkList);
      if (alive) ShowExpireNotice(uid);
    };
    std::function<void()> onFail = [] { Debug::LogError("Failed to expire quest!!!"); };
    dialogs.InterruptCurrentDialog(std::move(task), std::move(onSuccess), std::move(onFail));
    return;
  }
  ExpireNow(this, lifetime_.Token(), uid).Forget();
}

lv::engine::Task<void> QuestManager::QuestController::ExpireNow(QuestController* self, lv::core::LifetimeToken alive,
                                                                std::uint32_t uid) {
  QuestManager& manager = self->manager_;
  const bool cancelled = co_await manager.CancelQuest(uid);
  // A refused cancel shows no notice, and the lifetime is tested before self is used again.
  if (!cancelled || !alive) co_return;
  self->ShowExpireNotice(uid);
}

lv::engine::Task<void> QuestManager::QuestController::RegisterActiveAndClearExpireQuests(std::vector<std::uint32_t> uids) {
  std::vector<std::uint32_t> expired;
  // One reading of the clock serves the whole sweep, so all quests are judged against the same
  // moment.
  const lv::DateTimeOffset now = TimeUtils::Now();
  for (const std::uint32_t uid : uids) {
    itemTracking_.UpdateTrackingItem(uid);
    lv::DateTimeOffset expiry;
    if (!TryGetExpiry(uid, expiry)) continue;
    if (now >= expiry) {
      expired.push_back(uid);
    } else {
      InsertExpireTime(uid, expiry);
    }
  }
  // The loop starts before the bulk request is awaited, so the quests still running are counted
  // down while the request is pending.
  if (!expireTimeQueue_.empty() && !isDurationCounting_) CheckQuestDuration();
  if (expired.empty()) co_return;
  QuestManager& manager = manager_;
  RequestResult ignored = co_await manager.RequestQuestBulkExpire(std::move(expired));
  (void)ignored;
}

// --- item tracking ----------------------------------------------------------------------------------

void ItemRequireTrackingController::UpdateTrackingItem(std::uint32_t questId) {
  std::vector<std::string>& keys = requiredItemsTrackingDict[questId];
  // The list is rebuilt from the current conditions, so items of an earlier step stop counting as
  // required.
  keys.clear();
  for (const auto& condition : manager_.GetCurrentStateConditions(questId)) {
    if (condition) keys.push_back(condition->key.ToString());
  }
}

bool ItemRequireTrackingController::IsRequiredItem(const std::string& itemId) const {
  return std::any_of(requiredItemsTrackingDict.begin(), requiredItemsTrackingDict.end(), [&itemId](const auto& entry) {
    return std::find(entry.second.begin(), entry.second.end(), itemId) != entry.second.end();
  });
}

}  // namespace Lumaville
