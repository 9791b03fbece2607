// RuDiruDivove on the world's party-game match: a whole game of two matches on the match clock
// (the ready reports, the roles and bushes, hides in reach, blocked and broken bushes, one attack
// per seek phase, deaths, skills once per game, the round scores, the next match's new seekers
// and revivals, the ranking, the rewards in the records and the return to the lobby), and the
// requests that count for nothing: out of phase, of the other role, forged or out of reach.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "match_inbox.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

using Inbox = MatchInbox;

struct Player {
  gs::Session session;
  std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
  gs::UserPresence self;
  std::string Id() const { return session.UserId; }
};

// The bushes of the small set, 1 to 9, as the master data places them.
json::object BushAt(int bush) {
  const int i = bush - 1;
  return json::object{{"x", (i % 3) * 4.0 - 4.0}, {"z", (i / 3) * 4.0 - 4.0}};
}

class RuDiruDivoveTest : public WorldFixture {
 protected:
  Player& NewPlayer(const std::string& name) {
    Player p;
    p.session = SignIn("custom-mtf-" + name);
    world->SetUpAccount(p.session.UserId);
    p.self = server.SocketConnect(p.session, false, "en", p.inbox);
    players.push_back(std::make_unique<Player>(std::move(p)));
    return *players.back();
  }
  void Send(const Player& p, std::int64_t code, const std::string& payload = "null") {
    server.SocketSendMatchState(p.self.SessionId, matchId, 1000 + code, payload, {});
  }
  // Refused (an error of its code, "ok" false) or accepted (its response).
  bool Accepted(const Player& p, std::int64_t code, const std::string& payload = "null") {
    const std::size_t errors = p.inbox->Of(3000 + code).size();
    const std::size_t answers = p.inbox->Of(2000 + code).size();
    Send(p, code, payload);
    if (p.inbox->Of(3000 + code).size() > errors) {
      EXPECT_FALSE(ReadReply(p.inbox->Of(3000 + code).back()).ok);
      return false;
    }
    EXPECT_EQ(p.inbox->Of(2000 + code).size(), answers + 1);
    return true;
  }
  void MoveTo(const Player& p, int bush) {
    const json::object at = BushAt(bush);
    Send(p, 633, json::serialize(json::object{{"playerId", p.Id()}, {"posX", at.at("x")}, {"posY", at.at("z")}}));
  }
  std::string Hide(int bush) { return json::serialize(json::object{{"isHide", true}, {"index", bush}}); }
  std::string Attack(int bush) { return json::serialize(json::object{{"index", bush}}); }
  std::string Skill(const std::string& id, int target) {
    return json::serialize(json::object{{"skillId", id}, {"targetIndex", target}});
  }
  // Seconds on the match clock.
  void Pass(double seconds) {
    const std::int64_t until = clockMs + static_cast<std::int64_t>(seconds * 1000);
    while (clockMs < until) {
      clockMs += 500;
      server.AdvanceMatches(clockMs);
    }
  }
  // The last phase pushed: (parseId, match, round).
  std::vector<std::int64_t> Phase(const Player& p) {
    const std::vector<json::object> phases = p.inbox->Objects(5672);
    if (phases.empty()) return {};
    const json::object& last = phases.back();
    return {last.at("parseId").as_int64(), last.at("match").as_int64(), last.at("round").as_int64()};
  }
  std::map<std::string, std::int64_t> LastRoles(const Player& p) {
    std::map<std::string, std::int64_t> roles;
    const json::object last = p.inbox->Objects(5673).back();
    for (const auto& entry : last.at("roles").as_object()) {
      roles[std::string(entry.key())] = entry.value().as_int64();
    }
    return roles;
  }
  // Four players in a started game: the host made the room, the others joined and are ready.
  void StartGame() {
    Player& host = NewPlayer("host");
    const Reply made = Call(host.session, "party_game_create_hideandseek",
                            R"({"ghostType":"ghost_002","difficulty":1,"matchName":"Bushes","maxPlayer":6})");
    ASSERT_TRUE(made.ok) << made.message;
    matchId = std::string(made.data.at("matchId").as_string());
    server.AdvanceMatches(clockMs);
    for (const char* name : {"b", "c", "d"}) NewPlayer(name);
    for (auto& p : players) server.SocketJoinMatch(p->self.SessionId, matchId, {});
    for (std::size_t i = 1; i < players.size(); ++i) Send(*players[i], 611);
    Pass(1);
    ASSERT_TRUE(Accepted(host, 617));
  }
  Player& ByRole(std::int64_t role, int nth = 0) {
    const std::map<std::string, std::int64_t> roles = LastRoles(*players[0]);
    for (auto& p : players) {
      if (roles.at(p->Id()) == role && nth-- == 0) return *p;
    }
    throw std::logic_error("no such player");
  }

  std::vector<std::unique_ptr<Player>> players;
  std::string matchId;
  std::int64_t clockMs = 1'000'000;
};

TEST_F(RuDiruDivoveTest, AWholeGameOfTwoMatchesRunsFromTheStartToTheLobby) {
  StartGame();
  Player& host = *players[0];
  EXPECT_EQ(host.inbox->Of(5671), std::vector<std::string>{"3"});
  EXPECT_EQ(Phase(host), (std::vector<std::int64_t>{15, 0, 0}));
  Pass(1);
  EXPECT_EQ(Phase(host), (std::vector<std::int64_t>{11, 0, 0}));
  // Three reports: the roles wait for the fourth (the slow client).
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Accepted(*players[i], 682));
  EXPECT_TRUE(host.inbox->Of(5673).empty());
  EXPECT_FALSE(Accepted(*players[0], 633, "null")) << "a move without its position";
  ASSERT_TRUE(Accepted(*players[3], 682));
  ASSERT_EQ(host.inbox->Of(5673).size(), 1u);
  EXPECT_EQ(host.inbox->Of(5674), std::vector<std::string>{R"({"parameter":{"jar":9}})"});
  EXPECT_EQ(Phase(host), (std::vector<std::int64_t>{12, 0, 0}));
  const std::map<std::string, std::int64_t> firstRoles = LastRoles(host);
  EXPECT_EQ(std::count_if(firstRoles.begin(), firstRoles.end(), [](const auto& r) { return r.second == 2; }), 1);

  Player& seeker = ByRole(2);
  Player& h1 = ByRole(1, 0);
  Player& h2 = ByRole(1, 1);
  Player& h3 = ByRole(1, 2);
  // Hides: in reach only; a bush blocked by its hider is refused to the others for the round.
  EXPECT_FALSE(Accepted(h1, 640, Hide(1))) << "no position yet";
  MoveTo(h1, 1);
  EXPECT_FALSE(Accepted(h1, 640, Hide(5))) << "out of reach";
  EXPECT_FALSE(Accepted(h1, 640, Hide(10))) << "no such bush";
  ASSERT_TRUE(Accepted(h1, 640, Hide(1)));
  EXPECT_EQ(h2.inbox->Objects(5640).back(), (json::object{{"playerId", h1.Id()}, {"isHide", true}, {"index", 1}}));
  EXPECT_FALSE(Accepted(seeker, 640, Hide(1))) << "a seeker does not hide";
  EXPECT_FALSE(Accepted(seeker, 641, Attack(1))) << "no attack while the hiders hide";
  EXPECT_FALSE(Accepted(seeker, 642, Skill("skill0004", 0))) << "seeker skills wait for the seek phase";
  EXPECT_FALSE(Accepted(h2, 642, Skill("skill0001", 2))) << "the block needs a hide";
  ASSERT_TRUE(Accepted(h1, 642, Skill("skill0001", 1)));
  MoveTo(h2, 1);
  EXPECT_FALSE(Accepted(h2, 640, Hide(1))) << "blocked";
  MoveTo(h2, 2);
  ASSERT_TRUE(Accepted(h2, 640, Hide(2)));
  // A move out of the bush leaves it; the hider hides again next door.
  MoveTo(h2, 3);
  EXPECT_EQ(host.inbox->Objects(5640).back(), (json::object{{"playerId", h2.Id()}, {"isHide", false}, {"index", 2}}));
  ASSERT_TRUE(Accepted(h2, 640, Hide(3)));
  MoveTo(h3, 9);
  ASSERT_TRUE(Accepted(h3, 640, Hide(9)));
  EXPECT_FALSE(Accepted(h1, 642, Skill("skill0001", 1))) << "once per game";

  Pass(5);
  EXPECT_EQ(Phase(host), (std::vector<std::int64_t>{13, 0, 0}));
  EXPECT_FALSE(Accepted(h1, 640, Hide(2))) << "no hides while the seekers seek";
  MoveTo(seeker, 3);
  ASSERT_TRUE(Accepted(seeker, 642, Skill("skill0006", 3)));
  ASSERT_TRUE(Accepted(seeker, 641, Attack(3)));
  EXPECT_EQ(host.inbox->Objects(5678).back(), (json::object{{"index", 3}}));
  EXPECT_EQ(host.inbox->Objects(5675).back(), (json::object{{"playerId", h2.Id()}}));
  EXPECT_FALSE(Accepted(seeker, 641, Attack(3))) << "one attack per seek phase";
  EXPECT_FALSE(Accepted(h2, 642, Skill("skill0002", 0))) << "a spirit casts nothing";

  Pass(5);
  EXPECT_EQ(Phase(host), (std::vector<std::int64_t>{14, 0, 0}));
  // The two living hiders scored the round; the seeker its find.
  std::map<std::string, std::int64_t> score;
  std::map<std::string, std::int64_t> rank;
  const json::object scores = host.inbox->Objects(5677).back();
  for (const json::value& s : scores.at("scores").as_array()) {
    score[std::string(s.at("userId").as_string())] = s.at("score").as_int64();
    rank[std::string(s.at("userId").as_string())] = s.at("rank").as_int64();
  }
  EXPECT_EQ(score[seeker.Id()], 150);
  EXPECT_EQ(score[h1.Id()], 100);
  EXPECT_EQ(score[h3.Id()], 100);
  EXPECT_EQ(score[h2.Id()], 0);
  EXPECT_EQ(rank[seeker.Id()], 1);
  EXPECT_EQ(rank[h1.Id()], 2);
  EXPECT_EQ(rank[h3.Id()], 2) << "equal scores share a rank";
  EXPECT_EQ(rank[h2.Id()], 4);

  Pass(2);
  EXPECT_EQ(Phase(host), (std::vector<std::int64_t>{12, 0, 1}));
  MoveTo(h1, 3);
  EXPECT_FALSE(Accepted(h1, 640, Hide(3))) << "the broken bush stays broken in the match";
  EXPECT_FALSE(Accepted(h2, 640, Hide(2))) << "the dead stay dead in the match";
  Pass(5 + 5 + 2);
  EXPECT_EQ(Phase(host), (std::vector<std::int64_t>{16, 0, 1}));
  Pass(2);
  // The second match: everyone alive, new roles with another seeker, the bushes whole again.
  EXPECT_EQ(Phase(host), (std::vector<std::int64_t>{12, 1, 0}));
  EXPECT_EQ(host.inbox->Objects(5681).back(), (json::object{{"playerId", h2.Id()}}));
  ASSERT_EQ(host.inbox->Of(5673).size(), 2u);
  EXPECT_EQ(LastRoles(host).at(seeker.Id()), 1) << "another seeker";
  Player& hider = seeker;  // a hider now
  MoveTo(hider, 3);
  ASSERT_TRUE(Accepted(hider, 640, Hide(3)));
  Pass(5 + 5 + 2 + 5 + 5 + 2 + 2);
  // The end: scores, rewards, the end state; the lobby 20 s later.
  EXPECT_EQ(host.inbox->Of(5671), (std::vector<std::string>{"3", "4"}));
  ASSERT_EQ(host.inbox->Objects(5680).size(), 1u);
  const json::object rewardMessage = host.inbox->Objects(5680).back();
  const json::array& rewards = rewardMessage.at("players").as_array();
  ASSERT_EQ(rewards.size(), 4u);
  int boxes = 0;
  for (const json::value& r : rewards) {
    const json::object& reward = r.as_object();
    EXPECT_EQ(reward.at("leftOverItems").as_array().size(), 3u);
    EXPECT_FALSE(reward.at("item").at("itemId").as_string().empty());
    if (reward.at("rank").as_int64() == 1) {
      EXPECT_EQ(reward.at("box").at("itemId").as_string(), "eis00054__");
      ++boxes;
    } else {
      EXPECT_TRUE(reward.at("box").is_null());
    }
    const std::string id(reward.at("userId").as_string());
    json::object info = PlayerInfo(id);
    EXPECT_EQ(IntMember(ObjectMember(info, "activities"), "hideAndSeekTotalPoint"), reward.at("score").as_int64());
  }
  EXPECT_GE(boxes, 1);
  EXPECT_FALSE(Accepted(h1, 640, Hide(1))) << "the game is over";
  Pass(20);
  EXPECT_EQ(host.inbox->Of(5671), (std::vector<std::string>{"3", "4", "2"}));
  const json::object ready = json::parse(host.inbox->Of(5616).back()).as_object();
  EXPECT_TRUE(ready.at(host.Id()).as_bool());
  EXPECT_FALSE(ready.at(players[1]->Id()).as_bool()) << "the players ready again for the next game";
  // Game requests are no longer the game's: the lobby refuses them.
  EXPECT_FALSE(Accepted(*players[1], 682));
}

TEST_F(RuDiruDivoveTest, ALeavingHidersHideIsClearedAndTheWaitingDoesNotWaitForALeaver) {
  StartGame();
  Pass(1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Accepted(*players[i], 682));
  server.SocketLeaveMatch(players[3]->self.SessionId, matchId);
  ASSERT_EQ(players[0]->inbox->Of(5673).size(), 1u) << "the leaver is not waited for";
  EXPECT_EQ(LastRoles(*players[0]).size(), 3u);
  // A hider who is not the host (the host's leave ends the match).
  Player& hider = LastRoles(*players[0]).at(players[1]->Id()) == 1 ? *players[1] : *players[2];
  MoveTo(hider, 5);
  ASSERT_TRUE(Accepted(hider, 640, Hide(5)));
  server.SocketLeaveMatch(hider.self.SessionId, matchId);
  EXPECT_EQ(players[0]->inbox->Objects(5640).back(), (json::object{{"playerId", hider.Id()}, {"isHide", false}, {"index", 5}}));
}

TEST_F(RuDiruDivoveTest, TheWaitingPhaseEndsAfterItsLimitAndCheatsAreForDevelopersOnly) {
  StartGame();
  Pass(1);
  ASSERT_TRUE(Accepted(*players[0], 682));
  EXPECT_FALSE(Accepted(*players[0], 692)) << "not a developer";
  EXPECT_FALSE(Accepted(*players[0], 691));
  Pass(9.5);
  EXPECT_TRUE(players[0]->inbox->Of(5673).empty());
  Pass(1);
  EXPECT_EQ(players[0]->inbox->Of(5673).size(), 1u);
  EXPECT_EQ(Phase(*players[0]), (std::vector<std::int64_t>{12, 0, 0}));
}


// The ranks are those of the players still in the match: a leaver's score pushes nobody down.
TEST_F(RuDiruDivoveTest, RanksLeaveOutAPlayerWhoLeft) {
  StartGame();
  Pass(1);
  for (auto& p : players) ASSERT_TRUE(Accepted(*p, 682));
  Player& seeker = ByRole(2);
  Player& found1 = ByRole(1, 0);
  Player& found2 = ByRole(1, 1);
  Player& survivor = ByRole(1, 2);
  for (Player* p : {&found1, &found2}) {
    MoveTo(*p, 4);
    ASSERT_TRUE(Accepted(*p, 640, Hide(4)));
  }
  Pass(5);
  MoveTo(seeker, 4);
  ASSERT_TRUE(Accepted(seeker, 641, Attack(4)));  // both found: the seeker has 300
  Pass(5);  // the round's end: the survivor has 100
  auto rankOf = [&](const Player& p) {
    const std::vector<json::object> pushes = players[0]->inbox->Objects(5677);
    for (const json::value& entry : pushes.back().at("scores").as_array()) {
      if (entry.at("userId").as_string() == p.Id()) return entry.at("rank").as_int64();
    }
    return std::int64_t{-1};
  };
  EXPECT_EQ(rankOf(found1), 3);
  // The host stays (its leave ends the match): the seeker leaves, or the survivor when the host seeks.
  Player& leaver = &seeker == players[0].get() ? survivor : seeker;
  server.SocketLeaveMatch(leaver.self.SessionId, matchId);
  Pass(2 + 5 + 5);  // the next round, whose end pushes the scores again
  EXPECT_EQ(rankOf(leaver), -1) << "a leaver has no rank";
  EXPECT_EQ(rankOf(found1), 2) << "below the one remaining scorer only";
  EXPECT_EQ(rankOf(found2), 2) << "equal scores share a rank";
}

}  // namespace
}  // namespace Lumaville::Server::test
