#pragma once
// RewardManager: which entries of the login-reward boards the player may claim now (the weekly,
// monthly and online boards and the boards of the running section events without an event-menu
// page), the list of board kinds with something to claim and the `reward` badge that follows it,
// the online-time timer that raises the badge when the day's played time reaches the next online
// entry, and the store's package purchase counts. One object for the run (Instance), main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "core/singleton.hpp"
#include "data/reward_data_container.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"

namespace Lumaville {

struct PlayerInfo;

class RewardManager : public Singleton<RewardManager> {
 public:
  using RewardEntry = RewardDataContainer::RewardEntry;
  // Entry index -> the entry's rewardId, in increasing index order.
  using ClaimingList = std::map<std::int32_t, std::string>;

  // Entries on one page of the monthly board.
  static constexpr std::int32_t MaxCountMonthlyReward = 28;
  // The online board's claimed count is read up to this many entries.
  static constexpr std::int32_t MaxOnlineClaimCount = 5;

  RewardManager();
  ~RewardManager();

  // After the trigger-game-start answer is merged: Reset, one subscription of Reset to the game's
  // restart, the full refresh, the daily-mission badge on every inventory change, and the online
  // timer (not awaited).
  void Init();
  // Stops a running online timer (a fresh cancellation source).
  void Reset();
  // Rebuilds the claimable kinds ("Weekly", "Monthly", "Online", "Event") and sets the `reward`
  // badge to whether any is left.
  void CheckClaimableLoginRewardNoti();
  // One handler on the inventory's change event (repeated calls keep one) that refreshes the
  // daily-mission badge, and that refresh once now.
  void InitListenerCheckDailyMissionNoti();

  // The board checks: lastClaimedIndex (cells at or below it show claimed, -1 none), the entries
  // claimable now and the entries to show; true when something is claimable.
  bool CheckWeeklyReward(std::int32_t& lastClaimedIndex, ClaimingList& claimingList, std::vector<RewardEntry>& rewards) const;
  bool CheckWeeklyReward() const;
  bool CheckMonthlyReward(std::int32_t& lastClaimedIndex, ClaimingList& claimingList, std::vector<RewardEntry>& rewards) const;
  bool CheckMonthlyReward() const;
  // The monthly page to show and its entry range [minRewardIndex, maxRewardIndex].
  std::int32_t GetShowingMonthlyBoardIndex(std::int32_t& minRewardIndex, std::int32_t& maxRewardIndex) const;
  bool CheckOnlineReward(std::int32_t& lastClaimedIndex, ClaimingList& claimingList, std::vector<RewardEntry>& rewards) const;
  // The online check; with updateNoti "Online" joins the claimable kinds when claimable and the
  // `reward` badge follows the result. The player record is the hub's (callers merge first).
  bool CheckOnlineReward(bool updateNoti, const PlayerInfo* playerInfo = nullptr);
  // The login board of one section event.
  bool CheckEventReward(SectionEventType eventId, std::int32_t& lastClaimedIndex, ClaimingList& claimingList,
                        std::vector<RewardEntry>& activeEventRewards) const;
  // Whether a running section event without an event-menu page has a claimable login board.
  bool CheckEventReward() const;
  // The online board of one section event (claimed count clamped to the board's claimPerDay).
  bool CheckEventOnlineReward(SectionEventType eventId, std::int32_t& lastClaimedIndex, ClaimingList& claimingList,
                              std::vector<RewardEntry>& activeEventRewards) const;

  const std::vector<std::string>& GetClaimableRewardTypeList() const { return claimableCategory; }
  // Drops a kind after its board's claim (the boards' badge upkeep).
  void RemoveClaimableType(std::string_view type);

  // The played seconds of today the checks read: the hub's played-time clock (0 without one), or
  // the source set here (tests and benchmarks; empty: the clock again).
  std::int64_t TodayPlayedSeconds() const;
  void SetPlayedTimeSource(std::function<std::int64_t()> source) { playedTimeSource_ = std::move(source); }
  // How many online timers were started and how many waits they made (tests, benchmarks).
  int TimerWaits() const { return timerWaits_; }

 private:
  // The online board's timer of `self`, which cancels the token before it goes (a reset, its end).
  static lv::engine::Task<void> ScheduleCheckOnlineTime(RewardManager* self, lv::engine::CancellationToken token);
  void SetRewardBadge(bool on) const;
  void AddClaimableType(std::string_view type);

  std::vector<std::string> claimableCategory;
  lv::engine::CancellationTokenSource cancelTokenSource;
  std::uint64_t restartHandler_ = 0;
  lv::Connection inventoryConnection_;
  int timerWaits_ = 0;
  std::function<std::int64_t()> playedTimeSource_;
};

}  // namespace Lumaville
