// The login-reward manager: each board check at its edges (the weekly count past and at the end,
// the monthly pages and their overflow, the online clamp and played time, the event boards), the
// full refresh with the claimable kinds and the reward badge, the online timer's single waits, and
// one restart subscription however often the manager starts.
#include "event/login/reward_manager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
namespace {

using lv::test::LogCapture;
using Claims = RewardManager::ClaimingList;

// A board of entries with those times (rewardIds "<board>_<index>").
std::string Board(const std::string& id, const std::string& feature, const std::vector<int>& times, int claimPerDay = 1) {
  // Each entry's rewardId carries its zero-based position, so times {1, 2} on rwd00002 become the
  // entries rwd00002_0 and rwd00002_1. ClaimsAt rebuilds the same ids, so both have to keep one
  // format.
  std::string entries;
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (!entries.empty()) entries += ",";
    entries += R"({"rewardId":")" + id + "_" + std::to_string(i) + R"(","time":)" + std::to_string(times[i]) +
               R"(,"rewards":[{"rewardClass":"currency","itemId":"currency01","amount":10}]})";
  }
  // The result is one object member without outer braces, so several boards can be joined with a
  // comma and handed to Boards, which adds the enclosing object.
  return "\"" + id + R"(":{"id":")" + id + R"(","gender":"all","claimPerDay":)" + std::to_string(claimPerDay) +
         R"(,"rewardFeature":")" + feature + R"(","entries":[)" + entries + "]}";
}

std::vector<int> Days(int count) {
  std::vector<int> days;
  for (int i = 1; i <= count; ++i) days.push_back(i);
  return days;
}

// Maps each index to the id Board gave the entry there; no indices give an empty map, the expected
// result where nothing is offered.
Claims ClaimsAt(const std::string& board, const std::vector<int>& indices) {
  Claims claims;
  for (int i : indices) claims[i] = board + "_" + std::to_string(i);
  return claims;
}

// Keeps the manager's input in the test's hands: clock, board sheets, daily progress and played
// time. The manager and its neighbours are shared objects, so they are reset around each test.
class RewardManagerTest : public lv::test::TaskFixture {
 protected:
  RewardManagerTest() {
    TimeUtils::SetServerTime(lv::DateTimeOffset(2027, 1, 14, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
    RewardManager::ResetForTests();
    // The source reads the fixture's field through this at each call, so a test just assigns
    // played before a check and need not install anything again.
    Manager().SetPlayedTimeSource([this] { return played; });
    PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
    PlayerData::PlayerInfo.Activity->DailyClaimedRewards = std::make_shared<DailyClaimMap>();
  }
  void TearDown() override {
    RewardManager::ResetForTests();
    GameDatabase::ResetForTests();
    Singleton<NotiPointController>::ResetForTests();
    PlayerData::ResetForTests();
    RestartEvent::ResetForTests();
    TimeUtils::ResetForTests();
    lv::test::TaskFixture::TearDown();
  }
  static RewardManager& Manager() { return RewardManager::Instance(); }
  static void Boards(const std::string& members) {
    GameDatabase::Instance().RewardDataContainer().ReadStorageData(
        lv::json::Parse<RewardDataContainer::RewardStorage>(R"({"rewards":{)" + members + "}}"));
  }
  // Number is the running count of claimed entries and so points at the next index; claimed is how
  // many were taken today. The board gets a new record each time, so cases don't build on each
  // other.
  static void Progress(const std::string& board, std::int32_t number, std::int32_t claimed) {
    auto count = std::make_shared<PlayerDailyClaimRewardCount>();
    count->Number = number;
    count->Claimed = claimed;
    PlayerData::PlayerInfo.Activity->DailyClaimedRewards->Set(board, count);
  }
  // Running sections without a menu page, from December 2026 on for a year.
  static void RunningHiddenSections(const std::vector<int>& sections) {
    std::vector<EventData> rows;
    for (int section : sections) {
      EventData row;
      row.MainEventType = static_cast<MainEventType>(20);
      row.SubEventType = static_cast<SubEventType>(30);
      row.SectionEventType = static_cast<SectionEventType>(section);
      row.StartAt = lv::DateTimeOffset(2026, 12, 1, 0, 0, 0, lv::TimeSpan(7, 0, 0));
      row.EndAt = lv::DateTimeOffset(2027, 12, 1, 0, 0, 0, lv::TimeSpan(7, 0, 0));
      rows.push_back(row);
    }
    GameDatabase::Instance().EventDataContainer().InitEventData(rows);
  }
  static bool RewardBadge() { return NotiPointController::Instance().HasNotificationNow(NotiCategory::reward); }

  std::int64_t played = 0;
};

TEST_F(RewardManagerTest, TheWeeklyBoardOffersOneEntryADayAndNothingPastItsEnd) {
  Boards(Board("rwd00002", "weekly", Days(7)));
  struct Case {
    std::int32_t number, claimed;
    // The index of the last claimed entry, one below number while the count is on the board: 3
    // gives 2, and 0 gives -1 for none. Past the end, 9 gives -1 or 5, depending on today's claim.
    std::int32_t lastClaimed;
    std::vector<int> claimable;
    bool overflowLogged;
  };
  const Case cases[] = {
      {0, 0, -1, {0}, false},
      {3, 0, 2, {3}, false},
      {3, 1, 2, {}, false},
      {6, 0, 5, {6}, false},
      // Every entry claimed this week: nothing offered, every cell claimed.
      {7, 0, 6, {}, false},
      {7, 1, 6, {}, false},
      // A count past the board starts over when nothing was claimed today.
      {9, 0, -1, {0}, true},
      {9, 1, 5, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("number " + std::to_string(c.number) + " claimed " + std::to_string(c.claimed));
    Progress("rwd00002", c.number, c.claimed);
    LogCapture log;
    // No case expects 99, so a check that leaves the out parameter untouched fails.
    std::int32_t last = 99;
    Claims claims;
    std::vector<RewardManager::RewardEntry> rewards;
    EXPECT_EQ(Manager().CheckWeeklyReward(last, claims, rewards), !c.claimable.empty());
    EXPECT_EQ(last, c.lastClaimed);
    EXPECT_EQ(claims, ClaimsAt("rwd00002", c.claimable));
    EXPECT_EQ(rewards.size(), 7u);
    // Compared in both directions: the warning has to be missing at 7, where the week is just
    // complete, and present at 9.
    EXPECT_EQ(log.Contains("Please check rewardCount for Weekly since count value (" + std::to_string(c.number) +
                           ") is exceeding rewardCount (7)"),
              c.overflowLogged);
  }
}

// Pages hold 28 entries, so a sheet of 56 has two. At number 28 the page depends on today's claim:
// claimed today keeps page 0 with last index 27, while nothing claimed today moves on to page 1,
// which starts at day 29 with last index -1.
TEST_F(RewardManagerTest, TheMonthlyBoardShowsItsPageAndStopsAtTheSheetsEnd) {
  struct Case {
    const char* name;
    int entries;
    std::int32_t number, claimed;
    std::int32_t page, firstDay, lastClaimed;
    std::vector<int> claimable;
    bool warned;
  };
  const Case cases[] = {
      {"first day", 56, 0, 0, 0, 1, -1, {0}, false},
      {"mid page", 56, 10, 0, 0, 1, 9, {10}, false},
      {"claimed today", 56, 10, 1, 0, 1, 9, {}, false},
      {"page completed today stays", 56, 28, 1, 0, 1, 27, {}, true},
      {"the next day turns the page", 56, 28, 0, 1, 29, -1, {0}, false},
      {"a page past the sheet shows the last", 28, 28, 0, 0, 1, 0, {}, true},
      {"all claimed, claimed today", 28, 28, 1, 0, 1, 27, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boards(Board("rwd00003", "monthly", Days(c.entries)));
    Progress("rwd00003", c.number, c.claimed);
    LogCapture log;
    std::int32_t minIndex = -1, maxIndex = -1;
    EXPECT_EQ(Manager().GetShowingMonthlyBoardIndex(minIndex, maxIndex), c.page);
    EXPECT_EQ(maxIndex - minIndex, 27);
    std::int32_t last = 99;
    Claims claims;
    std::vector<RewardManager::RewardEntry> rewards;
    EXPECT_EQ(Manager().CheckMonthlyReward(last, claims, rewards), !c.claimable.empty());
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards.front().time, c.firstDay);
    EXPECT_EQ(last, c.lastClaimed);
    std::vector<int> indices;
    // The indices alone are compared, and they are relative to the page: on page 1 index 0 is day
    // 29, which Board named rwd00003_28, whereas ClaimsAt would build rwd00003_0.
    for (const auto& [index, id] : claims) indices.push_back(index);
    EXPECT_EQ(indices, c.claimable);
    EXPECT_EQ(log.Contains("Please check rewardCount for Monthly since count value"), c.warned);
  }
  // A sheet without entries offers nothing.
  Boards(Board("rwd00003", "monthly", {}));
  EXPECT_FALSE(Manager().CheckMonthlyReward());
}

// Online progress runs on claimed, with number kept at 0: entries before the claimed count are
// skipped, and those after it whose time has been reached are offered together. With 2000 s
// played, claimed 0 offers the entries at 600 and 1800 s, claimed 1 just the latter.
TEST_F(RewardManagerTest, OnlineBoardsOfferEveryReachedEntryFromTheClaimedCount) {
  // The event board allows two claims a day, which caps its count at 2. The plain board is capped
  // at 5 although its sheet has three entries, so a count of 7 becomes 5, last index 4, with
  // nothing left to offer.
  Boards(Board("rwd00004", "online", {600, 1800, 3600}) + "," + Board("rwe00018", "online", {60, 120, 180, 240}, 2));
  RunningHiddenSections({60});
  struct Case {
    const char* name;
    bool eventBoard;
    std::int64_t played;
    std::int32_t claimed;
    std::int32_t lastClaimed;
    std::vector<int> claimable;
    const char* logged;
  };
  // Reaching is inclusive: 1800 s played offers the 1800 s entry, 1799 s does not. On the clamped
  // event board a claimed count of 3 becomes 2, so indices 2 and 3 (180 and 240 s) are offered at
  // 999 s.
  const Case cases[] = {
      {"two reached", false, 2000, 0, -1, {0, 1}, nullptr},
      {"one claimed", false, 2000, 1, 0, {1}, nullptr},
      {"exactly at the time", false, 1800, 1, 0, {1}, nullptr},
      {"a second short", false, 1799, 1, 0, {}, nullptr},
      {"a count past the cap starts at 5", false, 99999, 7, 4,
       {}, "Please check rewardCount for OnlineReward since count value (7) is exceeding rewardCount (5)"},
      {"event board", true, 200, 0, -1, {0, 1, 2}, nullptr},
      {"event board clamped to its claims a day", true, 999, 3, 1,
       {2, 3}, "Please check rewardCount for OnlineReward since count value (3) is exceeding rewardCount (2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    played = c.played;
    const std::string board = c.eventBoard ? "rwe00018" : "rwd00004";
    Progress(board, 0, c.claimed);
    LogCapture log;
    std::int32_t last = 99;
    Claims claims;
    std::vector<RewardManager::RewardEntry> rewards;
    const bool result = c.eventBoard ? Manager().CheckEventOnlineReward(SectionEventType::sectionevent00060, last, claims, rewards)
                                     : Manager().CheckOnlineReward(last, claims, rewards);
    EXPECT_EQ(result, !c.claimable.empty());
    EXPECT_EQ(last, c.lastClaimed);
    EXPECT_EQ(claims, ClaimsAt(board, c.claimable));
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
  // An event without a board offers nothing and claims nothing.
  std::int32_t last = 99;
  Claims claims;
  std::vector<RewardManager::RewardEntry> rewards;
  EXPECT_FALSE(Manager().CheckEventOnlineReward(SectionEventType::sectionevent00001, last, claims, rewards));
  EXPECT_EQ(last, -1);
}

TEST_F(RewardManagerTest, EventLoginBoardsOfferTheirNextEntryOnceADay) {
  Boards(Board("rwe00018", "daily", Days(7)));
  struct Case {
    std::int32_t number, claimed;
    std::int32_t lastClaimed;
    std::vector<int> claimable;
  };
  // Number 7 is the finished board: last index 6 and no offer. A negative count is taken as the
  // start for the offer, index 0, but the last index is still number - 1, so -2 gives -3.
  const Case cases[] = {{0, 0, -1, {0}}, {3, 0, 2, {3}}, {3, 1, 2, {}}, {7, 0, 6, {}}, {-2, 0, -3, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("number " + std::to_string(c.number));
    Progress("rwe00018", c.number, c.claimed);
    std::int32_t last = 99;
    Claims claims;
    std::vector<RewardManager::RewardEntry> rewards;
    EXPECT_EQ(Manager().CheckEventReward(SectionEventType::sectionevent00060, last, claims, rewards), !c.claimable.empty());
    EXPECT_EQ(last, c.lastClaimed);
    EXPECT_EQ(claims, ClaimsAt("rwe00018", c.claimable));
  }
  // A section without a board.
  std::int32_t last = 99;
  Claims claims;
  std::vector<RewardManager::RewardEntry> rewards;
  EXPECT_FALSE(Manager().CheckEventReward(SectionEventType::sectionevent00001, last, claims, rewards));
  // A missing board gives 0 here, not the -1 of the online check, so the returned false is what
  // tells.
  EXPECT_EQ(last, 0);
  EXPECT_TRUE(rewards.empty());
  // The any-event check asks only the running sections without a menu page.
  Progress("rwe00018", 0, 0);
  EXPECT_FALSE(Manager().CheckEventReward());
  RunningHiddenSections({60});
  EXPECT_TRUE(Manager().CheckEventReward());
}

TEST_F(RewardManagerTest, TheFullRefreshListsEachClaimableKindOnceAndDrivesTheRewardBadge) {
  Boards(Board("rwd00002", "weekly", Days(7)) + "," + Board("rwd00003", "monthly", Days(28)) + "," +
         Board("rwd00004", "online", {600, 1800}) + "," + Board("rwe00018", "daily", Days(7)));
  RunningHiddenSections({60});
  struct Case {
    const char* name;
    std::int32_t weeklyClaimed, monthlyClaimed, onlineClaimed, eventClaimed;
    std::int64_t played;
    std::vector<std::string> kinds;
  };
  // The rows run on one manager, from everything claimable down to nothing, so a refresh that kept
  // kinds of the row before would show up. In the third row two online claims use up both entries;
  // in the last, 100 s falls short of 600.
  const Case cases[] = {
      {"everything", 0, 0, 0, 0, 2000, {"Weekly", "Monthly", "Online", "Event"}},
      {"online only", 1, 1, 0, 1, 2000, {"Online"}},
      {"nothing left", 1, 1, 2, 1, 2000, {}},
      {"not played long enough", 1, 1, 0, 1, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Progress("rwd00002", 0, c.weeklyClaimed);
    Progress("rwd00003", 0, c.monthlyClaimed);
    Progress("rwd00004", 0, c.onlineClaimed);
    Progress("rwe00018", 0, c.eventClaimed);
    played = c.played;
    Manager().CheckClaimableLoginRewardNoti();
    // The online check with its upkeep again adds nothing twice.
    Manager().CheckOnlineReward(true);
    EXPECT_EQ(Manager().GetClaimableRewardTypeList(), c.kinds);
    EXPECT_EQ(RewardBadge(), !c.kinds.empty());
  }
}

TEST_F(RewardManagerTest, TheOnlineTimerWaitsOnceForEachEntryNotYetReachedAndRestartsStopIt) {
  Boards(Board("rwd00004", "online", {600, 1800}));
  Progress("rwd00004", 0, 1);  // the 600 s entry is claimed
  played = 900;
  Manager().Init();
  EXPECT_EQ(Manager().TimerWaits(), 1) << "600 s was reached already: one wait, for 1800";
  EXPECT_FALSE(RewardBadge());
  // The player plays on; 900 seconds later the timer's check raises the badge.
  played = 1800;
  // Played time already says 1800, but nothing looks at it until the wait ends, so one second
  // before that the badge is still off.
  Tick(899.0);
  EXPECT_FALSE(RewardBadge());
  Ticks(2, 1.0);
  EXPECT_TRUE(RewardBadge());
  EXPECT_EQ(Manager().GetClaimableRewardTypeList(), (std::vector<std::string>{"Online"}));

  // Every start keeps one restart subscription; a restart stops the timer.
  const std::size_t before = RestartEvent::SubscriberCount();
  Manager().Init();
  Manager().Init();
  EXPECT_EQ(RestartEvent::SubscriberCount(), before);
  // Puts both entries ahead of the player again, so the next start has a wait running for the
  // restart to cancel.
  Progress("rwd00004", 0, 0);
  played = 0;
  Manager().Init();
  EXPECT_EQ(Manager().TimerWaits(), 2) << "the starts at 1800 s had nothing to wait for";
  EXPECT_EQ(RestartEvent::Raise(), nullptr);
  // The badge raised at 1800 s would still be lit and fail the last check, so it is cleared here.
  Singleton<NotiPointController>::ResetForTests();
  // 5000 s is past both entries and 6000 s of ticks are longer than either wait, so a timer still
  // alive would raise the badge.
  played = 5000;
  Ticks(3, 2000.0);
  EXPECT_FALSE(RewardBadge()) << "the cancelled timer checks nothing";
}

}  // namespace
}  // namespace Lumaville
