// The waits of the player records: the end of a ban, and the couple record of the marriage data.
#include <gtest/gtest.h>

#include "core/main_game_message.hpp"
#include "core/time_utils.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "support/engine_fixture.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// An alert is already showing when each test starts, so a test can tell whether the wait hid it.
// Server time is set to now_, and the ban ends below are given relative to it.
class BanWaitTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    SceneNavigator::ResetForTests();
    MainGameMessageState::ResetForTests();
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(now_);
    NavigatorState::ShowMessagePopup("You are banned", nullptr);
  }
  void TearDown() override {
    // These statics outlive a test, so a leftover error state or popup would change the result of
    // the next one.
    SceneNavigator::ResetForTests();
    MainGameMessageState::ResetForTests();
    TimeUtils::ResetForTests();
    EngineFixture::TearDown();
  }

  const lv::DateTimeOffset now_{2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)};
};

TEST_F(BanWaitTest, AnEndedBanCompletesAtOnceWithoutHidingAnything) {
  PlayerAccountBanInfo ban;
  // A ban ending exactly now has no time left and counts as over: the task is complete on return,
  // without a single tick.
  ban.BanUntil = now_;
  auto task = ban.WaitUntilBanExpire();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
}

TEST_F(BanWaitTest, AnActiveBanCompletesAfterItsRemainingTimeAndHidesTheAlert) {
  PlayerAccountBanInfo ban;
  ban.BanUntil = now_.AddSeconds(2);
  auto task = ban.WaitUntilBanExpire();
  // 15 ticks of 0.1 s make 1.5 s, still short of the 2 s ban.
  Ticks(15, 0.1);
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
  ASSERT_TRUE(RunUntilCompleted(task, 0.1));
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

TEST_F(BanWaitTest, TheEndOfABanLeavesTheAlertOfTheErrorState) {
  // Swaps the ban alert for a connection alert and enters the error state, so when the ban runs
  // out the popup on screen is no longer the ban's.
  NavigatorState::HideAlertPopup();
  NavigatorState::ShowMessagePopup("Connection lost", nullptr);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  PlayerAccountBanInfo ban;
  ban.BanUntil = now_.AddSeconds(1);
  auto task = ban.WaitUntilBanExpire();
  ASSERT_TRUE(RunUntilCompleted(task, 0.1));
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
  // The text is compared as well, to prove that the same alert stayed up and was not hidden and
  // replaced.
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Connection lost");
}

}  // namespace
}  // namespace Lumaville

namespace Lumaville {
namespace {

// No marriage feature runs here; the tests play its part by calling SetCoupleRecord themselves.
class MarryDataTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override { PlayerData::ResetForTests(); }
  void TearDown() override {
    PlayerData::ResetForTests();
    EngineFixture::TearDown();
  }
};

TEST_F(MarryDataTest, ASinglePlayerHasNoCoupleRecord) {
  MarryData marry;
  // A leftover name shows that Initialize clears old couple data when the player has no marriage.
  marry.CoupleName = "stale";
  auto task = marry.Initialize();
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_FALSE(marry.Metadata);
  EXPECT_TRUE(marry.CoupleName.empty());
  EXPECT_FALSE(marry.IsMarried());
}

TEST_F(MarryDataTest, TheCoupleRecordAndNameComeFromTheMarriageFeature) {
  // Initialize takes the uid from the player's own marriage record, so that record must be filled
  // before the call.
  PlayerData::PlayerInfo.Marry.State = 1;
  PlayerData::PlayerInfo.Marry.MarryUid = "m1";
  MarryData marry;
  auto task = marry.Initialize();
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_EQ(marry.Uid, "m1");
  EXPECT_FALSE(marry.Metadata) << "nothing is known of the couple until the record is handed over";

  auto record = std::make_shared<MarryProfileInfo>();
  record->Owners = {"a", "b"};
  record->Quest.achievementStats = std::make_shared<TextMap<std::int32_t>>();
  marry.SetCoupleRecord(record, "a and b");
  EXPECT_EQ(marry.CoupleName, "a and b");
  // Both sides are compared as pointers: the statistics are shared with the couple record, not
  // copied.
  EXPECT_EQ(marry.AchievementStats, record->Quest.achievementStats);
  // Engaged comes from the State 1 set in PlayerInfo above; the test gives the couple record no
  // state of its own.
  EXPECT_EQ(marry.MarryState(), MarryState::Engaged);

  auto oneOwner = std::make_shared<MarryProfileInfo>();
  oneOwner->Owners = {"a"};
  marry.SetCoupleRecord(oneOwner, "a and c");
  EXPECT_EQ(marry.CoupleName, "a and b") << "one owner keeps the previous name";
  // A null record empties the name, and the text passed along with it is not used.
  marry.SetCoupleRecord(nullptr, "ignored");
  EXPECT_TRUE(marry.CoupleName.empty());
  EXPECT_EQ(marry.AchievementStats, oneOwner->Quest.achievementStats) << "the statistics stay without a record";
}

}  // namespace
}  // namespace Lumaville
