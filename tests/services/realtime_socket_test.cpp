// The socket's connection over the in-process server: a dropped connection and the Closed event,
// what is sent on a closed socket reported as not sent, refused and unanswered connects, bad
// sessions, server-raised errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.hpp"
#include "realtime_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::engine::Task;
using lv::test::Player;
using lv::test::RealtimeTest;

using SocketTest = RealtimeTest;

TEST_F(SocketTest, ConnectRaisesConnectedAndGivesAPresence) {
  Player& a = AddPlayer("ann");
  EXPECT_TRUE(a.socket->IsConnected());
  EXPECT_FALSE(a.socket->IsConnecting());
  EXPECT_EQ(a.connected, 1);
  EXPECT_EQ(a.socket->Self().UserId, a.Id());
  EXPECT_EQ(a.socket->Self().Username, "ann");
  EXPECT_FALSE(a.socket->Self().SessionId.empty());
  // The server lists exactly this one session id, so both sides agree on which connection is open.
  EXPECT_EQ(server.SocketsOf(a.Id()), std::vector<std::string>{a.Sid()});
  // Connecting again keeps the connection.
  const std::string sid = a.Sid();
  // Connecting while already connected completes without an error, and the unchanged session id
  // shows that no new connection replaced the old one.
  Await(a.socket->ConnectAsync(a.session));
  EXPECT_EQ(a.Sid(), sid);
  // Two sockets of one user are two presences.
  auto second = NewSocket(client);
  // The same session may serve several sockets. The server tells them apart by session id, so the
  // user now counts two.
  Await(second->ConnectAsync(a.session));
  EXPECT_EQ(server.SocketsOf(a.Id()).size(), 2u);
  EXPECT_NE(second->Self().SessionId, sid);
}

TEST_F(SocketTest, DroppedConnectionRaisesClosedAndLeavesTheMatch) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  const std::string id = Await(a.socket->CreateMatchAsync(std::nullopt)).Id;
  Await(b.socket->JoinMatchAsync(id));
  Tick();
  server.DropConnections(b.Id());
  // Read before the Tick on purpose: the state changes with the drop itself, while Closed waits
  // for the next Tick. Code that relies on the event alone would still think it was connected
  // here.
  EXPECT_FALSE(b.socket->IsConnected()) << "the socket knows at once, before the event";
  EXPECT_EQ(b.closed, 0);
  Tick();
  EXPECT_EQ(b.closed, 1);
  EXPECT_EQ(a.closed, 0);
  ASSERT_FALSE(a.presences.empty());
  // Takes the last event because ann's list may also hold bob's earlier join; the leave has to be
  // the newest.
  EXPECT_EQ(a.presences.back().Leaves.at(0).UserId, b.Id());
  EXPECT_TRUE(server.SocketsOf(b.Id()).empty());
  // An asked-for close raises Closed once too; closing a closed socket does nothing.
  Await(a.socket->CloseAsync());
  Await(a.socket->CloseAsync());
  Tick();
  EXPECT_EQ(a.closed, 1);
}

TEST_F(SocketTest, WhatIsSentOnAClosedSocketIsReportedAsNotSent) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  // The match, channel and party ids are gathered while ann is connected, so the calls below fail
  // because of the connection and not because of a bad id.
  const std::string id = Await(a.socket->CreateMatchAsync(std::nullopt)).Id;
  Await(b.socket->JoinMatchAsync(id));
  const std::string channel = Await(a.socket->JoinChatAsync("lobby", ChannelType::Room)).Id;
  const std::string party = Await(a.socket->CreatePartyAsync(true, 4)).Id;
  server.DropConnections(a.Id());
  Tick();
  ISocket& s = *a.socket;
  struct Case {
    const char* name;
    // Stores the call without starting it. Each operation begins only when the loop invokes it,
    // after the drop, and is judged on its own.
    std::function<Task<void>()> call;
  };
  // Turns a task with a result into a Task<void> so that every case fits one function type. A
  // failure still passes through the co_await, so the loop sees the original exception.
  auto voided = [](auto task) -> Task<void> {  // no captures: the task owns what it needs
    auto result = co_await std::move(task);
    (void)result;
  };
  const std::vector<Case> cases = {
      {"send match state", [&] { return s.SendMatchStateAsync(id, 0, "lost"); }},
      {"create match", [&] { return voided(s.CreateMatchAsync(std::nullopt)); }},
      {"join match", [&] { return voided(s.JoinMatchAsync(id)); }},
      {"write chat", [&] { return voided(s.WriteChatMessageAsync(channel, "{\"t\":1}")); }},
      {"join chat", [&] { return voided(s.JoinChatAsync("lobby", ChannelType::Room)); }},
      {"leave chat", [&] { return s.LeaveChatAsync(channel); }},
      {"follow", [&] { return voided(s.FollowUsersAsync({b.Id()})); }},
      {"unfollow", [&] { return s.UnfollowUsersAsync({b.Id()}); }},
      {"update status", [&] { return s.UpdateStatusAsync(std::string("busy")); }},
      {"party data", [&] { return s.SendPartyDataAsync(party, 1, "x"); }},
      {"join party", [&] { return voided(s.JoinPartyAsync(party)); }},
      {"close party", [&] { return s.ClosePartyAsync(party); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto failure = FailureOf<SocketNotConnectedException>(c.call());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Message(), "Socket is not connected.");
  }
  // Leaving on a closed socket completes, so local clean-up runs.
  Await(a.socket->LeaveMatchAsync(id));
  Tick();
  // The state "lost" must not turn up later either: a failed send is not kept for another try.
  EXPECT_TRUE(b.states.empty());
}

TEST_F(SocketTest, ReconnectRefusedNTimesThenAccepted) {
  Player& a = AddPlayer("ann");
  server.DropConnections(a.Id());
  Tick();
  // Set before the attempts: each refused connect uses up one of the two, so the third is
  // accepted.
  server.RefuseConnects(2);
  for (int i = 0; i < 2; ++i) {
    auto failure = FailureOf<WebException>(a.socket->ConnectAsync(a.session));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Status(), WebExceptionStatus::ConnectFailure);
    // A refused attempt must leave neither flag set, and the same socket can then try again.
    EXPECT_FALSE(a.socket->IsConnected());
    EXPECT_FALSE(a.socket->IsConnecting());
  }
  Await(a.socket->ConnectAsync(a.session));
  Tick();
  EXPECT_TRUE(a.socket->IsConnected());
  // One Connected from AddPlayer and one from the accepted attempt; the two refused ones raise
  // none.
  EXPECT_EQ(a.connected, 2);
  EXPECT_EQ(server.CurrentSocketFaults().refuseConnects, 0);
}

TEST_F(SocketTest, UnansweredConnectTimesOut) {
  Session session = server.AuthenticateCustom("custom-hang", std::nullopt, true, {});
  auto socket = NewSocket(client);
  // Has to be set before ConnectAsync, so that the attempt gets no answer and stays open until its
  // timeout of 5 runs out.
  server.SetConnectHangs(true);
  auto connect = socket->ConnectAsync(session, false, 5);
  Tick();
  EXPECT_TRUE(socket->IsConnecting());
  EXPECT_FALSE(connect.IsCompleted());
  // The task is moved into the helper, so connect must not be used after this line.
  auto failure = FailureOf<TaskCanceledException>(std::move(connect));
  ASSERT_TRUE(failure);
  EXPECT_FALSE(socket->IsConnecting());
  EXPECT_FALSE(socket->IsConnected());
  // A timeout of zero is rejected as an argument error. The expectation covers both the call and
  // GetResult, so it holds whether the exception comes at once or through the task.
  EXPECT_THROW(socket->ConnectAsync(session, false, 0).GetResult(), lv::ArgumentOutOfRange);
}

TEST_F(SocketTest, BadOrExpiredSessionIsRefused) {
  Session session = server.AuthenticateCustom("custom-old", std::nullopt, true, {});
  Session forged = session;
  // One extra character is enough to make the token invalid, while the rest of the session stays
  // as issued.
  forged.AuthToken += "x";
  auto socket = NewSocket(client);
  auto failure = FailureOf<ApiResponseException>(socket->ConnectAsync(forged));
  ASSERT_TRUE(failure);
  // A bad token is an answer from the server and has a status code. Being offline, tried next with
  // the valid session, is a WebException instead, so callers can tell the two apart.
  EXPECT_EQ(failure->GrpcStatusCode(), static_cast<int>(GrpcCode::Unauthenticated));
  server.SetOffline(true);
  EXPECT_TRUE(FailureOf<WebException>(socket->ConnectAsync(session)));
  server.SetOffline(false);
  // The same socket connects after both failures, so neither leaves it unusable.
  Await(socket->ConnectAsync(session));
  EXPECT_TRUE(socket->IsConnected());
}

TEST_F(SocketTest, ServerErrorsAreRaised) {
  Player& a = AddPlayer("ann");
  server.RaiseSocketError(a.Id(), ApiResponseException(GrpcCode::Internal, "boom"));
  Tick();
  ASSERT_EQ(a.errors.size(), 1u);
  EXPECT_EQ(a.errors[0]->Message(), "boom");
  // The error is reached through a pointer and still reports its own type, so a handler can tell
  // an API error from others.
  EXPECT_EQ(a.errors[0]->TypeName(), "ApiResponseException");
}

}  // namespace
