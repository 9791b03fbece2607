// The duel's rules in a town match: invitations and acceptances reach the one player they name and
// only from the player they name as sender, answers travel only between a pair and are held for
// the partner's, and challenges, pairs and held answers end by time (the match's ticks on the
// virtual clock) or when a player leaves. Forged messages of a third player go nowhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <boost/json.hpp>

#include "server/duel_relay.hpp"
#include "server/world.hpp"
#include "services/realtime_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::Server {
namespace {

namespace json = boost::json;
using lv::test::Player;

// Plays duels over the sockets of three players in one match and checks which messages each of
// them receives. A test sends messages through the helpers, which run ticks before they return,
// and then reads the states collected per player. Code 21 is an invitation, 22 its acceptance, 23
// an answer and 20 a refusal; an answer needs an invitation and its acceptance first. Received
// states pile up until Clear, so a test clears them wherever an earlier message would blur the
// next check. Time limits are reached by moving the shared clock value forward with Pass.
class DuelRelayTest : public lv::test::RealtimeTest {
 protected:
  DuelRelayTest() : world(std::make_unique<World>(server, WorldRules())) {
    world->Install();
    matchId = CreateSegmentMatch(server, "{}");
    for (const char* name : {"ann", "bob", "cid"}) {
      Player& p = AddPlayer(name);
      Await(p.socket->JoinMatchAsync(matchId));
      // The pointers are used for the whole test, so AddPlayer's references must stay valid while
      // more players are added. The order of joining gives the positions: 0 ann, 1 bob, 2 cid.
      all.push_back(&p);
    }
    server.AdvanceMatches(now);  // the first tick is due one interval from here
    Tick();
    // Drops whatever arrived while the three were joining, so each test starts with empty lists.
    Clear();
  }

  void Clear() {
    for (Player* p : all) p->states.clear();
  }
  // A client-to-client message of `from` acting for its own character unless told otherwise.
  void Send(Player& from, std::int64_t code, json::object data, std::string actingFor = "") {
    // The character acted for is a field of the message and separate from the socket it is sent
    // on, which lets a test send one player's message in another's name.
    const json::object body{{"TargetToExecuteUserId", actingFor.empty() ? from.Id() : actingFor},
                            {"ClientToReceiveUserId", nullptr},
                            {"timeStamp", "0"},
                            {"data", std::move(data)}};
    Await(from.socket->SendMatchStateAsync(matchId, code, json::serialize(body)));
    Ticks(3);
  }
  // Value1 is the invited player; Value2 and Value3 are the sender's id and name, and the forged
  // cases below vary both.
  void Invite(Player& from, Player& to) {
    Send(from, 21, {{"State", "rps"}, {"Value1", to.Id()}, {"Value2", from.Id()}, {"Value3", Name(from)}});
  }
  // Here Value1 is the inviter and Value2 the one who accepts, so the roles are reversed compared
  // with the invitation.
  void Accept(Player& from, Player& inviter) { Send(from, 22, {{"State", "rps"}, {"Value1", inviter.Id()}, {"Value2", from.Id()}}); }
  // Value1 is the pick, Value2 the partner it is meant for and Value3 the sender.
  void Pick(Player& from, Player& partner, const char* pick) {
    Send(from, 23, {{"State", "showAnswer"}, {"Value1", pick}, {"Value2", partner.Id()}, {"Value3", from.Id()}});
  }
  // Adds to the clock and hands the new total to the server, so successive calls add up.
  void Pass(std::int64_t milliseconds) {
    now += milliseconds;
    server.AdvanceMatches(now);
    Ticks(2);
  }
  static std::string Name(const Player& p) { return p.session.Username; }
  // The codes a player got, and the pick of each answer among them.
  static std::vector<std::int64_t> Codes(const Player& p) {
    std::vector<std::int64_t> codes;
    for (const auto& s : p.states) codes.push_back(s.OpCode);
    return codes;
  }
  // The state is the whole message as text, so it is parsed again to reach the pick; an index past
  // the received states throws.
  static std::string PickIn(const Player& p, std::size_t index) {
    return std::string(json::parse(p.states.at(index).State).at("data").at("Value1").as_string());
  }
  // Makes a finished pair and clears the invitation and acceptance, so that afterwards only
  // answers are seen.
  void Pair(Player& a, Player& b) {
    Invite(a, b);
    Accept(b, a);
    Clear();
  }

  std::unique_ptr<World> world;
  std::string matchId;
  std::vector<Player*> all;
  // The clock in milliseconds, given to AdvanceMatches; only Pass changes it.
  std::int64_t now = 1000000;
};

TEST_F(DuelRelayTest, AnInvitationAndItsAcceptanceReachOnlyThePlayerTheyName) {
  Player& ann = *all[0];
  Player& bob = *all[1];
  Player& cid = *all[2];
  Invite(ann, bob);
  EXPECT_EQ(Codes(bob), std::vector<std::int64_t>{21});
  EXPECT_TRUE(cid.states.empty()) << "the broadcast invitation goes to the invited player alone";
  ASSERT_EQ(bob.states.size(), 1u);
  ASSERT_TRUE(bob.states[0].UserPresence.has_value());
  // The relayed invitation must still show ann as its sender, since the receiver learns from this
  // who sent it.
  EXPECT_EQ(bob.states[0].UserPresence->UserId, ann.Id());

  Accept(bob, ann);
  EXPECT_EQ(Codes(ann), std::vector<std::int64_t>{22});
  EXPECT_TRUE(cid.states.empty());
}

TEST_F(DuelRelayTest, ForgedInvitationsAcceptancesAndAnswersOfAThirdPlayerGoNowhere) {
  Player& ann = *all[0];
  Player& bob = *all[1];
  Player& cid = *all[2];
  // Created before the first message, so that the lines about dropped messages are captured.
  lv::test::LogCapture log;
  struct Case {
    const char* what;
    std::int64_t code;
    json::object data;
    std::string actingFor;
  };
  const Case cases[] = {
      {"an invitation in another's name", 21, {{"State", "rps"}, {"Value1", bob.Id()}, {"Value2", ann.Id()}, {"Value3", Name(ann)}}, ""},
      {"an invitation with another's shown name", 21, {{"State", "rps"}, {"Value1", bob.Id()}, {"Value2", cid.Id()}, {"Value3", Name(ann)}}, ""},
      {"an invitation acting for another's character", 21, {{"State", "rps"}, {"Value1", bob.Id()}, {"Value2", ann.Id()}, {"Value3", Name(ann)}}, ann.Id()},
      {"an invitation to a player not in the match", 21, {{"State", "rps"}, {"Value1", "nobody"}, {"Value2", cid.Id()}, {"Value3", Name(cid)}}, ""},
      {"an acceptance nobody asked for", 22, {{"State", "rps"}, {"Value1", ann.Id()}, {"Value2", cid.Id()}}, ""},
      {"an acceptance in another's name", 22, {{"State", "rps"}, {"Value1", ann.Id()}, {"Value2", bob.Id()}}, ""},
      {"an answer without a duel", 23, {{"State", "showAnswer"}, {"Value1", "rock"}, {"Value2", ann.Id()}, {"Value3", cid.Id()}}, ""},
  };
  // A real challenge stays open during all the cases, so a forged acceptance in bob's name has
  // something it could wrongly complete.
  Invite(ann, bob);
  Clear();
  for (const Case& c : cases) {
    // Each case goes out on cid's own socket, whatever names it carries.
    Send(cid, c.code, c.data, c.actingFor);
    EXPECT_TRUE(ann.states.empty()) << c.what;
    EXPECT_TRUE(bob.states.empty()) << c.what;
  }
  // The log names cid, the player whose socket sent the message, even where the message claims to
  // be from ann.
  EXPECT_TRUE(log.Contains("Duel message 21 of " + cid.Id() + " dropped"));
  EXPECT_TRUE(log.Contains("Duel message 22 of " + cid.Id() + " dropped"));

  // The real acceptance comes after the forged ones and must still find its challenge open.
  Accept(bob, ann);
  Clear();
  Send(cid, 23, {{"State", "showAnswer"}, {"Value1", "rock"}, {"Value2", bob.Id()}, {"Value3", ann.Id()}}, ann.Id());
  Send(cid, 23, {{"State", "showAnswer"}, {"Value1", "rock"}, {"Value2", bob.Id()}, {"Value3", cid.Id()}});
  // If one of cid's picks had been held as ann's, this answer would complete the duel and reach
  // her at once.
  Pick(bob, ann, "paper");
  EXPECT_TRUE(ann.states.empty()) << "a pick of a third player never meets the partner's";
  Pick(ann, bob, "scissors");
  ASSERT_EQ(bob.states.size(), 1u);
  EXPECT_EQ(PickIn(bob, 0), "scissors");
  ASSERT_EQ(ann.states.size(), 1u);
  EXPECT_EQ(PickIn(ann, 0), "paper");
  EXPECT_TRUE(cid.states.empty());
}

TEST_F(DuelRelayTest, AnswersAreHeldForThePartnerOnceEachAndThenDeliveredCrosswise) {
  Player& ann = *all[0];
  Player& bob = *all[1];
  Pair(ann, bob);
  Pick(bob, ann, "rock");
  EXPECT_TRUE(ann.states.empty()) << "the first answer waits for the partner's";
  // Must not replace the first answer: ann later receives rock, not paper.
  Pick(bob, ann, "paper");
  Pick(ann, bob, "nothing");
  Pick(ann, bob, "2");
  EXPECT_TRUE(ann.states.empty() && bob.states.empty()) << "a second answer and answers that are no pick go nowhere";
  // The first valid pick from ann completes the pair, and both answers are delivered crosswise:
  // rock to ann, paper to bob.
  Pick(ann, bob, "paper");
  ASSERT_EQ(ann.states.size(), 1u);
  EXPECT_EQ(PickIn(ann, 0), "rock");
  ASSERT_EQ(ann.states[0].UserPresence.has_value(), true);
  EXPECT_EQ(ann.states[0].UserPresence->UserId, bob.Id()) << "the held answer comes as its sender's";
  ASSERT_EQ(bob.states.size(), 1u);
  EXPECT_EQ(PickIn(bob, 0), "paper");
  Clear();
  // Both pick again without a new invitation, and nothing arrives because delivery closed the
  // pair.
  Pick(ann, bob, "rock");
  Pick(bob, ann, "rock");
  EXPECT_TRUE(ann.states.empty() && bob.states.empty()) << "the duel ended with its answers";
}

TEST_F(DuelRelayTest, ChallengesAndHeldAnswersEndByTimeRefusalOrDeparture) {
  Player& ann = *all[0];
  Player& bob = *all[1];
  Player& cid = *all[2];
  // A challenge lives 30 s.
  Invite(ann, bob);
  // One second short of the limit, so the acceptance still goes through; 30500 below is half a
  // second past it.
  Pass(29000);
  Accept(bob, ann);
  EXPECT_EQ(Codes(ann), std::vector<std::int64_t>{22}) << "within its 30 s";
  Clear();
  Invite(ann, cid);
  Pass(30500);
  Accept(cid, ann);
  EXPECT_TRUE(ann.states.empty()) << "after its 30 s";

  // A refusal ends it at once, and passes on as it is.
  Invite(ann, cid);
  Clear();
  // The refusal names no player, so the challenge it ends has to be found through its sender, cid.
  Send(cid, 20, {{"State", 4}});
  EXPECT_EQ(Codes(ann), std::vector<std::int64_t>{20});
  Clear();
  Accept(cid, ann);
  EXPECT_TRUE(ann.states.empty()) << "the refused challenge takes no acceptance";

  // A held answer lives 12 s.
  Pair(ann, bob);
  Pick(ann, bob, "rock");
  // Half a second past the limit. If rock were still held, bob's paper would release both answers.
  Pass(12500);
  Pick(bob, ann, "paper");
  EXPECT_TRUE(ann.states.empty() && bob.states.empty());

  // The partner's departure drops it.
  Pair(ann, bob);
  Pick(ann, bob, "rock");
  Await(ann.socket->LeaveMatchAsync(matchId));
  Ticks(3);
  // Removes what bob may have received about the departure, so that only an answer could fill his
  // list.
  Clear();
  Pick(bob, ann, "paper");
  EXPECT_TRUE(bob.states.empty());
}

TEST_F(DuelRelayTest, OtherMessagesPassAsTheyAre) {
  Player& ann = *all[0];
  Player& cid = *all[2];
  Send(ann, 8, {{"State", "Action"}, {"Value1", "wave"}});
  EXPECT_EQ(Codes(*all[1]), std::vector<std::int64_t>{8});
  EXPECT_EQ(Codes(cid), std::vector<std::int64_t>{8});
  Clear();
  // The same code as a duel's invitation but with another State, so the code alone does not make a
  // message a duel's.
  Send(ann, 21, {{"State", "wedding"}, {"Value1", cid.Id()}});
  EXPECT_EQ(Codes(cid), std::vector<std::int64_t>{21}) << "an invitation of another feature is not the duel's";
  Clear();
  // Sent directly on the socket, because Send would wrap the text in a valid message.
  Await(ann.socket->SendMatchStateAsync(matchId, 23, "not json"));
  Ticks(3);
  EXPECT_EQ(Codes(cid), std::vector<std::int64_t>{23}) << "what no client reads is not judged";
}

}  // namespace
}  // namespace Lumaville::Server
