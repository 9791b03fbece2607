// Matches over the in-process server: relay to every presence, requests answered by the match's
// handler only, presence joins and leaves, labels and listing, and traffic of a left match.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "realtime_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::Player;
using lv::test::RealtimeTest;

// Answers request code c with 2000 + c to the sender; request 999 pushes 5001 to every other
// presence, naming the requester as the sender; request 998 ends the match.
class EchoHandler final : public MatchHandler {
 public:
  // The handler keeps a bare pointer to a list owned by the fixture. The server owns the handler,
  // so this list is how a test learns what the handler received.
  explicit EchoHandler(std::vector<std::string>* seen) : seen_(seen) {}
  void Received(MatchDispatcher& d, const UserPresence& sender, std::int64_t opCode,
                const std::string& state) override {
    seen_->push_back(sender.UserId + ":" + std::to_string(opCode) + ":" + state);
    // Drops the thousands: request 1017 gives 17 and is answered with 2017, while 1999 and 1998
    // give the special codes 999 and 998.
    const std::int64_t code = opCode % 1000;
    if (code == 999) {
      std::vector<UserPresence> others;
      for (const auto& p : d.Presences()) {
        // Compares sessions and not users, so a second connection of the requester's own account
        // would still count as another presence.
        if (p.SessionId != sender.SessionId) others.push_back(p);
      }
      d.BroadcastMessage(5001, "pushed", others, sender);
    } else if (code == 998) {
      d.Terminate();
    } else {
      // No sender is passed here, unlike in the push above, so the receiver sees a state without a
      // user presence.
      d.BroadcastMessage(2000 + code, "answer:" + state, {sender});
    }
  }

 private:
  std::vector<std::string>* seen_;
};

class MatchTest : public RealtimeTest {
 protected:
  // Registers the handler before creating the match, because the match finds it by name. Tests may
  // call this more than once; the handlers then share one list of received requests.
  std::string AuthoritativeMatch(const std::string& label = "{\"area\":\"town\"}") {
    server.RegisterMatchHandler("echo", [this](const std::map<std::string, std::string>&) {
      return std::make_unique<EchoHandler>(&handled);
    });
    return server.CreateAuthoritativeMatch("echo", label);
  }
  std::vector<std::string> handled;
};

// Runs the same exchange in a relayed and in an authoritative match, as messages between clients
// must behave alike in both.
TEST_F(MatchTest, ClientMessageReachesEveryPresenceIncludingTheSender) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  Player& c = AddPlayer("cid");
  for (bool authoritative : {false, true}) {
    SCOPED_TRACE(authoritative ? "authoritative" : "relayed");
    std::string id = authoritative ? AuthoritativeMatch()
                                   : Await(a.socket->CreateMatchAsync(std::nullopt)).Id;
    // The creator of a relayed match is in it from the start. An authoritative match is created by
    // the server, so ann has to join it.
    if (authoritative) Await(a.socket->JoinMatchAsync(id));
    IMatch joined = Await(b.socket->JoinMatchAsync(id));
    EXPECT_EQ(joined.Authoritative, authoritative);
    EXPECT_EQ(joined.Self.UserId, b.Id());
    // The returned match lists the others and leaves out the joiner, who is found under Self.
    ASSERT_EQ(joined.Presences.size(), 1u);
    EXPECT_EQ(joined.Presences[0].UserId, a.Id());
    Await(c.socket->JoinMatchAsync(id));
    // The lists still hold the states of the first round, and the counts below are absolute.
    for (Player* p : {&a, &b, &c}) p->states.clear();

    Await(b.socket->SendMatchStateAsync(id, 15, "hello"));
    Tick();
    for (Player* p : {&a, &b, &c}) {
      ASSERT_EQ(p->states.size(), 1u) << p->Id();
      EXPECT_EQ(p->states[0].MatchId, id);
      EXPECT_EQ(p->states[0].OpCode, 15);
      EXPECT_EQ(p->states[0].State, "hello");
      ASSERT_TRUE(p->states[0].UserPresence);
      EXPECT_EQ(p->states[0].UserPresence->UserId, b.Id());
      EXPECT_EQ(p->states[0].UserPresence->SessionId, b.Sid());
    }
    // Chosen presences only.
    Await(b.socket->SendMatchStateAsync(id, 16, "to-cid", {c.socket->Self()}));
    Tick();
    // Still one each: naming receivers leaves out ann, and also bob, who sent the message and got
    // the earlier one back.
    EXPECT_EQ(a.states.size(), 1u);
    EXPECT_EQ(b.states.size(), 1u);
    ASSERT_EQ(c.states.size(), 2u);
    EXPECT_EQ(c.states[1].State, "to-cid");
    for (Player* p : {&a, &b, &c}) Await(p->socket->LeaveMatchAsync(id));
  }
  EXPECT_TRUE(handled.empty()) << "client-to-client messages never reach the handler";
}

// Follows a request through the handler: 1017 is logged and answered to bob alone as 2017, then
// 1999 from ann is pushed to bob and cid as 5001.
TEST_F(MatchTest, RequestGoesOnlyToTheHandlerAndItsAnswerOnlyToTheSender) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  Player& c = AddPlayer("cid");
  const std::string id = AuthoritativeMatch();
  for (Player* p : {&a, &b, &c}) Await(p->socket->JoinMatchAsync(id));

  Await(b.socket->SendMatchStateAsync(id, 1017, "req"));
  Tick();
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0], b.Id() + ":1017:req");
  EXPECT_TRUE(a.states.empty());
  EXPECT_TRUE(c.states.empty());
  ASSERT_EQ(b.states.size(), 1u);
  EXPECT_EQ(b.states[0].OpCode, 2017);
  EXPECT_EQ(b.states[0].State, "answer:req");
  EXPECT_FALSE(b.states[0].UserPresence) << "the server's answer names no player";

  // A push to chosen players under a named sender.
  Await(a.socket->SendMatchStateAsync(id, 1999, "{}"));
  // The lists are not cleared in between, so bob now holds the answer and the push, cid the push
  // alone, and ann, who asked for it, nothing.
  Tick();
  EXPECT_EQ(a.states.size(), 0u);
  ASSERT_EQ(b.states.size(), 2u);
  ASSERT_EQ(c.states.size(), 1u);
  EXPECT_EQ(c.states[0].OpCode, 5001);
  ASSERT_TRUE(c.states[0].UserPresence);
  EXPECT_EQ(c.states[0].UserPresence->UserId, a.Id());
}

TEST_F(MatchTest, ServerMessageTypesFromClientsAreRefusedAndNeverRelayed) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  const std::string relayed = Await(a.socket->CreateMatchAsync(std::nullopt)).Id;
  Await(b.socket->JoinMatchAsync(relayed));
  const std::string authoritative = AuthoritativeMatch();
  Await(a.socket->JoinMatchAsync(authoritative));
  Await(b.socket->JoinMatchAsync(authoritative));
  struct Case {
    const std::string* match;
    std::int64_t opCode;
  };
  // The relayed match also refuses 1001, a request code, as there is no handler to answer it. An
  // authoritative match does take requests in that range, such as 1017 in the test above.
  const Case cases[] = {{&relayed, 2001}, {&relayed, 3001}, {&relayed, 5001}, {&relayed, 4001},
                        {&relayed, -1},   {&relayed, 1001}, {&authoritative, 2001},
                        {&authoritative, 3404}, {&authoritative, 5002}, {&authoritative, 7000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opCode);
    auto failure = FailureOf<ApiResponseException>(a.socket->SendMatchStateAsync(*c.match, c.opCode, "x"));
    ASSERT_TRUE(failure);
  }
  Tick();
  // Ann sent them all, and a relayed message would have come back to her too, so her empty list
  // counts as much as bob's.
  EXPECT_TRUE(a.states.empty());
  EXPECT_TRUE(b.states.empty());
  EXPECT_TRUE(handled.empty());
}

TEST_F(MatchTest, PresenceJoinsAndLeavesGoToTheOthers) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  Player& c = AddPlayer("cid");
  const std::string id = Await(a.socket->CreateMatchAsync(std::nullopt)).Id;
  Await(b.socket->JoinMatchAsync(id));
  IMatch third = Await(c.socket->JoinMatchAsync(id));
  // Size counts the joiner, Presences does not: three in the match, two others listed.
  EXPECT_EQ(third.Size, 3);
  EXPECT_EQ(third.Presences.size(), 2u);
  Tick();
  // The two joins arrive as two events in the order they happened. Bob, who was already there when
  // cid came, gets one.
  ASSERT_EQ(a.presences.size(), 2u);
  EXPECT_EQ(a.presences[0].Joins.at(0).UserId, b.Id());
  EXPECT_EQ(a.presences[1].Joins.at(0).UserId, c.Id());
  ASSERT_EQ(b.presences.size(), 1u);
  EXPECT_TRUE(c.presences.empty()) << "the joiner gets the match, not its own join";

  Await(b.socket->LeaveMatchAsync(id));
  Tick();
  for (Player* p : {&a, &c}) {
    ASSERT_FALSE(p->presences.empty());
    const auto& last = p->presences.back();
    EXPECT_EQ(last.MatchId, id);
    EXPECT_TRUE(last.Joins.empty());
    ASSERT_EQ(last.Leaves.size(), 1u);
    EXPECT_EQ(last.Leaves[0].UserId, b.Id());
  }
  // A closed socket leaves too.
  Await(c.socket->CloseAsync());
  Tick();
  ASSERT_EQ(a.presences.back().Leaves.size(), 1u);
  EXPECT_EQ(a.presences.back().Leaves[0].UserId, c.Id());
  // The last one out ends a relayed match.
  Await(a.socket->LeaveMatchAsync(id));
  // With bob and cid gone, ann was the last presence. The id no longer leads anywhere, even for
  // bob, who had been in the match before.
  auto failure = FailureOf<ApiResponseException>(b.socket->JoinMatchAsync(id));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Message(), "Match not found");
}

// Messages are held back while both players leave and ann enters another match, then released.
// Ann's socket must drop what belongs to a match she is no longer in.
TEST_F(MatchTest, TrafficOfALeftMatchIsNotDeliveredAsTheNewOne) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  const std::string first = Await(a.socket->CreateMatchAsync(std::string("first"))).Id;
  Await(b.socket->JoinMatchAsync(first));
  Tick();
  // Removes the event of bob's join, so that the list is empty unless something of the old match
  // gets through later.
  a.presences.clear();
  server.HoldDelivery(true);
  Await(b.socket->SendMatchStateAsync(first, 0, "late"));
  Await(b.socket->LeaveMatchAsync(first));  // a gets b's leave... later
  Await(a.socket->LeaveMatchAsync(first));
  const std::string second = Await(a.socket->CreateMatchAsync(std::string("second"))).Id;
  EXPECT_NE(first, second);
  server.HoldDelivery(false);
  Tick();
  EXPECT_TRUE(a.states.empty()) << "a message of the left match was raised";
  EXPECT_TRUE(a.presences.empty()) << "a presence event of the left match was raised";
  // Leaving took the first match off the socket's own list, and the late traffic did not bring it
  // back.
  EXPECT_EQ(a.socket->JoinedMatches(), std::vector<std::string>{second});
}

// Leaves and rejoins under the same id, so comparing match ids is not enough to tell old traffic
// from new. A message queued for ann's former membership has to be dropped although she is in that
// match again.
TEST_F(MatchTest, TrafficOfAFormerMembershipIsDroppedAfterARejoin) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  const std::string id = Await(a.socket->CreateMatchAsync(std::string("again"))).Id;
  Await(b.socket->JoinMatchAsync(id));
  Tick();
  a.presences.clear();
  Await(b.socket->SendMatchStateAsync(id, 0, "before"));  // queued for the next tick
  // Bob stays inside, which keeps the relayed match alive; it would end with its last presence and
  // ann could not return.
  Await(a.socket->LeaveMatchAsync(id));
  Await(a.socket->JoinMatchAsync(id));
  Await(b.socket->SendMatchStateAsync(id, 0, "after"));
  Tick();
  EXPECT_EQ(a.Payloads(), std::vector<std::string>{"after"});
  // Bob's membership was never interrupted, so he gets both messages.
  EXPECT_EQ(b.Payloads(), (std::vector<std::string>{"before", "after"}));
}

// The threads call the server directly with session ids and bypass the sockets, whose events are
// then raised on the test's own thread by the tick.
TEST_F(MatchTest, SendsFromWorkerThreadsAllArrive) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  const std::string id = Await(a.socket->CreateMatchAsync(std::nullopt)).Id;
  Await(b.socket->JoinMatchAsync(id));
  const std::string sa = a.Sid();
  const std::string sb = b.Sid();
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (const std::string* sid : {&sa, &sb}) {
    // The pointer sid is copied into the thread because the loop variable changes with each pass.
    // The strings it points to outlive the threads, which are joined below.
    threads.emplace_back([this, sid, &id] {
      for (int i = 0; i < kPerThread; ++i) server.SocketSendMatchState(*sid, id, 0, "m", {});
    });
  }
  // The joins come before the tick so that the last send is queued by the time the events are
  // raised.
  for (auto& t : threads) t.join();
  Tick();
  // Two threads send 200 each and a sender receives its own messages too, so both players end with
  // 400.
  EXPECT_EQ(a.states.size(), 2u * kPerThread);
  EXPECT_EQ(b.states.size(), 2u * kPerThread);
}

TEST_F(MatchTest, NamedMatchesLabelsListingAndTokens) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  const std::string room = Await(a.socket->CreateMatchAsync(std::string("room-1"))).Id;
  // Creating a match under a name already in use leads to the existing one instead of a second.
  EXPECT_EQ(Await(b.socket->CreateMatchAsync(std::string("room-1"))).Id, room);
  const std::string town = AuthoritativeMatch("{\"area\":\"town\"}");
  const std::string sea = AuthoritativeMatch("{\"area\":\"sea\"}");
  Await(a.socket->JoinMatchAsync(town));
  IMatch joined = Await(b.socket->JoinMatchByTokenAsync(server.MakeMatchToken(sea)));
  EXPECT_EQ(joined.Id, sea);
  EXPECT_EQ(joined.Label, "{\"area\":\"sea\"}");

  // Two authoritative matches exist at this point; the label narrows the list to the town. Its
  // size is 1 because ann has joined it and bob has not yet.
  auto list = Await(ListMatchesAsync(client, a.session, 0, 10, 100, true, std::string("{\"area\":\"town\"}")));
  ASSERT_EQ(list.Matches.size(), 1u);
  EXPECT_EQ(list.Matches[0].MatchId, town);
  EXPECT_EQ(list.Matches[0].Size, 1);
  EXPECT_TRUE(list.Matches[0].Authoritative);
  // Asking for matches that are not authoritative with a lower bound of 2 finds the named room,
  // which holds ann and bob.
  auto relayed = Await(ListMatchesAsync(client, a.session, 2, std::nullopt, 100, false));
  ASSERT_EQ(relayed.Matches.size(), 1u);
  EXPECT_EQ(relayed.Matches[0].MatchId, room);
  // A token joins once.
  const std::string token = server.MakeMatchToken(town);
  Await(b.socket->JoinMatchByTokenAsync(token));
  EXPECT_TRUE(FailureOf<ApiResponseException>(b.socket->JoinMatchByTokenAsync(token)));
  auto unknown = FailureOf<ApiResponseException>(a.socket->JoinMatchAsync("nope."));
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->Message(), "Match not found");
}

TEST_F(MatchTest, TerminatedMatchTellsEveryPresenceAndIsGone) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  const std::string id = AuthoritativeMatch();
  Await(a.socket->JoinMatchAsync(id));
  Await(b.socket->JoinMatchAsync(id));
  Tick();
  // Code 1998 leaves 998 after the handler drops the thousands, which makes it terminate the
  // match.
  Await(a.socket->SendMatchStateAsync(id, 1998, ""));
  Tick();
  ASSERT_FALSE(b.presences.empty());
  // One event carries both leaves, bob's own among them. In an ordinary leave the others are told
  // and the leaver is not.
  EXPECT_EQ(b.presences.back().Leaves.size(), 2u);
  // The socket forgets the match on its own; bob never called leave.
  EXPECT_TRUE(b.socket->JoinedMatches().empty());
  auto failure = FailureOf<ApiResponseException>(b.socket->SendMatchStateAsync(id, 0, "x"));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Message(), "Match not found");
}

// Tests the server's switches for an imperfect delivery, which other tests can use to provoke it.
TEST_F(MatchTest, DuplicatedAndReorderedMessages) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  const std::string id = Await(a.socket->CreateMatchAsync(std::nullopt)).Id;
  Await(b.socket->JoinMatchAsync(id));
  // The count is used up by the first message: "one" comes twice, "two" once.
  server.DuplicateMessages(1);
  Await(a.socket->SendMatchStateAsync(id, 0, "one"));
  Await(a.socket->SendMatchStateAsync(id, 0, "two"));
  Tick();
  EXPECT_EQ(b.Payloads(), (std::vector<std::string>{"one", "one", "two"}));
  b.states.clear();
  // Swaps one message with the one after it, so "four" overtakes "three".
  server.ReorderMessages(1);
  Await(a.socket->SendMatchStateAsync(id, 0, "three"));
  Await(a.socket->SendMatchStateAsync(id, 0, "four"));
  Tick();
  EXPECT_EQ(b.Payloads(), (std::vector<std::string>{"four", "three"}));
}

// Sockets made without the main thread raise their events during the call that causes them. The
// test therefore does not tick before it looks at the lists.
TEST_F(MatchTest, EventsRaisedAtOnceWithoutTheMainThread) {
  Player& a = AddPlayer("ann", false);
  Player& b = AddPlayer("bob", false);
  const std::string id = Await(a.socket->CreateMatchAsync(std::nullopt)).Id;
  Await(b.socket->JoinMatchAsync(id));
  EXPECT_EQ(a.presences.size(), 1u);
  Await(b.socket->SendMatchStateAsync(id, 3, "now"));
  EXPECT_EQ(a.Payloads(), std::vector<std::string>{"now"});
  EXPECT_EQ(b.Payloads(), std::vector<std::string>{"now"});
}

// The server's own view: one connection's pushes as they leave the server.
struct KeptPushes final : RealtimeSink {
  // Keeps match states and lets other kinds of event pass unrecorded: get_if gives null for them.
  // It stores the shared pointer and not a copy of the state, as the test compares addresses.
  void Deliver(RealtimeEvent event) override {
    std::lock_guard lock(m);
    if (auto* state = std::get_if<SharedMatchState>(&event)) states.push_back(*state);
  }
  std::mutex m;
  std::vector<SharedMatchState> states;
};

// Works on the server without sockets to look at the pushes themselves. The leaves in the middle
// matter because they change the server's set of receivers, and those who remain must still be
// reached.
TEST_F(MatchTest, OneMessageIsOneRecordSharedByItsReceiversAfterLeavesInTheMiddle) {
  std::vector<std::shared_ptr<KeptPushes>> sinks;
  std::vector<std::string> sids;
  for (const char* name : {"ann", "bob", "cid", "dan"}) {
    const Session session = server.AuthenticateCustom(std::string("custom-") + name, name, true, {});
    sinks.push_back(std::make_shared<KeptPushes>());
    sids.push_back(server.SocketConnect(session, true, "en", sinks.back()).SessionId);
  }
  // Ann creates the match and is in it already, so the joins below start at index 1.
  const std::string id = server.SocketCreateMatch(sids[0], std::nullopt).Id;
  for (std::size_t i = 1; i < sids.size(); ++i) server.SocketJoinMatch(sids[i], id, {});
  // bob leaves from the middle of the match; cid's connection goes.
  server.SocketLeaveMatch(sids[1], id);
  server.SocketDisconnect(sids[2]);
  server.SocketSendMatchState(sids[3], id, 7, "after", {});
  ASSERT_EQ(sinks[0]->states.size(), 1u);
  ASSERT_EQ(sinks[3]->states.size(), 1u);
  EXPECT_TRUE(sinks[1]->states.empty());
  EXPECT_TRUE(sinks[2]->states.empty());
  // Equal addresses prove that ann and dan hold the same record; equal contents alone would also
  // fit two copies.
  EXPECT_EQ(sinks[0]->states[0].get(), sinks[3]->states[0].get());
  EXPECT_EQ(sinks[0]->states[0]->State, "after");
  EXPECT_EQ(sinks[0]->states[0]->OpCode, 7);
  ASSERT_TRUE(sinks[0]->states[0]->UserPresence);
  EXPECT_EQ(sinks[0]->states[0]->UserPresence->SessionId, sids[3]);
  // bob comes back at the end and is reached again.
  server.SocketJoinMatch(sids[1], id, {});
  server.SocketSendMatchState(sids[0], id, 8, "again", {});
  ASSERT_EQ(sinks[1]->states.size(), 1u);
  // Bob's first state is compared with dan's last, as dan already holds the earlier message that
  // bob missed.
  EXPECT_EQ(sinks[1]->states[0].get(), sinks[3]->states.back().get());
  EXPECT_EQ(sinks[1]->states[0]->State, "again");
}

}  // namespace

namespace {

// Admits a join whose metadata carries "key" equal to the one it was made with, refuses others with
// "wrong key"; ticks every 100 ms and records each tick's time, ending the match at its fifth.
class GateHandler final : public MatchHandler {
 public:
  // The key is the handler's own copy, while both lists belong to the fixture and are written
  // through pointers.
  GateHandler(std::string key, std::vector<std::int64_t>* ticks, std::vector<std::string>* joined)
      : key_(std::move(key)), ticks_(ticks), joined_(joined) {}
  void Received(MatchDispatcher&, const UserPresence&, std::int64_t, const std::string&) override {}
  // Decides on a join before it takes effect: no value admits the presence, a text refuses it and
  // becomes the joiner's error message.
  std::optional<std::string> JoinAttempt(MatchDispatcher& d, const UserPresence& presence,
                                         const std::map<std::string, std::string>& metadata) override {
    // The joining presence is not yet one of the match's.
    for (const UserPresence& p : d.Presences()) EXPECT_NE(p.SessionId, presence.SessionId);
    auto it = metadata.find("key");
    // A missing key is refused like a wrong one. The order matters, as the iterator may not be
    // read when nothing was found.
    if (it == metadata.end() || it->second != key_) return std::string("wrong key");
    return std::nullopt;
  }
  void Joined(MatchDispatcher&, const UserPresence& presence) override { joined_->push_back(presence.Username); }
  std::int64_t TickIntervalMs() const override { return 100; }
  void Tick(MatchDispatcher& d, std::int64_t nowMs) override {
    ticks_->push_back(nowMs);
    d.BroadcastMessage(5007, std::to_string(nowMs));
    // Counts the entries of the shared list, so two gate matches in one test would add up. The
    // broadcast stands before the end so that the fifth tick still reaches the players.
    if (ticks_->size() == 5) d.Terminate();
  }

 private:
  std::string key_;
  std::vector<std::int64_t>* ticks_;
  std::vector<std::string>* joined_;
};

class GateTest : public RealtimeTest {
 protected:
  std::string GateMatch(const std::string& key) {
    // The key is captured by value because the factory stays registered after this method has
    // returned.
    server.RegisterMatchHandler("gate", [this, key](const std::map<std::string, std::string>&) {
      return std::make_unique<GateHandler>(key, &ticks, &joined);
    });
    return server.CreateAuthoritativeMatch("gate", "{}");
  }
  std::vector<std::int64_t> ticks;
  std::vector<std::string> joined;
};

TEST_F(GateTest, AJoinAttemptSeesTheMetadataAndARefusalFailsTheJoinWithItsText) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  const std::string id = GateMatch("open sesame");
  auto failure = FailureOf<ApiResponseException>(b.socket->JoinMatchAsync(id, {{"key", "nope"}}));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Message(), "wrong key");
  EXPECT_EQ(failure->GrpcStatusCode(), static_cast<int>(GrpcCode::PermissionDenied));
  // The same join without metadata, which takes the handler's path for a missing key.
  failure = FailureOf<ApiResponseException>(b.socket->JoinMatchAsync(id));
  ASSERT_TRUE(failure);
  EXPECT_TRUE(b.socket->JoinedMatches().empty());
  EXPECT_TRUE(joined.empty()) << "a refused presence was told to the handler";

  const IMatch admitted = Await(a.socket->JoinMatchAsync(id, {{"key", "open sesame"}}));
  // A size of 1 shows that bob's two refused attempts left no presence behind.
  EXPECT_EQ(admitted.Size, 1);
  EXPECT_EQ(joined, std::vector<std::string>{"ann"});
  // The refused one was never a presence: the one admitted heard of no join.
  Tick();
  EXPECT_TRUE(a.presences.empty() || a.presences.back().Joins.empty());
}

// Drives the match clock by hand with absolute times in milliseconds. With an interval of 100 and
// a start at 1000, ticks are due at 1100, 1200 and so on up to the fifth at 1500.
TEST_F(GateTest, TicksComeForEachElapsedIntervalOfTheMatchClockAndMayEndTheMatch) {
  Player& a = AddPlayer("ann");
  const std::string id = GateMatch("k");
  Await(a.socket->JoinMatchAsync(id, {{"key", "k"}}));
  // The first advance starts the clock of the match: no tick yet.
  server.AdvanceMatches(1000);
  EXPECT_TRUE(ticks.empty());
  // One millisecond short of the first interval, so still nothing.
  server.AdvanceMatches(1099);
  EXPECT_TRUE(ticks.empty());
  server.AdvanceMatches(1100);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{1100}));
  // A long gap gets every interval it held, in order; the fifth ends the match.
  server.AdvanceMatches(1450);
  // The jump to 1450 makes up for 1200, 1300 and 1400. Each tick is given the time it was due and
  // not the time of the call, and the remaining 50 ms count towards 1500.
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{1100, 1200, 1300, 1400}));
  server.AdvanceMatches(10'000);
  // Dozens of intervals lie before 10000, but the handler ends the match in the tick of 1500, and
  // the catching up stops there.
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{1100, 1200, 1300, 1400, 1500}));
  Tick();
  const std::vector<std::string> left = server.MatchIds();
  EXPECT_EQ(std::count(left.begin(), left.end(), id), 0);
  // One broadcast came from each tick, including the one that ended the match.
  ASSERT_EQ(a.states.size(), 5u);
  EXPECT_EQ(a.states.back().State, "1500");
  server.AdvanceMatches(20'000);
  // A match that has ended is no longer advanced, however far the clock moves.
  EXPECT_EQ(ticks.size(), 5u);
}

}  // namespace
