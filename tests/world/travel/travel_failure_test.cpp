// What stops a travel, and where it leaves the player: no match or a full one (before anything
// changes), a join that fails at the arrival (the retry popup, then the own room), an old match
// that cannot be left (the screen uncovered, still in the old place), a step that throws (the retry
// path, never a covered screen), a travel asked for while another is under way (it waits its
// turn), a rejoin without a place or without its match, and the work board on arrival.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "support/log_capture.hpp"
#include "travel_fixture.hpp"
#include "ui/navigation/node.hpp"
#include "work/work_board.hpp"
#include "world/level/area_spawner.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;
using Strings = std::vector<std::string>;

// Adds helpers for travels that stop at a popup. Failed requests bring up questions of their own
// before the travel's final message, so a test has to get through those without closing the
// message it is waiting for.
class TravelFailureTest : public lv::test::TravelFixture {
 protected:
  // Declines the request road's retry questions until the alert shows that text.
  bool UntilAlert(const std::string& text) {
    return Until([&text] {
      if (!NavigatorState::IsPopupShowing()) return false;
      // Checked before anything is answered, so the wanted alert is still open on return and the
      // caller can confirm it.
      if (NavigatorState::AlertPopup().alertPopupData().message == text) return true;
      if (!NavigatorState::CancelPopup()) NavigatorState::ConfirmPopup();
      return false;
    });
  }
  // Reads the alert's data without asking whether the alert is showing, so a caller that needs a
  // fresh text has to see to that itself.
  std::string AlertText() { return NavigatorState::AlertPopup().alertPopupData().message; }
};

// Three refusals run through the same checks: each must return false with its own message and
// leave match, segment, area and turn as they were. The last part shows the exception, an owner
// who gets into the own room although it is full.
TEST_F(TravelFailureTest, ARefusedMatchChangesNothingAndSaysWhy) {
  UseMatchLimits(R"({"myRoom":1,"myClub":1,"system":1,"marry":1})");
  OtherPlayer& anna = AddOtherPlayer("annaplayer");
  const std::string annasRoom =
      MatchOfRpc("get_or_create_my_room_match", R"({"userId":")" + anna.session.UserId + R"(","areaId":"zone_myroom01"})",
                 "MatchId");
  // With a limit of one, Anna alone fills her room, so the local player's visit is refused as full
  // and not as an error.
  Await(anna.socket->JoinMatchAsync(annasRoom));
  EnterTheOwnRoom();
  const std::string room = manager.currentMatchId;

  struct Case {
    const char* what;
    // Held as a function so that a travel starts only when its case runs, not while the table is
    // being built.
    std::function<Task<bool>()> travel;
    std::string message;
  };
  const std::string annaId = anna.session.UserId;
  const Case cases[] = {
      {"a zone no map has", [] { return TravelController::TravelToMyRoom("", 1, true, nullptr, false); },
       "[popup_channel_error]"},
      {"a visitor in a full room", [annaId] { return TravelController::TravelToMyRoom(annaId, 1, true, nullptr, false); },
       "[popup_channel_full]"},
      {"an unknown club", [] { return TravelController::GoToMyClub("no-such-club", 1, nullptr); },
       "[popup_channel_error]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the alert of the case before. Two cases expect the same text, and a leftover would
    // look like the answer to the new travel.
    NavigatorState::HideAlertPopup();
    ForgetRecords();
    Task<bool> travel = c.travel();
    while (!travel.IsCompleted()) {
      // Only popups with another text are answered. The expected one stays open, because its text
      // is checked after the loop.
      if (DriveUntilPopup(travel) && AlertText() != c.message && !NavigatorState::CancelPopup()) {
        NavigatorState::ConfirmPopup();
      }
    }
    EXPECT_FALSE(travel.GetResult());
    EXPECT_EQ(AlertText(), c.message);
    EXPECT_TRUE(log.empty()) << "no message, no fade";
    EXPECT_TRUE(Clear());
    EXPECT_EQ(manager.currentMatchId, room);
    EXPECT_EQ(Segment().ZoneId(), "zone_myroom01");
    EXPECT_EQ(AreaData::CurrentZoneId, "zone_myroom01");
    EXPECT_FALSE(level->Turns().IsUnderWay());
  }

  // The owner of a full room is let in.
  NavigatorState::HideAlertPopup();
  Await(anna.socket->LeaveMatchAsync(annasRoom));
  // Anna now takes up the one place in the local player's room, so the travel home asks for a full
  // room as its owner.
  Await(anna.socket->JoinMatchAsync(room));
  Task<bool> home = TravelController::TravelToMyRoom(session.UserId, 1, true, nullptr, false);
  ASSERT_TRUE(Drive(home));
  EXPECT_TRUE(home.GetResult());
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

// The failure comes at the join, when the old match has already been left, so the player is in no
// match at all while the popup shows. Confirming starts a travel home that takes over the
// callback, which runs once, on that arrival.
TEST_F(TravelFailureTest, AFailedJoinShowsTheRetryPopupWhoseConfirmGoesHomeWithTheSameCallback) {
  EnterTheOwnRoom();
  manager.SetTargetMatchId("no-such-match.local");
  int finished = 0;
  Task<void> travel = TravelController::WarpToWedding("zone_town01", 1, [&finished] { ++finished; });
  ASSERT_TRUE(UntilAlert("[rejoin_error]"));
  ASSERT_TRUE(Drive(travel));
  // The alert cannot be closed, only confirmed; without a match there is no place to go back to.
  EXPECT_FALSE(NavigatorState::AlertPopup().alertPopupData().canClose);
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().confirm, "[ok]");
  EXPECT_EQ(finished, 0) << "not called for a failed join";
  EXPECT_TRUE(TravelEvents().empty());
  EXPECT_TRUE(manager.currentMatchId.empty());

  // Emptied while the popup waits, so the log below holds the travel home alone.
  ForgetRecords();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(finished, 1) << "the travel home passes it on";
  EXPECT_EQ(Segment().ZoneId(), "zone_myroom01");
  // Four messages instead of the usual five: the current match is empty, so there is no "leave".
  EXPECT_EQ(log, (Strings{"LoadingSegment (covered, loading)", "FinishLoadingSegment (covered, loading)",
                          "Playing (covered)", "join"}))
      << "no match to leave; the failed arrival's loading screen covers until the character stands at home";
}

// The leave is the last step that can still keep the player in the old place. When it fails, the
// new match is not joined, the play state is posted again, the screen is uncovered and the turn is
// given back.
TEST_F(TravelFailureTest, AnOldMatchThatCannotBeLeftStopsTheTravelWithTheScreenUncovered) {
  EnterTheOwnRoom();
  const std::string room = manager.currentMatchId;
  // Makes one leave fail, the one this travel sends for the old room.
  server.FailLeaves(1);
  Task<bool> travel = TravelController::TravelToMyRoom(session.UserId, 2, true, nullptr, false);
  while (!travel.IsCompleted()) {
    // The road's answer to the failed request: its retry declined, its message closed.
    if (DriveUntilPopup(travel) && !NavigatorState::CancelPopup()) NavigatorState::ConfirmPopup();
  }
  EXPECT_FALSE(travel.GetResult());
  ASSERT_TRUE(Until([this] { return Clear(); }));
  EXPECT_EQ(log, (Strings{"LoadingSegment", "Error (covered)", "Playing (covered)"}))
      << "the road's failure popup, then the play state back before the cover goes";
  EXPECT_FALSE(Loading());
  EXPECT_EQ(manager.currentMatchId, room) << "one match, the old one";
  EXPECT_EQ(Segment().ZoneId(), "zone_myroom01");
  EXPECT_EQ(AreaData::CurrentZoneId, "zone_myroom01");
  EXPECT_FALSE(level->Turns().IsUnderWay());
}

// An exception in the middle of a travel has to end like a failed join: cover and loading screen
// gone, turn free, message back to Playing, and the retry popup open.
TEST_F(TravelFailureTest, AStepThatThrowsEndsInTheRetryPathNeverUnderACover) {
  EnterTheOwnRoom();
  // The segment is gone and no template can make another: the load throws.
  lv::engine::Object::DestroyImmediate(level->CurrentSegment()->gameObject());
  lv::engine::PrefabRegistry::Unregister(AreaSpawner::kDefaultSegmentKey);
  // Created before the travel starts, so that it catches the error logged when the load throws.
  lv::test::LogCapture errors;
  int finished = 0;
  TravelController::GoToMyRoom(session.UserId, 2, true, [&finished] { ++finished; }, false);
  ASSERT_TRUE(UntilAlert("[rejoin_error]"));
  ASSERT_TRUE(Until([this] { return Clear(); }));
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(errors.Contains("A travel failed: The default segment could not be made"));
  EXPECT_FALSE(level->Turns().IsUnderWay());
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);

  // Has to be back before the confirm, since the travel home loads a segment too and would throw
  // in the same way.
  AreaSpawner::RegisterTemplate();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  // The checks above left the screen clear and the state Playing, so waiting for those alone would
  // end at once. A match id shows that the travel home has joined.
  ASSERT_TRUE(Until([this] { return !manager.currentMatchId.empty(); }));
  ASSERT_TRUE(UntilPlayingAndClear());
  // The retry leads to the first floor, not to the second floor that the failed travel asked for.
  EXPECT_EQ(Segment().ZoneId(), "zone_myroom01");
  EXPECT_EQ(finished, 1);
}

// Both calls return before either travel is done: the first holds the turn and the second is
// counted as waiting. The callbacks then run in the order of the calls, and the messages form two
// complete sequences that do not mix.
TEST_F(TravelFailureTest, ATravelAskedForDuringAnotherWaitsForItsEnd) {
  EnterTheOwnRoom();
  std::vector<int> finished;
  TravelController::GoToMyRoom(session.UserId, 2, true, [&finished] { finished.push_back(2); }, false);
  TravelController::GoToMyRoom(session.UserId, 3, true, [&finished] { finished.push_back(3); }, false);
  EXPECT_TRUE(level->Turns().IsUnderWay());
  EXPECT_EQ(level->Turns().Waiting(), 1u);
  ASSERT_TRUE(Until([&finished] { return finished.size() == 2; }));
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(finished, (std::vector<int>{2, 3}));
  const Strings one{"LoadingSegment", "leave", "FinishLoadingSegment (covered, loading)", "Playing (covered)", "join"};
  Strings both = one;
  both.insert(both.end(), one.begin(), one.end());
  // The second LoadingSegment may come while the first's fade-out still covers part of the screen.
  ASSERT_EQ(log.size(), both.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    // Compares only the word before the first space: "LoadingSegment (covered)" counts as
    // "LoadingSegment". An entry without a space, such as "leave", is compared whole, because
    // substr then runs to the end.
    EXPECT_EQ(log[i].substr(0, log[i].find(' ')), both[i].substr(0, both[i].find(' '))) << i;
  }
  EXPECT_EQ(Segment().ZoneId(), "zone_myroom03");
  EXPECT_EQ(TravelEvents(), (Strings{"1 map_myroom zone_myroom02", "1 map_myroom zone_myroom03"}));
}

// Two ways for a rejoin to stop early. Without a current place it completes with no message and no
// room request. With a place whose match refuses the player, it ends at the retry popup before the
// leave, so the old match is kept.
TEST_F(TravelFailureTest, ARejoinWithoutAPlaceDoesNothingAndOneWithoutItsMatchGoesHome) {
  ConnectSocket();
  Task<void> nowhere = TravelController::RejoinCurrentMap(true, nullptr);
  ASSERT_TRUE(Drive(nowhere));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(server.RequestLog("rpc:get_or_create_my_room_match").empty());

  EnterTheOwnRoom();
  const std::string room = manager.currentMatchId;
  // Set after the room has been entered: the player inside already uses up the limit of one, so
  // the room is full for anyone but its owner.
  UseMatchLimits(R"({"myRoom":1,"myClub":1,"system":1,"marry":1})");
  PlayerData::UserId = "someone-else";  // no longer the room's owner: the full room refuses
  ForgetRecords();
  int leaves = 0;
  // Counts the leaves for as long as this scope lasts. The connection is declared after the
  // counter and so is destroyed first, which keeps the callback from outliving the variable it
  // refers to.
  lv::ScopedConnection left(MainGameMatchManager::OnLeaveMatchSuccess.Add([&leaves] { ++leaves; }));
  Task<void> rejoin = TravelController::RejoinCurrentMap(true, nullptr);
  ASSERT_TRUE(UntilAlert("[rejoin_error]"));
  ASSERT_TRUE(Drive(rejoin));
  // The id is static state, so it is put back as soon as the rejoin has ended.
  PlayerData::UserId = session.UserId;
  EXPECT_EQ(leaves, 0) << "the old match is not left";
  EXPECT_EQ(manager.currentMatchId, room);
  EXPECT_TRUE(log.empty());
}

// The board opens only when the caller asks for the check and the player is working; each of the
// other two cases lacks one of these. The arrival's callback must run first in all three.
TEST_F(TravelFailureTest, AnArrivalOpensTheWorkBoardOnlyWhenAskedAndWorking) {
  WorkBoard::RegisterTemplate();
  EnterTheOwnRoom();
  struct Case {
    bool check;
    bool working;
    bool opened;
  };
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  int floor = 1;
  for (const Case c : cases) {
    SCOPED_TRACE(std::to_string(c.check) + std::to_string(c.working));
    // Takes away the board opened by an earlier case, which would otherwise be mistaken for one
    // opened by this travel.
    navigator->ClearNode();
    ASSERT_TRUE(Until([this] { return navigator->IsStackEmpty() || !navigator->IsPanelShowing(); }));
    PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
    // Working means that the action list exists, even if it is empty; a new activity without the
    // list means not working.
    if (c.working) PlayerData::PlayerInfo.Activity->WorkboardActions = std::make_shared<std::vector<WorkBoardAction>>();
    // Switches between the floors, giving 2, 1, 2 over the three cases, so that each travel goes
    // to a room other than the current one.
    floor = floor == 1 ? 2 : 1;
    bool finishedBeforeBoard = false;
    bool arrived = false;
    TravelController::GoToMyRoom(session.UserId, floor, true, [this, &finishedBeforeBoard, &arrived] {
      // The empty stack is tested first, so the current node is read only when there is one.
      finishedBeforeBoard = navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::WorkBoard;
      arrived = true;
    }, c.check);
    const auto finishedBeforeBoardSet = [this, &arrived] { return arrived && !level->Turns().IsUnderWay(); };
    // The board's own opening may change the message and the cover: the travel's end is enough.
    ASSERT_TRUE(Until(finishedBeforeBoardSet));
    // The board may open some ticks after the travel's end; the same wait gives a board that
    // should stay closed the time to show up.
    Ticks(30);
    const bool opened = !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::WorkBoard;
    EXPECT_EQ(opened, c.opened);
    EXPECT_TRUE(finishedBeforeBoard) << "the callback runs before the board opens";
  }
}

}  // namespace
}  // namespace Lumaville
