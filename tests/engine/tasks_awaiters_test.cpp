// The frame-loop awaiters: frames, delays on the virtual clock, WaitUntil, end of frame, Yield, and the
// order in which one tick resumes them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks.hpp"
#include "support/task_fixture.hpp"

namespace lv::engine {
namespace {

using AwaiterTest = test::TaskFixture;

// The body runs inside the call up to its first real suspension, so the wait is registered in the
// frame of the caller. The pointer must outlive the task.
Task<void> RecordFrameAfter(std::int64_t frames, std::int64_t* resumedAt) {
  co_await DelayFrame(frames);
  *resumedAt = Time::FrameCount();
}

TEST_F(AwaiterTest, FrameWaitsResumeInFramePlusN) {
  struct Case {
    const char* where;  // where the wait is registered
    std::int64_t frames;
    std::int64_t registeredIn;
    // Equal to registeredIn plus frames, with a count below zero taken as zero: 4 frames
    // registered in frame 2 resume in frame 6, and -2 registered in frame 0 resumes in frame 0.
    std::int64_t resumesIn;
  };
  const Case cases[] = {
      {"between ticks", 1, 0, 1}, {"between ticks", 3, 0, 3}, {"update", 1, 2, 3},        {"update", 4, 2, 6},
      {"early update", 1, 2, 3},  {"early update", 2, 2, 4},  {"between ticks", 0, 0, 0}, {"between ticks", -2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " frames " + std::to_string(c.frames));
    // Each case has its own loop and scheduler, so its frames count from 0 whatever the cases
    // before it did.
    PlayerLoop loop(std::make_shared<VirtualClock>());
    Scheduler scheduler(loop);
    std::int64_t resumedAt = -1;
    // Owns the tasks until the case ends. It is declared before the hook, so the handler that
    // pushes into it is disconnected before the vector is destroyed.
    std::vector<Task<void>> keep;
    ScopedConnection hook;
    if (std::string(c.where) == "update") {
      hook = loop.AddPhaseHandler(LoopPhase::Update, [&] {
        // The handler runs in every tick; the frame check makes it start the wait once.
        if (loop.FrameCount() == c.registeredIn) keep.push_back(RecordFrameAfter(c.frames, &resumedAt));
      });
    } else if (std::string(c.where) == "early update") {
      // This tick is frame 1, so the work posted after it runs early in frame 2, which is the
      // registeredIn of these cases.
      loop.Tick(0.1);
      ASSERT_TRUE(MainThreadDispatcher::Enqueue([&] { keep.push_back(RecordFrameAfter(c.frames, &resumedAt)); }));
    } else {
      keep.push_back(RecordFrameAfter(c.frames, &resumedAt));
    }
    while (loop.FrameCount() < 8) loop.Tick(0.1);
    // A wait that was not resumed within the 8 frames leaves -1 and fails here. The latest
    // expected frame is 6.
    EXPECT_EQ(resumedAt, c.resumesIn);
  }
}

// The name is taken by value because the coroutine goes on after the caller's temporary string is
// gone.
Task<void> Note(std::vector<std::string>* order, std::string name, std::int64_t frames) {
  co_await DelayFrame(frames);
  order->push_back(name);
}

TEST_F(AwaiterTest, FrameWaitersDueTogetherResumeInRegistrationOrder) {
  std::vector<std::string> order;
  Note(&order, "delay 2 (first)", 2).Forget();
  Note(&order, "delay 3", 3).Forget();
  Tick();
  // The loop is in frame 1 now. "next frame" is due in frame 2 together with "delay 2 (first)",
  // and "delay 2 (second)" in frame 3 together with "delay 3"; within each pair the one registered
  // earlier goes first.
  Note(&order, "next frame", 1).Forget();
  Note(&order, "delay 2 (second)", 2).Forget();
  Ticks(3);
  EXPECT_EQ(order, (std::vector<std::string>{"delay 2 (first)", "next frame", "delay 3", "delay 2 (second)"}));
}

Task<void> Sleep(std::int64_t ms, bool ignoreTimeScale, std::vector<std::string>* order, std::string name) {
  co_await Delay(ms, ignoreTimeScale);
  order->push_back(name);
}

TEST_F(AwaiterTest, ThirtySecondDelayCompletesWhenTicksTotalThirtySeconds) {
  std::vector<std::string> order;
  auto t = Sleep(30000, false, &order, "done");
  // 29 ticks of one second leave the delay one second short, so the thirtieth must complete it.
  Ticks(29, 1.0);
  EXPECT_FALSE(t.IsCompleted());
  Tick(1.0);
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(AwaiterTest, DelayDueAfterManySmallFramesIsNotLateByRounding) {
  std::vector<std::string> order;
  auto t = Sleep(1000, false, &order, "done");
  // After 59 of 60 small frames the delay must still be pending, so a tolerance for rounding can't
  // be as large as a frame.
  Ticks(59);
  EXPECT_FALSE(t.IsCompleted());
  Tick();  // sixty frames of 1/60 s: the sum may round just below one second
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(AwaiterTest, ChronoDurationsAndIgnoreTimeScale) {
  loop_.SetTimeScale(0.5f);
  std::vector<std::string> order;
  // The lambda captures nothing and gets the vector as a parameter. Parameters are copied into the
  // coroutine's frame, while captures live in the lambda object, which is gone once this statement
  // ends.
  auto scaled = [](std::vector<std::string>* o) -> Task<void> {
    co_await Delay(std::chrono::seconds(1));
    o->push_back("scaled");
  }(&order);
  auto unscaled = [](std::vector<std::string>* o) -> Task<void> {
    co_await Delay(std::chrono::milliseconds(1000), true);
    o->push_back("unscaled");
  }(&order);
  Ticks(9, 0.1);
  EXPECT_TRUE(order.empty());
  Tick(0.1);  // 1 s of unscaled time, 0.5 s of scaled time
  EXPECT_EQ(order, std::vector<std::string>{"unscaled"});
  // Scaled time stands at 0.5 s after the first ten ticks and at 0.95 s after these nine; the
  // twentieth tick brings it to 1 s.
  Ticks(9, 0.1);
  EXPECT_FALSE(scaled.IsCompleted());
  Tick(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"unscaled", "scaled"}));
  EXPECT_TRUE(unscaled.IsCompleted());
}

TEST_F(AwaiterTest, ScaledDelayNeverFiresWhileTimeIsStopped) {
  loop_.SetTimeScale(0.f);
  std::vector<std::string> order;
  Sleep(100, false, &order, "scaled").Forget();
  Sleep(100, true, &order, "unscaled").Forget();
  // 100 s pass on the unscaled clock and none on the scaled one, so the scaled delay still has its
  // full 100 ms to go when the scale returns to 1.
  Ticks(100, 1.0);
  EXPECT_EQ(order, std::vector<std::string>{"unscaled"});
  loop_.SetTimeScale(1.f);
  Tick(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(AwaiterTest, EqualDueTimesResumeFirstInFirstOut) {
  std::vector<std::string> order;
  // Quarter seconds are exact in binary, so due times that should be equal really are and rounding
  // can't decide the order.
  Tick(0.25);
  Sleep(500, false, &order, "a").Forget();
  Sleep(250, false, &order, "early").Forget();
  Sleep(500, false, &order, "b").Forget();
  Tick(0.25);
  // The clock is at 0.5 s, so this is due at 0.75 s like "a" and "b", which were registered at
  // 0.25 s for 0.5 s. "d" is due at 1 s and comes last.
  Sleep(250, false, &order, "c (same due time, registered later)").Forget();
  Sleep(500, false, &order, "d").Forget();
  Ticks(3, 0.25);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "a", "b", "c (same due time, registered later)", "d"}));
}

TEST_F(AwaiterTest, ZeroAndNegativeDelaysDoNotSuspend) {
  std::vector<std::string> order;
  // Both tasks finish inside the call, as no tick runs in this test.
  auto zero = Sleep(0, false, &order, "zero");
  auto negative = Sleep(-5, true, &order, "negative");
  EXPECT_TRUE(zero.IsCompleted());
  EXPECT_TRUE(negative.IsCompleted());
  EXPECT_EQ(order, (std::vector<std::string>{"zero", "negative"}));
}

TEST_F(AwaiterTest, TinyDelayRegisteredDuringTheTimerStepWaitsForTheNextTick) {
  // A task resumed by a timer awaits a sub-microsecond delay again: it must not spin inside one tick.
  int rounds = 0;
  // The first delay ends in tick 1, and each of the three rounds then costs one more tick, so the
  // task completes in tick 4.
  auto t = [](int* r) -> Task<void> {
    co_await Delay(std::chrono::nanoseconds(1));
    for (int i = 0; i < 3; ++i) {
      ++*r;
      co_await Delay(std::chrono::nanoseconds(1));
    }
  }(&rounds);
  Tick();
  EXPECT_EQ(rounds, 1);
  Tick();
  EXPECT_EQ(rounds, 2);
  Ticks(2);
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(AwaiterTest, WaitUntilIsCheckedAtTheAwaitThenOncePerTickInPostUpdate) {
  bool flag = false;
  int polls = 0;
  std::vector<std::string> order;
  auto ready = [](std::vector<std::string>* o) -> Task<void> {
    co_await WaitUntil([] { return true; });
    o->push_back("already true");
  }(&order);
  EXPECT_TRUE(ready.IsCompleted());

  auto waiting = [](bool* f, int* p, std::vector<std::string>* o) -> Task<void> {
    co_await WaitUntil([f, p] {
      ++*p;
      return *f;
    });
    o->push_back("resumed in post update");
  }(&flag, &polls, &order);
  // The check made at the await itself counts as the first poll; the three ticks after it bring
  // the count to 4.
  EXPECT_EQ(polls, 1);
  Ticks(3);
  EXPECT_EQ(polls, 4);
  auto update = loop_.AddPhaseHandler(LoopPhase::Update, [&] {
    if (Frame() == 5) {
      flag = true;
      order.push_back("update sets the flag");
    }
  });
  auto late = loop_.AddPhaseHandler(LoopPhase::LateUpdate, [&] {
    if (Frame() == 5) order.push_back("late update");
  });
  Tick();  // frame 4
  Tick();  // frame 5
  // The flag set in Update of frame 5 is seen in the same tick, since the poll comes after Update
  // and before LateUpdate.
  EXPECT_EQ(order, (std::vector<std::string>{"already true", "update sets the flag", "resumed in post update",
                                             "late update"}));
  Ticks(2);
  // One poll at the await and one in each of frames 1 to 5.
  EXPECT_EQ(polls, 6);  // no polling after it resumed
}

TEST_F(AwaiterTest, WaitUntilPredicateThatThrowsRethrowsAtTheAwait) {
  int calls = 0;
  auto t = [](int* c) -> Task<std::string> {
    try {
      co_await WaitUntil([c]() -> bool {
        // Call 1 is made at the await and call 2 in the first tick. The third throws from a poll
        // inside the tick, yet the exception must reach the try around the await and not the code
        // that runs the loop.
        if (++*c == 3) throw std::runtime_error("predicate failed");
        return false;
      });
    } catch (const std::runtime_error& e) {
      co_return std::string(e.what());
    }
    co_return std::string("no error");
  }(&calls);
  ASSERT_TRUE(RunUntilCompleted(t));
  EXPECT_EQ(t.GetResult(), "predicate failed");
  EXPECT_EQ(calls, 3);
}

TEST_F(AwaiterTest, EndOfFrameResumesAfterLateUpdateOfTheSameTick) {
  std::vector<std::string> order;
  std::vector<Task<void>> keep;
  auto update = loop_.AddPhaseHandler(LoopPhase::Update, [&] {
    // Starts the task in frame 2 alone, in the middle of a tick, so the first wait can end in that
    // same tick.
    if (Frame() != 2) return;
    order.push_back("update");
    keep.push_back([](std::vector<std::string>* o) -> Task<void> {
      co_await WaitForEndOfFrame();
      o->push_back("end of frame " + std::to_string(Time::FrameCount()));
      co_await WaitForEndOfFrame();  // awaited during EndOfFrame: the next tick's end
      o->push_back("end of frame " + std::to_string(Time::FrameCount()));
    }(&order));
  });
  auto late = loop_.AddPhaseHandler(LoopPhase::LateUpdate, [&] { order.push_back("late " + std::to_string(Frame())); });
  auto cleanup =
      loop_.AddPhaseHandler(LoopPhase::Cleanup, [&] { order.push_back("cleanup " + std::to_string(Frame())); });
  Ticks(3);
  // Frame 2 shows the place of the resumption: after the LateUpdate handler and before the Cleanup
  // handler.
  EXPECT_EQ(order, (std::vector<std::string>{"late 1", "cleanup 1", "update", "late 2", "end of frame 2", "cleanup 2",
                                             "late 3", "end of frame 3", "cleanup 3"}));
}

TEST_F(AwaiterTest, YieldResumesWithThePostedWorkOfTheNextTick) {
  std::vector<std::string> order;
  auto t = [](std::vector<std::string>* o) -> Task<void> {
    co_await Yield();
    o->push_back("after yield " + std::to_string(Time::FrameCount()));
    // Awaited while posted work is being run. It must go to the next tick's batch, or a task that
    // yields in a loop would keep one tick from ending.
    co_await Yield();
    o->push_back("after yield " + std::to_string(Time::FrameCount()));
  }(&order);
  EXPECT_TRUE(order.empty());
  Ticks(2);
  EXPECT_EQ(order, (std::vector<std::string>{"after yield 1", "after yield 2"}));
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(AwaiterTest, OneTickResumesWaitsInTheDocumentedOrder) {
  std::vector<std::string> order;
  CancellationTokenSource cts;
  auto record = [](std::vector<std::string>* o, std::string name) { o->push_back(std::move(name)); };
  // Registered in reverse of the expected order.
  [](std::vector<std::string>* o) -> Task<void> {
    co_await WaitForEndOfFrame();
    o->push_back("end of frame");
  }(&order)
                                         .Forget();
  [](std::vector<std::string>* o) -> Task<void> {
    // The vector is empty at the await, so the predicate is false and the task really suspends. By
    // PostUpdate it has entries.
    co_await WaitUntil([o] { return !o->empty(); });
    o->push_back("wait until");
  }(&order)
                                         .Forget();
  [](std::vector<std::string>* o) -> Task<void> {
    co_await NextFrame();
    o->push_back("next frame");
  }(&order)
                                         .Forget();
  // The unscaled timer is registered first but expected second, so the clocks have a fixed order
  // that registration does not change.
  Sleep(500, true, &order, "unscaled timer").Forget();
  Sleep(500, false, &order, "scaled timer").Forget();
  [](std::vector<std::string>* o, CancellationToken token) -> Task<void> {
    try {
      // 100 s is far beyond the single tick of 1 s, so the cancellation is what ends this wait.
      co_await Delay(100000, false, token);
    } catch (const OperationCanceled&) {
      o->push_back("cancelled wait");
    }
  }(&order, cts.Token())
                                                                  .Forget();
  cts.Cancel();
  ASSERT_TRUE(MainThreadDispatcher::Enqueue([&order, record] { record(&order, "posted work"); }));
  auto update = loop_.AddPhaseHandler(LoopPhase::Update, [&] { order.push_back("update"); });
  // One second makes both 500 ms timers due, so every wait above ends within this one tick.
  Tick(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"posted work", "cancelled wait", "scaled timer", "unscaled timer",
                                             "next frame", "update", "wait until", "end of frame"}));
}

}  // namespace
}  // namespace lv::engine
