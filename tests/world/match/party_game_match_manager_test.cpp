// The party-game match queries: the answer filtered by game into the table, an empty answer that
// leaves the table, a repeated match id; the board-game creation and the match list against the
// world; and the user panel's redraw.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "world/match/party_game_match_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "match_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

// The tests feed the manager in two ways. Where the content of an answer matters, the server's
// procedure is replaced by a fixed one, and both the returned list and the manager's own table are
// checked, since they can differ. Where the match itself matters, it is created and joined on the
// real world through the client's socket. The panel test needs neither and drives a bare component
// frame by frame.
class PartyGameMatchManagerTest : public lv::test::MatchFixture {
 protected:
  // The world's party-game list answers this data.
  void Answer(std::string data) {
    // Registering the name again replaces the earlier answer, which lets one test change it
    // between queries. The data is captured by copy because the handler outlives this call, and it
    // is pasted in as raw JSON.
    server.RegisterRpc("party_game_query_match",
                       [data](const lv::services::gameserver::RpcContext&, const std::string&) {
                         return R"({"ok":true,"code":0,"message":"","data":)" + data + "}";
                       });
  }
  static std::vector<std::string> Ids(const std::vector<PartyGameMatchData>& matches) {
    std::vector<std::string> ids;
    for (const auto& match : matches) ids.push_back(match.matchId);
    return ids;
  }
  // Reads the table itself, so an entry left over from an earlier query shows up as an extra id.
  static std::vector<std::string> TableIds(const PartyGameMatchManager& manager) {
    std::vector<std::string> ids;
    for (const auto& [id, match] : manager.MatchDataDict()) ids.push_back(id);
    return ids;
  }

  PartyGameMatchManager manager;
};

TEST_F(PartyGameMatchManagerTest, TheAnswerIsFilteredByGameAndAnEmptyOneLeavesTheTable) {
  // Of the three matches b1 belongs to another game and has to drop out. It also carries no
  // matchName, so the parser meets a missing member.
  Answer(R"({"matchInfos":[)"
         R"({"matchId":"p1","meta":{"gameId":"vuduvadidorun","matchName":"one"},"population":2},)"
         R"({"matchId":"b1","meta":{"gameId":"SpyfallTextMode"},"population":3},)"
         R"({"matchId":"p2","meta":{"gameId":"vuduvadidorun","matchName":"two"},"population":1}]})");
  QueryMinigameMatchRequest request;
  request.gameId = "vuduvadidorun";
  const std::vector<PartyGameMatchData> found = Await(manager.QueryPartyGameMatch(request));
  EXPECT_EQ(Ids(found), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(TableIds(manager), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(manager.MatchDataDict().at("p2").meta.matchName, "two");

  // Opened before the second query so that it covers both messages checked below, the one for the
  // empty answer and the one for the repeated id.
  lv::test::LogCapture log;
  Answer(R"({"matchInfos":[]})");
  EXPECT_TRUE(Await(manager.QueryPartyGameMatch(request)).empty());
  EXPECT_TRUE(log.Contains("Match Not Found"));
  EXPECT_EQ(TableIds(manager), (std::vector<std::string>{"p1", "p2"})) << "the previous table stays";

  // The request still names vuduvadidorun, yet the hideandseek match is expected back, so the
  // filter is not a plain comparison with the requested game. The table must also lose p1 and p2:
  // an answer with matches replaces it and is not merged into it.
  Answer(R"({"matchInfos":[)"
         R"({"matchId":"h1","meta":{"gameId":"hideandseek","matchName":"first"}},)"
         R"({"matchId":"h1","meta":{"gameId":"hideandseek","matchName":"second"}}]})");
  const std::vector<PartyGameMatchData> repeated = Await(manager.QueryPartyGameMatch(request));
  // An assertion, because the next line reads the first element.
  ASSERT_EQ(Ids(repeated), std::vector<std::string>{"h1"}) << "a repeated id keeps its last entry";
  EXPECT_EQ(repeated[0].meta.matchName, "second");
  EXPECT_EQ(TableIds(manager), std::vector<std::string>{"h1"});
  EXPECT_EQ(manager.MatchDataDict().at("h1").meta.matchName, "second");
  EXPECT_TRUE(log.Contains("listed twice"));
}

TEST_F(PartyGameMatchManagerTest, ABoardGameMatchIsMadeInTheWorldAndListedByItsPlayers) {
  // The join below goes over the socket, so it has to be connected first.
  ConnectSocket();
  const std::optional<std::string> id = Await(manager.CreateBoardGameMatch(BoardGameType::SpyfallTextMode));
  ASSERT_TRUE(id.has_value());
  ASSERT_TRUE(Await(NetworkService::JoinMatchAsync(*id)));
  const auto list = Await(manager.GetMatchList(1, 4));
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->Matches.size(), 1u);
  EXPECT_EQ(list->Matches[0].MatchId, *id);
  // Compared as text, so the order of the members counts as well as their values.
  EXPECT_EQ(list->Matches[0].Label, R"({"gameId":"boardgame","metadata":{"GameType":"SpyfallTextMode"},"isPlaying":false})");
  EXPECT_EQ(list->Matches[0].HandlerName, "board_game");
  // One player is inside, so the match is listed from 1 to 4 players and missing from 2 to 4.
  EXPECT_TRUE(Await(manager.GetMatchList(2, 4))->Matches.empty());
}

TEST_F(PartyGameMatchManagerTest, TheUserPanelRedrawsOnceAFrameWithTheLastList) {
  lv::engine::SceneManager scenes(loop_);
  auto* object = lv::engine::GameObject::Create("MatchUserPanel");
  auto* panel = object->AddComponent<UiMatchUserPanel>();
  // The panel is built by hand here, so its text has to be linked before the first redraw.
  panel->textMesh = object->AddComponent<lv::engine::ui::Text>();
  using Presence = lv::services::gameserver::UserPresence;
  panel->UpdateUserPresences({Presence{"u1", "s1", "anna"}});
  panel->UpdateUserPresences({Presence{"u2", "s2", "bo"}, Presence{"u3", "s3", "cara"}});
  // An update just keeps the list. Both updates fall in the same frame, so anna is replaced before
  // she is ever drawn.
  EXPECT_EQ(panel->textMesh->text(), "");
  Tick();
  EXPECT_EQ(panel->textMesh->text(), "bo\ncara\n");
  EXPECT_FALSE(panel->updateUser);
  // A marker text: any further redraw would overwrite it with the two names.
  panel->textMesh->SetText("kept");
  Tick();
  EXPECT_EQ(panel->textMesh->text(), "kept") << "no redraw without a new list";
  // Destroyed before the scene manager goes out of scope at the end of the test.
  lv::engine::Object::DestroyImmediate(object);
}

}  // namespace
}  // namespace Lumaville
