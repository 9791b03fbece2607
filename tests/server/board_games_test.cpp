// The world's board games: the created match's label and listing, the host it names and pushes,
// the playing mark only the host sets, the capacity, the end of an empty or never-joined match,
// the relay of the Spyfall envelope to one receiver or to the others, and the referee that drops
// the moves that break the game's rules while a whole game goes through.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "match_inbox.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

struct Inbox final : MatchInbox {
  // The Spyfall kinds of the envelopes received, in order.
  std::vector<int> Kinds() {
    std::vector<int> kinds;
    for (const std::string& body : Of(16)) kinds.push_back(static_cast<int>(json::parse(body).at("data").at("BoardGameSmg").as_int64()));
    return kinds;
  }
};

struct Player {
  gs::Session session;
  std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
  gs::UserPresence self;
};

class BoardGamesTest : public WorldFixture {
 protected:
  Player& NewPlayer(const std::string& name) {
    Player p;
    p.session = SignIn("custom-bg-" + name);
    world->SetUpAccount(p.session.UserId);
    p.self = server.SocketConnect(p.session, false, "en", p.inbox);
    players.push_back(std::make_unique<Player>(std::move(p)));
    return *players.back();
  }
  std::string Create(const Player& p, const std::string& type = "SpyfallTextMode") {
    const Reply reply = Call(p.session, "create_boardgame_match", R"({"meta":{"GameType":")" + type + R"("}})");
    EXPECT_TRUE(reply.ok) << reply.message;
    return reply.ok ? std::string(reply.data.at("id").as_string()) : std::string();
  }
  std::string Join(const Player& p, const std::string& matchId) {
    try {
      server.SocketJoinMatch(p.self.SessionId, matchId, {});
    } catch (const gs::ApiResponseException& e) {
      return e.Message();
    }
    return "";
  }
  void Request(const Player& p, std::int64_t code) { server.SocketSendMatchState(p.self.SessionId, matchId, 1000 + code, "null", {}); }
  std::optional<gs::IApiMatch> Listed(const std::string& id) {
    const gs::IApiMatchList list = server.ListMatches(players.front()->session, 0, 100, 100, true, std::nullopt);
    for (const gs::IApiMatch& m : list.Matches) {
      if (m.MatchId == id) return m;
    }
    return std::nullopt;
  }
  // Sends one Spyfall envelope of that kind with the values given (JSON each), to all or to one.
  void Send(const Player& p, int kind, const std::vector<json::value>& values = {}, const std::string& to = "") {
    json::object data{{"BoardGameSmg", kind}};
    const char* keys[] = {"Value1", "Value2", "Value3", "Value4"};
    for (std::size_t i = 0; i < values.size(); ++i) data[keys[i]] = values[i];
    json::object body{{"timeStamp", "0"},
                      {"data", std::move(data)},
                      {"SenderUserId", nullptr},
                      {"TargetToExecuteUserId", nullptr},
                      {"ClientToReceiveUserId", to.empty() ? json::value(nullptr) : json::value(to)}};
    server.SocketSendMatchState(p.self.SessionId, matchId, 16, json::serialize(body), {});
  }
  // Whether the last envelope sent reached the watcher.
  bool Arrived(Player& watcher, int kind) {
    const std::vector<int> kinds = watcher.inbox->Kinds();
    watcher.inbox->Clear();
    return !kinds.empty() && kinds.back() == kind;
  }
  // n players in one new match, the first the host.
  void Seat(int n, const std::string& type = "SpyfallTextMode") {
    for (int i = 0; i < n; ++i) NewPlayer("p" + std::to_string(i));
    matchId = Create(*players[0], type);
    for (auto& p : players) ASSERT_EQ(Join(*p, matchId), "");
  }
  std::string Id(int i) const { return players[i]->session.UserId; }
  // The deal map as JSON text: the spies are the players given.
  std::string Deal(const std::vector<int>& spies) const {
    json::object map;
    for (std::size_t i = 0; i < players.size(); ++i) {
      map[Id(static_cast<int>(i))] = std::find(spies.begin(), spies.end(), static_cast<int>(i)) != spies.end() ? 1 : 0;
    }
    return json::serialize(map);
  }
  std::vector<std::unique_ptr<Player>> players;
  std::string matchId;
};

TEST_F(BoardGamesTest, TheMatchIsListedWithItsHandlerAndItsFirstPlayerIsHostUntilHeLeaves) {
  Seat(3);
  const std::optional<gs::IApiMatch> listed = Listed(matchId);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->HandlerName, "board_game");
  EXPECT_EQ(listed->Size, 3);
  const json::value label = json::parse(listed->Label);
  EXPECT_EQ(label.at("gameId").as_string(), "boardgame");
  EXPECT_EQ(label.at("metadata").at("GameType").as_string(), "SpyfallTextMode");
  // Every player got the push of the one host, once: later joins change nothing.
  EXPECT_EQ(players[0]->inbox->Of(5605), std::vector<std::string>{Id(0)});
  EXPECT_EQ(players[2]->inbox->Of(5605), std::vector<std::string>{});
  Request(*players[2], 606);
  ASSERT_EQ(players[2]->inbox->Of(2606).size(), 1u);
  const Reply host = ReadReply(players[2]->inbox->Of(2606).front());
  EXPECT_TRUE(host.ok);
  EXPECT_EQ(host.data.as_string(), Id(0));
  server.SocketLeaveMatch(players[0]->self.SessionId, matchId);
  EXPECT_EQ(players[2]->inbox->Of(5605), std::vector<std::string>{Id(1)});
  EXPECT_EQ(players[1]->inbox->Of(5605), std::vector<std::string>{Id(1)});
}

TEST_F(BoardGamesTest, OnlyTheHostSetsThePlayingMark) {
  Seat(2);
  Request(*players[1], 601);
  EXPECT_FALSE(ReadReply(players[1]->inbox->Of(2601).back()).ok);
  EXPECT_FALSE(json::parse(Listed(matchId)->Label).at("isPlaying").as_bool());
  Request(*players[0], 601);
  EXPECT_TRUE(ReadReply(players[0]->inbox->Of(2601).back()).ok);
  EXPECT_TRUE(json::parse(Listed(matchId)->Label).at("isPlaying").as_bool());
  Request(*players[1], 602);
  EXPECT_TRUE(json::parse(Listed(matchId)->Label).at("isPlaying").as_bool());
  Request(*players[0], 602);
  EXPECT_FALSE(json::parse(Listed(matchId)->Label).at("isPlaying").as_bool());
}

TEST_F(BoardGamesTest, ANinthPlayerIsRefusedUntilAPlaceFrees) {
  Seat(8);
  Player& ninth = NewPlayer("ninth");
  EXPECT_EQ(Join(ninth, matchId), "Match is full");
  EXPECT_EQ(Listed(matchId)->Size, 8);
  server.SocketLeaveMatch(players[7]->self.SessionId, matchId);
  EXPECT_EQ(Join(ninth, matchId), "");
}

TEST_F(BoardGamesTest, AMatchLeftEmptyOrNeverJoinedEnds) {
  Player& a = NewPlayer("a");
  matchId = Create(a);
  // Of the other type: a match of the first would be given the open one.
  const std::string never = Create(a, "SpyfallVoiceMode");
  ASSERT_EQ(Join(a, matchId), "");
  server.SocketLeaveMatch(a.self.SessionId, matchId);
  EXPECT_FALSE(Listed(matchId));
  server.AdvanceMatches(0);
  server.AdvanceMatches(59'000);
  EXPECT_TRUE(Listed(never));
  server.AdvanceMatches(60'000);
  EXPECT_FALSE(Listed(never));
}

// Players who choose one game at the same moment each ask for a match: they are given the one open
// match of that game, not one each; a match of the other game, one playing or one full is not given.
TEST_F(BoardGamesTest, PlayersAskingForOneGameAreGivenItsOpenMatch) {
  Player& a = NewPlayer("a");
  Player& b = NewPlayer("b");
  matchId = Create(a);
  EXPECT_EQ(Create(b), matchId) << "before the first has joined";
  ASSERT_EQ(Join(a, matchId), "");
  ASSERT_EQ(Join(b, matchId), "");
  EXPECT_EQ(Create(NewPlayer("c")), matchId);
  const std::string voice = Create(a, "SpyfallVoiceMode");
  EXPECT_NE(voice, matchId) << "another game";
  EXPECT_EQ(Create(b, "SpyfallVoiceMode"), voice);
  // Once its host marks it playing, the next player is given a match of its own.
  Request(a, 601);
  ASSERT_TRUE(json::parse(Listed(matchId)->Label).at("isPlaying").as_bool());
  const std::string next = Create(NewPlayer("d"));
  EXPECT_NE(next, matchId);
  EXPECT_NE(next, voice);
}

TEST_F(BoardGamesTest, AFullMatchIsNotGivenToTheNextPlayer) {
  Seat(8);
  const std::string next = Create(NewPlayer("ninth"));
  EXPECT_NE(next, matchId);
}

TEST_F(BoardGamesTest, AnEnvelopeGoesToItsReceiverOnlyOrToEveryOtherPlayer) {
  Seat(3);
  Send(*players[1], 25, {json::value("hello")});
  EXPECT_TRUE(Arrived(*players[0], 25));
  EXPECT_TRUE(Arrived(*players[2], 25));
  EXPECT_FALSE(Arrived(*players[1], 25));
  Send(*players[0], 5, {json::value(false)}, Id(2));
  EXPECT_FALSE(Arrived(*players[1], 5));
  EXPECT_TRUE(Arrived(*players[2], 5));
  // A body that does not read is dropped.
  server.SocketSendMatchState(players[1]->self.SessionId, matchId, 16, "{not json", {});
  EXPECT_TRUE(players[0]->inbox->Of(16).empty());
}

// A game of four with one spy (player 3), played to the spy's wrong guess, with each forged or
// misplaced move dropped on the way (the watcher, player 1, never sees it) and the fair moves
// relayed.
TEST_F(BoardGamesTest, TheRefereeRelaysAFairGameAndDropsEveryMoveThatBreaksItsRules) {
  Seat(4);
  Player& host = *players[0];
  Player& watcher = *players[1];
  struct Step {
    const char* what;
    int sender;
    int kind;
    std::vector<json::value> values;
    bool relayed;
  };
  const std::string group = R"(["Banana","Apple","Mango"])";
  const Step steps[] = {
      {"a deal from a non-host", 2, 8, {json::value(Deal({3})), 1}, false},
      {"words before the deal", 0, 9, {json::value("Apple"), json::value("Banana"), json::value(group), json::value("Word")}, false},
      {"a deal of two spies for four", 0, 8, {json::value(Deal({2, 3})), 2}, false},
      {"a deal leaving a player out", 0, 8, {json::value(R"({"a":0})"), 1}, false},
      {"the deal", 0, 8, {json::value(Deal({3})), 1}, true},
      {"words of two records", 0, 9, {json::value("Apple"), json::value("Beach"), json::value(R"(["Apple"])"), json::value("Word")}, false},
      {"a group holding the spies' word", 0, 9, {json::value("Apple"), json::value("Banana"), json::value(R"(["Apple","Banana"])"), json::value("Word")}, false},
      {"a group of the Location record", 0, 9, {json::value("Market"), json::value("Temple"), json::value(R"(["Market"])"), json::value("Word")}, false},
      {"the words", 0, 9, {json::value("Apple"), json::value("Banana"), json::value(R"(["Mango","Apple","Durian"])"), json::value("Word")}, true},
      {"a hint before the hint phase", 2, 17, {json::value("red")}, false},
      {"a vote out of the phase order", 0, 12, {}, false},
      {"the hint phase", 0, 10, {4}, true},
      {"a hint past the field's 40 characters", 2, 17, {json::value(std::string(41, 'r'))}, false},
      {"a chat line past 200 characters", 2, 25, {json::value(std::string(201, 'c'))}, false},
      {"a chat line", 2, 25, {json::value(std::string(200, 'c'))}, true},
      {"a hint", 2, 17, {json::value("red")}, true},
      {"a second hint", 2, 17, {json::value("round")}, false},
      {"the hint results", 0, 11, {5}, true},
      {"a late hint", 3, 17, {json::value("sweet")}, true},
      {"a vote before the vote", 2, 18, {json::value("x")}, false},
      {"the vote", 0, 12, {}, true},
      {"a vote for nobody", 2, 18, {json::value("nobody")}, false},
      {"a vote for player 3", 0, 18, {json::value("")}, true},
  };
  for (const Step& s : steps) {
    std::vector<json::value> values = s.values;
    if (std::string(s.what) == "a vote for player 3") values = {json::value(Id(3))};
    Send(*players[s.sender], s.kind, values);
    EXPECT_EQ(Arrived(s.sender == 1 ? host : watcher, s.kind), s.relayed) << s.what;
  }
  // Votes: 0, 1 and 2 for player 3 (0 already voted above), 3 for player 0; a second vote dropped.
  Send(*players[1], 18, {json::value(Id(3))});
  EXPECT_TRUE(Arrived(host, 18));
  Send(*players[2], 18, {json::value(Id(3))});
  Send(*players[3], 18, {json::value(Id(0))});
  Send(*players[3], 18, {json::value(Id(1))});
  EXPECT_EQ(watcher.inbox->Kinds(), (std::vector<int>{18, 18}));
  watcher.inbox->Clear();
  host.inbox->Clear();
  const struct {
    const char* what;
    int sender;
    int kind;
    std::vector<json::value> values;
    bool relayed;
  } ending[] = {
      {"an outcast who is not the leader", 0, 13, {json::value(Id(0)), 0}, false},
      {"nobody out against a leader", 0, 13, {json::value("")}, false},
      {"the leader with a wrong role", 0, 13, {json::value(Id(3)), 0}, false},
      {"the vote result", 0, 13, {json::value(Id(3)), 1}, true},
      {"a vote after the vote", 1, 18, {json::value(Id(2))}, false},
      {"a game that goes on", 0, 14, {false, 0, json::value(Id(3))}, false},
      {"the spies as winners", 0, 14, {true, 1, json::value(Id(3))}, false},
      {"the outcast result", 0, 14, {true, 0, json::value(Id(3))}, true},
      {"an end before the spy's answer", 0, 21, {0}, false},
      {"the spy's turn", 0, 15, {json::value(R"(["Mango","Apple","Durian"])")}, true},
  };
  for (const auto& s : ending) {
    Send(*players[s.sender], s.kind, s.values);
    EXPECT_EQ(Arrived(s.sender == 1 ? host : watcher, s.kind), s.relayed) << s.what;
  }
}

TEST_F(BoardGamesTest, TheVotedOutSpyAnswersOnceFromTheGroupAndTheWinnerFollowsTheAnswer) {
  Seat(4);
  Player& watcher = *players[1];
  auto play = [&](int sender, int kind, std::vector<json::value> values) {
    Send(*players[sender], kind, std::move(values));
    return Arrived(sender == 1 ? *players[0] : watcher, kind);
  };
  ASSERT_TRUE(play(0, 8, {json::value(Deal({3})), 1}));
  ASSERT_TRUE(play(0, 9, {json::value("Apple"), json::value("Banana"), json::value(R"(["Mango","Apple"])"), json::value("Word")}));
  ASSERT_TRUE(play(0, 10, {4}));
  ASSERT_TRUE(play(0, 11, {5}));
  ASSERT_TRUE(play(0, 12, {}));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(play(i, 18, {json::value(Id(3))}));
  ASSERT_TRUE(play(0, 13, {json::value(Id(3)), 1}));
  ASSERT_TRUE(play(0, 14, {true, 0, json::value(Id(3))}));
  EXPECT_FALSE(play(0, 15, {json::value(R"(["Mango"])")})) << "another group";
  ASSERT_TRUE(play(0, 15, {json::value(R"(["Mango","Apple"])")}));
  EXPECT_FALSE(play(2, 19, {json::value("Apple")})) << "an answer not from the spy";
  EXPECT_FALSE(play(3, 19, {json::value("Durian")})) << "a word outside the group";
  EXPECT_TRUE(play(3, 19, {json::value("Apple")}));
  EXPECT_FALSE(play(3, 19, {json::value("Mango")})) << "a second answer";
  const json::value answers = json::object{{Id(3), "Apple"}};
  EXPECT_FALSE(play(0, 16, {answers, 0})) << "villagers as winners of a right guess";
  EXPECT_TRUE(play(0, 16, {answers, 1}));
  EXPECT_FALSE(play(0, 21, {0})) << "an end for the wrong side";
  EXPECT_TRUE(play(0, 21, {1}));
  // Back in the lobby the next game starts from its deal again.
  Request(*players[0], 602);
  EXPECT_TRUE(play(0, 8, {json::value(Deal({0})), 1}));
}

// The voice mode's turns go seat by seat to the players still in; only the speaker finishes his
// turn, the stop comes after the last turn, and the vote follows the hint phase directly.
TEST_F(BoardGamesTest, VoiceTurnsFollowTheSeatsAndOnlyTheSpeakerFinishes) {
  Seat(4, "SpyfallVoiceMode");
  Player& watcher = *players[1];
  auto play = [&](int sender, int kind, std::vector<json::value> values) {
    Send(*players[sender], kind, std::move(values));
    return Arrived(sender == 1 ? *players[0] : watcher, kind);
  };
  ASSERT_TRUE(play(0, 8, {json::value(Deal({2})), 1}));
  ASSERT_TRUE(play(0, 9, {json::value("Apple"), json::value("Banana"), json::value(R"(["Apple"])"), json::value("Word")}));
  ASSERT_TRUE(play(0, 10, {4}));
  EXPECT_FALSE(play(0, 22, {1, json::value(Id(1))})) << "a turn skipping seat 0";
  EXPECT_FALSE(play(2, 22, {0, json::value(Id(0))})) << "a turn from a non-host";
  for (int seat = 0; seat < 4; ++seat) {
    ASSERT_TRUE(play(0, 22, {seat, json::value(Id(seat))})) << seat;
    EXPECT_FALSE(play(seat == 3 ? 2 : 3, 24, {})) << "a finish not from the speaker " << seat;
    EXPECT_TRUE(play(seat, 24, {})) << seat;
    if (seat == 1) {
      EXPECT_FALSE(play(0, 23, {})) << "a stop before the last turn";
    }
  }
  EXPECT_FALSE(play(0, 22, {0, json::value(Id(0))})) << "a turn after the last seat";
  EXPECT_FALSE(play(0, 11, {5})) << "the text mode's hint results";
  ASSERT_TRUE(play(0, 23, {}));
  EXPECT_TRUE(play(0, 12, {}));
}

}  // namespace
}  // namespace Lumaville::Server::test
