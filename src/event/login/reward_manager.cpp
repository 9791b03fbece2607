/*
 * Decides which login rewards can be claimed now and keeps the list of claimable kinds and the
 * reward badge in step with that. Each check joins a board's entries from the reward database with
 * the player's progress under the same board id, and yields the last claimed index plus a map from
 * cell index to reward id. The overloads without those outputs run the same rules on local
 * variables for a plain yes or no. Init runs the checks once, listens for inventory changes and
 * starts a timer that checks the online board again as its play-time steps come due.
 */
#include "event/login/reward_manager.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "base/event.hpp"
#include "base/format.hpp"
#include "core/restart_event.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/awaiters.hpp"
#include "event/event_town.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/activity_records.hpp"
#include "player/game_data.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"

namespace Lumaville {

namespace {

// The login panels remove kinds by the text from LoginRewardTypeName, so both sets of strings have
// to change together.
constexpr std::string_view kWeeklyKind = "Weekly";
constexpr std::string_view kMonthlyKind = "Monthly";
constexpr std::string_view kOnlineKind = "Online";
constexpr std::string_view kEventKind = "Event";

// Falls back to a default record when there is no activity data or no progress for the board, so
// the checks need no separate case for a new player.
PlayerDailyClaimRewardCount LoginProgress(std::string_view boardId) {
  if (const auto& activities = PlayerData::Activities()) {
    if (const auto progress = activities->GetRewardProgress(boardId)) return *progress;
  }
  return {};
}

const RewardDataContainer& LoginBoards() { return EventTown::Database().RewardDataContainer(); }

// The online rule over a board: every entry from the claimed count on whose time the played
// seconds reach (both as 32-bit floats).
bool CheckOnlineLoginEntries(const std::vector<RewardDataContainer::RewardEntry>& entries, std::int32_t claimed,
                        std::int32_t clampAt, std::int64_t playedSeconds, std::int32_t& lastClaimedIndex,
                        RewardManager::ClaimingList& claimingList) {
  // A count above the limit is logged and cut down to it, so the scan below still starts from a
  // defined place.
  if (claimed > clampAt) {
    lv::engine::Debug::LogError(lv::Format("Please check rewardCount for OnlineReward since count value ({0}) is exceeding rewardCount ({1})",
                                           claimed, clampAt));
    claimed = clampAt;
  }
  // A negative count would turn into a huge size_t and skip the whole loop.
  if (claimed < 0) claimed = 0;
  const float played = static_cast<float>(playedSeconds);
  // Several entries can be offered at once. With times 300, 600 and 1200, one claimed and 700
  // seconds played, only index 1 is added and lastClaimedIndex is 0; at 1200 seconds indexes 1 and
  // 2 are both added. A count past the last entry adds nothing.
  for (std::size_t i = static_cast<std::size_t>(claimed); i < entries.size(); ++i) {
    if (static_cast<float>(entries[i].time) <= played) claimingList[static_cast<std::int32_t>(i)] = entries[i].rewardId;
  }
  lastClaimedIndex = claimed - 1;
  // Reports on the whole map, so callers must clear it before the call.
  return !claimingList.empty();
}

}  // namespace

RewardManager::RewardManager() = default;

RewardManager::~RewardManager() {
  // The timer coroutine and the restart handler both hold a bare pointer to this manager, so both
  // are ended here. A handler id of 0 means nothing is subscribed.
  cancelTokenSource.Cancel();
  inventoryConnection_.Disconnect();
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
}

void RewardManager::Init() {
  // Cancels the timer of an earlier Init before the last line starts a new one; otherwise two
  // timers would run side by side.
  Reset();
  // One subscription for the run: the previous one (if a restart has not dropped it) goes first.
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
  // A restart only cancels the timer. It takes another Init to run the checks and start the timer
  // again.
  restartHandler_ = RestartEvent::Add([this] { Reset(); });
  CheckClaimableLoginRewardNoti();
  InitListenerCheckDailyMissionNoti();
  ScheduleCheckOnlineTime(this, cancelTokenSource.Token()).Forget();
}

void RewardManager::Reset() {
  cancelTokenSource.Cancel();
  // A new source is needed because the next timer takes its token from here and must not start out
  // cancelled.
  cancelTokenSource = lv::engine::CancellationTokenSource();
}

void RewardManager::InitListenerCheckDailyMissionNoti() {
  // Dropping the old connection keeps repeated Init calls from stacking handlers, which would
  // refresh the mission badge several times per inventory update.
  inventoryConnection_.Disconnect();
  inventoryConnection_ = PlayerData::Inventory.OnInventoryUpdated.Add([](const ItemInstanceMap&) {
    EventTown::NotiPoints().RefreshAndGetNotiStatusAysnc(NotiCategory::dailyMission, false).Forget();
  });
  // Sets the badge for the current state, without waiting for the first inventory update.
  EventTown::NotiPoints().RefreshAndGetNotiStatusAysnc(NotiCategory::dailyMission, false).Forget();
}

void RewardManager::SetRewardBadge(bool on) const {
  EventTown::NotiPoints().SetStatusByCategory(NotiCategory::reward, on, true);
}

void RewardManager::AddClaimableType(std::string_view type) {
  // Each kind is listed at most once, so a repeated online check does not grow the list.
  if (std::find(claimableCategory.begin(), claimableCategory.end(), type) == claimableCategory.end()) {
    claimableCategory.emplace_back(type);
  }
}

void RewardManager::RemoveClaimableType(std::string_view type) {
  // Removing a kind that is not listed does nothing.
  std::erase(claimableCategory, std::string(type));
}

void RewardManager::CheckClaimableLoginRewardNoti() {
  claimableCategory.clear();
  if (CheckWeeklyReward()) AddClaimableType(kWeeklyKind);
  if (CheckMonthlyReward()) AddClaimableType(kMonthlyKind);
  // This form adds its own kind and also sets the badge from the online result alone. The final
  // SetRewardBadge must therefore come last, so that the badge reflects all kinds.
  CheckOnlineReward(true);
  if (CheckEventReward()) AddClaimableType(kEventKind);
  SetRewardBadge(!claimableCategory.empty());
}

bool RewardManager::CheckWeeklyReward(std::int32_t& lastClaimedIndex, ClaimingList& claimingList,
                                      std::vector<RewardEntry>& rewards) const {
  claimingList.clear();
  rewards = LoginBoards().GetRewardSheet(RewardDataContainer::BoardIdWeekly).entries;
  const std::int32_t n = static_cast<std::int32_t>(rewards.size());
  const PlayerDailyClaimRewardCount progress = LoginProgress(RewardDataContainer::BoardIdWeekly);
  // Number is the index of the next entry and Claimed tells whether a claim was already counted.
  // With 7 entries, Number 3 and Claimed 0, entry 3 is offered and lastClaimedIndex is 2; with
  // Claimed 1 the index is the same but nothing is offered.
  std::int32_t j = progress.Number;
  if (progress.Number > n) {
    lv::engine::Debug::LogError(lv::Format("Please check rewardCount for Weekly since count value ({0}) is exceeding rewardCount ({1})",
                                           progress.Number, n));
    j = progress.Claimed < 1 ? 0 : n - 1;
  }
  // For an empty sheet n - 1 is -1. Raised to 0 it meets the next test, which returns before
  // rewards is indexed.
  if (j < 0) j = 0;
  if (j >= n) {
    // Every entry of the week is claimed: nothing is offered and every cell shows claimed.
    lastClaimedIndex = n - 1;
    return false;
  }
  if (progress.Claimed < 1) claimingList[j] = rewards[static_cast<std::size_t>(j)].rewardId;
  lastClaimedIndex = j - 1;
  return !claimingList.empty();
}

bool RewardManager::CheckWeeklyReward() const {
  std::int32_t last = -1;
  ClaimingList list;
  std::vector<RewardEntry> rewards;
  return CheckWeeklyReward(last, list, rewards);
}

std::int32_t RewardManager::GetShowingMonthlyBoardIndex(std::int32_t& minRewardIndex, std::int32_t& maxRewardIndex) const {
  const PlayerDailyClaimRewardCount progress = LoginProgress(RewardDataContainer::BoardIdMonthly);
  const std::int32_t size =
      static_cast<std::int32_t>(LoginBoards().GetRewardSheet(RewardDataContainer::BoardIdMonthly).entries.size());
  // Shows the page that holds the next entry. Taking a page size of 10, Number 13 gives page 1 and
  // the range 10 to 19.
  std::int32_t page = progress.Number / MaxCountMonthlyReward;
  // Keeps a page just completed on show while Claimed is still set. With size 10 and Number 10,
  // page 1 steps back to 0 until Claimed is 0 again. For Number 0 this gives -1, which the next
  // line raises to 0.
  if (progress.Number % MaxCountMonthlyReward == 0 && progress.Claimed > 0) --page;
  if (page < 0) page = 0;
  minRewardIndex = page * MaxCountMonthlyReward;
  maxRewardIndex = minRewardIndex + MaxCountMonthlyReward - 1;
  // Steps back to the last page that has entries. With 20 entries, size 10, Number 20 and Claimed
  // 0, page 2 would start at 20, so page 1 is used. An empty sheet ends at page 0.
  while (minRewardIndex >= size && page > 0) {
    --page;
    minRewardIndex = page * MaxCountMonthlyReward;
    maxRewardIndex = minRewardIndex + MaxCountMonthlyReward - 1;
  }
  return page;
}

bool RewardManager::CheckMonthlyReward(std::int32_t& lastClaimedIndex, ClaimingList& claimingList,
                                       std::vector<RewardEntry>& rewards) const {
  claimingList.clear();
  std::int32_t minIndex = 0;
  std::int32_t maxIndex = 0;
  GetShowingMonthlyBoardIndex(minIndex, maxIndex);
  rewards = LoginBoards().GetMonthlyReward(minIndex, maxIndex);
  // The time of the last entry on the page serves as the upper limit for Number; an empty page
  // gives 0.
  const std::int32_t t = rewards.empty() ? 0 : rewards.back().time;
  const PlayerDailyClaimRewardCount progress = LoginProgress(RewardDataContainer::BoardIdMonthly);
  if (progress.Number < t) {
    // Converts the overall count to an index within the page. The remainder in C++ takes the sign
    // of the dividend, so adding the size and reducing again keeps it in range: for size 10, 13
    // gives 3 and -1 gives 9.
    const std::int32_t onPage = ((progress.Number % MaxCountMonthlyReward) + MaxCountMonthlyReward) % MaxCountMonthlyReward;
    // The last page may hold fewer entries than the page size, so the index is tested before it is
    // used.
    if (progress.Claimed < 1 && onPage < static_cast<std::int32_t>(rewards.size())) {
      claimingList[onPage] = rewards[static_cast<std::size_t>(onPage)].rewardId;
    }
    lastClaimedIndex = onPage - 1;
    return !claimingList.empty();
  }
  lv::engine::Debug::LogWarning(lv::Format("Please check rewardCount for Monthly since count value ({0}) is exceeding rewardCount ({1})",
                                           progress.Number, t));
  lastClaimedIndex = progress.Claimed > 0 ? t - 1 : 0;
  return false;
}

bool RewardManager::CheckMonthlyReward() const {
  std::int32_t last = -1;
  ClaimingList list;
  std::vector<RewardEntry> rewards;
  return CheckMonthlyReward(last, list, rewards);
}

bool RewardManager::CheckOnlineReward(std::int32_t& lastClaimedIndex, ClaimingList& claimingList,
                                      std::vector<RewardEntry>& rewards) const {
  claimingList.clear();
  rewards = LoginBoards().GetRewardSheet(RewardDataContainer::BoardIdOnline).entries;
  const PlayerDailyClaimRewardCount progress = LoginProgress(RewardDataContainer::BoardIdOnline);
  // The online board counts by Claimed and not by Number, since several of its entries can be
  // claimed in turn as play time grows.
  return CheckOnlineLoginEntries(rewards, progress.Claimed, MaxOnlineClaimCount, TodayPlayedSeconds(), lastClaimedIndex, claimingList);
}

bool RewardManager::CheckOnlineReward(bool updateNoti, const PlayerInfo*) {
  std::int32_t last = -1;
  ClaimingList list;
  std::vector<RewardEntry> rewards;
  const bool result = CheckOnlineReward(last, list, rewards);
  if (!updateNoti) return result;
  if (result) AddClaimableType(kOnlineKind);
  // The badge follows the online result alone here, and a false result leaves the list untouched.
  // The online panel calls UpdateNotiPoint in that case, which removes the kind and sets the badge
  // from what remains.
  SetRewardBadge(result);
  return result;
}

bool RewardManager::CheckEventReward(SectionEventType eventId, std::int32_t& lastClaimedIndex, ClaimingList& claimingList,
                                     std::vector<RewardEntry>& activeEventRewards) const {
  lastClaimedIndex = 0;
  claimingList.clear();
  activeEventRewards.clear();
  const RewardDataContainer::RewardSheet* sheet = LoginBoards().GetEventRewardSheet(eventId);
  // The outputs were reset above, so an event without a sheet or entries leaves no data from a
  // previous event behind.
  if (sheet == nullptr || sheet->entries.empty()) return false;
  activeEventRewards = sheet->entries;
  const PlayerDailyClaimRewardCount progress = LoginProgress(sheet->id);
  lastClaimedIndex = progress.Number - 1;
  // With 5 entries, Number 2 and Claimed 0, entry 2 is offered and lastClaimedIndex is 1. Once
  // Number reaches 5 nothing more is offered.
  if (progress.Claimed == 0 && progress.Number < static_cast<std::int32_t>(activeEventRewards.size())) {
    const std::int32_t next = std::max(progress.Number, 0);
    claimingList[next] = activeEventRewards[static_cast<std::size_t>(next)].rewardId;
  }
  return !claimingList.empty();
}

bool RewardManager::CheckEventReward() const {
  std::int32_t last = 0;
  ClaimingList list;
  std::vector<RewardEntry> rewards;
  for (const SectionEventType section : EventTown::Database().EventDataContainer().GetActiveSectionEvents()) {
    // One claimable event is enough, so the loop stops there. The locals can be shared between
    // rounds because each call resets them.
    if (CheckEventReward(section, last, list, rewards)) return true;
  }
  return false;
}

bool RewardManager::CheckEventOnlineReward(SectionEventType eventId, std::int32_t& lastClaimedIndex,
                                           ClaimingList& claimingList, std::vector<RewardEntry>& activeEventRewards) const {
  lastClaimedIndex = -1;
  claimingList.clear();
  activeEventRewards.clear();
  const RewardDataContainer::RewardSheet* sheet = LoginBoards().GetEventRewardSheet(eventId);
  if (sheet == nullptr || sheet->entries.empty()) return false;
  activeEventRewards = sheet->entries;
  const PlayerDailyClaimRewardCount progress = LoginProgress(sheet->id);
  // Same rule as the online board, but the limit comes from the event's own sheet.
  return CheckOnlineLoginEntries(activeEventRewards, progress.Claimed, sheet->claimPerDay, TodayPlayedSeconds(), lastClaimedIndex,
                            claimingList);
}

std::int64_t RewardManager::TodayPlayedSeconds() const {
  // A play-time source, when set, takes the place of the game data. Without either, the time
  // counts as 0.
  if (playedTimeSource_) return playedTimeSource_();
  const std::shared_ptr<GameData>& game = GameData::Current();
  return game ? game->GetTotalPlayedTime() : 0;
}

lv::engine::Task<void> RewardManager::ScheduleCheckOnlineTime(RewardManager* self,
                                                              lv::engine::CancellationToken token) {
  // The steps are copied into the coroutine, so the waits do not depend on the database keeping
  // the sheet in place.
  const std::vector<RewardEntry> steps = LoginBoards().GetRewardSheet(RewardDataContainer::BoardIdOnline).entries;
  for (const RewardEntry& step : steps) {
    // Play time is read again for every step, so each wait covers only what is still missing. With
    // steps at 300 and 600 and 120 seconds played, the first wait is 180 seconds; if 300 are
    // played by then, the next is 300.
    const std::int32_t wait = step.time - static_cast<std::int32_t>(self->TodayPlayedSeconds());
    // Steps already reached need no wait, since Init ran the online check before it started this
    // timer.
    if (wait <= 0) continue;
    ++self->timerWaits_;
    // Widened before the conversion to milliseconds, as waits above 2,147,483 seconds would
    // overflow 32 bits.
    co_await lv::engine::Delay(static_cast<std::int64_t>(wait) * 1000, false, token);
    self->CheckOnlineReward(true);
  }
}

}  // namespace Lumaville
