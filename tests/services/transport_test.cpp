// The game server over loopback HTTP and WebSocket: every operation answers what the in-process
// server answers, every failure arrives as the same class, message and code, and the realtime
// socket carries matches, chat, notifications and status, and its end.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transport_fixture.hpp"

namespace lv::test {
namespace {

using gs::GameServerApi;

// ---------------------------------------------------------------------------- round trips

// Reads answered by the remote server and by the in-process one on the same state: equal JSON.
struct TransportRead {
  // Printed when the two answers differ, so that a failure in the comparing loop tells which read
  // went wrong.
  const char* name;
  // The server under test comes in twice, once as GameServerApi and once as RealtimeServerApi. The
  // loop passes the same object for both, so one table serves ordinary reads and realtime ones
  // such as ListNotifications, and each entry leaves the parameters it does not need unnamed.
  std::function<std::string(GameServerApi&, gs::RealtimeServerApi&, const gs::Session& a,
                            const gs::Session& b, const std::string& groupId)>
      read;
};

// Turns an answer into text with the wire's own encoder, so two answers of one type compare as
// strings and a mismatch prints readably. A field that ToJson does not write would not be compared
// here.
template <class T>
std::string TransportJson(const T& v) {
  return net::wire::Serialize(net::wire::ToJson(v));
}

// Builds a small world through the remote server, compares a table of reads taken both ways, then
// undoes the writes one by one. The order matters: later steps use the ids, friendships and group
// made earlier, and the checks on `server` look at the same state that the remote calls changed.
TEST_F(TransportTest, EveryOperationChangesAndReadsTheWorldAsInProcess) {
  // The answer starts with the caller's id, so the check on it below shows that the session's
  // identity reached the handler as well as the payload.
  server.RegisterRpc("echo", [](const gs::RpcContext& ctx, const std::string& payload) {
    return ctx.userId + ":" + payload;
  });
  // Sign-ins and sessions, over the wire.
  gs::Session a = remote->AuthenticateCustom("custom-alice", std::string("alice"), true, {{"k", "v"}});
  EXPECT_TRUE(a.Created);
  EXPECT_EQ(a.Username, "alice");
  EXPECT_EQ(a.Vars.at("k"), "v");
  gs::Session b = remote->AuthenticateDevice("device-bob-0001", std::string("bob"), true, {});
  // The refreshed session is kept apart from `a`, which goes on being used for the rest of the
  // test. Only `a2` is logged out at the end.
  gs::Session a2 = remote->SessionRefresh(a, {});
  EXPECT_EQ(a2.UserId, a.UserId);
  EXPECT_FALSE(a2.AuthToken.empty());

  remote->LinkDevice(a, "device-alice-01");
  remote->LinkCustom(b, "custom-bob");
  remote->UpdateAccount(a, gs::AccountUpdate{.DisplayName = "Alice A", .Location = "Town"});
  EXPECT_EQ(server.GetAccount(a).User.DisplayName, "Alice A");
  EXPECT_EQ(remote->CallRpc(a, "echo", "{\"x\":1}").Payload, a.UserId + ":{\"x\":1}");

  // room1 may be read by everyone and room2 by its owner alone. room2 is deleted right after, so
  // the later listing finds one object of the two, and bob's read asks for one object that exists
  // and one that does not.
  auto acks = remote->WriteStorageObjects(
      a, {{"house", "room1", "{\"n\":1}", "", gs::kStoragePublicRead, gs::kStorageOwnerWrite},
          {"house", "room2", "{\"n\":2}", "", gs::kStorageOwnerRead, gs::kStorageOwnerWrite}});
  ASSERT_EQ(acks.size(), 2u);
  EXPECT_EQ(acks[0].UserId, a.UserId);
  remote->DeleteStorageObjects(a, {{"house", "room2", "", ""}});

  // Alice names bob by id and bob names alice by username, which covers both ways of addressing a
  // friend. It takes both calls to make the pair mutual, and the later listing by
  // FriendState::Friend counts on that.
  remote->AddFriends(a, {b.UserId}, {});
  remote->AddFriends(b, {}, {"alice"});
  // The name starts with "Club:" so that the "Club:%" filter used by the reads, and again after
  // the deletion, matches it.
  gs::Group group = remote->CreateGroup(a, gs::GroupCreate{.Name = "Club:Gardens", .Open = true});
  EXPECT_EQ(group.CreatorId, a.UserId);
  remote->UpdateGroup(a, group.Id, gs::GroupUpdate{.Description = "flowers"});
  remote->JoinGroup(b, group.Id);
  // Bob has to have joined before he can be promoted. The list_group_users read below asks for the
  // Admin state, which is where this puts him.
  remote->PromoteGroupUsers(a, group.Id, {b.UserId});
  // The board is made in process, before either player writes a score to it.
  server.CreateLeaderboard("flowers");
  auto board = remote->WriteLeaderboardRecord(a, "flowers", 42, 7, "{\"m\":1}");
  EXPECT_EQ(board.Score, 42);
  (void)remote->WriteLeaderboardRecord(b, "flowers", 50, 0, "{}");
  server.SendNotification(a.UserId, "hello", "{\"x\":1}", 101, "", true);
  server.SendNotification(a.UserId, "again", "{\"x\":2}", 102, "", true);
  // Two notifications were sent and one is deleted by the id read here, so one remains to be
  // compared and counted. It does not matter which of the two comes first.
  const std::string firstNote = server.ListNotifications(a, 10, "").Notifications.at(0).Id;
  remote->DeleteNotifications(a, {firstNote});

  // Each lambda is generic and stored in the std::function of TransportRead, so its `auto&`
  // parameters become the interface types named there. Every entry returns the JSON of one read.
  const std::vector<TransportRead> reads = {
      {"get_account", [](auto& api, auto&, auto& a, auto&, auto&) { return TransportJson(api.GetAccount(a)); }},
      {"read_storage",
       [](auto& api, auto&, auto& a, auto& b, auto&) {
         return TransportJson(api.ReadStorageObjects(
             b, {{"house", "room1", a.UserId, ""}, {"house", "room2", a.UserId, ""}}));
       }},
      {"list_storage",
       [](auto& api, auto&, auto& a, auto&, auto&) {
         return TransportJson(api.ListStorageObjects(a, "house", a.UserId, 10, ""));
       }},
      {"get_users",
       [](auto& api, auto&, auto& a, auto& b, auto&) {
         return TransportJson(api.GetUsers(a, {b.UserId}, {"alice"}, {}));
       }},
      {"list_friends",
       [](auto& api, auto&, auto& a, auto&, auto&) {
         return TransportJson(api.ListFriends(a, std::nullopt, 0, ""));
       }},
      {"list_groups",
       [](auto& api, auto&, auto& a, auto&, auto&) {
         return TransportJson(api.ListGroups(a, gs::GroupQuery{.Name = "Club:%"}));
       }},
      {"list_user_groups",
       [](auto& api, auto&, auto&, auto& b, auto&) {
         return TransportJson(api.ListUserGroups(b, b.UserId, std::nullopt, 0, ""));
       }},
      {"list_group_users",
       [](auto& api, auto&, auto& a, auto&, auto& groupId) {
         return TransportJson(api.ListGroupUsers(a, groupId, gs::GroupUserState::Admin, 0, ""));
       }},
      {"list_leaderboard_records",
       [](auto& api, auto&, auto& a, auto&, auto&) {
         return TransportJson(api.ListLeaderboardRecords(a, "flowers", {a.UserId}, 10, ""));
       }},
      {"list_leaderboard_records_around_owner",
       [](auto& api, auto&, auto& a, auto&, auto&) {
         return TransportJson(api.ListLeaderboardRecordsAroundOwner(a, "flowers", a.UserId, 3));
       }},
      {"list_notifications",
       [](auto&, auto& rt, auto& a, auto&, auto&) {
         return TransportJson(rt.ListNotifications(a, 10, ""));
       }},
      {"list_matches",
       [](auto&, auto& rt, auto& a, auto&, auto&) {
         return TransportJson(rt.ListMatches(a, std::nullopt, 10, 0, std::nullopt, std::nullopt));
       }},
  };
  // Nothing is written between the two reads of an entry, so a difference can only come from the
  // way the answer travelled. The remote read goes first and the direct one second.
  for (const auto& r : reads) {
    const std::string there = r.read(*remote, *remote, a, b, group.Id);
    const std::string here = r.read(server, server, a, b, group.Id);
    EXPECT_EQ(there, here) << r.name;
  }
  // What the writes did, seen in process.
  EXPECT_EQ(server.GetAccount(a).DeviceIds, std::vector<std::string>{"device-alice-01"});
  EXPECT_EQ(server.GetAccount(b).CustomId, "custom-bob");
  EXPECT_EQ(server.ListStorageObjects(a, "house", a.UserId, 10, "").Objects.size(), 1u);
  EXPECT_EQ(server.ListFriends(a, gs::FriendState::Friend, 0, "").Friends.size(), 1u);
  EXPECT_EQ(server.ListNotifications(a, 10, "").Notifications.size(), 1u);

  // The undoing operations.
  remote->KickGroupUsers(a, group.Id, {b.UserId});
  remote->AddGroupUsers(a, group.Id, {b.UserId});
  remote->LeaveGroup(b, group.Id);
  remote->DeleteGroup(a, group.Id);
  EXPECT_TRUE(server.ListGroups(a, gs::GroupQuery{.Name = "Club:%"}).Groups.empty());
  remote->DeleteLeaderboardRecord(a, "flowers");
  // Bob's score of 50 is still on the board. The check looks at OwnerRecords for alice alone,
  // which is empty once her own record is gone.
  EXPECT_TRUE(server.ListLeaderboardRecords(a, "flowers", {a.UserId}, 0, "").OwnerRecords.empty());
  // Blocking moves bob from the Friend state to the Blocked one, still as one entry. Deleting then
  // takes the entry away altogether, which is why the last listing filters by no state.
  remote->BlockFriends(a, {b.UserId}, {});
  EXPECT_EQ(server.ListFriends(a, gs::FriendState::Blocked, 0, "").Friends.size(), 1u);
  remote->DeleteFriends(a, {b.UserId}, {});
  EXPECT_TRUE(server.ListFriends(a, std::nullopt, 0, "").Friends.empty());
  // Each account loses the id it was linked with later and keeps the one it was created with:
  // alice her custom id, bob his device id.
  remote->UnlinkDevice(a, "device-alice-01");
  remote->UnlinkCustom(b, "custom-bob");
  EXPECT_TRUE(server.GetAccount(a).DeviceIds.empty());
  remote->SessionLogout(a2);
  // A refresh with the logged-out session has to be refused. FailureOfCall hands back the
  // exception that the call threw, and the assertion stops the test before a null result is
  // dereferenced.
  auto afterLogout = FailureOfCall([&] { (void)remote->SessionRefresh(a2, {}); });
  ASSERT_NE(afterLogout, nullptr);
  EXPECT_EQ(afterLogout->TypeName(), gs::ApiResponseException::kTypeName);
}

// ---------------------------------------------------------------------------- failures

struct TransportFailureCase {
  // Shown through SCOPED_TRACE beside any check that fails while this case runs.
  const char* name;
  gs::Fault fault;
};

// Makes the same fault happen once in process and once over the wire and compares the two
// exceptions. The in-process one is the reference, so no expected text or code is written down
// here.
TEST_F(TransportTest, EveryFailureArrivesAsTheSameClassMessageAndCode) {
  const gs::Session a = SignIn("alice");
  // Builds a fault from the parts a case cares about. Without a message the optional stays empty,
  // which is not the same as a message that is present but has no characters; the cancel case
  // passes the latter on purpose, to see that the difference does not disturb the comparison.
  auto fault = [](gs::FaultKind kind, std::optional<std::string> message = std::nullopt,
                  gs::GrpcCode code = gs::GrpcCode::Internal) {
    gs::Fault f;
    f.kind = kind;
    f.message = std::move(message);
    f.code = static_cast<int>(code);
    return f;
  };
  const std::vector<TransportFailureCase> cases = {
      {"server error", fault(gs::FaultKind::ServerError)},
      {"not found", fault(gs::FaultKind::ServerError, "Nothing here", gs::GrpcCode::NotFound)},
      {"invalid", fault(gs::FaultKind::ServerError, "Bad value", gs::GrpcCode::InvalidArgument)},
      {"unauthenticated",
       fault(gs::FaultKind::ServerError, "Auth token invalid", gs::GrpcCode::Unauthenticated)},
      {"gateway unavailable", fault(gs::FaultKind::ServiceUnavailable)},
      {"offline", fault(gs::FaultKind::Offline)},
      {"name resolution", fault(gs::FaultKind::NameResolution)},
      {"time-out", fault(gs::FaultKind::TimeOut)},
      {"cancel with no message", fault(gs::FaultKind::Cancel, std::string())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is tried on a built-in operation and on a procedure called by name, since faults
    // are injected under an operation's name and the two kinds are called through different
    // methods. Both elements must be std::string for the braced list to have one type.
    for (auto op : {std::string(gs::operation::GetAccount), gs::RpcOperation("missing")}) {
      server.InjectFault(op, c.fault);
      auto here = FailureOfCall([&] {
        if (op == gs::operation::GetAccount) {
          (void)server.GetAccount(a);
        } else {
          (void)server.CallRpc(a, "missing", "{}");
        }
      });
      // Set again for the remote call, so that the second call does not depend on whether the
      // first one used the fault up.
      server.InjectFault(op, c.fault);
      auto there = FailureOfCall([&] {
        if (op == gs::operation::GetAccount) {
          (void)remote->GetAccount(a);
        } else {
          (void)remote->CallRpc(a, "missing", "{}");
        }
      });
      ASSERT_NE(here, nullptr);
      ASSERT_NE(there, nullptr);
      EXPECT_EQ(there->TypeName(), here->TypeName());
      EXPECT_EQ(there->FullText(), here->FullText());
      // Whether a failure counts as transient is compared separately from its class, because
      // callers can decide on that answer alone.
      EXPECT_EQ(gs::IsTransient(*there), gs::IsTransient(*here));
      const auto* apiHere = dynamic_cast<const gs::ApiResponseException*>(here.get());
      const auto* apiThere = dynamic_cast<const gs::ApiResponseException*>(there.get());
      // Either both failures are API responses or neither is. This has to stop the test on a
      // mismatch, since the block below looks only at `apiHere` before it dereferences both
      // pointers.
      ASSERT_EQ(apiHere == nullptr, apiThere == nullptr);
      if (apiHere != nullptr) {
        EXPECT_EQ(apiThere->StatusCode(), apiHere->StatusCode());
        EXPECT_EQ(apiThere->GrpcStatusCode(), apiHere->GrpcStatusCode());
      }
      // Drops whatever is left of the fault, so that the next operation or case starts without it.
      server.ClearFaults();
    }
  }
}

// Here the failures are not injected: the server refuses for its own reasons, and each refusal is
// compared between the two ways of calling, as in the test before.
TEST_F(TransportTest, TheServersOwnRefusalsAndTheRealtimeFailuresMatchInProcess) {
  const gs::Session a = SignIn("alice");
  // The return type is spelled out because the body only throws. Left to deduction it would be
  // void, which does not fit a handler that returns a string.
  server.RegisterRpc("refuse", [](const gs::RpcContext&, const std::string&) -> std::string {
    throw gs::RpcError(gs::GrpcCode::PermissionDenied, "Not yours");
  });
  // A copy whose token has one character too many, so it no longer equals the token that was
  // issued. `a` itself stays valid for the cases that need a good session.
  gs::Session forged = a;
  forged.AuthToken += "x";
  auto sinkHere = std::make_shared<RecordingSink>();
  // The same session is connected once on each side, since a connection id is used with the side
  // that gave it out. The loop passes `sidHere` to the in-process calls and `sidThere` to the
  // remote ones.
  const auto sidHere = server.SocketConnect(a, true, "en", sinkHere).SessionId;
  auto sinkThere = std::make_shared<RecordingSink>();
  const auto sidThere = remote->SocketConnect(a, true, "en", sinkThere).SessionId;

  struct Case {
    const char* name;
    std::function<void(GameServerApi&, gs::RealtimeServerApi&, const std::string& sid)> call;
  };
  // The cases capture the sessions by reference and run inside this test, while those are alive.
  // For the unknown custom id the false argument matters: with true, as in the sign-ins of the
  // first test, the call would create the account and not fail.
  const std::vector<Case> cases = {
      {"handler's refusal", [&](auto& api, auto&, auto&) { (void)api.CallRpc(a, "refuse", "{}"); }},
      {"unknown procedure", [&](auto& api, auto&, auto&) { (void)api.CallRpc(a, "nope", "{}"); }},
      {"forged token", [&](auto& api, auto&, auto&) { (void)api.GetAccount(forged); }},
      {"missing token", [&](auto& api, auto&, auto&) { (void)api.GetAccount(gs::Session{}); }},
      {"unknown custom id",
       [&](auto& api, auto&, auto&) { (void)api.AuthenticateCustom("custom-nobody", {}, false, {}); }},
      {"bad storage value",
       [&](auto& api, auto&, auto&) {
         (void)api.WriteStorageObjects(a, {{"c", "k", "not json", "", 1, 1}});
       }},
      {"unknown match",
       [&](auto&, auto& rt, auto& sid) { (void)rt.SocketJoinMatch(sid, "no-such-match", {}); }},
      {"chat outside the channel",
       [&](auto&, auto& rt, auto& sid) { (void)rt.SocketWriteChatMessage(sid, "2...x", "{}"); }},
      {"match state to an unknown match",
       [&](auto&, auto& rt, auto& sid) { rt.SocketSendMatchState(sid, "nope", 1, "x", {}); }},
      {"connect with a forged token",
       [&](auto&, auto& rt, auto&) {
         (void)rt.SocketConnect(forged, true, "en", std::make_shared<RecordingSink>());
       }},
      {"unknown connection",
       [&](auto&, auto& rt, auto&) { (void)rt.SocketCreateMatch("no-such-connection", {}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto here = FailureOfCall([&] { c.call(server, server, sidHere); });
    auto there = FailureOfCall([&] { c.call(*remote, *remote, sidThere); });
    ASSERT_NE(here, nullptr);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->TypeName(), here->TypeName());
    EXPECT_EQ(there->FullText(), here->FullText());
    const auto* apiHere = dynamic_cast<const gs::ApiResponseException*>(here.get());
    const auto* apiThere = dynamic_cast<const gs::ApiResponseException*>(there.get());
    ASSERT_EQ(apiHere == nullptr, apiThere == nullptr);
    if (apiHere != nullptr) {
      EXPECT_EQ(apiThere->StatusCode(), apiHere->StatusCode());
      EXPECT_EQ(apiThere->GrpcStatusCode(), apiHere->GrpcStatusCode());
    }
  }
}

// Two ways for a connect to fail before there is a connection: turned away, which must surface as
// a WebException, and left hanging, which must surface as ConnectHangs.
TEST_F(TransportTest, RefusedAndHangingConnectsRaiseWhatTheSocketExpects) {
  const gs::Session a = SignIn("alice");
  // The count of one covers just the next connect, so nothing has to be reset before the hanging
  // case.
  server.RefuseConnects(1);
  auto refused = FailureOfCall(
      [&] { (void)remote->SocketConnect(a, true, "en", std::make_shared<RecordingSink>()); });
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->TypeName(), gs::WebException::kTypeName);
  // This is a switch and not a count, so it is turned off again at the end. EXPECT_THROW lets the
  // test run on after a failure, so that line is reached either way.
  server.SetConnectHangs(true);
  EXPECT_THROW((void)remote->SocketConnect(a, true, "en", std::make_shared<RecordingSink>()),
               gs::ConnectHangs);
  server.SetConnectHangs(false);
}

// ---------------------------------------------------------------------------- realtime

TEST_F(TransportTest, MatchesRelayStateBetweenTwoRemoteSockets) {
  RemotePlayer a = Connect("alice");
  RemotePlayer b = Connect("bob");
  const gs::IMatch created = remote->SocketCreateMatch(a.self.SessionId, std::nullopt);
  const gs::IMatch joined = remote->SocketJoinMatch(b.self.SessionId, created.Id, {});
  EXPECT_EQ(joined.Id, created.Id);
  // The joiner's answer lists the member who was there before him, alice, and not himself.
  ASSERT_EQ(joined.Presences.size(), 1u);
  EXPECT_EQ(joined.Presences[0].UserId, a.session.UserId);
  // The sink keeps what it has received and WaitFor returns all of the type so far. The first
  // presence event is therefore bob's join, and his leaving is found further down by waiting for
  // two events and taking index 1.
  auto joins = a.sink->WaitFor<gs::IMatchPresenceEvent>();
  ASSERT_EQ(joins[0].Joins.size(), 1u);
  EXPECT_EQ(joins[0].Joins[0].SessionId, b.self.SessionId);

  // Bytes that are not text cross as they are; both members (the sender too) receive them.
  const std::string payload("\x00\xff\x01move", 7);
  // The empty list at the end names no receivers in particular, which sends the message to every
  // member.
  remote->SocketSendMatchState(a.self.SessionId, created.Id, 3, payload, {});
  auto atB = b.sink->WaitFor<gs::SharedMatchState>();
  EXPECT_EQ(atB[0]->MatchId, created.Id);
  EXPECT_EQ(atB[0]->OpCode, 3);
  EXPECT_EQ(atB[0]->State, payload);
  ASSERT_TRUE(atB[0]->UserPresence.has_value());
  EXPECT_EQ(atB[0]->UserPresence->SessionId, a.self.SessionId);
  EXPECT_EQ(a.sink->WaitFor<gs::SharedMatchState>()[0]->State, payload);
  // Only to the presences chosen.
  remote->SocketSendMatchState(b.self.SessionId, created.Id, 4, "to-a", {a.self});
  // Alice already holds the copy of her own first message, so she waits for two and the new one is
  // at index 1.
  auto atA = a.sink->WaitFor<gs::SharedMatchState>(2);
  EXPECT_EQ(atA[1]->State, "to-a");
  // Bob sent the second message but was not among its receivers, so he still has only the first.
  // This is looked at after alice's copy has arrived, when the message has already been relayed.
  EXPECT_EQ(b.sink->Of<gs::SharedMatchState>().size(), 1u);

  remote->SocketLeaveMatch(b.self.SessionId, created.Id);
  auto leaves = a.sink->WaitFor<gs::IMatchPresenceEvent>(2);
  ASSERT_EQ(leaves[1].Leaves.size(), 1u);
  EXPECT_EQ(leaves[1].Leaves[0].SessionId, b.self.SessionId);
  // Alice is still in the match, so it goes on being listed after bob has left.
  EXPECT_TRUE(remote->ListMatches(a.session, std::nullopt, std::nullopt, 10, false, std::nullopt)
                  .Matches.size() == 1);
}

// Messages that come faster than a receiver's socket writes them go out together; each still
// arrives once, whole, and in the order its sender sent it.
TEST_F(TransportTest, AFloodOfMatchMessagesArrivesWholeAndInEachSendersOrder) {
  RemotePlayer a = Connect("alice");
  RemotePlayer b = Connect("bob");
  RemotePlayer c = Connect("cid");
  const gs::IMatch match = remote->SocketCreateMatch(a.self.SessionId, std::nullopt);
  (void)remote->SocketJoinMatch(b.self.SessionId, match.Id, {});
  (void)remote->SocketJoinMatch(c.self.SessionId, match.Id, {});
  // Two senders with 400 messages each make the 800 that bob waits for.
  constexpr int kEach = 400;
  // The text carries its sender, its number and a filling whose length runs from 0 to 96, so
  // neighbouring messages differ in size. Number 100 from 'a' gives "a100:xxx", and number 97 ends
  // at the colon. A message cut or joined at the wrong place would not match when it is rebuilt
  // below.
  auto message = [](char sender, int k) { return std::string(1, sender) + std::to_string(k) + ":" + std::string(k % 97, 'x'); };
  std::vector<std::thread> senders;
  for (const RemotePlayer* p : {&a, &c}) {
    // `p` is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference and outlives them, as they are joined in this test. Both threads send
    // through the same `remote` object.
    senders.emplace_back([&, p] {
      const char sender = p == &a ? 'a' : 'c';
      for (int k = 0; k < kEach; ++k) remote->SocketSendMatchState(p->self.SessionId, match.Id, 7, message(sender, k), {});
    });
  }
  for (std::thread& t : senders) t.join();
  const auto atB = b.sink->WaitFor<gs::SharedMatchState>(2 * kEach);
  // WaitFor promises at least this many, so the exact size is checked as well: an extra message
  // that had arrived would show here.
  ASSERT_EQ(atB.size(), 2u * kEach);
  // The number expected next from each sender, starting at 0 when a sender is first looked up. The
  // two senders may interleave in any way; only the order within each one is fixed.
  std::map<char, int> next;
  for (const gs::SharedMatchState& state : atB) {
    const char sender = state->State.front();
    // std::stoi stops at the colon, so "a12:xxx" without its first letter gives 12.
    const int k = std::stoi(state->State.substr(1));
    // A lost, repeated or swapped message breaks the count. After 0 and 1, for example, the
    // arrival of 3 is compared with 2 and fails.
    EXPECT_EQ(k, next[sender]++) << "from " << sender;
    EXPECT_EQ(state->State, message(sender, k));
    EXPECT_EQ(state->OpCode, 7);
  }
  EXPECT_EQ(next['a'], kEach);
  EXPECT_EQ(next['c'], kEach);
}

// One pair of players goes through chat, notifications, status and parties in turn. The sinks are
// not emptied between the parts, but each part waits for a type of event of its own.
TEST_F(TransportTest, ChatNotificationsStatusAndPartiesCrossTheSocket) {
  RemotePlayer a = Connect("alice");
  RemotePlayer b = Connect("bob");
  const gs::IChannel ca = remote->SocketJoinChat(a.self.SessionId, "plaza", gs::ChannelType::Room, true, false);
  const gs::IChannel cb = remote->SocketJoinChat(b.self.SessionId, "plaza", gs::ChannelType::Room, true, false);
  EXPECT_EQ(ca.Id, cb.Id);
  EXPECT_EQ(cb.Presences.size(), 1u);
  EXPECT_FALSE(a.sink->WaitFor<gs::IChannelPresenceEvent>().empty());
  const auto ack = remote->SocketWriteChatMessage(a.self.SessionId, ca.Id, "{\"text\":\"hi\"}");
  auto messages = b.sink->WaitFor<gs::IApiChannelMessage>();
  EXPECT_EQ(messages[0].MessageId, ack.MessageId);
  EXPECT_EQ(messages[0].Content, "{\"text\":\"hi\"}");
  (void)remote->SocketUpdateChatMessage(a.self.SessionId, ca.Id, ack.MessageId, "{\"text\":\"hey\"}");
  // One entry with the new text: the update replaced the message and did not add a second one. The
  // history is read before the message is removed below.
  const auto history = remote->ListChannelMessages(b.session, ca.Id, 10, true, "");
  ASSERT_EQ(history.Messages.size(), 1u);
  EXPECT_EQ(history.Messages[0].Content, "{\"text\":\"hey\"}");
  (void)remote->SocketRemoveChatMessage(a.self.SessionId, ca.Id, ack.MessageId);
  remote->SocketLeaveChat(b.self.SessionId, cb.Id);

  // The last argument stores the notification too, so bob receives it on his socket and also finds
  // it in the list that is read afterwards.
  server.SendNotification(b.session.UserId, "gift", "{\"item\":3}", 7, a.session.UserId, true);
  auto notes = b.sink->WaitFor<gs::IApiNotification>();
  EXPECT_EQ(notes[0].Subject, "gift");
  EXPECT_EQ(notes[0].SenderId, a.session.UserId);
  EXPECT_EQ(remote->ListNotifications(b.session, 10, "").Notifications.size(), 1u);

  // Alice has to follow bob before he changes his status, since the change is reported to
  // followers. The answer already holds one presence because bob is connected.
  const gs::IStatus followed = remote->SocketFollowUsers(a.self.SessionId, {b.session.UserId}, {});
  EXPECT_EQ(followed.Presences.size(), 1u);
  remote->SocketUpdateStatus(b.self.SessionId, std::string("gardening"));
  auto statuses = a.sink->WaitFor<gs::IStatusPresenceEvent>();
  // The newest event is taken and not the first, so that an earlier report about bob would not be
  // mistaken for this change.
  ASSERT_FALSE(statuses.back().Joins.empty());
  EXPECT_EQ(statuses.back().Joins[0].Status, "gardening");
  remote->SocketUnfollowUsers(a.self.SessionId, {b.session.UserId});

  const gs::IParty party = remote->SocketCreateParty(a.self.SessionId, true, 4);
  (void)remote->SocketJoinParty(b.self.SessionId, party.Id);
  // Built with its length, 3, for the same reason as the match payload: the first byte is zero.
  const std::string data("\x00\x01\xfe", 3);
  remote->SocketSendPartyData(b.self.SessionId, party.Id, 9, data);
  auto partyData = a.sink->WaitFor<gs::IPartyData>();
  EXPECT_EQ(partyData[0].Data, data);
  EXPECT_EQ(partyData[0].OpCode, 9);
  remote->SocketLeaveParty(b.self.SessionId, party.Id);
  remote->SocketCloseParty(a.self.SessionId, party.Id);
}

TEST_F(TransportTest, ADisconnectEndsTheConnectionOnTheWorldBeforeItReturns) {
  RemotePlayer a = Connect("alice");
  RemotePlayer b = Connect("bob");
  const gs::IMatch match = remote->SocketCreateMatch(a.self.SessionId, std::nullopt);
  (void)remote->SocketJoinMatch(b.self.SessionId, match.Id, {});
  remote->SocketDisconnect(b.self.SessionId);
  // Looked at right after the call, without waiting. A disconnect that returned before the server
  // had let the connection go could still leave one here.
  EXPECT_EQ(server.SocketsOf(b.session.UserId).size(), 0u);
  EXPECT_EQ(a.sink->WaitFor<gs::IMatchPresenceEvent>(2)[1].Leaves.size(), 1u);
  // An end that the client asked for itself is not reported to it as a close by the server.
  EXPECT_TRUE(b.sink->Of<gs::SocketClosedByServer>().empty());
  EXPECT_THROW(remote->SocketLeaveMatch(b.self.SessionId, match.Id),
               gs::SocketNotConnectedException);
}

TEST_F(TransportTest, AConnectionTheWorldDropsIsClosedOnce) {
  RemotePlayer a = Connect("alice");
  server.DropConnections(a.session.UserId);
  EXPECT_EQ(a.sink->WaitFor<gs::SocketClosedByServer>().size(), 1u);
  // Leaves time for a second close to arrive. Without the pause, the count after it would say
  // little about repeats.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(a.sink->Of<gs::SocketClosedByServer>().size(), 1u);
  EXPECT_THROW((void)remote->SocketCreateMatch(a.self.SessionId, std::nullopt),
               gs::SocketNotConnectedException);
}

TEST_F(TransportTest, AStoppedWorldClosesItsSocketsAndRefusesWhatFollows) {
  RemotePlayer a = Connect("alice");
  const gs::IMatch match = remote->SocketCreateMatch(a.self.SessionId, std::nullopt);
  // Only the gateway stops. The `server` object behind it lives on, so it can be asked whether the
  // connections of its players have ended.
  gateway->Stop();
  EXPECT_EQ(a.sink->WaitFor<gs::SocketClosedByServer>().size(), 1u);
  EXPECT_TRUE(server.SocketsOf(a.session.UserId).empty());
  EXPECT_THROW(remote->SocketLeaveMatch(a.self.SessionId, match.Id),
               gs::SocketNotConnectedException);
  auto request = FailureOfCall([&] { (void)remote->GetAccount(a.session); });
  ASSERT_NE(request, nullptr);
  // With nobody listening, an ordinary request has to fail with the same text as the connect
  // failure that the library itself makes, while a socket connect is checked by its class and by
  // the word it contains.
  EXPECT_EQ(request->FullText(), gs::MakeConnectFailure().FullText());
  auto connect = FailureOfCall(
      [&] { (void)remote->SocketConnect(a.session, true, "en", std::make_shared<RecordingSink>()); });
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(connect->TypeName(), gs::WebException::kTypeName);
  EXPECT_NE(connect->FullText().find("ConnectFailure"), std::string::npos);
}

// Needs no fixture, as it makes a server and two gateways of its own. The first gateway's port is
// read after its start and given to the second, whose Start must then throw and name the address
// and port that were taken.
TEST(TransportGatewayTest, AnAddressInUseIsNamedInTheFailure) {
  gs::LocalServer server;
  net::WorldGateway first(net::GatewayOptions{}, server, server);
  first.Start();
  net::GatewayOptions same;
  same.port = first.Port();
  net::WorldGateway second(same, server, server);
  try {
    second.Start();
    // Reached only when Start did not throw, which without this line would pass unnoticed.
    ADD_FAILURE() << "the second gateway started";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("127.0.0.1:" + std::to_string(first.Port())),
              std::string::npos)
        << e.what();
  }
}

// Admits a join only with the metadata {"password": "secret"}; ticks every 50 ms with a push.
class PasswordHandler final : public gs::MatchHandler {
 public:
  void Received(gs::MatchDispatcher&, const gs::UserPresence&,
                std::int64_t, const std::string&) override {}
  // An empty optional lets the player in, and a text refuses him with that text as the reason. The
  // test below finds the same text as the message of the exception.
  std::optional<std::string> JoinAttempt(gs::MatchDispatcher&,
                                         const gs::UserPresence&,
                                         const std::map<std::string, std::string>& metadata) override {
    auto it = metadata.find("password");
    if (it == metadata.end() || it->second != "secret") return std::string("The password is incorrect.");
    return std::nullopt;
  }
  std::int64_t TickIntervalMs() const override { return 50; }
  // Sends the tick's time as text, so a receiver can tell which tick a message came from.
  void Tick(gs::MatchDispatcher& d, std::int64_t nowMs) override {
    d.BroadcastMessage(5009, std::to_string(nowMs));
  }
};

TEST_F(TransportTest, JoinAttemptsAndTicksCrossTheSocketAsInProcess) {
  server.RegisterMatchHandler("password", [](const std::map<std::string, std::string>&) {
    return std::make_unique<PasswordHandler>();
  });
  // The handler's name must be registered before this call, which looks it up to make the match.
  const std::string id = server.CreateAuthoritativeMatch("password", "{}");
  RemotePlayer a = Connect("alice");
  auto refused = FailureOfCall([&] { remote->SocketJoinMatch(a.self.SessionId, id, {{"password", "guess"}}); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->TypeName(), gs::ApiResponseException::kTypeName);
  EXPECT_EQ(refused->Message(), "The password is incorrect.");
  EXPECT_EQ(static_cast<const gs::ApiResponseException&>(*refused).GrpcStatusCode(),
            static_cast<int>(gs::GrpcCode::PermissionDenied));
  const gs::IMatch joined = remote->SocketJoinMatch(a.self.SessionId, id, {{"password", "secret"}});
  EXPECT_EQ(joined.Id, id);
  server.AdvanceMatches(0);
  // With a tick every 50 ms, moving from 0 to 120 passes 50 and 100, and the next would be at 150.
  // The states are those due times and not 120, and there is none for time 0, hence exactly two
  // messages.
  server.AdvanceMatches(120);
  auto ticks = a.sink->WaitFor<gs::SharedMatchState>(2);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0]->OpCode, 5009);
  EXPECT_EQ(ticks[0]->State, "50");
  EXPECT_EQ(ticks[1]->State, "100");
}

// ---------------------------------------------------------------------------- workers

// Calls of a procedure that return once `expected` of them are inside it at once ("together"),
// or after a while without them ("alone"); or, with expected 0, once released.
struct HeldProcedure {
  // Guards the three values below, which the handlers change or read on other threads while a test
  // waits.
  std::mutex m;
  std::condition_variable cv;
  // Counts the calls that have entered and is not lowered when one returns, so it is the number of
  // calls so far.
  int inside = 0;
  int expected = 0;
  bool released = false;

  // The handler keeps a pointer to this object, so the object has to outlive its calls. The tests
  // see to that by joining their callers before it goes out of scope.
  gs::RpcHandler Handler() {
    return [this](const gs::RpcContext&, const std::string&) {
      std::unique_lock lock(m);
      ++inside;
      // The calls being held and WaitInside wait on the same condition variable, so all of them
      // are woken to look at the new count.
      cv.notify_all();
      // The wait gives up the mutex, which lets further calls enter and be counted. It returns the
      // condition's last value, so after three seconds without the others it is false and the
      // answer becomes "alone".
      const bool together =
          cv.wait_for(lock, std::chrono::seconds(3), [&] { return expected > 0 ? inside >= expected : released; });
      return std::string(together ? "together" : "alone");
    };
  }
  // Blocks until `n` calls have entered, or for three seconds at most. A test uses it to be sure
  // that a request is at work before it goes on.
  void WaitInside(int n) {
    std::unique_lock lock(m);
    cv.wait_for(lock, std::chrono::seconds(3), [&] { return inside >= n; });
  }
  // Stays in force: with `expected` at 0, a call that comes later returns at once. With `expected`
  // above 0 the flag is not looked at.
  void Release() {
    std::lock_guard lock(m);
    released = true;
    cv.notify_all();
  }
};

// Eight calls can answer "together" only if all eight are in the handler at the same time, with
// one thread serving the connections. Were the handler run on that thread, the first call would
// hold it until its time ran out and answer "alone".
TEST_F(TransportTest, RequestsAtWorkOnWorkersHoldBackNoneOfTheConnectionsThreads) {
  constexpr int kCallers = 8;
  net::GatewayOptions options;
  options.threads = 1;
  options.workers = kCallers;
  Serve(options);
  HeldProcedure held;
  // Set before the procedure is registered, so no call can be reading it yet and the mutex is not
  // needed.
  held.expected = kCallers;
  server.RegisterRpc("held", held.Handler());
  const gs::Session session = SignIn("alice");
  // Sized before the threads start, so each writes an element of its own and the vector does not
  // move. The answers are read after the joins.
  std::vector<std::string> answers(kCallers);
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i) {
    callers.emplace_back([&, i] { answers[i] = remote->CallRpc(session, "held", "").Payload; });
  }
  for (auto& c : callers) c.join();
  for (const std::string& answer : answers) EXPECT_EQ(answer, "together");
}

// Many connections' requests over fewer workers and threads: each request's answer is its own,
// sent once, and a connection's answers come in the order of its requests.
TEST_F(TransportTest, RequestsOnWorkersAreEachAnsweredOnceWithTheirOwnAnswer) {
  constexpr int kCallers = 8;
  constexpr int kCalls = 60;
  net::GatewayOptions options;
  options.threads = 2;
  options.workers = 3;
  Serve(options);
  server.RegisterRpc("echo", [](const gs::RpcContext&, const std::string& payload) { return payload; });
  const gs::Session session = SignIn("alice");
  std::vector<std::vector<std::string>> answers(kCallers);
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i) {
    callers.emplace_back([&, i] {
      // A client for each thread, so the eight callers do not share connections and their 480
      // requests compete for three workers and two threads.
      net::RemoteGameServer own(net::RemoteServerOptions{gateway->Url()});
      for (int k = 0; k < kCalls; ++k) {
        // The payload names caller and call, such as "3/17". An answer given to the wrong request,
        // or out of order, then differs from the text rebuilt at the end.
        answers[i].push_back(own.CallRpc(session, "echo", std::to_string(i) + "/" + std::to_string(k)).Payload);
      }
    });
  }
  for (auto& c : callers) c.join();
  for (int i = 0; i < kCallers; ++i) {
    ASSERT_EQ(answers[i].size(), static_cast<std::size_t>(kCalls));
    for (int k = 0; k < kCalls; ++k) EXPECT_EQ(answers[i][k], std::to_string(i) + "/" + std::to_string(k));
  }
}

// `expected` stays at 0, so the call is held until Release. The steps are ordered to have the
// request inside the handler first, then the stop begun, and only then the release.
TEST_F(TransportTest, AStopWaitsForTheRequestAtWorkOnAWorkerAndSendsItsAnswer) {
  net::GatewayOptions options;
  options.threads = 1;
  options.workers = 2;
  Serve(options);
  HeldProcedure held;
  server.RegisterRpc("held", held.Handler());
  const gs::Session session = SignIn("alice");
  std::string answer;
  std::thread caller([&] { answer = remote->CallRpc(session, "held", "").Payload; });
  held.WaitInside(1);
  // The stop runs on a thread of its own because it has to wait for the held request. Called here
  // directly, it would keep this thread from reaching Release.
  std::thread stopper([&] { gateway->Stop(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the stop under way
  held.Release();
  caller.join();
  stopper.join();
  // "together" here means that the call was released and did not run out of time, and that its
  // answer still reached the caller although the gateway was stopping.
  EXPECT_EQ(answer, "together");
  EXPECT_THROW(remote->CallRpc(session, "held", ""), std::exception);
}

}  // namespace
}  // namespace lv::test
