// The match module against the embedded world: the first travel into the own room, the join with
// its character and the players already there, the presences that come and go afterwards, and the
// leave with its clean-up, on an open and on a closed socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "world/match/main_game_match_manager.hpp"
#include "app/radio/radio_controller.hpp"
#include "core/restart_event.hpp"
#include "engine/scene_manager.hpp"
#include "match_fixture.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "services/radio/radio_player.hpp"
#include "support/log_capture.hpp"
#include "world/player_character.hpp"
#include "social/chat/bubble_chat.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/character_state_receiver.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/online_character_control.hpp"
#include "world/characters/unit_move_component.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;

class MainGameMatchManagerTest : public lv::test::MatchFixture {
 protected:
  // The module holds the doors the main scene gives it (the room's radio stopped with a leave).
  MainGameMatchManagerTest() { GiveMatchModuleDoors(manager); }

  // The module started as the main scene starts it, driven to the end of its first travel.
  void Initialize() {
    ConnectSocket();
    ASSERT_TRUE(StartMatchModule(manager, characters, ModuleDoors::AlreadyGiven));
  }

  MainGameCharacterManager characters;
  MainGameMatchManager manager;
};

TEST_F(MainGameMatchManagerTest, InitializeModuleCompletesWhenTheFirstTravelHasEnteredTheOwnRoom) {
  int joins = 0;
  lv::ScopedConnection joined(MainGameMatchManager::OnJoinMatch.Add([&joins] { ++joins; }));
  ConnectSocket();
  // The module ends only once its travel has entered the own room (the world may answer before
  // the first frame, so whether it is still running right after the call is not a rule).
  Task<void> start = manager.InitializeModule(characters);
  ASSERT_TRUE(Drive(start));
  start.GetResult();

  ASSERT_FALSE(manager.currentMatchId.empty());
  EXPECT_EQ(manager.currentMatchId, MainGameMatchManager::JoinMatchData.MatchId());
  EXPECT_TRUE(MainGameMatchManager::JoinMatchData.IsInMatch());
  EXPECT_EQ(TravelController::CurrentZoneId(), "zone_myroom01");
  EXPECT_EQ(TravelController::CurrentOwnerId(), session.UserId);
  ASSERT_NE(characters.GetMainCharacter(), nullptr);
  EXPECT_EQ(characters.GetMainCharacter()->UserId, session.UserId);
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

TEST_F(MainGameMatchManagerTest, TheRestartDropsTheSubscribersOfBothNotificationsAndGoesBackToTheMainGame) {
  Initialize();
  int notices = 0;
  MainGameMatchManager::OnJoinMatch.Add([&notices] { ++notices; });
  MainGameMatchManager::OnLeaveMatchSuccess.Add([&notices] { ++notices; });
  MatchPlayerManager::gameMode = GameMode::ExternalGame;
  EXPECT_EQ(manager.MatchPlayerManager().GetMainCharacter(), nullptr) << "no external game's characters";
  ASSERT_EQ(RestartEvent::Raise(), nullptr);
  EXPECT_EQ(MatchPlayerManager::gameMode, GameMode::MainGame);
  EXPECT_EQ(manager.MatchPlayerManager().GetMainCharacter(), characters.GetMainCharacter());
  ASSERT_TRUE(Await(manager.LeaveMatch()));
  EXPECT_EQ(notices, 0);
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

namespace Lumaville {
namespace {

class TwoClientsTest : public MainGameMatchManagerTest {
 protected:
  // The characters of the other players the module has brought up.
  std::vector<std::string> OnlineIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, character] : characters.OnlineCharacters()) ids.push_back(id);
    return ids;
  }
  bool HasReceiver(const std::string& userId) {
    return manager.MatchPlayerManager().GetMatchMessageManager()->Receiver().GetOpCodeClientExecute().HasReceiver(
        userId);
  }
};

TEST_F(TwoClientsTest, PresencesThatComeAndGoReachTheWorldOnceAndTheLeaveCleansUp) {
  Initialize();
  const std::string room = manager.currentMatchId;
  HandleJoinLeaveMatch& presence = manager.MatchPlayerManager().JoinLeaveMatch();
  std::vector<HandleJoinLeaveMatch::Presences> joins;
  std::vector<std::vector<std::string>> leaves;
  lv::ScopedConnection onJoin(presence.OnUserJoin.Add([&joins](const HandleJoinLeaveMatch::Presences& p) { joins.push_back(p); }));
  lv::ScopedConnection onLeave(presence.OnUserLeave.Add([&leaves](const std::vector<std::string>& ids) { leaves.push_back(ids); }));
  // A second registration replaces the first: each event is still handled once.
  presence.RegisterMatchPresenceEventHandlers();

  OtherPlayer& anna = AddOtherPlayer("anna");
  Await(anna.socket->JoinMatchAsync(room));
  ASSERT_TRUE(Until([this] { return characters.OnlineCharacters().size() == 1; }));
  // The join is announced once the newcomers' characters are all made, which can take frames
  // after hers appears; the ticks after it would show a second announcement.
  ASSERT_TRUE(Until([&joins] { return !joins.empty(); }));
  Ticks(5);
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0], (HandleJoinLeaveMatch::Presences{{anna.session.UserId, "anna"}}));
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 2);
  EXPECT_TRUE(HasReceiver(anna.session.UserId)) << "her messages reach her character";

  Await(anna.socket->LeaveMatchAsync(room));
  ASSERT_TRUE(Until([&leaves] { return !leaves.empty(); }));
  Ticks(5);
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0], std::vector<std::string>{anna.session.UserId});
  EXPECT_TRUE(characters.OnlineCharacters().empty());
  EXPECT_FALSE(HasReceiver(anna.session.UserId));
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 1);

  // The local player leaves: the record keeps naming the room, the module holds no match.
  int leaveNotices = 0;
  lv::ScopedConnection left(MainGameMatchManager::OnLeaveMatchSuccess.Add([&leaveNotices] { ++leaveNotices; }));
  std::optional<lv::engine::SceneManager> scenes(std::in_place, loop_);  // the radio's player is a scene object
  RadioController::Instance().Play();
  EXPECT_TRUE(Await(manager.LeaveMatch()));
  EXPECT_FALSE(RadioController::Instance().IsPlaying()) << "the room's radio stops with the leave";
  EXPECT_FALSE(RadioController::Instance().player()->IsPlaying());
  RadioController::ResetForTests();
  scenes.reset();
  EXPECT_TRUE(manager.currentMatchId.empty());
  EXPECT_EQ(MainGameMatchManager::JoinMatchData.MatchId(), room);
  EXPECT_FALSE(MainGameMatchManager::JoinMatchData.IsInMatch());
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 0);
  EXPECT_EQ(leaveNotices, 1);
  PlayerCharacter* main = characters.GetMainCharacter();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Position(), MatchPlayerManager::TmpPosition);
  EXPECT_FALSE(HasReceiver(session.UserId)) << "no message of the old match reaches a character";
  const auto listed = server.ListMatches(session, std::nullopt, std::nullopt, 100, true, std::nullopt);
  ASSERT_EQ(listed.Matches.size(), 1u);
  EXPECT_EQ(listed.Matches.front().Size, 0) << "the server dropped the presence";
}

TEST_F(TwoClientsTest, AJoinBringsUpThePlayersAlreadyThereAndLatePresencesOfALeftMatchAreDropped) {
  Initialize();
  const std::string room = manager.currentMatchId;
  OtherPlayer& anna = AddOtherPlayer("anna");
  OtherPlayer& bo = AddOtherPlayer("bo");
  ASSERT_TRUE(Await(manager.LeaveMatch()));
  Await(anna.socket->JoinMatchAsync(room));
  Await(bo.socket->JoinMatchAsync(room));
  Ticks(10);
  EXPECT_TRUE(characters.OnlineCharacters().empty()) << "presences of a match the client left";

  // Back into the own room: the two already there get their characters.
  Task<bool> travel = TravelController::TravelToMyRoom(session.UserId, 1, true, nullptr, false);
  ASSERT_TRUE(Drive(travel));
  ASSERT_TRUE(travel.GetResult());
  EXPECT_EQ(manager.currentMatchId, room);
  ASSERT_TRUE(Until([this] { return characters.OnlineCharacters().size() == 2; }));
  std::vector<std::string> expected{anna.session.UserId, bo.session.UserId};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(OnlineIds(), expected);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 3);
}

TEST_F(TwoClientsTest, ALeaveOnAClosedSocketStillCleansTheLocalState) {
  Initialize();
  OtherPlayer& anna = AddOtherPlayer("anna");
  Await(anna.socket->JoinMatchAsync(manager.currentMatchId));
  ASSERT_TRUE(Until([this] { return characters.OnlineCharacters().size() == 1; }));
  Await(NetworkService::DisconnectSocket());
  int leaveNotices = 0;
  lv::ScopedConnection left(MainGameMatchManager::OnLeaveMatchSuccess.Add([&leaveNotices] { ++leaveNotices; }));
  EXPECT_TRUE(Await(manager.LeaveMatch()));
  EXPECT_TRUE(manager.currentMatchId.empty());
  EXPECT_EQ(leaveNotices, 1);
  EXPECT_TRUE(characters.OnlineCharacters().empty());
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 0);
}

TEST_F(TwoClientsTest, AFailedJoinOffersTheTravelToTheOwnRoomAgain) {
  Initialize();
  ASSERT_TRUE(Await(manager.LeaveMatch()));
  manager.SetTargetMatchId("no-such-match.local");
  // The executor's retry question for the missing match is declined; the join reports false.
  Task<bool> join = manager.JoinMatchAsync();
  while (!join.IsCompleted()) {
    if (DriveUntilPopup(join)) NavigatorState::CancelPopup();
  }
  EXPECT_FALSE(join.GetResult());
  EXPECT_TRUE(manager.currentMatchId.empty());

  TravelController::ShowPopupRetryTravel(nullptr);
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "[rejoin_error]");
  EXPECT_FALSE(NavigatorState::AlertPopup().alertPopupData().canClose);
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(Until([this] { return !manager.currentMatchId.empty(); }));
  EXPECT_EQ(TravelController::CurrentZoneId(), "zone_myroom01");
}

// The characters of the match are the world's: the local player's stands on the own room's walking
// surface at its spawn point and its walks reach the other players; another player's records walk
// that player's character over the same surface; a chat bubble is found on the character.
TEST_F(TwoClientsTest, TheLocalCharacterWalksTheRoomsSurfaceAndAnotherPlayersRecordsWalkTheirCharacter) {
  Initialize();
  ASSERT_TRUE(Await(NetworkService::nakamaService().LoadAccoutAsync())) << "the sender names the signed-in account";
  const std::string room = manager.currentMatchId;
  PlayerCharacter* me = characters.GetMainCharacter();
  ASSERT_NE(me, nullptr);
  auto* local = dynamic_cast<LocalCharacterControl*>(me->Control());
  ASSERT_NE(local, nullptr) << "the local template's control";
  EXPECT_EQ(me->Position(), lv::engine::Vector3(0, 0, -3)) << "the room's spawn point 1";
  EXPECT_TRUE(local->characterMoveController.IsOnNavMesh()) << "on the room's walking surface";

  OtherPlayer& anna = AddOtherPlayer("anna");
  std::vector<UnitMoveComponent> toAnna;
  lv::ScopedConnection heard(anna.socket->ReceivedMatchState().Add([&toAnna](const lv::services::gameserver::IMatchState& e) {
    const MatchMessageData message = NetworkService::ToMatchMessageData(e);
    if (message.Opcode != static_cast<std::int64_t>(MatchOperationCode::UnitMove)) return;
    const MessageStateData body = MessageStateData::Parse(message.Data);
    if (auto record = UnitMoveComponent::FromJson(body.data.at(OperationHashKey::Value1).Json())) toAnna.push_back(*record);
  }));
  Await(anna.socket->JoinMatchAsync(room));
  ASSERT_TRUE(Until([this] { return characters.OnlineCharacters().size() == 1; }));
  ASSERT_TRUE(Until([&toAnna] { return !toAnna.empty(); })) << "the newcomer hears where the local character stands";
  EXPECT_EQ(toAnna.front().MoveType, UnitMoveType::MovePosition);
  EXPECT_FLOAT_EQ(toAnna.front().PosZ, -3.0f);

  // The joystick walks the local character along the surface and tells the match.
  for (int i = 0; i < 12; ++i) {
    Tick(0.02);
    local->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
  }
  EXPECT_GT(me->Position().x, 0.5f);
  ASSERT_TRUE(Until([&toAnna] {
    return std::any_of(toAnna.begin(), toAnna.end(), [](const UnitMoveComponent& r) { return r.MoveType == UnitMoveType::MoveDirection; });
  })) << "a joystick record";
  // Walking into the wall keeps it on the surface (the room is 10 wide).
  for (int i = 0; i < 200; ++i) {
    Tick(0.02);
    local->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
  }
  EXPECT_LE(me->Position().x, 5.0f + 1e-3f);
  Tick(0.02);
  local->MoveToDirection({}, FacingDirection::ForwardRight, "");
  ASSERT_TRUE(Until([&toAnna] { return toAnna.back().MoveType == UnitMoveType::MovePosition; })) << "the stop";

  // Anna's own walk: her record walks her character here through its online control.
  PlayerCharacter* annaThere = characters.GetPlayerCharacter(anna.session.UserId);
  ASSERT_NE(annaThere, nullptr);
  ASSERT_NE(dynamic_cast<OnlineCharacterControl*>(annaThere->Control()), nullptr);
  const std::string record = R"({"posX":2,"posY":0,"posZ":1,"animationData":null,"moveType":2,"isVisible":true,)"
                             R"("facingDirection":1,"workId":null,"animationId":null,"state":0,"hasAnimationState":false})";
  const std::string body = NetworkService::MatchMessageBody(anna.session.UserId, "", {{OperationHashKey::Value1, MatchValue::FromJson(record)}});
  Await(anna.socket->SendMatchStateAsync(room, static_cast<std::int64_t>(MatchOperationCode::UnitMove), body));
  ASSERT_TRUE(Until([annaThere] { return annaThere->Control()->StateReceiver().LastSyncPosition() == lv::engine::Vector3(2, 0, 1); }));
  ASSERT_TRUE(Until([annaThere] {
    const lv::engine::Vector3 at = annaThere->Position();
    return std::abs(at.x - 2) < 1e-3f && std::abs(at.z - 1) < 1e-3f;
  })) << "she walks there at her own speed";

  // A chat line of hers shows in the bubble over her character.
  ASSERT_NE(annaThere->Control()->GetBubbleChat(), nullptr);
  EXPECT_EQ(CharacterControl::FindBubbleOfUser(anna.session.UserId), annaThere->Control()->GetBubbleChat());
  EXPECT_EQ(CharacterControl::FindBubbleOfUser(""), nullptr);
}

}  // namespace
}  // namespace Lumaville
