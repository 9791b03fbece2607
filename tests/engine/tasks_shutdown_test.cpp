// Shutdown: destroying the scheduler joins the pool, destroys every detached frame (each wait withdraws
// itself) and drops queued work unrun; nothing is left alive and nothing dangles.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/tasks.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace lv::engine {
namespace {

// Counts the frames whose locals were destroyed.
struct Guard {
  explicit Guard(int* destroyed) : destroyed_(destroyed) {}
  Guard(const Guard&) = delete;
  ~Guard() { ++*destroyed_; }
  int* destroyed_;
};

Task<void> WaitsForever(int* destroyed, CancellationToken token) {
  Guard guard(destroyed);
  bool never = false;
  co_await WaitUntil([&never] { return never; }, token);
}

Task<int> Child(int* destroyed) {
  Guard guard(destroyed);
  co_await Delay(100000);
  co_return 1;
}

Task<void> Parent(int* destroyed) {
  Guard guard(destroyed);
  int v = co_await Child(destroyed);
  (void)v;
}

Task<void> EveryKindOfWait(int* destroyed, CancellationToken token, CompletionSource<int> source, int kind) {
  Guard guard(destroyed);
  switch (kind) {
    case 0:
      co_await NextFrame();
      co_await NextFrame();
      break;
    case 1:
      co_await DelayFrame(50);
      break;
    case 2:
      co_await Delay(60000, false, token);
      break;
    case 3:
      co_await Delay(60000, true, token);
      break;
    case 4:
      co_await WaitForEndOfFrame();
      co_await WaitForEndOfFrame();  // the second one is pending at shutdown
      break;
    case 5:
      co_await Yield();
      break;
    case 6: {
      int v = co_await source;
      (void)v;
      break;
    }
    case 7: {
      int v = co_await source.GetTask();
      (void)v;
      break;
    }
  }
  co_await Delay(100000);
}

TEST(TaskShutdown, PendingTasksOfEveryKindLeaveNoFrameAliveAndNothingDangling) {
  const auto framesBefore = Scheduler::LiveFrameCount();
  test::LogCapture log;
  int destroyed = 0;
  CancellationTokenSource cts;
  CompletionSource<int> source;
  {
    PlayerLoop loop(std::make_shared<VirtualClock>());
    std::optional<Scheduler> scheduler(std::in_place, loop);
    for (int kind = 0; kind < 8; ++kind) EveryKindOfWait(&destroyed, cts.Token(), source, kind).Forget();
    WaitsForever(&destroyed, cts.Token()).Forget();
    Parent(&destroyed).Forget();
    WhenAll(Child(&destroyed), Child(&destroyed)).Forget();
    WhenAny(Child(&destroyed), Child(&destroyed)).Forget();
    loop.Tick(0.1);
    EXPECT_GT(scheduler->PendingWaitCount(), 10u);
    // Cancelled but not yet resumed: sits in the cancelled list at shutdown.
    CancellationTokenSource late;
    WaitsForever(&destroyed, late.Token()).Forget();
    late.Cancel();
    scheduler.reset();
    EXPECT_EQ(Scheduler::LiveFrameCount(), framesBefore);
  }
  // 8 kinds, a forever wait, parent and child, two WhenAll children, two WhenAny children, the
  // cancelled wait.
  EXPECT_EQ(destroyed, 8 + 1 + 2 + 2 + 2 + 1);
  // Waits withdrew their hooks and their registrations: cancelling and completing now touch nothing.
  cts.Cancel();
  EXPECT_TRUE(source.TrySetResult(3));
  EXPECT_FALSE(log.Contains("will not resume"));
}

TEST(TaskShutdown, QueuedWorkIsDroppedUnrunAndItsCapturesReleased) {
  auto payload = std::make_shared<int>(1);
  bool ran = false;
  {
    PlayerLoop loop(std::make_shared<VirtualClock>());
    Scheduler scheduler(loop);
    EXPECT_TRUE(MainThreadDispatcher::Enqueue([&ran, payload] { ran = *payload == 1; }));
    EXPECT_EQ(payload.use_count(), 2);
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(payload.use_count(), 1);
  EXPECT_FALSE(MainThreadDispatcher::Enqueue([] {}));  // no scheduler: refused, not silently lost
}

TEST(TaskShutdown, TasksOnThePoolAreJoinedAndTheirContinuationsDropped) {
  const auto framesBefore = Scheduler::LiveFrameCount();
  std::atomic<int> workerRuns{0};
  bool continued = false;
  {
    PlayerLoop loop(std::make_shared<VirtualClock>());
    Scheduler scheduler(loop, 2);
    auto body = [](std::atomic<int>* runs, bool* cont) -> Task<void> {
      co_await SwitchToThreadPool();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++*runs;
      co_await SwitchToMainThread();
      *cont = true;
    };
    for (int i = 0; i < 2; ++i) body(&workerRuns, &continued).Forget();
  }
  EXPECT_EQ(Scheduler::LiveFrameCount(), framesBefore);
  EXPECT_FALSE(continued);
  EXPECT_LE(workerRuns.load(), 2);
}

TEST(TaskShutdown, ThreadPoolStopJoinsTheRunningJobAndDropsTheQueuedOnes) {
  ThreadPool pool(1);
  std::promise<void> release;
  auto released = release.get_future();
  std::atomic<bool> firstStarted{false}, firstDone{false}, secondRan{false};
  ASSERT_TRUE(pool.Post([&] {
    firstStarted = true;
    released.wait();
    firstDone = true;
  }));
  ASSERT_TRUE(pool.Post([&] { secondRan = true; }));
  while (!firstStarted) std::this_thread::yield();
  std::thread releaser([&] {
    while (!pool.IsStopped()) std::this_thread::yield();
    release.set_value();
  });
  pool.Stop();
  releaser.join();
  EXPECT_TRUE(firstDone);
  EXPECT_FALSE(secondRan);
  EXPECT_FALSE(pool.Post([] {}));
}

Task<void> DropsAnotherTaskWhenDestroyed(int* destroyed) {
  // Its local task is dropped (detached) while the scheduler destroys this frame.
  Task<int> held = Child(destroyed);
  co_await Delay(100000);
  co_await std::move(held);
}

TEST(TaskShutdown, TasksDroppedWhileFramesAreDestroyedAreDestroyedToo) {
  const auto framesBefore = Scheduler::LiveFrameCount();
  int destroyed = 0;
  {
    PlayerLoop loop(std::make_shared<VirtualClock>());
    Scheduler scheduler(loop);
    DropsAnotherTaskWhenDestroyed(&destroyed).Forget();
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Scheduler::LiveFrameCount(), framesBefore);
}

TEST(TaskShutdown, ATaskHeldPastTheSchedulerIsOrphanedSafely) {
  const auto framesBefore = Scheduler::LiveFrameCount();
  test::LogCapture log;
  int destroyed = 0;
  CancellationTokenSource cts;
  {
    PlayerLoop loop(std::make_shared<VirtualClock>());
    Task<void> outlives;  // declared before the scheduler: destroyed after it
    Task<void> outlivesToo;
    {
      Scheduler scheduler(loop);
      outlives = WaitsForever(&destroyed, cts.Token());
      outlivesToo = Parent(&destroyed);
    }
    EXPECT_TRUE(log.Contains("will not resume"));
    loop.Tick(1000.0);  // no scheduler: nothing resumes
    cts.Cancel();       // its hook was withdrawn with the scheduler
    EXPECT_FALSE(outlives.IsCompleted());
  }
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(Scheduler::LiveFrameCount(), framesBefore);
  EXPECT_TRUE(log.Contains("no task scheduler is alive"));
}

}  // namespace
}  // namespace lv::engine
