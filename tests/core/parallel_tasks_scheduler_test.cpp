// ParallelTasksScheduler: the level bounds, concurrency never above the level, frame-paced starts,
// actions on worker threads, failures, CancelAll, a second RunAll, Dispose.
#include "core/parallel_tasks_scheduler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.hpp"
#include "engine/tasks.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"
#include "support/unobserved_errors.hpp"

namespace Lumaville {
namespace {

using lv::engine::PlayerLoop;
using lv::engine::Scheduler;
using lv::engine::Task;
using lv::test::LogCapture;

using lv::test::UnobservedErrors;

// What the tasks of one test saw: how many ran at once, in which frames they started, which ran.
struct Probe {
  // Must be set before the first task starts, because Lasts reads the frame number through it.
  PlayerLoop* loop = nullptr;
  // Plain integers are enough here, since the tasks that write them stay on the main thread.
  int running = 0;
  int maxRunning = 0;
  // Filled together with started, so the same index in both lists means the same start.
  std::vector<std::int64_t> startFrames;
  std::vector<int> started;
};

// A task on the main thread that lasts `frames` frames.
Task<void> Lasts(Probe* probe, int id, int frames) {
  probe->started.push_back(id);
  probe->startFrames.push_back(probe->loop->FrameCount());
  // The increment comes first, so the maximum includes the task that is just starting.
  probe->maxRunning = std::max(probe->maxRunning, ++probe->running);
  co_await lv::engine::DelayFrame(frames);
  --probe->running;
}

// The call to Lasts waits until the scheduler invokes the factory, so the recorded frame is that
// of the start and not of Add. The probe is held by pointer and has to outlive the run.
ParallelTasksScheduler::TaskFactory LastsFactory(Probe* probe, int id, int frames) {
  return [probe, id, frames] { return Lasts(probe, id, frames); };
}

using ParallelSchedulerTest = lv::test::TaskFixture;

// A level out of range is corrected and logged, never refused with an exception: 10 and 7 become
// 6, 0 and -4 become 1.
TEST_F(ParallelSchedulerTest, LevelsOutsideOneToSixAreBroughtIntoRangeWithAnErrorLog) {
  struct Case {
    int requested;
    int level;
    const char* log;  // null: no error line
  };
  const std::vector<Case> cases = {
      {10, 6, "Specified concurrencyLevel is too high... reduce to 6"},
      {7, 6, "Specified concurrencyLevel is too high... reduce to 6"},
      {6, 6, nullptr},
      {3, 3, nullptr},
      {1, 1, nullptr},
      {0, 1, "Specified concurrencyLevel is too low... raise to 1"},
      {-4, 1, "Specified concurrencyLevel is too low... raise to 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    // The capture has to exist before the scheduler, because the line is logged while the
    // scheduler is constructed. A new capture for each case keeps the error count at one or none.
    LogCapture log;
    ParallelTasksScheduler scheduler(c.requested);
    EXPECT_EQ(scheduler.concurrencyLevel(), c.level);
    EXPECT_EQ(log.CountOf(lv::engine::LogType::Error), c.log ? 1 : 0);
    if (c.log) {
      EXPECT_TRUE(log.Contains(c.log));
    }
  }
}

TEST_F(ParallelSchedulerTest, NeverRunsMoreThanTheLevelAndEndsAfterTheLastTask) {
  struct Case {
    int requested;
    int level;
    int tasks;
  };
  // Each task lasts long enough for the scheduler to fill every slot.
  const std::vector<Case> cases = {{2, 2, 5}, {1, 1, 3}, {0, 1, 3}, {3, 3, 7}, {7, 6, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    Probe probe;
    probe.loop = &loop_;
    ParallelTasksScheduler scheduler(c.requested);
    // A task must outlast the filling of all slots, or the maximum would stay below the level.
    // With level 6 it lasts 15 frames, while the sixth start comes 10 frames after the first if
    // starts are two frames apart.
    const int frames = 2 * c.level + 3;
    for (int i = 0; i < c.tasks; ++i) scheduler.Add(LastsFactory(&probe, i, frames));
    auto run = scheduler.RunAll();
    // Ticks only until the last task has started, so that the checks below can look at the run
    // while that task is active. The tick limit turns a stalled scheduler into a failure instead
    // of an endless loop.
    for (int tick = 0; tick < 10000 && !run.IsCompleted() && probe.started.size() < static_cast<std::size_t>(c.tasks);
         ++tick) {
      Tick();
      EXPECT_LE(scheduler.runningTask(), c.level);
    }
    ASSERT_EQ(probe.started.size(), static_cast<std::size_t>(c.tasks));
    // Even at level 1 a task lasts five frames, so an empty queue alone must not complete the run.
    EXPECT_FALSE(run.IsCompleted()) << "the last task is still running";
    ASSERT_TRUE(RunUntilCompleted(run));
    EXPECT_NO_THROW(run.GetResult());
    // Equality shows that the level is also reached, not just respected; each case has more tasks
    // than slots to make that possible.
    EXPECT_EQ(probe.maxRunning, c.level);
    EXPECT_EQ(probe.running, 0);
    EXPECT_EQ(scheduler.runningTask(), 0);
    std::vector<int> order(c.tasks);
    for (int i = 0; i < c.tasks; ++i) order[i] = i;
    EXPECT_EQ(probe.started, order) << "tasks start in queue order";
    scheduler.Dispose();
  }
}

TEST_F(ParallelSchedulerTest, StartsArePacedByAtLeastTwoFrames) {
  Probe probe;
  probe.loop = &loop_;
  ParallelTasksScheduler scheduler(6);
  // With six slots for five tasks that end at once, no start ever waits for a slot, so any gap
  // between starts comes from the pacing alone.
  for (int i = 0; i < 5; ++i) scheduler.Add(LastsFactory(&probe, i, 0));  // tasks that end at once
  const std::int64_t before = Frame();
  auto run = scheduler.RunAll();
  EXPECT_TRUE(probe.started.empty()) << "nothing starts before the next frames";
  ASSERT_TRUE(RunUntilCompleted(run));
  ASSERT_EQ(probe.startFrames.size(), 5u);
  // The first start is paced too, counted from the call to RunAll. The fifth therefore comes at
  // least 10 frames after that call.
  EXPECT_GE(probe.startFrames[0] - before, 2);
  for (std::size_t i = 1; i < probe.startFrames.size(); ++i) {
    EXPECT_GE(probe.startFrames[i] - probe.startFrames[i - 1], 2) << "start " << i;
  }
}

TEST_F(ParallelSchedulerTest, RunAllOnAnEmptyQueueCompletesAtTheNextFrame) {
  ParallelTasksScheduler scheduler(2);
  auto run = scheduler.RunAll();
  // Even with nothing to do the run is not complete on return, so a caller can't rely on a
  // synchronous end.
  EXPECT_FALSE(run.IsCompleted());
  Tick();
  EXPECT_TRUE(run.IsCompleted());
  auto wait = scheduler.WaitAll();
  EXPECT_FALSE(wait.IsCompleted()) << "WaitAll looks from the next frame on";
  Tick();
  EXPECT_TRUE(wait.IsCompleted());
}

TEST_F(ParallelSchedulerTest, ActionsRunOnWorkerThreadsWithinTheLevel) {
  constexpr int kActions = 6;
  // The counters are atomic because two actions may change them at the same time on different
  // threads.
  std::atomic<int> inside{0};
  std::atomic<int> maxInside{0};
  std::atomic<int> onWorker{0};
  const auto mainId = std::this_thread::get_id();
  ParallelTasksScheduler scheduler(2);
  for (int i = 0; i < kActions; ++i) {
    // This lambda returns nothing, so Add takes it as an Action and runs it on a worker thread. A
    // lambda that returns a Task is taken as a TaskFactory instead.
    scheduler.Add([&] {
      const int now = ++inside;
      int seen = maxInside.load();
      // Raises the maximum without a lock. A failed exchange loads the current value into seen:
      // with now 2 and seen 0, if another thread stores 1 first, the loop retries with seen 1 and
      // then stores 2. It stops as soon as the stored maximum is at least now.
      while (now > seen && !maxInside.compare_exchange_weak(seen, now)) {
      }
      if (std::this_thread::get_id() != mainId) ++onWorker;
      // Long enough for the next starts to come while it runs.
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      --inside;
    });
  }
  auto run = scheduler.RunAll();
  // The actions sleep in real time, so the loop is ticked until the run completes and not for a
  // fixed number of frames.
  ASSERT_TRUE(TickUntilReal([&] { return run.IsCompleted(); }));
  EXPECT_NO_THROW(run.GetResult());
  EXPECT_EQ(onWorker.load(), kActions);
  // The upper bound is the rule. Whether two actions really overlap depends on thread timing, so
  // the lower bound asks for one only.
  EXPECT_LE(maxInside.load(), 2);
  EXPECT_GE(maxInside.load(), 1);
  EXPECT_EQ(scheduler.runningTask(), 0);
  EXPECT_EQ(scheduler.QueuedCount(), 0u);
}

// Fails after its first suspension, unlike the factory below that throws before it has returned
// any task.
Task<void> FailsAfterAFrame(std::vector<int>* ran, int id) {
  ran->push_back(id);
  co_await lv::engine::NextFrame();
  throw std::runtime_error("task failed");
}

TEST_F(ParallelSchedulerTest, FailingTasksCountAsFinishedAndAreReported) {
  UnobservedErrors errors;
  std::vector<int> ran;
  ParallelTasksScheduler scheduler(2);
  // The return type must be written out: the body only throws, so without it the lambda would
  // return void and be queued as an Action.
  scheduler.Add([&ran]() -> Task<void> {
    ran.push_back(0);
    throw std::runtime_error("factory failed");
  });
  scheduler.Add([&ran] { return FailsAfterAFrame(&ran, 1); });
  // Returns nothing, so this one throws on a worker thread.
  scheduler.Add([] { throw std::runtime_error("action failed"); });
  scheduler.Add([&ran] {
    ran.push_back(3);
    return lv::engine::CompletedTask();
  });
  auto run = scheduler.RunAll();
  ASSERT_TRUE(TickUntilReal([&] { return run.IsCompleted(); }));
  EXPECT_NO_THROW(run.GetResult()) << "a task's failure is not RunAll's";
  // Id 2 is absent because the action records none. Task 3 still starts, which shows that the
  // failures before it gave their slots back.
  EXPECT_EQ(ran, std::vector<int>({0, 1, 3}));
  EXPECT_EQ(scheduler.runningTask(), 0);
  auto messages = errors.Messages();
  // The failures come from the main thread and from a worker, so their order is not fixed; sorting
  // makes the comparison independent of it.
  std::sort(messages.begin(), messages.end());
  EXPECT_EQ(messages, std::vector<std::string>({"action failed", "factory failed", "task failed"}));
}

TEST_F(ParallelSchedulerTest, EmptyFunctionsAreRefused) {
  ParallelTasksScheduler scheduler(1);
  // The refusal comes from Add itself, in the caller, and not later when the run would reach the
  // entry. The typed empty values select one overload each.
  EXPECT_THROW(scheduler.Add(ParallelTasksScheduler::TaskFactory()), lv::ArgumentError);
  EXPECT_THROW(scheduler.Add(ParallelTasksScheduler::Action()), lv::ArgumentError);
  EXPECT_EQ(scheduler.QueuedCount(), 0u);
}

// Calls CancelAll on its scheduler after `frames` frames, then lasts two more frames.
Task<void> CancelsTheScheduler(ParallelTasksScheduler* scheduler, std::vector<int>* ran, int frames = 1) {
  ran->push_back(0);
  for (int i = 0; i < frames; ++i) co_await lv::engine::NextFrame();
  scheduler->CancelAll();
  // Keeps the task running past its own cancel, so that a test can see the run end while a slot is
  // still taken.
  co_await lv::engine::DelayFrame(2);
}

TEST_F(ParallelSchedulerTest, CancelAllWhileRunAllWaitsForASlotEndsItWithTheCancellation) {
  LogCapture log;
  std::vector<int> ran;
  // With one slot the first task blocks the second, so the cancel arrives while RunAll is waiting
  // for a slot.
  ParallelTasksScheduler scheduler(1);
  scheduler.Add([&scheduler, &ran] { return CancelsTheScheduler(&scheduler, &ran); });
  scheduler.Add([&ran] {
    ran.push_back(1);
    return lv::engine::CompletedTask();
  });
  scheduler.Add([&ran] {
    ran.push_back(2);
    return lv::engine::CompletedTask();
  });
  auto run = scheduler.RunAll();
  ASSERT_TRUE(RunUntilCompleted(run));
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(ran, std::vector<int>({0}));
  EXPECT_TRUE(scheduler.isCanceled());
  // The 1 in the message is the task that called CancelAll, which is itself still running.
  EXPECT_TRUE(log.Contains("Canceled 1 running task(s) and all in queue until calling RunAll() again."));
  EXPECT_EQ(scheduler.QueuedCount(), 2u) << "the queued tasks stay queued";

  // The running task ends in its own time; Dispose is refused until then.
  EXPECT_EQ(scheduler.runningTask(), 1);
  scheduler.Dispose();
  EXPECT_TRUE(log.Contains("There are tasks running. Please consider cancel before calling Dispose()"));
  EXPECT_EQ(scheduler.QueuedCount(), 2u);
  ASSERT_TRUE(lv::test::TickUntil(
      loop_, [&] { return scheduler.runningTask() == 0; }, 1.0 / 60, 10));

  // The next RunAll still sees the cancel mark: it starts nothing, and clears the mark.
  auto again = scheduler.RunAll();
  ASSERT_TRUE(RunUntilCompleted(again));
  EXPECT_NO_THROW(again.GetResult());
  EXPECT_FALSE(scheduler.isCanceled());
  // The cancelled token stays until Dispose: a later RunAll ends with it and starts nothing.
  auto third = scheduler.RunAll();
  ASSERT_TRUE(RunUntilCompleted(third));
  EXPECT_TRUE(third.IsCanceled());
  EXPECT_EQ(ran, std::vector<int>({0}));

  // After Dispose the queue is empty and a new RunAll gets a fresh token.
  scheduler.Dispose();
  EXPECT_EQ(scheduler.QueuedCount(), 0u);
  scheduler.Add([&ran] {
    ran.push_back(3);
    return lv::engine::CompletedTask();
  });
  auto fresh = scheduler.RunAll();
  ASSERT_TRUE(RunUntilCompleted(fresh));
  EXPECT_NO_THROW(fresh.GetResult());
  // Tasks 1 and 2 were dropped from the queue by Dispose, so only the newly added one runs.
  EXPECT_EQ(ran, std::vector<int>({0, 3}));
}

TEST_F(ParallelSchedulerTest, CancelAllFromAWorkerStopsFurtherStarts) {
  std::atomic<int> calls{0};
  ParallelTasksScheduler scheduler(1);
  scheduler.Add([&scheduler, &calls] {
    ++calls;
    scheduler.CancelAll();  // a failing worker task stops the batch
  });
  for (int i = 0; i < 2; ++i) scheduler.Add([&calls] { ++calls; });
  auto run = scheduler.RunAll();
  // The cancelled run may complete while the action is still counted as running. The action refers
  // to the scheduler and to calls, so the test waits for both before they go out of scope.
  ASSERT_TRUE(TickUntilReal([&] { return run.IsCompleted() && scheduler.runningTask() == 0; }));
  EXPECT_EQ(calls.load(), 1);
  // The only slot was taken until the cancel, so the turn of these two never came and they stay
  // queued.
  EXPECT_EQ(scheduler.QueuedCount(), 2u);
}

TEST_F(ParallelSchedulerTest, ATaskWhoseTurnComesAfterCancelAllIsNotCalled) {
  std::vector<int> ran;
  // The second slot is free, so RunAll is not waiting for one when the cancel comes. That is why
  // it ends normally here, while a cancel during the wait for a slot ends it as cancelled.
  ParallelTasksScheduler scheduler(2);
  // The first task cancels while the scheduler waits its extra frame before the second start.
  scheduler.Add([&scheduler, &ran] { return CancelsTheScheduler(&scheduler, &ran, 2); });
  scheduler.Add([&ran] {
    ran.push_back(1);
    return lv::engine::CompletedTask();
  });
  auto run = scheduler.RunAll();
  ASSERT_TRUE(RunUntilCompleted(run));
  EXPECT_NO_THROW(run.GetResult()) << "the loop saw the cancel mark and waited for the running task";
  EXPECT_EQ(ran, std::vector<int>({0}));
  EXPECT_EQ(scheduler.runningTask(), 0);
  EXPECT_EQ(scheduler.QueuedCount(), 0u) << "its turn came: it was taken and ended as cancelled";
}

TEST_F(ParallelSchedulerTest, CancelAllBeforeAnyRunAllDoesNothing) {
  LogCapture log;
  ParallelTasksScheduler scheduler(2);
  // With no run started there is nothing to cancel. If a mark were left behind, the RunAll below
  // would see it and start nothing.
  scheduler.CancelAll();
  EXPECT_FALSE(scheduler.isCanceled());
  EXPECT_TRUE(log.Lines().empty());
  int calls = 0;
  scheduler.Add([&calls] {
    ++calls;
    return lv::engine::CompletedTask();
  });
  auto run = scheduler.RunAll();
  ASSERT_TRUE(RunUntilCompleted(run));
  EXPECT_EQ(calls, 1);
}

TEST_F(ParallelSchedulerTest, RunAllWhileTasksRunWarnsAndCompletesAtOnce) {
  LogCapture log;
  Probe probe;
  probe.loop = &loop_;
  ParallelTasksScheduler scheduler(1);
  scheduler.Add(LastsFactory(&probe, 0, 6));
  scheduler.Add(LastsFactory(&probe, 1, 6));
  auto run = scheduler.RunAll();
  // The refusal depends on a task that is running, not on an earlier RunAll call, so the second
  // call has to wait until the first task has started.
  ASSERT_TRUE(lv::test::TickUntil(
      loop_, [&] { return scheduler.runningTask() == 1; }, 1.0 / 60, 10));
  auto second = scheduler.RunAll();
  // Completion of this second task says nothing about the queue; only the first run tells when the
  // work is done.
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_TRUE(log.Contains("Already running... please wait for the queue"));
  scheduler.Add(LastsFactory(&probe, 2, 1));  // the running loop also takes tasks added meanwhile
  ASSERT_TRUE(RunUntilCompleted(run));
  EXPECT_EQ(probe.started, std::vector<int>({0, 1, 2}));
  EXPECT_EQ(probe.maxRunning, 1);
}

TEST_F(ParallelSchedulerTest, TwoRunAllLoopsOverOneQueueKeepToTheLevel) {
  Probe probe;
  probe.loop = &loop_;
  ParallelTasksScheduler scheduler(1);
  for (int i = 0; i < 3; ++i) scheduler.Add(LastsFactory(&probe, i, 5));
  auto first = scheduler.RunAll();
  auto second = scheduler.RunAll();  // no task has started yet, so this one loops too
  ASSERT_TRUE(RunUntilCompleted(first));
  ASSERT_TRUE(RunUntilCompleted(second));
  EXPECT_EQ(probe.started, std::vector<int>({0, 1, 2}));
  // Both loops count against the same slot, so two runs do not double the concurrency.
  EXPECT_EQ(probe.maxRunning, 1);
}

TEST_F(ParallelSchedulerTest, ALoopThatFindsTheQueueEmptiedCancelsItself) {
  LogCapture log;
  Probe probe;
  probe.loop = &loop_;
  ParallelTasksScheduler scheduler(2);
  // One task for two loops: each begins while the task is queued, but only one can take it. The
  // other logs a line and ends, and the slot count must still return to 0.
  scheduler.Add(LastsFactory(&probe, 0, 3));
  auto first = scheduler.RunAll();
  auto second = scheduler.RunAll();
  ASSERT_TRUE(RunUntilCompleted(first));
  ASSERT_TRUE(RunUntilCompleted(second));
  EXPECT_EQ(probe.started, std::vector<int>({0}));
  EXPECT_TRUE(log.Contains("Task cannot be dequeue => Cancel self!"));
  EXPECT_EQ(scheduler.runningTask(), 0);
}

TEST_F(ParallelSchedulerTest, RunAllWithACallbackCallsItOnlyAfterASuccessfulRun) {
  LogCapture log;
  int completed = 0;
  {
    ParallelTasksScheduler scheduler(2);
    scheduler.Add([] { return lv::engine::CompletedTask(); });
    scheduler.RunAll([&completed] { ++completed; });
    EXPECT_EQ(completed, 0);
    // Ten frames leave room for the paced start and for the end of the run.
    Ticks(10);
    EXPECT_EQ(completed, 1);
  }
  {
    std::vector<int> ran;
    ParallelTasksScheduler scheduler(1);
    scheduler.Add([&scheduler, &ran] { return CancelsTheScheduler(&scheduler, &ran); });
    scheduler.Add([] { return lv::engine::CompletedTask(); });
    scheduler.RunAll([&completed] { ++completed; });
    Ticks(10);
    // The counter carries over from the block above, so 1 means that this run added no call.
    EXPECT_EQ(completed, 1) << "a cancelled run does not call back";
    EXPECT_EQ(log.CountOf(lv::engine::LogType::Exception), 0) << "and its cancellation is not logged";
    // The task refers to the scheduler and must have ended before the scheduler leaves its scope.
    EXPECT_EQ(scheduler.runningTask(), 0);
  }
  {
    // AddThenRun starts the run itself.
    int calls = 0;
    ParallelTasksScheduler scheduler(1);
    scheduler.AddThenRun([&calls] { ++calls; });
    ASSERT_TRUE(TickUntilReal([&] { return calls == 1 && scheduler.runningTask() == 0; }));
  }
}

TEST_F(ParallelSchedulerTest, TheRunKeepsGoingWhenTheSchedulerObjectIsGone) {
  Probe probe;
  probe.loop = &loop_;
  // Declared outside the inner scope so that it outlives the scheduler object.
  Task<void> run;
  {
    ParallelTasksScheduler scheduler(2);
    for (int i = 0; i < 3; ++i) scheduler.Add(LastsFactory(&probe, i, 2));
    // The scheduler goes out of scope right after this call, before any task has started. All
    // three still run in order, so its destruction neither cancels the run nor drops the queue.
    run = scheduler.RunAll();
  }
  ASSERT_TRUE(RunUntilCompleted(run));
  EXPECT_EQ(probe.started, std::vector<int>({0, 1, 2}));
}

}  // namespace
}  // namespace Lumaville
