// The client's time-out and cancellation: an attempt that does not answer in time, or whose token
// is cancelled, fails with "A task was canceled." and is never retried; its late answer is dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "base/errors.hpp"
#include "client_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::engine::CancellationTokenSource;
using lv::test::ClientTest;
using lv::test::Gate;
using lv::test::ListenerCall;

const std::string kSlow = RpcOperation("slow");

class ClientTimeoutTest : public ClientTest {
 protected:
  ClientTimeoutTest() { session = SignIn("custom-id-timeout"); }

  // Ticks until the loop's unscaled clock reaches the time (no real pause: nothing is awaited on
  // a worker that could answer).
  void TickTo(double seconds) {
    while (loop_.UnscaledTimeAsDouble() < seconds) Tick();
  }

  void ExpectCanceled(lv::engine::Task<Rpc>& task) {
    auto error = FailureOf<TaskCanceledException>(task);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "A task was canceled.");
    EXPECT_EQ(error->FullText(), "TaskCanceledException: A task was canceled.");
  }

  Session session;
};

TEST_F(ClientTimeoutTest, AnAttemptWithoutAnAnswerInTimeIsCanceledAndNotRetried) {
  Gate gate;
  RegisterSlowRpc(gate);
  client.SetTimeout(std::chrono::seconds(5));
  std::vector<ListenerCall> calls;
  auto task = client.RpcAsync(session, "slow", "{}", Recording(100, 3, calls));
  // A paused game does not stop the time-out: it runs on the unscaled clock.
  loop_.SetTimeScale(0);
  TickTo(4.9);
  EXPECT_FALSE(task.IsCompleted());
  TickTo(5.1);
  ASSERT_TRUE(task.IsCompleted());
  ExpectCanceled(task);
  EXPECT_TRUE(calls.empty());

  // The server still answers; the answer is dropped and nothing else happens.
  gate.Open();
  for (int i = 0; i < 50; ++i) {
    Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ExpectCanceled(task);
  EXPECT_EQ(server.RequestCount(kSlow), 1);
}

TEST_F(ClientTimeoutTest, TheTimeOutAppliesToEachAttempt) {
  // Two quick failures, then an attempt that answers only after the gate opens: each attempt gets
  // the whole time-out, so the backoffs before it do not count against it.
  Gate gate;
  RegisterSlowRpc(gate);
  server.InjectFault(kSlow, {.kind = FaultKind::Offline, .times = 2});
  client.SetTimeout(std::chrono::seconds(2));
  client.SetRandomSource([] { return 0.99; });
  std::vector<ListenerCall> calls;
  auto task = client.RpcAsync(session, "slow", "{}", Recording(1500, 2, calls));
  ASSERT_TRUE(TickUntilReal([&] { return calls.size() == 2; }));
  const double lastRetryAt = calls[1].time + calls[1].retry.jitterBackoffMs / 1000.0;
  ASSERT_TRUE(TickUntilReal([&] { return server.RequestCount(kSlow) == 3; }));
  TickTo(lastRetryAt + 1.9);
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_GT(loop_.UnscaledTimeAsDouble(), 2.0 + 2.0);  // longer than one time-out in all
  gate.Open();
  ASSERT_TRUE(WaitForPostedWork());
  Tick();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult().Payload, "late");
}

TEST_F(ClientTimeoutTest, ACanceledTokenBeforeTheCallSendsNothing) {
  CancellationTokenSource source;
  source.Cancel();
  server.RegisterRpc("echo", [](const RpcContext&, const std::string& p) { return p; });
  auto task =
      client.RpcAsync(session, "echo", "{}", MakeRetryConfiguration(100, 3), source.Token());
  ASSERT_TRUE(task.IsCompleted());
  ExpectCanceled(task);
  Ticks(3);
  EXPECT_EQ(server.RequestCount(RpcOperation("echo")), 0);
}

TEST_F(ClientTimeoutTest, CancelingDuringAnAttemptEndsItAtOnce) {
  Gate gate;
  RegisterSlowRpc(gate);
  CancellationTokenSource source;
  auto task =
      client.RpcAsync(session, "slow", "{}", MakeRetryConfiguration(100, 3), source.Token());
  Ticks(10);
  EXPECT_FALSE(task.IsCompleted());
  source.Cancel();
  ASSERT_TRUE(task.IsCompleted());
  ExpectCanceled(task);
  gate.Open();
}

TEST_F(ClientTimeoutTest, CancelingFromAnotherThreadEndsTheAttemptInTheNextTick) {
  Gate gate;
  RegisterSlowRpc(gate);
  CancellationTokenSource source;
  auto task = client.RpcAsync(session, "slow", "{}", nullptr, source.Token());
  Ticks(2);
  std::thread([&source] { source.Cancel(); }).join();
  EXPECT_FALSE(task.IsCompleted());
  Tick();
  ASSERT_TRUE(task.IsCompleted());
  ExpectCanceled(task);
}

TEST_F(ClientTimeoutTest, CancelingDuringTheBackoffStopsTheRetries) {
  server.InjectFault(kSlow, {.kind = FaultKind::Offline, .times = -1});
  CancellationTokenSource source;
  client.SetRandomSource([] { return 0.5; });
  std::vector<ListenerCall> calls;
  auto task = client.RpcAsync(session, "slow", "{}", Recording(60'000, 3, calls), source.Token());
  ASSERT_TRUE(TickUntilReal([&] { return calls.size() == 1; }));
  ASSERT_FALSE(task.IsCompleted());
  source.Cancel();
  Tick();
  ASSERT_TRUE(task.IsCompleted());
  ExpectCanceled(task);
  Ticks(400, 1.0);
  EXPECT_EQ(server.RequestCount(kSlow), 1);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ClientTimeoutTest, TheTimeOutMustBePositive) {
  EXPECT_EQ(Client("https", "h", 1, "k", server).Timeout(), std::chrono::seconds(30));
  EXPECT_THROW(client.SetTimeout(std::chrono::milliseconds(0)), lv::ArgumentOutOfRange);
  EXPECT_THROW(client.SetTimeout(std::chrono::milliseconds(-5)), lv::ArgumentOutOfRange);
  EXPECT_EQ(client.Timeout(), std::chrono::hours(1));
}

}  // namespace
