// LocalServer fault injection and the request log: each injected fault reaches the caller in the
// shape the client's classifier reads, for as many calls as asked.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <atomic>
#include <thread>

#include "local_server_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::CatchAs;
using lv::test::LocalServerTest;

// An empty part is found in every text, so this can't show that a text is empty; callers that
// expect none need a check of their own.
bool Mentions(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// Adds a signed-in player and a registered call that counts its own runs. The count tells whether
// the server did the work, which the exception alone can't show.
class FaultTest : public LocalServerTest {
 protected:
  FaultTest() {
    server.RegisterRpc("quest_start", [this](const RpcContext&, const std::string&) {
      ++handled;
      return std::string("{}");
    });
  }
  // Signed in while the members are initialized, after the base fixture has built the server and
  // before the constructor body registers the call.
  Session player = SignIn("firebase-uid-1");
  int handled = 0;
};

TEST_F(FaultTest, EachFaultKindReachesTheCallerInItsShape) {
  // One fault together with the failure the caller should see. The views point at literals and a
  // constant of the exception class, so they outlive the loop.
  struct Case {
    Fault fault;
    std::string_view type;     // TypeName of the raised failure
    std::string_view message;  // its Message()
    std::string_view inner;    // must be in its inner text ("" = none expected)
  };
  // Unset fields fall back to defaults, for instance code 13 for a plain server error. The last
  // two rows show that an empty message differs from an unset one: unset gives the standard text,
  // empty stays empty.
  const Case cases[] = {
      {{.kind = FaultKind::ServerError, .message = "not enough storage", .code = 3},
       "ApiResponseException",
       "not enough storage",
       R"("message":"not enough storage")"},
      {{.kind = FaultKind::ServerError},
       "ApiResponseException",
       "Internal Server Error",
       R"("code":13)"},
      {{.kind = FaultKind::ServiceUnavailable},
       "ApiResponseException",
       "Service Temporarily Unavailable",
       "503 Service Temporarily Unavailable"},
      {{.kind = FaultKind::Offline},
       "HttpRequestException",
       HttpRequestException::kMessage,
       "ConnectFailure"},
      {{.kind = FaultKind::NameResolution},
       "HttpRequestException",
       HttpRequestException::kMessage,
       "NameResolutionFailure"},
      {{.kind = FaultKind::TimeOut}, "TaskCanceledException", "A task was canceled.", ""},
      {{.kind = FaultKind::Cancel}, "TaskCanceledException", "A task was canceled.", ""},
      {{.kind = FaultKind::Cancel, .message = ""}, "TaskCanceledException", "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::string(c.message));
    server.InjectFault(RpcOperation("quest_start"), c.fault);
    try {
      server.CallRpc(player, "quest_start", "{}");
      // Without this a fault that failed to fire would pass unnoticed, because the checks sit in
      // the catch block.
      ADD_FAILURE() << "no failure raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.TypeName(), c.type);
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_TRUE(Mentions(e.InnerText(), c.inner)) << e.InnerText();
      // The search above passes for an empty expectation, so the absence of an inner failure is
      // checked directly.
      if (c.inner.empty()) {
        EXPECT_EQ(e.InnerException(), nullptr);
      }
    }
    // The injected fault fired once: the next call goes through.
    EXPECT_NO_THROW(server.CallRpc(player, "quest_start", "{}"));
  }
  // Each case makes two calls, of which only the second reaches the handler, so the count equals
  // the number of cases and not twice that.
  EXPECT_EQ(handled, static_cast<int>(std::size(cases)));
}

// Catches by concrete type, because client code that branches on the type would miss a failure
// raised as some common base. Each fault is used up by the call right after it.
TEST_F(FaultTest, FaultsRaiseTheirExactTypes) {
  server.InjectFault(operation::GetAccount,
                     {.kind = FaultKind::ServerError, .message = "code not found", .code = 5});
  auto api = CatchAs<ApiResponseException>([&] { server.GetAccount(player); });
  ASSERT_TRUE(api);
  // The injected code 5 arrives as given and is also mapped to the matching HTTP status, 404.
  EXPECT_EQ(api->StatusCode(), 404);
  EXPECT_EQ(api->GrpcStatusCode(), 5);
  // The inner failure's message is the JSON body of the response, so it has to parse and carry the
  // injected text.
  EXPECT_EQ(boost::json::parse(api->InnerException()->Message()).at("message").as_string(),
            "code not found");

  server.InjectFault(operation::GetAccount, {.kind = FaultKind::Offline});
  EXPECT_THROW(server.GetAccount(player), HttpRequestException);
  server.InjectFault(operation::GetAccount, {.kind = FaultKind::TimeOut});
  EXPECT_THROW(server.GetAccount(player), TaskCanceledException);
  server.InjectFault(operation::GetAccount, {.kind = FaultKind::ServiceUnavailable});
  auto gateway = CatchAs<ApiResponseException>([&] { server.GetAccount(player); });
  ASSERT_TRUE(gateway);
  EXPECT_EQ(gateway->StatusCode(), 503);
  EXPECT_TRUE(IsTransient(*gateway));
}

// Faults for one operation queue up: the first covers calls one and two, the second covers call
// three, and call four goes through.
TEST_F(FaultTest, FailNTimesThenSucceedInOrderAdded) {
  server.InjectFault(operation::ReadStorage, {.kind = FaultKind::ServiceUnavailable, .times = 2});
  server.InjectFault(operation::ReadStorage, {.kind = FaultKind::Offline});
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    try {
      server.ReadStorageObjects(player, {{"game", "game", player.UserId}});
      seen.push_back("ok");
    } catch (const Exception& e) {
      seen.push_back(std::string(e.TypeName()));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"ApiResponseException", "ApiResponseException",
                                            "HttpRequestException", "ok"}));
  // Faults of one operation do not touch another.
  server.InjectFault(operation::WriteStorage, {.times = -1});
  EXPECT_NO_THROW(server.ReadStorageObjects(player, {}));
  for (int i = 0; i < 3; ++i)
    EXPECT_THROW(server.WriteStorageObjects(player, {}), ApiResponseException);
  server.ClearFaults();
  EXPECT_NO_THROW(server.WriteStorageObjects(player, {}));
}

// The wildcard was added first, yet the operation's own fault is used before it and costs it none
// of its two uses. Those go to the second account call and the first sign-in, whichever operation
// comes along.
TEST_F(FaultTest, WildcardFaultHitsAnyOperationAfterItsOwn) {
  server.InjectFault("*", {.kind = FaultKind::Offline, .times = 2});
  server.InjectFault(operation::GetAccount, {.kind = FaultKind::TimeOut});
  EXPECT_THROW(server.GetAccount(player), TaskCanceledException);
  EXPECT_THROW(server.GetAccount(player), HttpRequestException);
  EXPECT_THROW(SignIn("firebase-uid-2"), HttpRequestException);
  EXPECT_NO_THROW(SignIn("firebase-uid-2"));
}

// A fault after the work models a lost reply: the caller sees a timeout although the server has
// carried out the request, so a blind retry would do it twice.
TEST_F(FaultTest, AfterWorkFaultLosesOnlyTheAnswer) {
  server.InjectFault(operation::WriteStorage, {.kind = FaultKind::TimeOut, .afterWork = true});
  EXPECT_THROW(
      server.WriteStorageObjects(player, {{.Collection = "game", .Key = "game", .Value = "{}"}}),
      TaskCanceledException);
  // The record is there despite the timeout the writer got.
  EXPECT_EQ(server.ReadStorageObjects(player, {{"game", "game", player.UserId}}).size(), 1u);

  server.InjectFault(RpcOperation("quest_start"), {.kind = FaultKind::TimeOut, .afterWork = true});
  EXPECT_THROW(server.CallRpc(player, "quest_start", ""), TaskCanceledException);
  EXPECT_EQ(handled, 1);
  // A fault before the work does nothing on the server.
  server.InjectFault(RpcOperation("quest_start"), {.kind = FaultKind::TimeOut});
  EXPECT_THROW(server.CallRpc(player, "quest_start", ""), TaskCanceledException);
  EXPECT_EQ(handled, 1);
}

// The switch is a state and not a counted fault: it hits sign-ins and calls alike, has no limit,
// and stops requests before a handler runs.
TEST_F(FaultTest, OfflineSwitchFailsEveryCallUntilTurnedOff) {
  server.SetOffline(true);
  EXPECT_TRUE(server.Offline());
  for (int i = 0; i < 3; ++i) {
    auto e = CatchAs<HttpRequestException>([&] { SignIn("firebase-uid-1"); });
    ASSERT_TRUE(e);
    EXPECT_TRUE(Mentions(e->InnerText(), "ConnectFailure"));
  }
  EXPECT_THROW(server.CallRpc(player, "quest_start", ""), HttpRequestException);
  EXPECT_EQ(handled, 0);
  server.SetOffline(false);
  EXPECT_NO_THROW(server.CallRpc(player, "quest_start", ""));
}

// Failed attempts are logged and counted just like successful ones, in the order they were made.
TEST_F(FaultTest, RequestLogRecordsEveryAttemptWithoutTokens) {
  // Drops the entry of the sign-in made by the fixture, so that the indexes below start at this
  // test's own first call.
  server.ClearRequestLog();
  server.InjectFault(operation::AuthenticateCustom, {.kind = FaultKind::Offline});
  EXPECT_THROW(SignIn("firebase-uid-1"), HttpRequestException);
  auto again = SignIn("firebase-uid-1");
  server.CallRpc(again, "quest_start", R"({"q":1})");
  server.ReadStorageObjects(again, {{"game", "game", again.UserId}});

  auto log = server.RequestLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].operation, "authenticate_custom");
  EXPECT_TRUE(log[0].failed);
  EXPECT_FALSE(log[1].failed);
  EXPECT_EQ(log[1].userId, again.UserId);
  EXPECT_TRUE(Mentions(log[1].payload, R"("id":"firebase-uid-1")"));
  EXPECT_EQ(log[2].operation, "rpc:quest_start");
  EXPECT_EQ(log[2].payload, R"({"q":1})");
  EXPECT_EQ(log[3].operation, "read_storage");
  EXPECT_TRUE(Mentions(log[3].payload, R"("collection":"game")"));
  // Both sign-ins count, the one that failed offline as well as the one that succeeded.
  EXPECT_EQ(server.RequestCount(operation::AuthenticateCustom), 2);
  for (auto& entry : log) {
    EXPECT_FALSE(Mentions(entry.payload, again.AuthToken));
    EXPECT_FALSE(Mentions(entry.payload, again.RefreshToken));
  }
  server.ClearRequestLog();
  EXPECT_TRUE(server.RequestLog().empty());
}

// Five sign-ins into a log of three leave numbers 2, 3 and 4, oldest first; 0 and 1 have been
// pushed out.
TEST(LocalServerLog, KeepsOnlyTheNewestEntriesBeyondItsCapacity) {
  LocalServer server({.requestLogCapacity = 3});
  for (int i = 0; i < 5; ++i) {
    server.AuthenticateCustom("firebase-uid-" + std::to_string(i), std::nullopt, true, {});
  }
  auto log = server.RequestLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(Mentions(log[0].payload, "firebase-uid-2"));
  EXPECT_TRUE(Mentions(log[2].payload, "firebase-uid-4"));
}

// Four threads make 50 calls each, and the handler calls back into the same server. If the server
// held a plain lock while running the handler, this would hang instead of failing.
TEST(LocalServerThreads, ConcurrentCallersAndHandlersCallingBack) {
  LocalServer server;
  server.RegisterRpc("bump", [](const RpcContext& ctx, const std::string& payload) {
    // Read-modify-write through the server while other threads do the same.
    ctx.server->WriteStorageObjects(ctx.session,
                                    {{.Collection = "counter", .Key = payload, .Value = "{}"}});
    return payload;
  });
  std::atomic<int> failures = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop goes on changing it; everything else
    // is shared by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      try {
        auto s =
            server.AuthenticateCustom("firebase-uid-t" + std::to_string(t), std::nullopt, true, {});
        for (int i = 0; i < 50; ++i) {
          // The handler echoes its key, so an answer that belongs to a different key would be
          // noticed.
          if (server.CallRpc(s, "bump", "k" + std::to_string(i)).Payload !=
              "k" + std::to_string(i)) {
            ++failures;
          }
          server.AddFriends(s, {}, {});
          server.ListStorageObjects(s, "counter", s.UserId, 10, "");
        }
      } catch (...) {
        // An exception leaving a thread's function would end the whole process, so it is counted
        // as a failure instead.
        ++failures;
      }
    });
  }
  // The joins must come before the counts are read, as only then are all calls finished.
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  // Four times 50 calls make 200, and each one writes once from inside the handler, so the storage
  // writes come to 200 too. A lower number would mean a lost log update.
  EXPECT_EQ(server.RequestCount("rpc:bump"), 200);
  EXPECT_EQ(server.RequestCount(operation::WriteStorage), 200);
}

}  // namespace
