/*
 * Keeps a quest's state as membership in the unlocked, active or completed list, with locked
 * meaning it is in none that counts. Initialize loads masters and saved records, builds the
 * controller and runs the first requirement pass; player updates, furniture set-ups and a timer
 * lead to later passes. During a pass, the availability and key checks note the nearest future
 * change in scheduledNextCheck_, and the pass ends by starting one wait for it. What an NPC shows
 * comes from the player's quest log matched against the dialogue lines.
 */
#include "quest/quest_manager.hpp"

#include "quest/selfie_quest_controller.hpp"

#include <algorithm>
#include <utility>

#include "content/in_game_color_const.hpp"
#include "core/time_utils.hpp"
#include "data/dialogue_master_data.hpp"
#include "data/quest_data_container.hpp"
#include "dialog/dialog_manager.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "quest/quest_controller.hpp"
#include "quest/npc_quest_refresh.hpp"
#include "quest/quest_dialogs.hpp"
#include "quest/quest_town.hpp"
#include "room/layout/segment_spawner.hpp"
#include "world/level/level_controller.hpp"
#include "world/npc_character.hpp"
#include "world/level/level_room.hpp"

namespace Lumaville {

namespace {

// The result tells whether the id was in the list, which lets SetQuestStatus try one list after
// another and stop at the first hit.
bool RemoveFirst(std::vector<std::uint32_t>& list, std::uint32_t id) {
  const auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// Keeps an id from being listed twice, so that one RemoveFirst is enough to take it out.
void AppendOnce(std::vector<std::uint32_t>& list, std::uint32_t id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

std::string PairText(const QuestManager::Schedule& schedule) {
  return "[" + std::to_string(schedule.first) + ", " + schedule.second.ToString() + "]";
}

// A zero id with the default date stands for "nothing scheduled". Both parts must match.
bool IsNone(const QuestManager::Schedule& schedule) {
  return schedule.first == 0 && schedule.second == lv::DateTimeOffset();
}

// The reset moment of a periodic quest type's current period; none for the other types.
std::optional<lv::DateTimeOffset> PeriodReset(std::uint32_t type) {
  if (type == QuestType::Daily.type) return TimeUtils::ResetTimeDaily();
  if (type == QuestType::Weekly.type) return TimeUtils::ResetTimeWeekly();
  if (type == QuestType::Monthly.type) return TimeUtils::ResetTimeMonthly();
  return std::nullopt;
}

}  // namespace

const char* QuestStatusName(QuestStatus status) {
  switch (status) {
    case QuestStatus::Locked:
      return "Locked";
    case QuestStatus::Unlocked:
      return "Unlocked";
    case QuestStatus::Active:
      return "Active";
    case QuestStatus::Completed:
      return "Completed";
    case QuestStatus::Rewarded:
      return "Rewarded";
  }
  // Reached for a value outside the enumeration, which a cast can produce.
  return "Locked";
}

// --- the log channel ------------------------------------------------------------------------------

void QuestManager::Debug::Log(std::string_view text, bool forceDisplay) {
  // The flag is the shared instance's, even when another manager logs. The shared instance's
  // constructor must not log through here, as Instance() would re-enter its own static
  // initialisation.
  if (Instance().enableLog || forceDisplay) lv::engine::Debug::Log(std::string(Debug::kPrefix) + std::string(text));
}

void QuestManager::Debug::LogWarning(std::string_view text) {
  if (Instance().enableLog) lv::engine::Debug::LogWarning(std::string(Debug::kPrefix) + std::string(text));
}

void QuestManager::Debug::LogError(std::string_view text) {
  if (Instance().enableLog) lv::engine::Debug::LogError(std::string(Debug::kPrefix) + std::string(text));
}

// --- loading --------------------------------------------------------------------------------------

std::vector<std::shared_ptr<QuestMasterData>> QuestManager::DataInitializer::CreateMasters(
    const QuestPrototypeMap* raw, std::vector<std::uint32_t>& uids, std::map<std::string, std::uint32_t>& ids) {
  // The outputs are emptied first, so null prototypes leave them empty and not with an earlier
  // load's content.
  uids.clear();
  ids.clear();
  std::vector<std::shared_ptr<QuestMasterData>> masters;
  if (!raw) return masters;
  for (const auto& [questId, record] : *raw) {
    std::shared_ptr<QuestMasterData> master = QuestMasterData::Convert(record, true);
    // A record that does not convert is left out of all three results, which keeps the uids and
    // the masters in step.
    if (!master) continue;
    uids.push_back(master->id);
    ids[questId] = master->id;
    masters.push_back(std::move(master));
  }
  return masters;
}

std::vector<std::shared_ptr<QuestData>> QuestManager::DataInitializer::LoadKeys(
    const std::vector<std::shared_ptr<QuestMasterData>>& masters) {
  // Searches the given list, because Initialize fills the manager's own id table after this has
  // run.
  const auto find = [&](const std::string& questId) -> std::shared_ptr<QuestMasterData> {
    for (const auto& master : masters) {
      if (master && master->questId == questId) return master;
    }
    return nullptr;
  };
  std::vector<std::shared_ptr<QuestData>> records;
  std::vector<std::uint32_t> finished;
  if (playerQuest_ && playerQuest_->QuestFinishes) {
    for (const auto& [questId, claim] : *playerQuest_->QuestFinishes) {
      const std::shared_ptr<QuestMasterData> master = find(questId);
      // A quest that can be taken again is not loaded as finished, so it can be unlocked anew and
      // its running log, if there is one, is still read below.
      if (!master || manager_.CheckRepeatability(master.get())) continue;
      finished.push_back(master->id);
      records.push_back(std::make_shared<QuestData>(master->id, master->questId, lv::DateTimeOffset(), QuestStatus::Rewarded));
    }
  }
  if (playerQuest_ && playerQuest_->QuestLogs) {
    for (const QuestLog& log : *playerQuest_->QuestLogs) {
      const std::shared_ptr<QuestMasterData> master = find(log.QuestId);
      // A null master counts as a conflict, so the uses of master below need no test of their own.
      if (manager_.CheckDataConflict(log, master.get())) continue;
      // A quest loaded as finished wins over a log left for it, so it does not get a second record
      // as active.
      if (std::find(finished.begin(), finished.end(), master->id) != finished.end()) continue;
      records.push_back(std::make_shared<QuestData>(master->id, log.QuestId, log.StartTime, QuestStatus::Active));
    }
  }
  return records;
}

lv::engine::Task<QuestManager::DataInitializer::InitializedResult> QuestManager::DataInitializer::Process() {
  co_await lv::engine::WaitUntil([] { return PlayerData::IsInitialized; });
  InitializedResult result;
  result.masters = CreateMasters(prototypeData_.get(), result.masterIndices, result.idConvertedDict);
  result.progressData = LoadKeys(result.masters);
  prototypeData_.reset();
  co_return result;
}

// --- life ---------------------------------------------------------------------------------------------

QuestManager::QuestManager() : ownDialogs_(std::make_unique<DialogManager>()), dialogs_(ownDialogs_.get()) {
  dialogDoor_ = std::make_unique<QuestDialogs>(*this);
  // The conversations ask about quests through this door, which refers back to this manager.
  dialogs_->SetQuests(dialogDoor_.get());
}

QuestManager::QuestManager(DialogManager& dialogs) : dialogs_(&dialogs) {
  dialogDoor_ = std::make_unique<QuestDialogs>(*this);
  dialogs_->SetQuests(dialogDoor_.get());
}

// Registers no door, so the temporary that ResetForTests assigns from leaves the conversations'
// door alone.
QuestManager::QuestManager(Bare) {}

// Defaulted here and not in the header, because replacing the owned objects destroys the old ones
// and that needs their complete types.
QuestManager& QuestManager::operator=(QuestManager&&) = default;

QuestManager::~QuestManager() {
  // The door is withdrawn only if it is still this manager's; another manager that has since
  // registered its own on the same conversations keeps it.
  if (dialogs_ != nullptr && dialogs_->Quests() == dialogDoor_.get()) dialogs_->SetQuests(nullptr);
}

QuestManager& QuestManager::Instance() {
  static QuestManager instance(DialogManager::Instance());
  return instance;
}

std::shared_ptr<PlayerQuestInfo> QuestManager::PlayerQuest() const {
  if (hooks_.playerQuest) return hooks_.playerQuest();
  return PlayerData::Quest();
}

lv::engine::Task<void> QuestManager::Initialize() {
  if (isInitialized_) co_return;
  std::shared_ptr<const QuestPrototypeMap> prototypes = hooks_.storageData ? hooks_.storageData() : nullptr;
  DataInitializer initializer(*this, PlayerQuest(), prototypes);
  DataInitializer::InitializedResult result = co_await initializer.Process();
  masterIndices_ = std::move(result.masterIndices);
  idConvertedDict_ = std::move(result.idConvertedDict);
  controller_ = std::make_shared<QuestController>(*this);
  PrepareDataAndIndices(result.progressData, result.masters);
  // The running quests are queued for expiry; those whose time ran out meanwhile are expired.
  const std::shared_ptr<QuestController> controller = controller_;
  // The local pointer keeps the controller alive through the wait, even if a Reset drops the
  // member meanwhile.
  co_await controller->RegisterActiveAndClearExpireQuests(activeQuestIndices);
  cancelUnlockSchdule_ = std::make_unique<lv::engine::CancellationTokenSource>();
  for (const auto& master : result.masters) {
    if (hooks_.questDialogs) master->InitNpcList(hooks_.questDialogs(master->questId));
  }
  // Reset leaves this flag set, so a second initialisation does not connect the handlers twice.
  if (!subscribed_) {
    subscribed_ = true;
    playerUpdated_ = PlayerData::OnFinishUpdatePlayerInfo.Add([this] { OnPlayerInfoUpdated(); });
    // A room's furniture set up: the scheduled check starts over, then the NPCs are refreshed.
    furnituresSetUp_ = SegmentSpawner::OnCompleteFurnituresSetup.Add([this] {
      if (!isInitialized_) return;
      CancelCheckUnlockSchedule(true);
      if (hooks_.npcQuestRefresh) hooks_.npcQuestRefresh();
    });
  }
  // Set this late because the two handlers above return early until it is true, and so do not run
  // on half-loaded lists.
  isInitialized_ = true;
  UpdateAllQuestRequirements();
}

void QuestManager::OnPlayerInfoUpdated() {
  if (!isInitialized_) return;
  // The counts are reset before the requirement pass, since CheckRepeatability reads them to
  // decide whether a quest opens again.
  if (const auto playerQuest = PlayerQuest()) CheckAndResetPeriodicStats(playerQuest->QuestFinishes, PlayerData::ResetTimer());
  if (hooks_.npcQuestRefresh) {
    hooks_.npcQuestRefresh();
  } else {
    UpdateAllQuestRequirements();
  }
}

void QuestManager::Reset() {
  isInitialized_ = false;
  onQuestAdd.Clear();
  onQuestRemove.Clear();
  onQuestProgress.Clear();
  // No new token source is made here; Initialize creates one when the manager is loaded again.
  CancelCheckUnlockSchedule(false);
  // The controller goes with its expiry loop and queue; the next initialisation makes a new one.
  if (controller_) controller_->Reset();
  controller_.reset();
  // The conversation's deferred work is dropped unrun.
  dialogManager().OnEndDialog.Clear();
}

// Follows the order of Initialize, with the id tables, then the controller, then the records, but
// without the waits, the expiry sweep and the subscriptions.
void QuestManager::PrepareForTests(const std::vector<std::shared_ptr<QuestMasterData>>& masters,
                                   const std::vector<std::shared_ptr<QuestData>>& records) {
  masterIndices_.clear();
  idConvertedDict_.clear();
  for (const auto& master : masters) {
    masterIndices_.push_back(master->id);
    idConvertedDict_[master->questId] = master->id;
  }
  controller_ = std::make_shared<QuestController>(*this);
  PrepareDataAndIndices(records, masters);
  if (!cancelUnlockSchdule_) cancelUnlockSchdule_ = std::make_unique<lv::engine::CancellationTokenSource>();
  isInitialized_ = true;
}

void QuestManager::ResetForTests() {
  CancelCheckUnlockSchedule(false);
  // Both handlers point at this manager, so they are disconnected before its content is replaced.
  playerUpdated_.Disconnect();
  furnituresSetUp_.Disconnect();
  controller_.reset();
  // The conversations stay this manager's, emptied as a new manager's are.
  std::unique_ptr<DialogManager> own = std::move(ownDialogs_);
  std::unique_ptr<QuestDialogs> door = std::move(dialogDoor_);
  DialogManager* dialogs = dialogs_;
  *this = QuestManager(Bare{});
  ownDialogs_ = std::move(own);
  // The door refers to this manager by address, and the assignment above does not change that
  // address, so the same door can be put back.
  dialogDoor_ = std::move(door);
  dialogs_ = dialogs;
  dialogs_->ResetForTests();
  dialogs_->SetQuests(dialogDoor_.get());
}

// --- status ---------------------------------------------------------------------------------------------

QuestStatus QuestManager::GetQuestStatus(std::uint32_t id, bool checkCondition) {
  // The active list is consulted first, so a repeatable quest listed both as completed and as
  // active counts as active.
  if (Holds(activeQuestIndices, id)) {
    return checkCondition && CheckQuestCondition(id) ? QuestStatus::Completed : QuestStatus::Active;
  }
  if (Holds(completedQuestIndices, id)) {
    // A completed quest stays Rewarded while its window is closed or it cannot be repeated. A
    // daily quest past its reset falls through and reads as Unlocked or Locked.
    if (!CheckAvailability(id) || !CheckRepeatability(id)) return QuestStatus::Rewarded;
  }
  return Holds(unlockQuestIndices, id) ? QuestStatus::Unlocked : QuestStatus::Locked;
}

void QuestManager::SetQuestStatus(std::uint32_t id, QuestStatus status) {
  Debug::Log("set " + std::to_string(id) + " -> " + QuestStatusName(status));
  // Rewarding a quest erases its requirements from requirementDict. They are put back when it
  // leaves the completed list, so that later passes test them again.
  const auto restoreRequirements = [&] {
    if (const auto master = GetData(id)) requirementDict[id] = master->requirements;
  };
  switch (status) {
    case QuestStatus::Locked:
      if (RemoveFirst(unlockQuestIndices, id)) break;
      if (RemoveFirst(activeQuestIndices, id)) break;
      if (RemoveFirst(completedQuestIndices, id)) restoreRequirements();
      break;
    case QuestStatus::Unlocked:
      // The completed list is searched only if the quest was not active, because a quest that was
      // active still has its requirements.
      if (!RemoveFirst(activeQuestIndices, id) && RemoveFirst(completedQuestIndices, id)) restoreRequirements();
      AppendOnce(unlockQuestIndices, id);
      break;
    case QuestStatus::Active:
      // The completed list is left alone here; GetQuestStatus looks at the active list first.
      RemoveFirst(unlockQuestIndices, id);
      AppendOnce(activeQuestIndices, id);
      break;
    case QuestStatus::Completed:
      Debug::LogWarning("Change status to Finish (do nothing) " + std::to_string(id));
      break;
    case QuestStatus::Rewarded: {
      // The unlocked list is tried as well, so a quest rewarded without having been active is also
      // taken out of it.
      if (!RemoveFirst(activeQuestIndices, id) && !RemoveFirst(unlockQuestIndices, id)) {
        const auto master = GetData(id);
        Debug::LogWarning("Cannot find questId: " + (master ? master->questId : std::to_string(id)) + " in any indices list");
      }
      // A quest that can be taken again is not listed as completed and keeps its requirements, so
      // the next pass decides afresh. The answer comes from the player's finish record, so it
      // depends on that record being current at this call.
      if (CheckRepeatability(id)) break;
      AppendOnce(completedQuestIndices, id);
      requirementDict.erase(id);
      break;
    }
  }
}

bool QuestManager::CheckAvailability(std::uint32_t id) { return CheckAvailability(id, TimeUtils::ClientNow(), false); }

bool QuestManager::CheckAvailability(std::uint32_t id, const lv::DateTimeOffset& now, bool addScheduledCheckRelease) {
  const auto master = GetData(id);
  if (!master) return false;
  // Both ends belong to the window.
  const bool inside = master->startAt <= now && now <= master->endAt;
  // Notes the next moment at which the answer can change. For a window from 08:00 to 20:00, at
  // 12:00 that is 20:00 and at 07:00 it is 08:00; at 21:00 the start is past, and
  // AddScheduleCheckReleaseQuest ignores it.
  if (addScheduledCheckRelease) AddScheduleCheckReleaseQuest(inside ? master->endAt : master->startAt, now, id);
  return inside;
}

bool QuestManager::IsQuestReleased(const std::string& questId) {
  const auto master = GetData(questId);
  return master && CheckAvailability(master->id, TimeUtils::ClientNow(), false);
}

bool QuestManager::CheckRepeatability(std::uint32_t id) { return CheckRepeatability(GetData(id).get()); }

bool QuestManager::CheckRepeatability(const QuestMasterData* master) {
  if (!master) return false;
  // A negative value means the quest can be repeated without limit.
  if (master->repeatability < 0) return true;
  // Stands in for a quest with no finish record: a count of 0, and a time that does not lie before
  // the current reset.
  RewardClaimed record{TimeUtils::Now(), 0};
  const auto playerQuest = PlayerQuest();
  if (playerQuest && playerQuest->QuestFinishes) {
    if (const auto* found = playerQuest->QuestFinishes->Find(master->questId); found && *found) record = **found;
  }
  if (record.Count < master->repeatability) return true;
  const std::optional<lv::DateTimeOffset> reset = PeriodReset(master->type);
  // With a limit of 1, a daily quest finished yesterday was updated before today's reset and may
  // be repeated; one finished after the reset may not. Types without a period have no reset, so a
  // used-up limit is final for them.
  return reset && record.UpdatedAt < *reset;
}

// Returns true when no requirement fails, so an empty list passes. Two cases cut the walk short: a
// quest that is rewarded and not repeatable fails at once, and one whose current condition is
// already in the player's log passes at once, without a look at the remaining requirements.
template <class T>
bool QuestManager::EvaluateRequirements(const std::vector<std::shared_ptr<T>>& requirements) {
  for (const auto& requirement : requirements) {
    if (!requirement) continue;
    if (const auto it = dataDict.find(requirement->questUid); it != dataDict.end() && it->second) {
      if (it->second->status == QuestStatus::Rewarded && !CheckRepeatability(requirement->questUid)) return false;
      const std::string conditionId = CurrentConditionId(it->second->questId);
      if (!conditionId.empty() && HadMetCondition(it->second->questId, conditionId)) return true;
    }
    // Process has to run before IsFulFilled is read, since it works out the requirement against
    // the present state.
    requirement->Process();
    if (!requirement->IsFulFilled) return false;
  }
  return true;
}

bool QuestManager::CheckRequirements(const std::vector<std::shared_ptr<BaseQuestCondition>>& requirements) {
  return EvaluateRequirements(requirements);
}

bool QuestManager::CheckRequirements(const std::vector<std::shared_ptr<QuestCondition>>& conditions) {
  return EvaluateRequirements(conditions);
}

void QuestManager::UpdateAllQuestRequirements() {
  // Cleared so that the checks in this pass can gather the nearest moment anew; a leftover earlier
  // time would keep later ones out.
  scheduledNextCheck_ = Schedule{0, lv::DateTimeOffset()};
  const lv::DateTimeOffset now = TimeUtils::ClientNow();
  for (const std::uint32_t uid : masterIndices_) {
    const QuestStatus status = GetQuestStatus(uid, false);
    // A finished quest that may be repeated does not read as Rewarded here, so it gets past this
    // line and can be unlocked again.
    if (status == QuestStatus::Active || status == QuestStatus::Completed || status == QuestStatus::Rewarded) continue;
    // Skips the status change when the quest is already locked, which avoids a log line and list
    // searches on each pass.
    const auto lock = [&] {
      if (status != QuestStatus::Locked) SetQuestStatus(uid, QuestStatus::Locked);
    };
    if (!CheckAvailability(uid, now, true)) {
      lock();
      continue;
    }
    if (const auto entry = requirementDict.find(uid); entry != requirementDict.end()) {
      // Requirements are evaluated before repeatability, and evaluating them can note a later
      // check time, so swapping the two could lose that time.
      if (!EvaluateRequirements(entry->second) || !CheckRepeatability(uid)) {
        lock();
      } else if (status != QuestStatus::Unlocked) {
        SetQuestStatus(uid, QuestStatus::Unlocked);
      }
    } else {
      SetQuestStatus(uid, QuestStatus::Unlocked);
    }
  }
  ScheduleCheckQuestUnlock(scheduledNextCheck_);
}

// --- scheduling ---------------------------------------------------------------------------------------

void QuestManager::AddScheduleCheckReleaseQuest(const lv::DateTimeOffset& dateTime, const lv::DateTimeOffset& now,
                                                std::uint32_t id) {
  // Moments in the past or more than 24 hours ahead are not scheduled. At 10:00 on Monday, 10:00
  // on Tuesday is accepted and 10:01 is not.
  if (dateTime < now || dateTime > now.AddHours(24)) return;
  AddScheduleCheckTimeQuestCommon(dateTime, id);
}

void QuestManager::AddScheduleCheckUnlockTimedQuest(lv::TimeSpan timeOfDay, std::uint32_t id) {
  const lv::DateTimeOffset now = TimeUtils::ClientNow();
  const lv::TimeSpan thai = lv::TimeSpan::FromHours(7);
  // The time is reduced to one day, so 25:00 becomes 01:00.
  const lv::TimeSpan clock = lv::TimeSpan::FromTicks(timeOfDay.Ticks() % lv::TimeSpan::TicksPerDay);
  // The date is taken at UTC+7, not at the clock's own offset. At 20:00 UTC on 1 May it is 03:00
  // on 2 May there, so a time of 02:00 gives 2 May 02:00, which has passed, and the next line
  // moves it to 3 May.
  lv::DateTimeOffset due(now.ToOffset(thai).Date() + clock, thai);
  if (now > due) due = due.AddDays(1);
  AddScheduleCheckTimeQuestCommon(due, id);
}

void QuestManager::AddScheduleCheckTimeQuestCommon(const lv::DateTimeOffset& dateTime, std::uint32_t id) {
  const auto master = GetData(id);
  // A quest whose starting NPC is not on the current map does not set the timer. An id without a
  // master skips this test and is still considered.
  if (master && !NpcInCurrentMap(master->npcTalkStart)) return;
  // Keeps the earliest candidate, so the order in which quests are checked does not decide the
  // time that is waited for.
  if (IsNone(scheduledNextCheck_) || dateTime < scheduledNextCheck_.second) {
    scheduledNextCheck_ = Schedule{id, dateTime};
    Debug::LogWarning("### New shortest time to next timed quest check @" + PairText(scheduledNextCheck_));
  }
}

void QuestManager::ScheduleCheckQuestUnlock(Schedule newSchedule) {
  const lv::DateTimeOffset now = TimeUtils::ClientNow();
  // This also covers a pass that found nothing to wait for, because the default date lies in the
  // past.
  if (newSchedule.second <= now) return;
  // An earlier wait that is still pending is kept: with 14:00 running, 15:00 is dropped, while
  // 13:00 replaces it. The pass at 14:00 gathers the later time again.
  if (!IsNone(runningSchedule_) && runningSchedule_.second > now && newSchedule.second > runningSchedule_.second) return;
  CancelCheckUnlockSchedule(true);
  // Needed because CancelCheckUnlockSchedule returns early when there is no source, and then makes
  // none even when asked to renew it.
  if (!cancelUnlockSchdule_) cancelUnlockSchdule_ = std::make_unique<lv::engine::CancellationTokenSource>();
  Debug::Log("<color=#00FFFF>Scheduled next quest key check @" + PairText(newSchedule) + ", in " +
             TimeUtils::GetDurationText(newSchedule.second - now) + "</color>");
  // Stored after the cancel above, which clears this field.
  runningSchedule_ = newSchedule;
  WaitAndCheck(newSchedule, cancelUnlockSchdule_->Token()).Forget();
}

lv::engine::Task<void> QuestManager::WaitAndCheck(Schedule schedule, lv::engine::CancellationToken token) {
  const lv::TimeSpan wait = schedule.second - TimeUtils::ClientNow();
  const auto milliseconds = static_cast<std::int64_t>(wait.TotalMilliseconds());
  co_await lv::engine::Delay(milliseconds, false, token);
  // Cleared before the check, because the check can start the next wait and store it here;
  // clearing afterwards would erase that one.
  runningSchedule_ = Schedule{0, lv::DateTimeOffset()};
  CheckUnlockQuest(schedule);
}

void QuestManager::CancelCheckUnlockSchedule(bool renewToken) {
  if (!cancelUnlockSchdule_) return;
  Debug::Log("<color=#00FFFF>Clear previous schedule </color>");
  cancelUnlockSchdule_->Cancel();
  cancelUnlockSchdule_.reset();
  runningSchedule_ = Schedule{0, lv::DateTimeOffset()};
  // The renewed source gives later waits a token that is not already cancelled.
  if (renewToken) cancelUnlockSchdule_ = std::make_unique<lv::engine::CancellationTokenSource>();
}

void QuestManager::CheckUnlockQuest(Schedule schedule) {
  const bool dialogOpen = hooks_.isDialogOpen ? hooks_.isDialogOpen() : dialogManager().IsDialogOpen();
  // The postponement applies to a quest that is unlocked now. If the schedule belongs to a locked
  // quest, the refresh below goes ahead during the conversation.
  if (dialogOpen && GetQuestStatus(schedule.first, false) == QuestStatus::Unlocked) {
    // The quest's daily window closing under an open conversation is handled when the conversation
    // ends: the refresh there runs the unlock pass.
    Debug::Log("The window of quest " + std::to_string(schedule.first) + " changed during a conversation");
    return;
  }
  if (hooks_.npcQuestRefresh) {
    hooks_.npcQuestRefresh();
  } else {
    UpdateAllQuestRequirements();
  }
}

// --- lookups ---------------------------------------------------------------------------------------------

std::shared_ptr<QuestMasterData> QuestManager::GetData(std::uint32_t id) const {
  const auto it = masterDict->find(id);
  return it == masterDict->end() ? nullptr : it->second;
}

std::shared_ptr<QuestMasterData> QuestManager::GetData(const std::string& questId) const {
  const auto it = idConvertedDict_.find(questId);
  return it == idConvertedDict_.end() ? nullptr : GetData(it->second);
}

std::shared_ptr<QuestData> QuestManager::GetProgressData(std::uint32_t id) {
  const auto it = dataDict.find(id);
  if (it == dataDict.end() || !it->second) return nullptr;
  const QuestStatus status = it->second->status;
  // Records of quests that are not running are withheld, so null covers both an unknown id and a
  // finished quest.
  return status == QuestStatus::Active || status == QuestStatus::Completed ? it->second : nullptr;
}

bool QuestManager::IsFinished(const std::string& questId) {
  const auto it = idConvertedDict_.find(questId);
  return it != idConvertedDict_.end() && GetQuestStatus(it->second, false) == QuestStatus::Rewarded;
}

bool QuestManager::IsCompleted(const std::string& questId) const {
  const auto playerQuest = PlayerQuest();
  if (!playerQuest || !playerQuest->QuestFinishes) return false;
  const auto* finish = playerQuest->QuestFinishes->Find(questId);
  // Reads the finish count and not the present status. A quest with unlimited repeats that was
  // finished once counts as completed here, while IsFinished does not report it as finished when
  // it is open again.
  return finish && *finish && (*finish)->Count > 0;
}

bool QuestManager::HadMetCondition(std::uint32_t questUid, const std::string& conditionId) const {
  const auto master = GetData(questUid);
  return master && HadMetCondition(master->questId, conditionId);
}

bool QuestManager::HadMetCondition(const std::string& questId, const std::string& conditionId) const {
  const auto playerQuest = PlayerQuest();
  if (!playerQuest || !playerQuest->QuestLogs) return false;
  for (const QuestLog& log : *playerQuest->QuestLogs) {
    if (log.QuestId != questId) continue;
    // The first log of the quest decides; later ones with the same id are not searched.
    return std::find(log.Progresses.begin(), log.Progresses.end(), conditionId) != log.Progresses.end();
  }
  return false;
}

bool QuestManager::NpcInCurrentMap(const std::string& npcId) const {
  // Without the hook, any NPC counts as being on the current map.
  return !hooks_.npcInCurrentMap || hooks_.npcInCurrentMap(npcId);
}

// Besides answering, this can move scheduledNextCheck_, so a requirement pass that meets a delayed
// key also arranges when to look again.
bool QuestManager::HasKey(const std::string& key, std::int32_t keyDelayHour, std::uint32_t questUid) {
  if (const auto master = GetData(questUid); master && !NpcInCurrentMap(master->npcTalkStart)) return false;
  const auto playerQuest = PlayerQuest();
  if (!playerQuest || !playerQuest->QuestKeys) return false;
  const lv::DateTimeOffset* obtained = playerQuest->QuestKeys->Find(key);
  if (!obtained) return false;
  const lv::DateTimeOffset due = obtained->AddHours(keyDelayHour);
  // The key counts strictly after its delay. Obtained at 09:00 with a delay of 2, it is refused up
  // to and including 11:00.
  if (TimeUtils::ClientNow() > due) return true;
  if (IsNone(scheduledNextCheck_) || due < scheduledNextCheck_.second) {
    scheduledNextCheck_ = Schedule{questUid, due};
    Debug::LogWarning("### New shortest time to next quest key check " + key + " @" + PairText(scheduledNextCheck_));
  }
  return false;
}

// True means the saved record is to be skipped: its quest is unknown, it has no keys, or at least
// one key no longer occurs in the quest's dialogue.
bool QuestManager::CheckDataConflict(const QuestLog& log, const QuestMasterData* master) {
  if (!master || log.Keys.empty()) return true;
  const std::vector<std::string> masterKeys = dialogManager().GetMasterDialogKeys(master->questId);
  std::string missing;
  for (const std::string& key : log.Keys) {
    if (std::find(masterKeys.begin(), masterKeys.end(), key) != masterKeys.end()) continue;
    if (!missing.empty()) missing += ",";
    missing += key;
  }
  if (missing.empty()) return false;
  // Goes to the engine's log directly, so the message appears even when the quest log is switched
  // off.
  lv::engine::Debug::LogError("Please report to dev team >> some savedkeys " + missing +
                              " are not presents in masterdata!! --> SKIPPED");
  return true;
}

// Null means the quest has no log with keys, which callers take as not started. Otherwise the
// pointer leads into the player's own log, so it must not be kept across anything that can change
// or replace that log.
const std::vector<std::string>* QuestManager::GetCurrentDialogKeys(const std::string& questId) const {
  const auto playerQuest = PlayerQuest();
  if (!playerQuest || !playerQuest->QuestLogs) return nullptr;
  for (const QuestLog& log : *playerQuest->QuestLogs) {
    if (log.QuestId != questId) continue;
    if (log.Keys.empty()) {
      Debug::LogError("Please check dialog save key from server CANNOT be NULL!! " + questId);
      return nullptr;
    }
    return &log.Keys;
  }
  return nullptr;
}

bool QuestManager::CheckQuestCondition(std::uint32_t id) {
  const auto master = GetData(id);
  if (!master) return false;
  const std::string conditionId = CurrentConditionId(master->questId);
  if (conditionId.empty()) return false;
  // A condition once logged as met stays met, so it is not tested against the present state again.
  if (HadMetCondition(master->questId, conditionId)) return true;
  bool any = false;
  for (const auto& condition : master->questConditions) {
    // Several conditions can share the current id, and all of them must hold. If none has it the
    // answer is false, which is what the any flag records.
    if (!condition || condition->conditionId != conditionId) continue;
    any = true;
    condition->Checking();
    if (!condition->IsFulFilled) return false;
  }
  return any;
}

// --- NPCs ---------------------------------------------------------------------------------------------

QuestStatus QuestManager::GetQuestStatusIcon(const std::string& npcId, const std::shared_ptr<const QuestMasterData>& master) {
  if (!master) return QuestStatus::Locked;
  // Without saved keys the quest has not been started, whichever NPC is asked about.
  if (!GetCurrentDialogKeys(master->questId)) return QuestStatus::Unlocked;
  std::vector<std::shared_ptr<DialogueMasterData>> lines;
  for (const auto& line : dialogManager().GetDialogList(master->questId)) {
    if (line->npcStart == npcId) lines.push_back(line);
  }
  const auto conditions = GetCurrentStateConditions(master->id);
  if (!conditions.empty()) {
    const std::string& conditionId = conditions.front()->conditionId;
    const bool named = std::any_of(lines.begin(), lines.end(),
                                   [&conditionId](const auto& line) { return line->questConditionId == conditionId; });
    // When one of this NPC's lines carries the current condition, the quest's real status is
    // shown, so it changes from Active to Completed as soon as the condition is fulfilled.
    if (named) return GetQuestStatus(master->id, true);
  }
  for (const auto& line : lines) {
    // The first line with requirements that pass decides; a line without requirements is passed
    // over.
    if (line->requirements.empty() || !CheckRequirements(line->requirements)) continue;
    const std::uint32_t status = line->StatusValue();
    if (status <= QuestDialogStatus::Progress.value) return QuestStatus::Active;
    if (status == QuestDialogStatus::Finish.value || status == QuestDialogStatus::Reward.value) return QuestStatus::Completed;
  }
  // Here Locked means that the NPC has nothing to show for the quest, not that the quest itself is
  // locked.
  return QuestStatus::Locked;
}

std::vector<std::uint32_t> QuestManager::GetQuestByNpcId(const std::string& npcId) {
  // Active quests go in front of unlocked ones, and the filter keeps that order.
  std::vector<std::uint32_t> listed = activeQuestIndices;
  listed.insert(listed.end(), unlockQuestIndices.begin(), unlockQuestIndices.end());
  return GetQuestsIndicesByRelatedNpc(npcId, listed);
}

std::vector<std::uint32_t> QuestManager::GetQuestsIndicesByRelatedNpc(const std::string& npcId,
                                                                       const std::vector<std::uint32_t>& indexList) {
  std::vector<std::uint32_t> ids;
  // The dialogue of all listed quests is fetched once, outside the loop.
  const auto dict = dialogManager().GetDialogDict(indexList);
  for (const std::uint32_t uid : indexList) {
    const auto master = GetData(uid);
    if (!master || !dict) continue;
    const auto lines = dict->find(master->questId);
    if (lines == dict->end() || lines->second.empty()) continue;
    const auto& npcs = master->npcTalkList;
    if (std::find(npcs.begin(), npcs.end(), npcId) == npcs.end()) continue;
    if (CheckSkipTutorialQuest(master->questId)) continue;
    // A quest not yet started belongs to the NPC that starts it, even if others take part later.
    if (!GetCurrentDialogKeys(master->questId)) {
      if (master->npcTalkStart == npcId) ids.push_back(uid);
      continue;
    }
    // For a started quest the NPC needs a line whose requirements pass now. If the first such line
    // carries a condition, the quest's current conditions must pass as well.
    const auto line = std::find_if(lines->second.begin(), lines->second.end(), [&](const auto& candidate) {
      return candidate->npcStart == npcId && !candidate->requirements.empty() && CheckRequirements(candidate->requirements);
    });
    if (line == lines->second.end()) continue;
    if (!(*line)->questConditionId.empty()) {
      const auto conditions = GetCurrentStateConditions(uid);
      if (!conditions.empty() && !CheckRequirements(conditions)) continue;
    }
    Debug::Log("GetQuestsIndicesByRelatedNpc: added passed condition " + std::to_string(uid));
    ids.push_back(uid);
  }
  return ids;
}

// --- texts and lists --------------------------------------------------------------------------------

void QuestManager::GetActiveQuestsProgress(std::vector<std::shared_ptr<QuestMasterData>>& masters,
                                           std::vector<std::shared_ptr<QuestData>>& datas) {
  masters.clear();
  datas.clear();
  for (const std::uint32_t id : activeQuestIndices) {
    auto master = GetData(id);
    auto data = GetProgressData(id);
    // A quest is skipped unless both parts exist, so the same index in the two lists refers to the
    // same quest.
    if (!master || !data) continue;
    masters.push_back(std::move(master));
    datas.push_back(std::move(data));
  }
}

lv::engine::Color QuestManager::GetQuestColor(const QuestMasterData& master) {
  return master.type == QuestType::Main.type ? InGameColor::InGameColorConst::QuestLabelMain() : InGameColor::InGameColorConst::QuestLabelSide();
}

std::string QuestManager::GetQuestLogDescByHoldingKey(const std::string& questId, std::uint32_t id) {
  const std::optional<std::vector<std::string>> keys = dialogManager().GetCurrentQuestLogIds(questId);
  const std::vector<std::string> logIds = keys.value_or(std::vector<std::string>{});
  std::string text = LocalizationSystem::GetQuestLog(logIds);
  // The text "-" with log ids present means there is no entry to show, so the player is told which
  // NPC to talk to next.
  if (text != "-" || logIds.empty()) return text;
  const std::string npcId = dialogManager().GetNextNpcIdToProgressStory(questId, id, GetCurrentDialogKeys(questId));
  return LocalizationSystem::GetTextFormat("quest_talk_to_npc_format", LocalizationSystem::GetNpcName(npcId));
}

std::string QuestManager::GetQuestRequirementText(const std::string& questId) {
  const auto master = GetData(questId);
  if (!master) return std::string();
  // Level 1 stands for no level requirement. If the quest lists several minimum levels, the last
  // one read is used: 5 and then 8 gives a text that names level 8.
  std::int32_t level = 1;
  for (const auto& requirement : master->requirements) {
    if (!requirement || requirement->type != ConditionType::MinLevelPlayer.type) continue;
    if (const std::int32_t* value = requirement->value.AsInt32()) level = *value;
  }
  const std::string title = LocalizationSystem::GetQuestTitle(master->questId);
  const std::string npc = LocalizationSystem::GetNpcName(master->npcId);
  if (level < 2) return LocalizationSystem::GetTextFormat("alert_require_quest_done", title, npc);
  return LocalizationSystem::GetTextFormat("alert_require_quest_done_level", title, npc, level);
}

// --- records ----------------------------------------------------------------------------------------

QuestManager::QuestController& QuestManager::controller() {
  // Created on demand, so a call that arrives after Reset gets a new, empty controller and not a
  // null reference.
  if (!controller_) controller_ = std::make_shared<QuestController>(*this);
  return *controller_;
}

void QuestManager::ActiveQuest(const std::shared_ptr<QuestData>& data) {
  if (!data) return;
  // The record is added before RegisterActiveQuest, which reads the start time from dataDict to
  // work out the expiry. Listeners are told last, when both steps are done.
  controller().Add(data);
  controller().RegisterActiveQuest(data->id);
  onQuestAdd.Invoke();
}

void QuestManager::InactiveQuest(const std::shared_ptr<QuestData>& data) {
  if (!data) return;
  // The timer and the mechanics are let go before the record is removed, and listeners hear of it
  // after both.
  controller().UnregisterQuest(data->id);
  controller().Remove(data);
  onQuestRemove.Invoke();
}

void QuestManager::SetMasterdataDict(const std::shared_ptr<MasterDict<QuestMasterData>>& masters) {
  controller().SetMasterdataDict(masters);
}

lv::TimeSpan QuestManager::GetQuestTimeLeft(std::uint32_t id) { return controller().GetQuestTimeLeft(id); }

bool QuestManager::IsRequiredItem(const std::string& itemId) { return controller().IsRequiredItem(itemId); }

bool QuestManager::CheckAndRegisterSelfieSpot(SelfieFurniture& minigameFurniture, BaseFurnitureObject& furnitureObj,
                                              const std::string& objectId, const std::string& functionInput) {
  return controller().selfie().CheckRegisterFurnitureSpot(minigameFurniture, furnitureObj, objectId, functionInput);
}

bool QuestManager::HasFinishableByType(std::uint32_t type) {
  if (!isInitialized_) return false;
  for (const std::uint32_t id : activeQuestIndices) {
    const auto master = GetData(id);
    // The value 999 switches the type filter off; the badge checks pass it to cover all types.
    if (!master || (type != 999 && master->type != type)) continue;
    // The quest panel's status: the icon at the NPC the quest is handed in to.
    if (GetQuestStatusIcon(master->npcTalkEnd, master) == QuestStatus::Completed) return true;
  }
  return false;
}

void QuestManager::CheckAndResetPeriodicStats(const SharedTextMap<std::shared_ptr<RewardClaimed>>& questFinishes,
                                              const lv::DateTimeOffset& lastActivityAt) {
  if (!questFinishes || !isInitialized_) return;
  for (auto& [questId, claim] : *questFinishes) {
    const auto master = GetData(questId);
    if (!master || !claim) continue;
    const std::optional<lv::DateTimeOffset> reset = PeriodReset(master->type);
    // If the player was last active at 23:00 yesterday and the daily reset was at 00:00, the count
    // goes to 0; with activity at 01:00 today it stays. The claim is changed in place, so
    // CheckRepeatability sees the new count.
    if (reset && lastActivityAt < *reset) claim->Count = 0;
  }
}

void UpdateQuestIdsToInMatchNpcs() {
  QuestManager& quests = QuestManager::Instance();
  // An open conversation is not disturbed: the refresh runs once when it ends.
  if (quests.dialogManager().CheckShouldCallWhenEndQuestDialog("UpdateQuestIdsToInMatchNpcs",
                                                               &UpdateQuestIdsToInMatchNpcs)) {
    return;
  }
  // The pass comes first, because the ids handed to the NPCs below are read from the lists it
  // updates. It also runs when there is no level to refresh.
  quests.UpdateAllQuestRequirements();
  LevelController* level = QuestTown::Level();
  if (level == nullptr) return;
  const std::vector<NpcCharacter*> npcs = level->Room().Npcs();
  for (NpcCharacter* npc : npcs) {
    if (npc == nullptr) continue;
    std::vector<std::uint32_t> ids = quests.GetQuestByNpcId(npc->npcId());
    npc->UpdateQuestIds(ids);
    // The ids are moved on this last use, so UpdateQuestIds has to be called before it.
    npc->CheckQuestStatus(std::move(ids));
  }
}

}  // namespace Lumaville
