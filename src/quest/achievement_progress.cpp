/*
 * Turns a list of achievement prototypes into linked masters and progress records, then answers
 * queries, evaluates badges and claims rewards from them. Build makes the masters and their series
 * links, the readers compare them with the player's finish times, and the resulting records go to
 * the base's index lists, which the query methods walk. Three static managers run the same code
 * and branch on keySource_ wherever their lists, stats or record rules differ. A claim goes to the
 * world first; when it succeeds, the player data is merged, the finish is recorded and
 * SetAchievementStatus moves the indices. Initialization has to finish before the index lists mean
 * anything.
 */
#include "quest/achievement_progress.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <set>
#include <utility>

#include <boost/json.hpp>

#include "core/periodic_stats.hpp"
#include "core/time_utils.hpp"
#include "data/achievement_category_names.hpp"
#include "data/achievement_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "mail/noti_point_controller.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/quest_records.hpp"
#include "player/reward_display.hpp"
#include "player/trophy.hpp"
#include "protocol/quest_records.hpp"
#include "quest/quest_manager.hpp"
#include "quest/quest_town.hpp"
#include "social/club/club_data.hpp"
#include "social/club/club_manager.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {

// Removes every occurrence of the id; a list without it stays as it was.
void Drop(std::vector<std::uint32_t>& list, std::uint32_t id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

bool IsCollective(const AchievementPrototypeData& record) {
  return AchievementConditionType::IsCollectiveType(record.typeId);
}

// A claim whose outcome goes to a callback (the managers live for the run).
lv::engine::Task<void> ClaimAndReport(AchievementManager* manager, std::uint32_t uid, std::function<void(bool)> onFinish) {
  // A claim that fails with an exception is reported as failed too, so that the caller's overlay
  // and wait end; the exception then goes on to the unobserved-task log.
  bool success = false;
  // Held past the handler so that the callback runs before the rethrow. When Claim throws, the
  // assignment to success never happens and the callback gets false.
  std::exception_ptr failure;
  try {
    success = co_await manager->Claim(uid);
  } catch (...) {
    failure = std::current_exception();
  }
  if (onFinish) onFinish(success);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

AchievementManager& AchievementManager::Instance() {
  static AchievementManager manager(AchievementKeySource::Personal);
  return manager;
}

AchievementManager& AchievementManager::Event() {
  static AchievementManager manager(AchievementKeySource::EventPersonal);
  return manager;
}

AchievementManager& AchievementManager::Server() {
  static AchievementManager manager(AchievementKeySource::Server);
  return manager;
}

// Kept by the personal manager, which lives for the run.
std::map<std::string, std::size_t>& AchievementManager::KeyFormatLengthDefine() { return Instance().keyFormatLengthDefine_; }

// Each manager's own maps are cleared first, then empty lists go through PrepareDataAndIndices,
// the same base call that fills the records and indices in InitializeFrom. Disconnecting stops
// player updates from reaching a manager that has been emptied.
void AchievementManager::ResetAllForTests() {
  for (AchievementManager* manager : {&Instance(), &Event(), &Server()}) {
    manager->isInitialized_ = false;
    manager->masters_.clear();
    manager->idConvertedDict_.clear();
    manager->rewardsDict_.clear();
    manager->PrepareDataAndIndices({}, {});
    manager->serverStats_ = StatMap();
    manager->updateConnection_.Disconnect();
  }
  // Cleared once after the loop because the map is shared: only the personal manager's copy is
  // handed out.
  KeyFormatLengthDefine().clear();
}

// Returns a reference into the database's container, so nothing is copied. The Personal case
// leaves the switch and shares the final return.
const std::vector<AchievementPrototypeData>& AchievementManager::GetStorageData() const {
  const AchievementDataContainer& container = QuestTown::Database().AchievementDataContainer();
  switch (keySource_) {
    case AchievementKeySource::Server:
      return container.GetServerRawAchievements();
    case AchievementKeySource::EventPersonal:
      return container.GetEventPersonalRawAchievements();
    case AchievementKeySource::Personal:
      break;
  }
  return container.GetCommonPersonalRawAchievements();
}

lv::engine::Task<void> AchievementManager::Initialize() {
  if (isInitialized_) co_return;
  // InitializeFrom reads PlayerInfo.Quest straight away, for the stat map and the finish times, so
  // it must not run before the player data has arrived.
  co_await lv::engine::WaitUntil([] { return PlayerData::IsInitialized; });
  InitializeFrom(GetStorageData());
}

// The order matters: masters and their nextUid links first, since the progress readers walk them;
// then the records; then the subscription and the flag.
void AchievementManager::InitializeFrom(const std::vector<AchievementPrototypeData>& records) {
  if (keySource_ == AchievementKeySource::Personal) {
    // A player without counts gets an empty stat map, so that StatMapOf returns a map here and not
    // null.
    if (auto quest = PlayerData::PlayerInfo.Quest; quest && !quest->AchievementStats) {
      quest->AchievementStats = std::make_shared<TextMap<std::int32_t>>();
    }
  }
  Build(records);
  const std::vector<DataPtr> progress =
      keySource_ == AchievementKeySource::Server ? ReadPlayerProgressDataCommon() : ReadPlayerProgressData();
  // Active and Completed records to the active list, Rewarded ones to the completed list; the
  // masters to the controller.
  PrepareDataAndIndices(progress, masters_);
  InitializeNotiPoint();
  isInitialized_ = true;
  // Runs after the flag is set because HasFinishable answers false as long as the manager is
  // uninitialised.
  if (keySource_ == AchievementKeySource::Personal) CheckNotiPoint();
}

void AchievementManager::InitializeNotiPoint() {
  if (keySource_ != AchievementKeySource::Personal) return;
  // One subscription per run: a new one replaces the one of the previous start.
  updateConnection_ = PlayerData::OnFinishUpdatePlayerInfo.Add([this] {
    // The periodic stats of a passed period read as 0 until the world counts them again.
    if (const auto& quest = PlayerData::PlayerInfo.Quest) {
      // Zeroed before the badge check below, so that counts from a passed period are not evaluated
      // as current progress.
      ResetPeriodicStats(quest->AchievementStats.get(), PlayerData::ResetTimer());
    }
    CheckNotiPoint();
  });
}

// Null entries are skipped and an empty list is fulfilled. Evaluation stops at the first
// unfulfilled requirement, so the ones after it are not processed in that call.
bool AchievementManager::CheckRequirements(const std::vector<std::shared_ptr<AchievementRequirement>>& requirements) {
  for (const auto& requirement : requirements) {
    if (!requirement) continue;
    requirement->Process();
    if (!requirement->IsFulFilled) return false;
  }
  return true;
}

// Rebuilds the masters in record order. That order carries meaning: the collective sum looks back
// over masters already built, and the link search takes the first matching record.
void AchievementManager::Build(const std::vector<AchievementPrototypeData>& records) {
  masters_.clear();
  idConvertedDict_.clear();
  rewardsDict_.clear();
  std::vector<const AchievementPrototypeData*> search;
  // These pointers refer to elements of the caller's vector, which therefore has to stay unchanged
  // until Build returns.
  for (const AchievementPrototypeData& record : records) search.push_back(&record);
  std::vector<const AchievementPrototypeData*> kept;
  for (const AchievementPrototypeData& record : records) {
    // The earlier steps of a collective series count when they stand directly before, in order.
    std::int32_t previous = 0;
    // Walks back from the newest master while each one names the current id as its next step. With
    // A (amount 10, next B) and B (amount 20, next C), record C first adds 20 and moves to B, then
    // adds 10 and moves to A, so previous is 30. Any other master standing between them ends the
    // walk, and the steps before it are not counted.
    if (record.sub > 0 && IsCollective(record) && !masters_.empty()) {
      std::string current = record.id;
      for (std::size_t i = masters_.size(); i-- > 0;) {
        const MasterPtr& before = masters_[i];
        if (before->nextUid != current || before->questConditions.empty()) break;
        const std::int32_t* amount = before->questConditions.front()->value.AsInt32();
        if (amount == nullptr) break;
        previous += *amount;
        current = before->questId;
      }
    }
    MasterPtr master = AchievementMasterData::Convert(record, previous, keySource_, this);
    // A record that yields no master is left out of all three containers but stays in search. An
    // earlier step's nextUid can thus name an id without a master, which is why users of nextUid
    // check their lookup.
    if (!master) continue;
    // The series' next step: the first record still searched that names this one as its condition.
    for (auto it = search.begin(); it != search.end();) {
      // A record without a condition can never be a next step, so it is dropped for all later
      // searches too.
      if (*it == nullptr || (*it)->condition.empty()) {
        it = search.erase(it);
        continue;
      }
      if ((*it)->condition == master->questId) {
        master->nextUid = (*it)->id;
        // Removing the match keeps a record from becoming the next step of two masters. If two
        // records name the same condition, the first in list order is linked here and the other
        // stays in search.
        search.erase(it);
        break;
      }
      ++it;
    }
    masters_.push_back(master);
    // For a repeated questId, emplace keeps the first uid; for a repeated uid, the assignment
    // below keeps the last reward.
    idConvertedDict_.emplace(master->questId, master->id);
    rewardsDict_[master->id] = record.reward;
  }
}

// Null when there is no quest record or no finish map. The pointer is not owned and the methods
// here fetch it anew on each call, so none of them holds it across an update of the player data.
const TextMap<lv::DateTimeOffset>* AchievementManager::Finishes() const {
  const auto& quest = PlayerData::PlayerInfo.Quest;
  return quest && quest->AchievementFinishes ? quest->AchievementFinishes.get() : nullptr;
}

// The time passed is the default value even for a Rewarded record; period checks use the times
// from Finishes() instead.
AchievementManager::DataPtr AchievementManager::MakeRecord(const MasterPtr& master, QuestStatus status) const {
  return std::make_shared<AchievementData>(master->id, master->questId, lv::DateTimeOffset(), status);
}

// Works in three passes over a shrinking list: finished masters become Rewarded, their direct next
// steps Active, and the remaining ones without requirements Active. In a series A, B, C where B
// and C have requirements and only A is finished, A is Rewarded, B is Active and C gets no record
// until B is claimed.
std::vector<AchievementManager::DataPtr> AchievementManager::ReadPlayerProgressData() const {
  std::vector<DataPtr> progress;
  std::vector<MasterPtr> remaining = masters_;
  std::vector<MasterPtr> finished;
  if (const TextMap<lv::DateTimeOffset>* finishes = Finishes()) {
    for (const auto& [id, time] : *finishes) {
      const auto found = std::find_if(remaining.begin(), remaining.end(), [&id = id](const MasterPtr& m) { return m->questId == id; });
      // A finish from a passed period is ignored and its master stays in remaining, so a daily
      // achievement without requirements becomes Active again in the last pass.
      if (found == remaining.end() || !IsInResetTime(time, **found)) continue;
      // Both uses of the iterator come before the erase, which invalidates it.
      progress.push_back(MakeRecord(*found, QuestStatus::Rewarded));
      finished.push_back(*found);
      remaining.erase(found);
    }
  }
  // A separate pass, because all finishes must be known first. If A and its next step B are both
  // finished, activating B while handling A would give it an Active record before its own finish
  // was read.
  for (const MasterPtr& done : finished) {
    if (done->nextUid.empty()) continue;
    const auto next =
        std::find_if(remaining.begin(), remaining.end(), [&](const MasterPtr& m) { return m->questId == done->nextUid; });
    if (next == remaining.end()) continue;
    progress.push_back(MakeRecord(*next, QuestStatus::Active));
    remaining.erase(next);
  }
  std::set<std::uint32_t> recorded;
  for (const DataPtr& data : progress) recorded.insert(data->id);
  for (const MasterPtr& master : remaining) {
    // The requirement test comes first, so a master that still has requirements does not claim its
    // uid in the set. The set keeps a uid from getting a second record.
    if (master->requirements.empty() && recorded.insert(master->id).second) {
      progress.push_back(MakeRecord(master, QuestStatus::Active));
    }
  }
  return progress;
}

// Unlike the personal reader, this one gives every master a record whatever its requirements, and
// a finish of any age makes it Rewarded because the time is not compared.
std::vector<AchievementManager::DataPtr> AchievementManager::ReadPlayerProgressDataCommon() const {
  std::vector<DataPtr> progress;
  const TextMap<lv::DateTimeOffset>* finishes = Finishes();
  for (const MasterPtr& master : masters_) {
    const bool done = finishes != nullptr && finishes->ContainsKey(master->questId);
    progress.push_back(MakeRecord(master, done ? QuestStatus::Rewarded : QuestStatus::Active));
  }
  return progress;
}

AchievementManager::MasterPtr AchievementManager::GetData(std::uint32_t uid) const {
  // There is no master map until one has been handed to the base, so a lookup before that finds
  // nothing.
  if (!masterDict) return nullptr;
  const auto found = masterDict->find(uid);
  return found == masterDict->end() ? nullptr : found->second;
}

// Resolves in two steps, from the text id to the uid and from the uid to the master; a miss in
// either gives null.
AchievementManager::MasterPtr AchievementManager::GetData(std::string_view achievementId) const {
  const auto found = idConvertedDict_.find(achievementId);
  return found == idConvertedDict_.end() ? nullptr : GetData(found->second);
}

// The personal manager hides Rewarded records, so null can mean either no record or one already
// claimed.
AchievementManager::DataPtr AchievementManager::GetProgressData(std::uint32_t uid) const {
  const auto found = dataDict.find(uid);
  if (found == dataDict.end()) return nullptr;
  if (keySource_ != AchievementKeySource::Personal) return found->second;
  const QuestStatus status = found->second->status;
  return status == QuestStatus::Active || status == QuestStatus::Completed ? found->second : nullptr;
}

// The personal manager returns its active list alone, in list order, whatever the sort mode. The
// others append the completed uids; the server-wide one then sorts by uid in both modes, while the
// event one leaves FinishedLast to GetSortedAchievementProgress.
std::vector<std::uint32_t> AchievementManager::GetAchievementProgressIndices(eSortMode sortMode) const {
  std::vector<std::uint32_t> indices = activeQuestIndices;
  if (keySource_ == AchievementKeySource::Personal) return indices;
  indices.insert(indices.end(), completedQuestIndices.begin(), completedQuestIndices.end());
  if (keySource_ == AchievementKeySource::Server || sortMode == eSortMode::Id) std::sort(indices.begin(), indices.end());
  return indices;
}

void AchievementManager::GetActiveAchievementProgressByCategory(AchievementCategory category,
                                                                std::vector<MasterPtr>& masters,
                                                                std::vector<DataPtr>& records, eSortMode sortMode) const {
  GetActiveAchievementProgress(AchievementCategory::DefineByType(category), masters, records, sortMode);
}

void AchievementManager::GetActiveAchievementProgress(const std::vector<AchievementType>& types,
                                                      std::vector<MasterPtr>& masters, std::vector<DataPtr>& records,
                                                      eSortMode sortMode) const {
  masters.clear();
  records.clear();
  for (std::uint32_t uid : GetAchievementProgressIndices(sortMode)) {
    const MasterPtr master = GetData(uid);
    if (!master || std::find(types.begin(), types.end(), AchievementType(master->type)) == types.end()) continue;
    // A uid present in both the active and the completed list yields a single row.
    if (std::any_of(masters.begin(), masters.end(), [uid](const MasterPtr& m) { return m->id == uid; })) continue;
    masters.push_back(master);
    // The record may be null and is pushed all the same, because callers and the sort pair masters
    // and records by position.
    records.push_back(GetProgressData(uid));
  }
  GetSortedAchievementProgress(masters, records, sortMode);
}

void AchievementManager::GetPlayerAndClubActiveAchievementProgress(std::vector<MasterPtr>& masters,
                                                                   std::vector<DataPtr>& records) const {
  std::vector<AchievementType> types = AchievementCategory::DefineByType(AchievementCategory::Player);
  if (PlayerData::Marry.IsMarried()) {
    for (AchievementType type : AchievementCategory::DefineByType(AchievementCategory::Marry)) types.push_back(type);
  }
  if (QuestTown::Clubs().PlayerClub().HasClub()) {
    for (AchievementType type : AchievementCategory::DefineByType(AchievementCategory::Club)) types.push_back(type);
  }
  // For the personal manager the sort mode has no effect, so rows keep the order of
  // activeQuestIndices.
  GetActiveAchievementProgress(types, masters, records, eSortMode::FinishedLast);
}

void AchievementManager::GetSortedAchievementProgress(std::vector<MasterPtr>& masters, std::vector<DataPtr>& records,
                                                      eSortMode sortMode) const {
  // Only the event manager orders its rows: by status, then by progress, highest first.
  if (keySource_ != AchievementKeySource::EventPersonal || sortMode != eSortMode::FinishedLast) return;
  // Lists of different lengths cannot be paired by position and are left untouched.
  if (masters.empty() || records.empty() || masters.size() != records.size()) return;
  struct Entry {
    MasterPtr master;
    DataPtr record;
    float progress;
  };
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < masters.size(); ++i) {
    // Progress is computed once per row before sorting, so that all comparisons of a row use the
    // same number.
    entries.push_back({masters[i], records[i], AchievementProgress::GetOverallProgress(masters[i]->questConditions)});
  }
  // A missing record sorts as status 0. Within one status a progress of 0.9 comes before 0.2, and
  // rows equal in both keep their earlier order because the sort is stable.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    const int sa = a.record ? static_cast<int>(a.record->status) : 0;
    const int sb = b.record ? static_cast<int>(b.record->status) : 0;
    if (sa != sb) return sa < sb;
    return a.progress > b.progress;
  });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    masters[i] = entries[i].master;
    records[i] = entries[i].record;
  }
}

// The reset moment itself belongs to the new period: if ResetTimeDaily() returns 05:00 today, a
// finish at 04:59 is out and one at 05:00 is in. An achievement without a period stays finished
// for good.
bool AchievementManager::IsInResetTime(const lv::DateTimeOffset& time, const AchievementMasterData& master) const {
  switch (master.periodicType) {
    case eAchievementPeriodicType::Daily:
      return !(time < TimeUtils::ResetTimeDaily());
    case eAchievementPeriodicType::Weekly:
      return !(time < TimeUtils::ResetTimeWeekly());
    case eAchievementPeriodicType::Monthly:
      return !(time < TimeUtils::ResetTimeMonthly());
    case eAchievementPeriodicType::None:
      break;
  }
  return true;
}

// Answers from the player's finish map, not from the progress records. Before the masters are
// built no id has one, so any finished id then counts as completed regardless of its age.
bool AchievementManager::IsCompleted(std::string_view achievementId) const {
  const TextMap<lv::DateTimeOffset>* finishes = Finishes();
  if (finishes == nullptr || finishes->empty()) return false;
  const lv::DateTimeOffset* time = finishes->Find(achievementId);
  if (time == nullptr) return false;
  // A finished id of no master of this manager: without its period, it counts as done for good.
  const MasterPtr master = GetData(achievementId);
  return master == nullptr || IsInResetTime(*time, *master);
}

// Any status other than Rewarded is refused at once: the callback gets false before this returns
// and no request is sent.
void AchievementManager::RequestSetStatus(std::uint32_t uid, QuestStatus status, std::function<void(bool)> onFinish) {
  if (status != QuestStatus::Rewarded) {
    QuestManager::Debug::Log(std::string("Please check status! ") + QuestStatusName(status) + " is not supported yet!");
    if (onFinish) onFinish(false);
    return;
  }
  ClaimAndReport(this, uid, std::move(onFinish)).Forget();
}

lv::engine::Task<bool> AchievementManager::Claim(std::uint32_t uid) {
  // The shared pointer is held across the awaits, so the master stays valid even if the manager
  // rebuilds its list meanwhile. An unknown uid ends here without a request.
  const MasterPtr master = GetData(uid);
  if (!master) co_return false;
  std::pair<BaseRewardResponse, ResponseErrorType> answer;
  // The master's own source and category choose the endpoint. The source is tested first, so a
  // server-wide achievement takes this branch whatever its category, and only the club request
  // carries a group id.
  if (master->keySource == AchievementKeySource::Server) {
    ClubAchievementPayload payload;
    payload.achievementId = master->questId;
    auto reply = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<BaseRewardResponse>(
        eNetworkApi::RpcServerAchievementReward, std::move(payload));
    answer = std::move(reply);
  } else if (master->category == AchievementCategory::Club) {
    ClubAchievementPayload payload;
    payload.achievementId = master->questId;
    payload.groupId = QuestTown::Clubs().PlayerClub().Id;
    auto reply = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<BaseRewardResponse>(
        eNetworkApi::RpcClubAchievementReward, std::move(payload));
    answer = std::move(reply);
  } else {
    AchievementPayload payload;
    payload.achievementId = master->questId;
    auto reply = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<BaseRewardResponse>(
        eNetworkApi::RpcAchievementReward, std::move(payload));
    answer = std::move(reply);
  }
  // An answer without player info counts as a failure even when no error is reported. Nothing
  // local has changed by this point, so the achievement stays active and can be claimed again.
  if (answer.second != ResponseErrorType::None || answer.first.playerInfo.IsEmpty()) {
    QuestManager::Debug::Log("Request achievementId " + master->questId + " reward error!");
    co_return false;
  }
  if (answer.first.rewardSet) RewardSetDisplay::ShowRewardFromData(*answer.first.rewardSet);
  // playerInfo is moved from here, which is why the emptiness check comes earlier. Quest is read
  // again only after this merge, so the finish entry goes into the current record.
  PlayerData::UpdatePlayerInfoData(std::move(answer.first.playerInfo), answer.first.rewardSet);
  if (const auto& quest = PlayerData::PlayerInfo.Quest) quest->UpdateAchievementFinishedEntry(master->questId);
  // Comes after the finish entry, so that the finish is already on record when the next step's
  // requirements are processed.
  SetAchievementStatus(uid, QuestStatus::Rewarded);
  if (keySource_ == AchievementKeySource::Personal) CheckNotiPoint();
  co_return true;
}

// Only Rewarded has an effect. Claiming A in a series A, B moves A from the active to the
// completed list and, if B is open, appends B to the active list with a fresh Active record.
// Repeating the call adds no duplicate entries to the lists.
void AchievementManager::SetAchievementStatus(std::uint32_t uid, QuestStatus status) {
  if (status != QuestStatus::Rewarded) return;
  if (!Holds(completedQuestIndices, uid)) completedQuestIndices.push_back(uid);
  Drop(activeQuestIndices, uid);
  requirementDict.erase(uid);
  if (const auto record = dataDict.find(uid); record != dataDict.end()) record->second->status = QuestStatus::Rewarded;
  const MasterPtr master = GetData(uid);
  if (!master || master->nextUid.empty()) return;
  const MasterPtr next = GetData(master->nextUid);
  // The requirements are processed last, only for a next step that exists and is not finished in
  // its period. A next step already finished ends the search; the steps behind it are not looked
  // at.
  if (!next || IsCompleted(next->questId) || !CheckRequirements(next->requirements)) return;
  if (!Holds(activeQuestIndices, next->id)) activeQuestIndices.push_back(next->id);
  // Replaces any record the next step already had.
  dataDict[next->id] = MakeRecord(next, QuestStatus::Active);
}

// Evaluates the conditions at the time of the call instead of trusting the record's status, so a
// stat change shows without any record being updated. Claimed achievements do not count, since
// SetAchievementStatus takes them off the active list.
bool AchievementManager::HasFinishable(std::uint32_t type) const {
  if (!isInitialized_) return false;
  for (std::uint32_t uid : activeQuestIndices) {
    const MasterPtr master = GetData(uid);
    if (!master || (type != AllTypes && master->type != type)) continue;
    if (AchievementProgress::CheckIfFulFilled(master->questConditions, true)) return true;
  }
  return false;
}

// Holds one reward, or none for a uid that was not built.
std::vector<BaseReward> AchievementManager::GetRewards(std::uint32_t uid) const {
  const auto found = rewardsDict_.find(uid);
  if (found == rewardsDict_.end()) return {};
  return {found->second};
}

// Returns each tag once, in the order the uids first bring it up. The pointers are not owned by
// the caller.
std::vector<const AchievementExtra*> AchievementManager::GetTagsByAchievementIds(const std::vector<std::uint32_t>& uids) const {
  std::vector<const AchievementExtra*> tags;
  std::vector<AchievementTag> seen;
  for (std::uint32_t uid : uids) {
    const MasterPtr master = GetData(uid);
    if (!master || master->tag == AchievementTag::None) continue;
    if (std::find(seen.begin(), seen.end(), master->tag) != seen.end()) continue;
    // Marked before the lookup, so a tag without extra data is not looked up again for the next
    // uid that has it.
    seen.push_back(master->tag);
    if (const AchievementExtra* extra = QuestTown::Database().AchievementDataContainer().TryGetExtraData(master->tag)) {
      tags.push_back(extra);
    }
  }
  return tags;
}

void AchievementManager::CheckNotiPoint() {
  if (keySource_ != AchievementKeySource::Personal) return;
  // Started without waiting, so the trophy refresh below does not depend on its end.
  QuestTown::NotiPoints().RefreshAndGetNotiStatusAysnc(NotiCategory::achievement, false).Forget();
  PlayerSocial::Trophy().RefreshMyTrophiesNoti();
}

// May return null when the chosen owner has no stat map. The manager argument matters only for the
// Server source, where null selects the shared Server() instance; the category matters only for
// the Personal one, so event achievements always read the player's own map.
const AchievementManager::StatMap* AchievementManager::StatMapOf(AchievementCategory category,
                                                                 AchievementKeySource source,
                                                                 const AchievementManager* manager) {
  if (source == AchievementKeySource::Server) return &(manager != nullptr ? *manager : Server()).serverStats_;
  if (source == AchievementKeySource::Personal) {
    if (category == AchievementCategory::Club) return QuestTown::Clubs().PlayerClub().AchievementStats.get();
    if (category == AchievementCategory::Marry) return PlayerData::Marry.AchievementStats.get();
  }
  const auto& quest = PlayerData::PlayerInfo.Quest;
  return quest ? quest->AchievementStats.get() : nullptr;
}

std::vector<AchievementManager::ActiveAchievement> AchievementManager::GetActiveAchievementProgressByCategory(
    AchievementCategory category) const {
  std::vector<ActiveAchievement> active;
  const std::vector<AchievementType> types = AchievementCategory::DefineByType(category);
  // Reads the prototypes directly and not the masters, so the list is available before Initialize
  // and includes achievements already claimed.
  for (const AchievementPrototypeData& prototype : GetStorageData()) {
    const AchievementType type(AchievementType::GetValueByString(prototype.categoryId));
    if (std::find(types.begin(), types.end(), type) == types.end()) continue;
    active.push_back({prototype.id, prototype.requestAmount, prototype.requestItemId});
  }
  // Ids are compared as text, so "10" comes before "2".
  std::sort(active.begin(), active.end(), [](const ActiveAchievement& a, const ActiveAchievement& b) { return a.id < b.id; });
  return active;
}

// Looks only in the shared stats or the player's own; club and couple counts are reached through
// StatMapOf.
std::int32_t AchievementManager::GetStat(std::string_view statId) const {
  if (keySource_ == AchievementKeySource::Server) {
    const std::int32_t* count = serverStats_.Find(statId);
    return count ? *count : 0;
  }
  const auto& quest = PlayerData::PlayerInfo.Quest;
  if (!quest || !quest->AchievementStats) return 0;
  const std::int32_t* count = quest->AchievementStats->Find(statId);
  return count ? *count : 0;
}

AchievementManager::StatMap AchievementManager::ReadServerStats(const std::string& storageValue) {
  StatMap stats;
  boost::system::error_code error;
  // The error code overload reports malformed text without throwing, so bad input ends in the
  // warning and an empty map.
  const boost::json::value value = boost::json::parse(storageValue, error);
  if (error || !value.is_object()) {
    lv::engine::Debug::LogWarning("EventAchievementActivity: the stored value is no object");
    return stats;
  }
  const boost::json::object& object = value.as_object();
  const boost::json::value* achievements = object.if_contains("achievements");
  if (achievements == nullptr || !achievements->is_object() || achievements->as_object().empty()) return stats;
  // A daily reset the world has not made yet: the "daily" counters read as 0.
  bool isReset = true;
  if (const boost::json::value* timer = object.if_contains("resetTimer"); timer != nullptr && timer->is_string()) {
    try {
      isReset = lv::DateTimeOffset::Parse(std::string(timer->as_string())) < TimeUtils::ResetTimeDaily();
    } catch (const std::exception&) {
      isReset = true;
    }
  }
  for (const auto& entry : achievements->as_object()) {
    std::int32_t count = 0;
    // The parser stores numbers as signed, unsigned or floating point, so each kind is read
    // separately. A fraction is cut off, 7.9 becoming 7, and a value that is no number counts as
    // 0.
    if (entry.value().is_int64()) count = static_cast<std::int32_t>(entry.value().as_int64());
    else if (entry.value().is_uint64()) count = static_cast<std::int32_t>(entry.value().as_uint64());
    else if (entry.value().is_double()) count = static_cast<std::int32_t>(entry.value().as_double());
    const std::string key(entry.key());
    // The marker may stand anywhere in the key. The entry is kept with 0, so the stat still
    // appears in the map.
    if (isReset && key.find(AchievementType::DailyConst) != std::string::npos) count = 0;
    stats.Set(key, count);
  }
  return stats;
}

lv::engine::Task<void> AchievementManager::RefeshData() {
  if (keySource_ != AchievementKeySource::Server) co_return;
  const std::optional<std::string> text = co_await NetworkService::ReadStorageObjectValueAsync(
      std::string(StorageCollectionId), std::string(StorageKey), std::string());
  // The whole map is replaced, so stats absent from the new object disappear, and a missing object
  // empties it. If the read throws, this line is not reached and the previous stats stay.
  serverStats_ = text ? ReadServerStats(*text) : StatMap();
}

AchievementCategory AchievementManager::GetCategoryString(std::string_view text) { return AchievementCategoryNamed(text); }

std::string_view AchievementManager::CategoryName(AchievementCategory category) { return AchievementCategoryName(category); }

}  // namespace Lumaville
