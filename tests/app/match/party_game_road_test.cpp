// The party-game frame against the world, in process on the virtual clock: the game root's join of
// a private room (refused with the room's text, then admitted with the password), the 1000 ms
// before the manager hears of it, the lobby's rows from the ready map, the ready request and its
// confirmation, the host's start seen as the playing state, and the host's leave; the other
// players are raw sockets.
#include <gtest/gtest.h>

#include <string>

#include <boost/json.hpp>

#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "engine/game_object.hpp"
#include "event/leader_statue.hpp"
#include "games/party/party_game_hall_of_frame.hpp"
#include "games/party/party_game_lobby_root.hpp"
#include "games/party/party_game_match_connector.hpp"
#include "core/main_game_message.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "app/match/party_game_lobby_fixture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;

class PartyGameRoadTest : public lv::test::PartyGameLobbyFixture {
 protected:
  // A VuduvAdido room of the other player, who is in it and has set the password.
  std::string HostedRoom(OtherPlayer& host, const std::string& password) {
    const auto created = server.CallRpc(host.session, "party_game_create_kkr",
                                        R"({"ghostType":"ghost_030","difficulty":2,"matchName":"Room","maxPlayer":3})");
    const boost::json::object envelope = boost::json::parse(created.Payload).as_object();
    EXPECT_TRUE(envelope.at("ok").as_bool()) << created.Payload;
    const std::string id(envelope.at("data").at("matchId").as_string());
    Await(host.socket->JoinMatchAsync(id));
    Await(host.socket->SendMatchStateAsync(
        id, 1615, R"({"meta":{"maxPlayer":3,"matchName":"Room","password":")" + password +
                      R"(","difficulty":2,"ghostType":"ghost_030"}})"));
    return id;
  }

  // The game scene's root as the connector leaves it: the target set, the table holding the listed
  // record, the match layer in external-game mode.
  PartyGameLobbyRoot* EnterGame(const std::string& matchId, const std::string& password) {
    QueryMinigameMatchRequest request;
    request.gameId = "vuduvadidorun";
    Await(manager.PartyGameMatchManager().QueryPartyGameMatch(request));
    manager.PartyGameMatchManager().ExternalGame() = ExternalGameTarget{matchId, false, password};
    MatchPlayerManager::gameMode = GameMode::ExternalGame;
    return MakeGameRoot();
  }
};

TEST_F(PartyGameRoadTest, AWrongPasswordIsRefusedWithTheRoomsTextAndNoLobby) {
  OtherPlayer& host = AddOtherPlayer("hana");
  const std::string id = HostedRoom(host, "secret");
  PartyGameLobbyRoot* root = EnterGame(id, "guess");
  ASSERT_TRUE(Until([] { return NavigatorState::AlertPopup().IsShowing(); }));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message,
            LocalizationSystem::GetPartyGameLocalized("The password is incorrect."));
  EXPECT_FALSE(root->manager->isJoinOrInitializeSuccess());
  EXPECT_EQ(root->CurrentState(), PartyGameLobbyRoot::State::Init);
  EXPECT_NE(MainGameMatchManager::JoinMatchData.MatchId(), id) << "the refused join joined nothing";
}

TEST_F(PartyGameRoadTest, TheLobbyFollowsTheReadyMapTheStartAndTheHostsLeave) {
  OtherPlayer& host = AddOtherPlayer("hana");
  const std::string id = HostedRoom(host, "secret");
  PartyGameLobbyRoot* root = EnterGame(id, "secret");
  ASSERT_TRUE(Until([&] { return MainGameMatchManager::JoinMatchData.MatchId() == id; }));
  // The manager hears of the join only after the settling second.
  EXPECT_FALSE(root->manager->isJoinOrInitializeSuccess());
  ASSERT_TRUE(Until([&] { return root->manager->isJoinOrInitializeSuccess(); }));
  ASSERT_TRUE(Until([&] { return root->lobby->Rows().size() == 2; }));
  std::vector<PartyGamePlayerLobbyInfo> rows = root->lobby->Rows();
  EXPECT_EQ(rows[0].id, host.session.UserId) << "the host's row comes first";
  EXPECT_TRUE(rows[0].isHost);
  EXPECT_FALSE(rows[1].isReady);
  EXPECT_EQ(root->lobby->RoomLine(), "Room-(2/3)");
  EXPECT_FALSE(root->IsLocalPlayeerIsHost());

  root->lobby->OnReadyTrigger();
  EXPECT_TRUE(root->lobby->ReadyLocked());
  ASSERT_TRUE(Until([&] { return !root->lobby->ReadyLocked(); }));
  EXPECT_TRUE(root->lobby->Rows()[1].isReady) << "the ready map confirmed it";
  EXPECT_TRUE(root->lobby->IsAllPlayerAreaReady());

  Await(host.socket->SendMatchStateAsync(id, 1617, "null"));
  ASSERT_TRUE(Until([&] { return root->CurrentState() == PartyGameLobbyRoot::State::Playing; }));
  EXPECT_NE(root->Describe().find("| playing"), std::string::npos);

  Await(host.socket->LeaveMatchAsync(id));
  ASSERT_TRUE(Until([] { return NavigatorState::AlertPopup().IsShowing(); }));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, LocalizationSystem::GetPartyGameLocalized("Host_Leave"));
}

TEST_F(PartyGameRoadTest, AGameIdWithoutAGameOrASceneComesBackToAUsableTown) {
  struct Case {
    const char* gameId;
    const char* logged;
  };
  const Case cases[] = {{"Nope", "Game type is wrong can't create match"},
                        {"All", "Target scene path is null show popup fallback to home state"}};
  for (const Case& c : cases) {
    lv::test::LogCapture log;
    PartyGameMatchData match;
    match.matchId = "gone.local";
    match.meta.gameId = c.gameId;
    // As a join does, the town match is left first.
    ASSERT_TRUE(Await(manager.LeaveMatch())) << c.gameId;
    ASSERT_FALSE(MainGameMatchManager::JoinMatchData.IsInMatch());
    PartyGameMatchConnector connector;
    Task<bool> load = connector.LoadGame(match, false, std::string());
    ASSERT_TRUE(Drive(load)) << c.gameId;
    EXPECT_FALSE(load.GetResult()) << c.gameId;
    EXPECT_TRUE(log.Contains(c.logged)) << c.gameId;
    EXPECT_EQ(MatchPlayerManager::gameMode, GameMode::MainGame) << c.gameId;
    // The own room's match again, joined by the travel home.
    EXPECT_TRUE(Until([] { return MainGameMatchManager::JoinMatchData.IsInMatch(); })) << c.gameId;
  }
}

TEST_F(PartyGameRoadTest, TheHallOfFameShowsTheGamesTopPlayerWithoutOpeningAProfile) {
  lv::test::WriteSystemObject(server, "Configs", "TopLeaderboards",
                              R"({"rank0026":{"score":900,"userId":"u-best","username":"Best","playerMetadata":{}},)"
                              R"("rank_level":{"score":40,"userId":"u-level","username":"Level","playerMetadata":{}}})");
  gameObject = lv::engine::GameObject::Create("HallOfFame");
  auto* hall = gameObject->AddComponent<PartyGameHallOfFrame>();
  auto* statue = gameObject->AddComponent<TopLeaderboardFurniture>();
  hall->topLeaderboardFurniture = statue;
  hall->Initialize("rank0038");
  Ticks(30);
  EXPECT_EQ(statue->UserId(), "") << "a board without a record leaves the statue as it was";
  hall->Initialize("rank0026");
  ASSERT_TRUE(Until([&] { return !statue->UserId().empty(); }));
  EXPECT_EQ(statue->UserId(), "u-best");
  EXPECT_EQ(statue->Username(), "Best");
  EXPECT_FALSE(statue->IsEnable()) << "taps on the statue open no profile";
}

}  // namespace
}  // namespace Lumaville
