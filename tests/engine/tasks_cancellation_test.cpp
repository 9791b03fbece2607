// Cancellation of waits and tasks: tokens, registrations, linked sources, CancelAfter, and cancels
// coming from other threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/tasks.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace lv::engine {
namespace {

using CancellationTest = test::TaskFixture;

// What a wait ended with, and in which frame.
struct Outcome {
  // Stays empty while the wait is pending, which lets a test tell "not resumed yet" from each of
  // the endings.
  std::string how;
  std::int64_t frame = -1;
};

// The cancellation is caught here, so the task itself completes normally even when its wait was
// cancelled. The outcome must outlive the task, as it is written on resumption.
Task<void> DelayThenNote(std::int64_t ms, CancellationToken token, Outcome* out) {
  try {
    co_await Delay(ms, false, token);
    out->how = "fired";
  } catch (const OperationCanceled& e) {
    out->how = e.Token() == token ? "cancelled" : "cancelled by another token";
  }
  out->frame = Time::FrameCount();
}

// The flag comes as a pointer because the tests change it after the wait has begun.
Task<void> WaitUntilThenNote(const bool* flag, CancellationToken token, Outcome* out) {
  try {
    co_await WaitUntil([flag] { return *flag; }, token);
    out->how = "fired";
  } catch (const OperationCanceled&) {
    out->how = "cancelled";
  }
  out->frame = Time::FrameCount();
}

TEST_F(CancellationTest, AlreadyCancelledTokenThrowsWithoutSuspending) {
  CancellationTokenSource cts;
  cts.Cancel();
  Outcome delay, wait, zero;
  bool flag = true;  // even a predicate that holds does not run the wait
  DelayThenNote(1000, cts.Token(), &delay).Forget();
  // A zero delay would otherwise complete at once as "fired"; the token has to be checked before
  // the duration.
  DelayThenNote(0, cts.Token(), &zero).Forget();
  WaitUntilThenNote(&flag, cts.Token(), &wait).Forget();
  EXPECT_EQ(delay.how, "cancelled");
  EXPECT_EQ(zero.how, "cancelled");
  EXPECT_EQ(wait.how, "cancelled");
  // No tick has run, so frame 0 means that the exception was thrown inside the call.
  EXPECT_EQ(delay.frame, 0);
}

TEST_F(CancellationTest, CancelDuringAWaitResumesItInTheNextTickWithOperationCanceled) {
  for (const char* kind : {"delay", "wait until"}) {
    SCOPED_TRACE(kind);
    CancellationTokenSource cts;
    Outcome out;
    bool flag = false;
    // Both waits would outlast the test without the cancel: the delay has 10 s to go and the flag
    // is still false.
    auto t = std::string(kind) == "delay" ? DelayThenNote(10000, cts.Token(), &out)
                                          : WaitUntilThenNote(&flag, cts.Token(), &out);
    Ticks(3);
    const std::int64_t cancelledIn = Frame();
    cts.Cancel();
    flag = true;             // too late: the wait is already cancelled
    EXPECT_EQ(out.how, "");  // not inline
    Tick();
    EXPECT_EQ(out.how, "cancelled");
    EXPECT_EQ(out.frame, cancelledIn + 1);
    EXPECT_TRUE(t.IsCompleted());
    // The cancelled wait has left the scheduler and is not kept until its due time.
    EXPECT_EQ(Sched().PendingWaitCount(), 0u);
  }
}

TEST_F(CancellationTest, CancelAfterTheWaitFiredDoesNothing) {
  CancellationTokenSource cts;
  Outcome out;
  auto t = DelayThenNote(100, cts.Token(), &out);
  // A tick of 200 ms passes the 100 ms delay, so the wait has already ended when the source is
  // cancelled.
  Tick(0.2);
  ASSERT_EQ(out.how, "fired");
  cts.Cancel();
  Tick();
  EXPECT_EQ(out.how, "fired");
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_FALSE(t.IsCanceled());
}

TEST_F(CancellationTest, OneSourceCancelsEveryWaitOnItsTokenOnly) {
  CancellationTokenSource a, b;
  Outcome a1, a2, b1;
  DelayThenNote(5000, a.Token(), &a1).Forget();
  DelayThenNote(5000, a.Token(), &a2).Forget();
  DelayThenNote(500, b.Token(), &b1).Forget();
  a.Cancel();
  // One second is enough for the 500 ms wait on the other source but not for the 5 s ones, so
  // those two can have ended by cancellation alone.
  Tick(1.0);
  EXPECT_EQ(a1.how, "cancelled");
  EXPECT_EQ(a2.how, "cancelled");
  EXPECT_EQ(b1.how, "fired");
}

TEST_F(CancellationTest, CancelledForgottenTaskIsNotReportedAsAnError) {
  test::LogCapture log;
  CancellationTokenSource cts;
  // Nothing catches the exception in this body, so it leaves the task and reaches what Forget does
  // with it. The token is a parameter, not a capture, as the lambda object dies before the wait
  // ends.
  [](CancellationToken token) -> Task<void> { co_await Delay(1000, false, token); }(cts.Token()).Forget();
  cts.Cancel();
  Ticks(2);
  EXPECT_EQ(log.CountOf(LogType::Exception), 0);
  EXPECT_EQ(log.CountOf(LogType::Error), 0);
}

TEST_F(CancellationTest, LoopWithTokenStopsAtTheNextCheck) {
  CancellationTokenSource cts;
  int frames = 0;
  auto loop = [](CancellationToken token, int* n) -> Task<void> {
    for (;;) {
      // This wait gets no token, so the cancel doesn't end it. The loop learns of it at the check
      // after the next resumption.
      co_await NextFrame();
      token.ThrowIfCancellationRequested();
      ++*n;
    }
  }(cts.Token(), &frames);
  Ticks(3);
  cts.Cancel();
  Ticks(3);
  // Three ticks count to 3; in the fourth the check throws before the increment.
  EXPECT_EQ(frames, 3);
  ASSERT_TRUE(loop.IsCompleted());
  EXPECT_TRUE(loop.IsCanceled());
}

TEST_F(CancellationTest, RegisteredCallbacksRunOnceInOrderAndDisposedOnesNever) {
  CancellationTokenSource cts;
  std::vector<std::string> calls;
  // The returned registration must be kept: letting it go out of scope removes the callback, as
  // the scoped one below shows.
  auto first = cts.Token().Register([&] { calls.push_back("first"); });
  auto disposed = cts.Token().Register([&] { calls.push_back("disposed"); });
  auto second = cts.Token().Register([&] { calls.push_back("second"); });
  disposed.Dispose();
  {
    auto scoped = cts.Token().Register([&] { calls.push_back("went out of scope"); });
  }
  cts.Cancel();
  // A second cancel must not run the callbacks again.
  cts.Cancel();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // Registering on a cancelled token runs the callback at once.
  auto late = cts.Token().Register([&] { calls.push_back("late"); });
  EXPECT_EQ(calls.back(), "late");
  EXPECT_TRUE(cts.Token().IsCancellationRequested());
  EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), OperationCanceled);
}

TEST_F(CancellationTest, NoneTokenNeverCancels) {
  CancellationToken none = CancellationToken::None();
  EXPECT_FALSE(none.CanBeCanceled());
  EXPECT_FALSE(none.IsCancellationRequested());
  EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
  bool called = false;
  auto reg = none.Register([&] { called = true; });
  EXPECT_FALSE(called);
}

TEST_F(CancellationTest, LinkedSourceCancelsWithAnyParentButNotTheOtherWay) {
  CancellationTokenSource parentA, parentB;
  // The second parent is the one cancelled below, which shows that the link listens to more than
  // its first argument.
  auto linked = CancellationTokenSource::CreateLinkedTokenSource(parentA.Token(), parentB.Token());
  Outcome out;
  DelayThenNote(10000, linked.Token(), &out).Forget();
  Tick();
  parentB.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  EXPECT_FALSE(parentA.IsCancellationRequested());
  Tick();
  EXPECT_EQ(out.how, "cancelled");

  // The none token can stand in for a parent that isn't there.
  auto child = CancellationTokenSource::CreateLinkedTokenSource(parentA.Token(), CancellationToken::None());
  child.Cancel();
  EXPECT_FALSE(parentA.IsCancellationRequested());

  // parentB was cancelled above and parentA was not. One cancelled parent is enough for the new
  // source to start out cancelled.
  auto ofCancelled = CancellationTokenSource::CreateLinkedTokenSource(parentB.Token(), parentA.Token());
  EXPECT_TRUE(ofCancelled.IsCancellationRequested());
}

TEST_F(CancellationTest, DestroyedLinkedSourceNoLongerListensToItsParent) {
  CancellationTokenSource parent;
  CancellationToken orphanToken;
  {
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(parent.Token(), CancellationToken::None());
    // The token outlives its source here and can still be asked, but after the source is destroyed
    // nothing passes the parent's cancel on to it.
    orphanToken = linked.Token();
  }
  parent.Cancel();
  EXPECT_FALSE(orphanToken.IsCancellationRequested());
}

TEST_F(CancellationTest, CancelAfterUsesTheUnscaledClockAndCanBeReplaced) {
  // With the scale at 0 scaled time stands still, so a CancelAfter counted on that clock would not
  // fire in this test.
  loop_.SetTimeScale(0.f);
  CancellationTokenSource cts;
  cts.CancelAfter(1000);
  Ticks(9, 0.1);
  EXPECT_FALSE(cts.IsCancellationRequested());
  // Set at 0.9 s, this moves the cancel to 1.4 s. Had the first request stayed, it would fire at 1
  // s, within the next four ticks, and the check after them would fail.
  cts.CancelAfter(std::chrono::milliseconds(500));  // replaces the pending one
  Ticks(4, 0.1);
  EXPECT_FALSE(cts.IsCancellationRequested());
  Tick(0.1);
  EXPECT_TRUE(cts.IsCancellationRequested());

  CancellationTokenSource now;
  now.CancelAfter(0);
  EXPECT_TRUE(now.IsCancellationRequested());

  CancellationToken token;
  {
    CancellationTokenSource dropped;
    token = dropped.Token();
    dropped.CancelAfter(100);
  }
  // 500 ms pass, well beyond the 100 ms asked for.
  Ticks(5, 0.1);
  EXPECT_FALSE(token.IsCancellationRequested());  // a destroyed source stops its CancelAfter
}

TEST_F(CancellationTest, CancelFromAnotherThreadSetsTheFlagAtOnceAndResumesOnTheMainThread) {
  CancellationTokenSource cts;
  std::vector<std::thread::id> callbackThreads;
  auto reg = cts.Token().Register([&] { callbackThreads.push_back(std::this_thread::get_id()); });
  Outcome out;
  DelayThenNote(10000, cts.Token(), &out).Forget();
  std::thread canceller([&] { cts.Cancel(); });
  // Joining first means that Cancel has returned before the checks below, so they test what it did
  // and don't race with it.
  canceller.join();
  EXPECT_TRUE(cts.IsCancellationRequested());
  EXPECT_TRUE(callbackThreads.empty());  // hooks wait for the main thread
  EXPECT_EQ(out.how, "");
  Tick();  // posted work runs the hooks, then the cancelled waits resume in the same tick
  ASSERT_EQ(callbackThreads.size(), 1u);
  // The callback ran on the thread that ticks the loop, not on the one that cancelled, so it can
  // use main-thread state without a lock.
  EXPECT_EQ(callbackThreads[0], std::this_thread::get_id());
  EXPECT_EQ(out.how, "cancelled");
  EXPECT_EQ(out.frame, 1);
}

}  // namespace
}  // namespace lv::engine
