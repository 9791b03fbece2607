// Leaderboards read and written straight through the client: the board list with its overlay,
// the player's own record, friends, the guild, around the owner, a score, and failures as warnings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/nakama_leaderboard_manager.hpp"
#include "net/request_road_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::NakamaLeaderboard;
using Lumaville::NakamaLeaderboardManager;
using Lumaville::NavigatorState;
using Lumaville::SceneNavigator;

// The board starts with four records: the three others score 100, 200 and 300 (100 * (i + 1)), and
// the player signed in by the base fixture has 150. The tests count on these numbers.
class LeaderboardTest : public lv::test::RequestRoadFixture {
 protected:
  LeaderboardTest() {
    server.CreateLeaderboard(board.id);
    for (int i = 0; i < 3; ++i) {
      others.push_back(server.AuthenticateCustom("custom-ranked" + std::to_string(i),
                                                 "ranked" + std::to_string(i), true, {}));
      server.AdminWriteLeaderboardRecord(board.id, others.back().UserId, 100 * (i + 1), 0, "{}");
    }
    server.AdminWriteLeaderboardRecord(board.id, session.UserId, 150, 0, "{}");
  }
  NakamaLeaderboardManager& Manager() { return NakamaLeaderboardManager::Instance(); }

  NakamaLeaderboard board{"tour0001", "Tournament"};
  std::vector<gs::Session> others;
};

TEST_F(LeaderboardTest, ReadsAddressTheBoardByIdAndTheRightOwners) {
  std::vector<bool> overlay;
  // The presenter is set before the read so that it sees the whole sequence. Exactly {true, false}
  // means the overlay was shown once and hidden once, with no repeated or leftover call.
  NavigatorState::SetOverlayPresenter([&overlay](bool shown) { overlay.push_back(shown); });
  auto all = Manager().GetLeaderboardAsync(board, 100, "");
  ASSERT_TRUE(Drive(all));
  EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
  const auto records = all.GetResult();
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ(records->Records.size(), 4u);

  auto own = Manager().GetOwnLeaderboarsAsync(board, 1, "");
  ASSERT_TRUE(Drive(own));
  const auto mine = own.GetResult();
  ASSERT_TRUE(mine.has_value());
  ASSERT_EQ(mine->OwnerRecords.size(), 1u);
  EXPECT_EQ(mine->OwnerRecords[0].OwnerId, session.UserId);
  EXPECT_EQ(mine->OwnerRecords[0].Score, 150);

  auto friends = Manager().GetFriendsLeaderboarsAsync(board, {others[0].UserId}, 100, "");
  ASSERT_TRUE(Drive(friends));
  const auto friendRecords = friends.GetResult();
  ASSERT_TRUE(friendRecords.has_value());
  EXPECT_EQ(friendRecords->OwnerRecords.size(), 2u);  // the friend and the player, in one call
  // One list request each for the whole board, the player's own record and the friends. The
  // friends read asks for two owners but still counts as one.
  EXPECT_EQ(server.RequestCount(gs::operation::ListLeaderboardRecords), 3);

  auto around = Manager().GetLeaderboardAroundOwnerAsync(board, 3, "");
  ASSERT_TRUE(Drive(around));
  EXPECT_TRUE(around.GetResult().has_value());
}

// The player creates the club and others[2] joins it, so two of the four owners on the board are
// members. The records of the other two must not appear among the owner records.
TEST_F(LeaderboardTest, TheGuildReadTakesTheGroupsMembers) {
  gs::GroupCreate create;
  create.Name = "Club:ranked";
  const gs::Group club = server.CreateGroup(session, create);
  server.JoinGroup(others[2], club.Id);
  auto guild = Manager().GetGuildLeaderboarsAsync(board, club, 100, "");
  ASSERT_TRUE(Drive(guild));
  const auto records = guild.GetResult();
  EXPECT_EQ(records.OwnerRecords.size(), 2u);
}

TEST_F(LeaderboardTest, AScoreIsWrittenToTheBoardById) {
  // The player already holds 150 on this board. Reading 900 back shows that the score went to that
  // player's record on the board with this id.
  auto submit = Manager().SubmitScoreLeaderboardAsync(board, 900);
  ASSERT_TRUE(Drive(submit));
  EXPECT_TRUE(submit.GetResult());
  auto own = Manager().GetOwnLeaderboardAsync(board.id, 1, "");
  ASSERT_TRUE(Drive(own));
  EXPECT_EQ(own.GetResult().value().OwnerRecords.at(0).Score, 900);

  // The id goes into the request and the display name into the warning, so the log speaks of
  // "Missing" and not of "no-such-board". The failure comes back as false and does not throw.
  NakamaLeaderboard missing{"no-such-board", "Missing"};
  lv::test::LogCapture log;
  auto refused = Manager().SubmitScoreLeaderboardAsync(missing, 1);
  ASSERT_TRUE(Drive(refused));
  EXPECT_FALSE(refused.GetResult());
  EXPECT_TRUE(log.Contains("An error has occured while submit score to Missing leaderboards: "));
}

TEST_F(LeaderboardTest, AFailingListIsAWarningAndHidesTheOverlay) {
  gs::Fault fault;
  fault.kind = gs::FaultKind::Offline;
  // The fault has to outlast one request, because the second read at the end of the test must fail
  // as well.
  fault.times = -1;
  server.InjectFault(gs::operation::ListLeaderboardRecords, fault);
  lv::test::LogCapture log;
  auto all = Manager().GetLeaderboardAsync(board, 100, "");
  ASSERT_TRUE(Drive(all));
  EXPECT_FALSE(all.GetResult().has_value());
  // The overlay was shown for the read, so it has to be taken down on the failure path too, or it
  // would stay over the screen.
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
  EXPECT_TRUE(log.Contains("An error has occured while showing Tournament leaderboards: "));
  EXPECT_EQ(server.RequestCount(gs::operation::ListLeaderboardRecords), 1);  // no retry
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);                       // no classification

  // This overload takes the board id and an owner id. It has no display name to report, so its
  // warning names the owner instead.
  auto owner = Manager().GetLeaderboardAsync(board.id, others[0].UserId, 1, "");
  ASSERT_TRUE(Drive(owner));
  EXPECT_FALSE(owner.GetResult().has_value());
  EXPECT_TRUE(log.Contains("An error has occured while showing record leaderboards of " +
                           others[0].UserId + ": "));
}

}  // namespace
