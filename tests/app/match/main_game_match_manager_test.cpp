// The match module against the embedded world: the first travel into the own room, the join with
// its character and the players already there, the presences that come and go afterwards, and the
// leave with its clean-up, on an open and on a closed socket.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/match/main_game_match_manager.hpp"
#include "match_fixture.hpp"
#include "support/log_capture.hpp"
#include "world/player_character.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;

class MainGameMatchManagerTest : public lv::test::MatchFixture {
 protected:
  // The module started as the main scene starts it, driven to the end of its first travel.
  void Initialize() {
    ConnectSocket();
    Task<void> start = manager.InitializeModule(characters);
    ASSERT_TRUE(Drive(start));
    start.GetResult();
  }

  MainGameCharacterManager characters;
  MainGameMatchManager manager;
};

TEST_F(MainGameMatchManagerTest, InitializeModuleCompletesWhenTheFirstTravelHasEnteredTheOwnRoom) {
  int joins = 0;
  lv::ScopedConnection joined(MainGameMatchManager::OnJoinMatch.Add([&joins] { ++joins; }));
  ConnectSocket();
  Task<void> start = manager.InitializeModule(characters);
  EXPECT_FALSE(start.IsCompleted()) << "the module waits for its travel";
  ASSERT_TRUE(Drive(start));
  start.GetResult();

  ASSERT_FALSE(manager.currentMatchId.empty());
  EXPECT_EQ(manager.currentMatchId, MainGameMatchManager::JoinMatchData.MatchId());
  EXPECT_TRUE(MainGameMatchManager::JoinMatchData.IsInMatch());
  EXPECT_EQ(TravelController::CurrentZoneId(), "zone_myroom01");
  EXPECT_EQ(TravelController::CurrentOwnerId(), session.UserId);
  ASSERT_NE(characters.GetMainCharacter(), nullptr);
  EXPECT_EQ(characters.GetMainCharacter()->UserId(), session.UserId);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 1) << "alone in the own room";
  EXPECT_EQ(Match::JoinedMatch::PlayerCount, 1) << "the senders read the same count";
  EXPECT_EQ(joins, 1);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);

  // The room's match is the one the world keeps for that owner and zone.
  const auto listed = server.ListMatches(session, std::nullopt, std::nullopt, 100, true, std::nullopt);
  ASSERT_EQ(listed.Matches.size(), 1u);
  EXPECT_EQ(listed.Matches.front().MatchId, manager.currentMatchId);
  EXPECT_EQ(listed.Matches.front().Size, 1);
}

TEST_F(MainGameMatchManagerTest, AJoinWithoutATargetLogsAndSendsNothing) {
  lv::test::LogCapture log;
  const auto requestsBefore = server.RequestLog().size();
  EXPECT_FALSE(Await(manager.JoinMatchAsync()));
  EXPECT_TRUE(log.Contains("Target Not Found"));
  EXPECT_EQ(server.RequestLog().size(), requestsBefore);
  EXPECT_TRUE(manager.currentMatchId.empty());
}

TEST_F(MainGameMatchManagerTest, ALeaveWithoutAMatchReportsFalseWithoutAServerCall) {
  ConnectSocket();
  int leaves = 0;
  lv::ScopedConnection left(MainGameMatchManager::OnLeaveMatchSuccess.Add([&leaves] { ++leaves; }));
  EXPECT_FALSE(Await(manager.LeaveMatch()));
  EXPECT_EQ(leaves, 0);
}

}  // namespace
}  // namespace Lumaville
