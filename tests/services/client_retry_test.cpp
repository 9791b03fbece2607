// The client's automatic retries: which failures retry, the backoff with full jitter on the
// virtual clock, the listener, "Exceeded max retry attempts" and the global configuration.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.hpp"
#include "client_fixture.hpp"
#include "support/log_capture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::ClientTest;
using lv::test::ListenerCall;

const std::string kEcho = RpcOperation("echo");

class ClientRetryTest : public ClientTest {
 protected:
  ClientRetryTest() {
    session = SignIn("custom-id-retry");
    server.RegisterRpc("echo",
                       [](const RpcContext&, const std::string& payload) { return payload; });
  }
  Session session;
};

TEST(FullJitterTest, DrawsInsideTheBackoff) {
  struct Case {
    std::int64_t backoff;
    double draw;
    std::int64_t expected;
  };
  const Case cases[] = {
      {0, 0.5, 0},
      {-5, 0.5, 0},
      {1000, 0.0, 0},
      {1000, 0.5, 500},
      {1000, 0.9999999, 999},
      {1000, 1.0, 999},
      {1000, -0.25, 0},
      {1, 0.99, 0},
      {300, 0.25, 75},
      {1000, std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FullJitter(c.backoff, c.draw), c.expected) << c.backoff << " " << c.draw;
  }
}

TEST(SeededRandomSourceTest, SameSeedSameDrawsInsideTheUnitInterval) {
  RandomSource a = SeededRandomSource(42);
  RandomSource b = SeededRandomSource(42);
  RandomSource c = SeededRandomSource(43);
  int differ = 0;
  for (int i = 0; i < 1000; ++i) {
    double x = a();
    EXPECT_EQ(x, b());
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    differ += x != c() ? 1 : 0;
  }
  EXPECT_GT(differ, 990);
}

TEST_F(ClientRetryTest, TransientFailuresRetryAfterTheJitteredBackoffOnTheVirtualClock) {
  server.InjectFault(kEcho, {.kind = FaultKind::ServiceUnavailable, .times = 3});
  client.SetRandomSource(SeededRandomSource(7));
  std::vector<ListenerCall> calls;
  auto task = client.RpcAsync(session, "echo", "hello", Recording(300, 3, calls));

  RandomSource expectedDraws = SeededRandomSource(7);
  for (std::size_t k = 1; k <= 3; ++k) {
    ASSERT_TRUE(TickUntilReal([&] { return calls.size() == k; })) << "retry " << k;
    const ListenerCall& call = calls[k - 1];
    EXPECT_EQ(call.numRetry, static_cast<int>(k));
    EXPECT_EQ(call.retry.exponentialBackoffMs, 300 << (k - 1));
    EXPECT_GE(call.retry.jitterBackoffMs, 0);
    EXPECT_LT(call.retry.jitterBackoffMs, call.retry.exponentialBackoffMs);
    EXPECT_EQ(call.retry.jitterBackoffMs,
              FullJitter(call.retry.exponentialBackoffMs, expectedDraws()));
    EXPECT_EQ(server.RequestCount(kEcho), static_cast<int>(k));
    // Until the jittered delay has passed on the loop's clock, no new attempt starts (the pause
    // gives a wrongly started attempt the time to reach the server).
    const double due = call.time + static_cast<double>(call.retry.jitterBackoffMs) / 1000.0;
    while (loop_.UnscaledTimeAsDouble() + 1.0 / 60 < due) {
      Tick();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      ASSERT_EQ(server.RequestCount(kEcho), static_cast<int>(k));
    }
  }
  ASSERT_TRUE(Drive(task));
  EXPECT_EQ(task.GetResult().Payload, "hello");
  EXPECT_EQ(server.RequestCount(kEcho), 4);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ClientRetryTest, SpentRetriesRaiseExceededWithTheLastFailureInside) {
  server.InjectFault(kEcho, {.kind = FaultKind::ServerError, .message = "first", .code = 13});
  server.InjectFault(kEcho, {.kind = FaultKind::Offline});
  server.InjectFault(kEcho, {.kind = FaultKind::ServiceUnavailable});
  std::vector<ListenerCall> calls;
  auto task = client.RpcAsync(session, "echo", "{}", Recording(100, 2, calls));
  ASSERT_TRUE(Drive(task));

  auto error = FailureOf<Exception>(task);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->TypeName(), "Exception");
  EXPECT_EQ(error->Message(), "Exceeded max retry attempts");
  ASSERT_NE(error->InnerException(), nullptr);
  EXPECT_EQ(error->InnerException()->TypeName(), ApiResponseException::kTypeName);
  const std::string gateway = MakeGatewayUnavailable().FullText();
  EXPECT_EQ(error->InnerText(), gateway);
  EXPECT_EQ(error->FullText(), "Exception: Exceeded max retry attempts ---> " + gateway);
  EXPECT_EQ(error->FullText().find("k3ysecret"), std::string::npos);
  EXPECT_EQ(server.RequestCount(kEcho), 3);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].numRetry, 1);
  EXPECT_EQ(calls[1].numRetry, 2);
}

// With one retry allowed: a transient failure is tried twice, then reported as spent retries; any
// other failure reaches the caller unchanged after one attempt.
TEST_F(ClientRetryTest, OnlyTransientFailuresAreRetried) {
  struct Case {
    const char* name;
    Fault fault;
    int attempts;
    std::string_view failureType;  // of the raised failure, or of its inner one when retried
  };
  auto serverError = [](GrpcCode code) {
    return Fault{.kind = FaultKind::ServerError,
                 .times = -1,
                 .message = "server says no",
                 .code = static_cast<int>(code)};
  };
  const Case cases[] = {
      {"400 invalid argument", serverError(GrpcCode::InvalidArgument), 1, "ApiResponseException"},
      {"401 unauthenticated", serverError(GrpcCode::Unauthenticated), 1, "ApiResponseException"},
      {"404 not found", serverError(GrpcCode::NotFound), 1, "ApiResponseException"},
      {"409 already exists", serverError(GrpcCode::AlreadyExists), 1, "ApiResponseException"},
      {"501 unimplemented", serverError(GrpcCode::Unimplemented), 1, "ApiResponseException"},
      {"500 internal", serverError(GrpcCode::Internal), 2, "ApiResponseException"},
      {"503 unavailable", serverError(GrpcCode::Unavailable), 2, "ApiResponseException"},
      {"504 deadline", serverError(GrpcCode::DeadlineExceeded), 2, "ApiResponseException"},
      {"gateway 503",
       {.kind = FaultKind::ServiceUnavailable, .times = -1},
       2,
       "ApiResponseException"},
      {"offline", {.kind = FaultKind::Offline, .times = -1}, 2, "HttpRequestException"},
      {"name resolution",
       {.kind = FaultKind::NameResolution, .times = -1},
       2,
       "HttpRequestException"},
      {"server time-out", {.kind = FaultKind::TimeOut, .times = -1}, 1, "TaskCanceledException"},
      {"cancel, empty message",
       {.kind = FaultKind::Cancel, .times = -1, .message = ""},
       1,
       "TaskCanceledException"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearFaults();
    server.ClearRequestLog();
    server.InjectFault(kEcho, c.fault);
    std::vector<ListenerCall> calls;
    auto task = client.RpcAsync(session, "echo", "{}", Recording(50, 1, calls));
    ASSERT_TRUE(Drive(task));
    auto error = FailureOf<Exception>(task);
    ASSERT_TRUE(error);
    EXPECT_EQ(server.RequestCount(kEcho), c.attempts);
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(c.attempts - 1));
    if (c.attempts > 1) {
      EXPECT_EQ(error->Message(), "Exceeded max retry attempts");
      ASSERT_NE(error->InnerException(), nullptr);
      EXPECT_EQ(error->InnerException()->TypeName(), c.failureType);
    } else {
      EXPECT_EQ(error->TypeName(), c.failureType);
      EXPECT_EQ(error->InnerException() == nullptr,
                c.failureType == TaskCanceledException::kTypeName);
    }
  }
}

TEST_F(ClientRetryTest, ApiErrorReachesTheCallerAsItWasRaised) {
  server.RegisterRpc("craft", [](const RpcContext&, const std::string&) -> std::string {
    throw RpcError(GrpcCode::InvalidArgument, "not enough storage");
  });
  std::vector<ListenerCall> calls;
  auto task = client.RpcAsync(session, "craft", "{}", Recording(50, 3, calls));
  ASSERT_TRUE(Drive(task));
  auto error = FailureOf<ApiResponseException>(task);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "not enough storage");
  EXPECT_EQ(error->StatusCode(), 400);
  EXPECT_EQ(error->InnerText(), R"(Exception: {"code":3,"message":"not enough storage"})");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(server.RequestCount(RpcOperation("craft")), 1);
}

TEST_F(ClientRetryTest, ZeroRetriesSpendAtOnceAndNoConfigurationPassesTheFailureOn) {
  server.InjectFault(kEcho, {.kind = FaultKind::Offline, .times = -1});
  std::vector<ListenerCall> calls;
  auto zero = client.RpcAsync(session, "echo", "{}", Recording(300, 0, calls));
  ASSERT_TRUE(Drive(zero));
  auto spent = FailureOf<Exception>(zero);
  ASSERT_TRUE(spent);
  EXPECT_EQ(spent->Message(), "Exceeded max retry attempts");
  EXPECT_EQ(spent->InnerText(), MakeConnectFailure().FullText());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(server.RequestCount(kEcho), 1);

  // No configuration given and no global one: one attempt, the transport failure as it came.
  ASSERT_EQ(client.GlobalRetryConfiguration(), nullptr);
  auto none = client.RpcAsync(session, "echo", "{}");
  ASSERT_TRUE(Drive(none));
  auto raw = FailureOf<HttpRequestException>(none);
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->FullText(), MakeConnectFailure().FullText());
  EXPECT_EQ(server.RequestCount(kEcho), 2);
}

TEST_F(ClientRetryTest, CallsWithoutAConfigurationUseTheGlobalOne) {
  std::vector<ListenerCall> global;
  std::vector<ListenerCall> own;
  client.SetGlobalRetryConfiguration(Recording(200, 1, global));
  server.InjectFault(kEcho, {.kind = FaultKind::Offline, .times = -1});

  auto plain = client.RpcAsync(session, "echo", "{}");
  ASSERT_TRUE(Drive(plain));
  EXPECT_TRUE(FailureOf<Exception>(plain));
  EXPECT_EQ(server.RequestCount(kEcho), 2);
  ASSERT_EQ(global.size(), 1u);
  EXPECT_EQ(global[0].retry.exponentialBackoffMs, 200);

  auto configured = client.RpcAsync(session, "echo", "{}", Recording(40, 3, own));
  ASSERT_TRUE(Drive(configured));
  EXPECT_TRUE(FailureOf<Exception>(configured));
  EXPECT_EQ(server.RequestCount(kEcho), 6);
  EXPECT_EQ(global.size(), 1u);
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[2].retry.exponentialBackoffMs, 160);

  // Clearing the global configuration turns automatic retries off again.
  client.SetGlobalRetryConfiguration(nullptr);
  auto cleared = client.RpcAsync(session, "echo", "{}");
  ASSERT_TRUE(Drive(cleared));
  EXPECT_TRUE(FailureOf<HttpRequestException>(cleared));
  EXPECT_EQ(server.RequestCount(kEcho), 7);
}

TEST_F(ClientRetryTest, AFailingListenerIsLoggedAndTheRetryGoesOn) {
  lv::test::LogCapture log;
  server.InjectFault(kEcho, {.kind = FaultKind::ServiceUnavailable, .times = 1});
  auto config = MakeRetryConfiguration(
      100, 2, [](int, const Retry&) { throw std::runtime_error("listener broke"); });
  auto task = client.RpcAsync(session, "echo", "fine", config);
  ASSERT_TRUE(Drive(task));
  EXPECT_EQ(task.GetResult().Payload, "fine");
  EXPECT_TRUE(log.Contains("listener broke"));
  EXPECT_EQ(server.RequestCount(kEcho), 2);
}

TEST_F(ClientRetryTest, BackoffDoublesUpToItsCapWithoutOverflow) {
  server.InjectFault(kEcho, {.kind = FaultKind::Offline, .times = 40});
  std::vector<ListenerCall> calls;
  // A jitter of 0 keeps the loop short while the backoff itself keeps doubling.
  auto config = MakeRetryConfiguration(
      std::numeric_limits<int>::max(), 40,
      [&calls](int n, const Retry& r) {
        calls.push_back({n, r, 0});
      },
      [](std::int64_t, double) { return std::int64_t{0}; });
  auto task = client.RpcAsync(session, "echo", "ok", config);
  ASSERT_TRUE(Drive(task));
  EXPECT_EQ(task.GetResult().Payload, "ok");
  ASSERT_EQ(calls.size(), 40u);
  const std::int64_t base = std::numeric_limits<int>::max();
  EXPECT_EQ(calls[0].retry.exponentialBackoffMs, base);
  EXPECT_EQ(calls[30].retry.exponentialBackoffMs, base << 30);
  EXPECT_EQ(calls[39].retry.exponentialBackoffMs, base << 30);
  for (const auto& c : calls) EXPECT_EQ(c.retry.jitterBackoffMs, 0);
}

TEST_F(ClientRetryTest, BadConfigurationsAreRefused) {
  EXPECT_THROW(client.SetGlobalRetryConfiguration(MakeRetryConfiguration(-1, 1)),
               lv::ArgumentOutOfRange);
  EXPECT_THROW(client.SetGlobalRetryConfiguration(MakeRetryConfiguration(100, -1)),
               lv::ArgumentOutOfRange);
  EXPECT_EQ(client.GlobalRetryConfiguration(), nullptr);
  auto task = client.RpcAsync(session, "echo", "{}", MakeRetryConfiguration(100, -2));
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.GetResult(), lv::ArgumentOutOfRange);
  EXPECT_EQ(server.RequestCount(kEcho), 0);
}

TEST_F(ClientRetryTest, TheClientMayGoBeforeItsCalls) {
  auto own = std::make_unique<Client>("https", "game.example.test", 443, "k", server);
  own->SetTimeout(std::chrono::hours(1));
  server.InjectFault(kEcho, {.kind = FaultKind::Offline, .times = 2});
  auto task = own->RpcAsync(session, "echo", "still here", MakeRetryConfiguration(100, 3));
  own.reset();
  ASSERT_TRUE(Drive(task));
  EXPECT_EQ(task.GetResult().Payload, "still here");
  EXPECT_EQ(server.RequestCount(kEcho), 3);
}

}  // namespace
