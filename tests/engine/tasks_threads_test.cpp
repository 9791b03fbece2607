// Threads: the worker pool round trip, RunOnThreadPool, the main-thread dispatcher and completion
// sources set from other threads, and jobs offered to the pool that their caller takes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/tasks.hpp"
#include "engine/tasks/offered_job.hpp"
#include "support/log_capture.hpp"
#include "support/current_thread.hpp"
#include "support/task_fixture.hpp"

namespace lv::engine {
namespace {

using ThreadsTest = test::TaskFixture;

// Written from two threads without a lock: the coroutine runs on one thread at a time, and the
// test reads the fields only once the task has completed.
struct Threads {
  std::thread::id before, onPool, after;
};

Task<int> PoolRoundTrip(Threads* seen, const ThreadPool* pool, bool* onWorker) {
  seen->before = test::CurrentThreadId();
  co_await SwitchToThreadPool();
  seen->onPool = test::CurrentThreadId();
  *onWorker = pool->IsWorkerThread();
  int work = 0;
  for (int i = 1; i <= 100; ++i) work += i;
  // Without this switch the rest of the body would stay on the worker and `after` would hold the
  // worker's id.
  co_await SwitchToMainThread();
  seen->after = test::CurrentThreadId();
  co_return work;
}

TEST_F(ThreadsTest, ThreadPoolRoundTripReturnsToTheMainThread) {
  Threads seen;
  bool onWorker = false;
  auto t = PoolRoundTrip(&seen, &Sched().Pool(), &onWorker);
  // How long the worker takes is not tied to a number of frames, so the test ticks until the task
  // is done instead of a fixed count.
  ASSERT_TRUE(TickUntilReal([&] { return t.IsCompleted(); }));
  EXPECT_EQ(t.GetResult(), 5050);
  EXPECT_EQ(seen.before, std::this_thread::get_id());
  EXPECT_NE(seen.onPool, std::this_thread::get_id());
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(seen.after, std::this_thread::get_id());
}

// Does not switch back, so the frame finishes on the worker and its parent has to be brought to
// the main thread by the task machinery.
Task<void> EndsOnThePool(std::thread::id* lastThread) {
  co_await SwitchToThreadPool();
  *lastThread = std::this_thread::get_id();
}

Task<std::thread::id> AwaitsAChildThatEndsOnThePool(std::thread::id* childThread) {
  co_await EndsOnThePool(childThread);
  // No switch is made here either: the returned id shows where the child's completion resumed this
  // frame.
  co_return std::this_thread::get_id();
}

TEST_F(ThreadsTest, ParentOfATaskThatEndsOnAWorkerContinuesOnTheMainThread) {
  std::thread::id childThread;
  auto t = AwaitsAChildThatEndsOnThePool(&childThread);
  ASSERT_TRUE(TickUntilReal([&] { return t.IsCompleted(); }));
  // Guards the next check, which would prove nothing if the child had never left the main thread.
  EXPECT_NE(childThread, std::this_thread::get_id());
  EXPECT_EQ(t.GetResult(), std::this_thread::get_id());
}

TEST_F(ThreadsTest, RunOnThreadPoolReturnsTheValueOrTheErrorOnTheMainThread) {
  // Atomic because the worker writes it and the main thread reads it.
  std::atomic<std::thread::id> ranOn;
  auto ok = RunOnThreadPool([&ranOn] {
    ranOn = std::this_thread::get_id();
    return std::string("computed");
  });
  auto failed = RunOnThreadPool([]() -> int { throw std::runtime_error("worker failed"); });
  // The lambda captures nothing on purpose. The closure is a temporary that dies at the end of
  // this statement, while the coroutine's parameters are kept in its frame, so whatever is needed
  // after a suspension has to be passed as an argument.
  auto both = [](Task<std::string> a, Task<int> b) -> Task<std::string> {
    std::string text = co_await std::move(a);
    try {
      // The worker's exception is carried in the task and surfaces here, on the main thread, not
      // in the call to RunOnThreadPool.
      int unused = co_await std::move(b);
      (void)unused;
    } catch (const std::runtime_error& e) {
      text += std::string(", ") + e.what();
    }
    co_return text;
  }(std::move(ok), std::move(failed));
  ASSERT_TRUE(TickUntilReal([&] { return both.IsCompleted(); }));
  EXPECT_EQ(both.GetResult(), "computed, worker failed");
  EXPECT_NE(ranOn.load(), std::this_thread::get_id());
}

TEST_F(ThreadsTest, ManyTasksThroughThePoolAllComeBack) {
  std::vector<Task<int>> tasks;
  // `i` is captured by value because the job may run after the loop has moved on.
  for (int i = 0; i < 200; ++i) tasks.push_back(RunOnThreadPool([i] { return i * i; }));
  auto all = WhenAll(std::move(tasks));
  ASSERT_TRUE(TickUntilReal([&] { return all.IsCompleted(); }));
  auto values = all.GetResult();
  ASSERT_EQ(values.size(), 200u);
  // Workers may finish in any order, yet the values are placed by argument position: index 14 has
  // to hold 196.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], i * i);
}

TEST_F(ThreadsTest, AwaitingLoopWaitsOnAWorkerIsRefused) {
  auto t = []() -> Task<void> {
    co_await SwitchToThreadPool();
    co_await NextFrame();  // plain synchronous code only on a worker
  }();
  ASSERT_TRUE(TickUntilReal([&] { return t.IsCompleted(); }));
  // The error thrown by NextFrame on the worker was stored in the task like any other, so it is
  // rethrown here on the main thread.
  EXPECT_THROW(t.GetResult(), std::logic_error);
}

Task<int> ReadyOnTheMainThread(int frames) {
  co_await DelayFrame(frames);
  co_return frames;
}

Task<int> Doubled(int v) { co_return v * 2; }

// Breaks the thread rule twice: starts a task on a worker, and awaits there one made on the main thread.
Task<std::string> MisusesTasksOnAWorker() {
  // Starts on the main thread, so only the await further down breaks the rule for this task.
  Task<int> pending = ReadyOnTheMainThread(3);
  co_await SwitchToThreadPool();
  std::string outcome;
  try {
    // Two errors exist here. The await is refused with its own message, which is the one caught;
    // the error from starting off the main thread stays in the dropped task and goes to the
    // unobserved handler.
    int v = co_await Doubled(1);
    (void)v;
  } catch (const std::logic_error& e) {
    outcome = e.what();
  }
  // A separate try block, so the second refusal is exercised after the first one has thrown. The
  // two messages are joined with " / ".
  try {
    int v = co_await std::move(pending);
    (void)v;
  } catch (const std::logic_error& e) {
    outcome += std::string(" / ") + e.what();
  }
  co_await SwitchToMainThread();
  co_return outcome;
}

TEST_F(ThreadsTest, TasksStartedOrAwaitedOnAWorkerFailCleanly) {
  test::LogCapture log;
  std::vector<std::string> reported;
  auto previous = Scheduler::SetUnobservedErrorHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      reported.push_back(ex.what());
    }
  });
  auto t = MisusesTasksOnAWorker();
  ASSERT_TRUE(TickUntilReal([&] { return t.IsCompleted(); }));
  EXPECT_EQ(t.GetResult(), "A task was awaited off the main thread / A task was awaited off the main thread");
  // Both refused tasks were dropped on the worker: the main thread takes them over. The one started
  // there failed at once, and nobody saw it; the pending one is detached and still finishes.
  Ticks(4);
  Scheduler::SetUnobservedErrorHandler(previous);
  // Only the task started on the worker failed. The pending one ends normally after its three
  // frames, so it adds no text and is gone from the detached count below.
  EXPECT_EQ(reported, std::vector<std::string>{"A task was started off the main thread"});
  EXPECT_EQ(Sched().DetachedCount(), 0u);
  EXPECT_EQ(log.Count("dropped off the main thread"), 2);
}

TEST_F(ThreadsTest, DispatcherRunsActionsOncePerFrameInOrderAndSurvivesAThrowingOne) {
  test::LogCapture log;
  std::vector<std::string> order;
  EXPECT_TRUE(MainThreadDispatcher::Enqueue([&] { order.push_back("first"); }));
  EXPECT_TRUE(MainThreadDispatcher::Enqueue([] { throw std::runtime_error("action failed"); }));
  EXPECT_TRUE(MainThreadDispatcher::Enqueue([&] {
    order.push_back("second");
    // Queued while the queue runs: runs in the next frame.
    (void)MainThreadDispatcher::Enqueue([&] { order.push_back("next frame " + std::to_string(Time::FrameCount())); });
  }));
  // The fourth action is not counted yet: it is enqueued only when the third one runs.
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 3u);
  EXPECT_TRUE(order.empty());
  Tick();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(log.Contains("action failed"));
  Tick();
  // The first Tick was frame 1, so the nested action sees frame 2; running it within the same
  // drain would have recorded 1.
  EXPECT_EQ(order.back(), "next frame 2");
  EXPECT_FALSE(MainThreadDispatcher::Enqueue(nullptr));
}

TEST_F(ThreadsTest, DispatcherKeepsEachThreadsOrderAndRunsEverythingOnTheMainThread) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  // One slot for each thread, all created up front. The slots are filled by the actions, which are
  // meant to run on the main thread alone, so they need no lock; `offMain` would expose a breach
  // of that.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> offMain{0};
  const auto mainId = std::this_thread::get_id();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // `t` and `i` are copied because the action runs after the enqueueing loop has gone on;
        // the references reach only locals of the test. In all, 4 * 500 = 2000 actions are queued.
        ASSERT_TRUE(MainThreadDispatcher::Enqueue([&, t, i] {
          if (std::this_thread::get_id() != mainId) ++offMain;
          seen[static_cast<std::size_t>(t)].push_back(i);
        }));
      }
    });
  }
  // Tick while the threads are still enqueueing.
  auto done = [&] {
    // Reads the vectors on the thread that also fills them, between ticks, so it may look while
    // the other threads are still enqueueing.
    for (auto& s : seen) {
      if (s.size() != kPerThread) return false;
    }
    return true;
  };
  ASSERT_TRUE(TickUntilReal(done));
  for (auto& th : threads) th.join();
  EXPECT_EQ(offMain.load(), 0);
  // Actions of different threads may interleave freely; only the order within one thread is
  // promised, so each slot is checked on its own.
  for (auto& s : seen) EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
}

TEST_F(ThreadsTest, RunOrEnqueueRunsAtOnceOnTheMainThreadAndQueuesFromAnother) {
  const auto mainId = std::this_thread::get_id();
  std::vector<std::string> order;
  EXPECT_TRUE(MainThreadDispatcher::RunOrEnqueue([&] { order.push_back("main"); }));
  EXPECT_EQ(order, std::vector<std::string>{"main"}) << "ran in the call";
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);

  std::atomic<bool> offMain{false};
  std::thread worker([&] {
    EXPECT_TRUE(MainThreadDispatcher::RunOrEnqueue([&] {
      // False is also the starting value, so the check at the end means something only together
      // with the "worker" entry, which proves that the action ran.
      offMain = std::this_thread::get_id() != mainId;
      order.push_back("worker");
    }));
  });
  // Joined before looking at `order`, so the worker has finished its call: a size of 1 then means
  // the action was queued and not run there.
  worker.join();
  EXPECT_EQ(order.size(), 1u) << "nothing runs on the worker";
  Tick();
  EXPECT_EQ(order, (std::vector<std::string>{"main", "worker"}));
  EXPECT_FALSE(offMain.load());
  EXPECT_FALSE(MainThreadDispatcher::RunOrEnqueue(nullptr));
}

TEST_F(ThreadsTest, CompletionSourceCompletedOnTheMainThreadResumesItsWaitersInline) {
  CompletionSource<std::string> answer;
  std::vector<std::string> order;
  auto waiter = [](CompletionSource<std::string> source, std::vector<std::string>* o) -> Task<void> {
    std::string text = co_await source.GetTask();
    o->push_back("waiter got " + text);
  };
  // The source is passed by value and its copies share one state, so completing `answer` reaches
  // both waiters.
  auto a = waiter(answer, &order);
  auto b = waiter(answer, &order);
  Tick();
  // Both waiters run to their end inside this call, which is why their entries come before the one
  // pushed on the next line.
  EXPECT_TRUE(answer.TrySetResult("yes"));
  order.push_back("after TrySetResult");
  EXPECT_FALSE(answer.TrySetResult("no"));  // the first call wins
  EXPECT_FALSE(answer.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
  EXPECT_EQ(order, (std::vector<std::string>{"waiter got yes", "waiter got yes", "after TrySetResult"}));
  auto c = waiter(answer, &order);  // a completed source does not suspend
  EXPECT_TRUE(c.IsCompleted());
}

TEST_F(ThreadsTest, CompletionSourceCompletedOnAnotherThreadResumesInTheNextTickOnTheMainThread) {
  CompletionSource<int> source;
  std::thread::id resumedOn;
  auto t = [](CompletionSource<int> s, std::thread::id* on) -> Task<int> {
    // Awaits the source directly, while the test above goes through GetTask().
    int v = co_await s;
    *on = std::this_thread::get_id();
    co_return v;
  }(source, &resumedOn);
  std::vector<std::thread> racers;
  std::atomic<int> wins{0};
  for (int i = 0; i < 4; ++i) {
    racers.emplace_back([&, i] {
      // The racers offer 1 to 4 and any of them may win, so the test counts the wins and later
      // asks only for a result of at least 1.
      if (source.TrySetResult(i + 1)) ++wins;
    });
  }
  for (auto& r : racers) r.join();
  EXPECT_EQ(wins.load(), 1);
  EXPECT_FALSE(t.IsCompleted());  // not inline on the other thread
  Tick();
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_GE(t.GetResult(), 1);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(ThreadsTest, CompletionSourceErrorsAndCancellation) {
  CompletionSource<void> failed;
  CompletionSource<int> cancelled;
  auto a = failed.GetTask();
  auto b = cancelled.GetTask();
  // A null exception is rejected by throwing and leaves the source open: the next call can still
  // complete it and returns true.
  EXPECT_THROW(failed.TrySetException(nullptr), std::invalid_argument);
  EXPECT_TRUE(failed.TrySetException(std::make_exception_ptr(std::runtime_error("source failed"))));
  EXPECT_TRUE(cancelled.TrySetCanceled());
  // No tick is needed, because the sources were completed on the main thread.
  ASSERT_TRUE(a.IsCompleted());
  EXPECT_THROW(a.GetResult(), std::runtime_error);
  EXPECT_TRUE(b.IsCanceled());
}

// Keeps the pool's one thread busy until `release` is set.
void HoldTheOneThread(ThreadPool& pool, std::promise<void>& release) {
  // A promise gives out its future only once, so each call needs a fresh promise. The
  // shared_future is copied into the job, which goes on using it after this function has returned.
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> holding{false};
  // `holding` may be captured by reference because the function does not return before the job has
  // set it, and the job does not touch it again.
  ASSERT_TRUE(pool.Post([&holding, released] {
    holding = true;
    released.wait();
  }));
  while (!holding) std::this_thread::yield();
}

// Workers start as jobs need them: jobs that wait for each other all get a worker of their own, up to
// the pool's size, whatever order they were posted in.
TEST(ThreadPoolTest, JobsThatWaitForEachOtherEachGetAWorker) {
  // Equal to the pool's size: with one worker fewer, `running` would stop at 2 and the jobs would
  // wait until they time out.
  constexpr int kJobs = 3;
  ThreadPool pool(kJobs);
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  int allMet = 0;
  std::vector<std::thread::id> ranOn;
  for (int i = 0; i < kJobs; ++i) {
    ASSERT_TRUE(pool.Post([&] {
      std::unique_lock lock(mutex);
      ++running;
      ranOn.push_back(std::this_thread::get_id());
      changed.notify_all();
      // The wait releases the mutex so that the other jobs can get in and be counted. The
      // predicate covers a notification sent before this job waits, and the time limit turns a
      // missing worker into a failed check instead of a hang.
      if (changed.wait_for(lock, std::chrono::seconds(30), [&] { return running == kJobs; })) ++allMet;
      // Wakes the test's thread, which waits on the same condition variable for `allMet`.
      changed.notify_all();
    }));
  }
  {
    std::unique_lock lock(mutex);
    // Longer than the 30 seconds of the jobs, so they give up first.
    changed.wait_for(lock, std::chrono::seconds(60), [&] { return allMet == kJobs; });
    EXPECT_EQ(allMet, kJobs);
  }
  // Joins the workers, so `ranOn` can be read below without the mutex.
  pool.Stop();
  std::sort(ranOn.begin(), ranOn.end());
  // Sorting has put equal ids side by side, so unique returns the end only if no worker ran two
  // jobs.
  EXPECT_EQ(std::unique(ranOn.begin(), ranOn.end()), ranOn.end());
}

// A job runs once: on a free worker, or on the joining thread when no worker took it (a pool whose
// one thread is held, or none at all); what it threw comes out of Join.
TEST(OfferedJobTest, AJobRunsOnceWhereverItIsTakenAndItsErrorComesOutOfJoin) {
  ThreadPool pool(1);
  std::atomic<int> runs{0};
  std::thread::id ranOn;
  {
    OfferedJob job(&pool, [&] {
      ++runs;
      ranOn = std::this_thread::get_id();
    });
    while (runs == 0) std::this_thread::yield();
    // The loop before it waits until the worker has begun the job; joining sooner could run the
    // job on this thread. Join also waits for the job's end, which makes the plain `ranOn`
    // readable afterwards.
    job.Join();
  }
  EXPECT_EQ(runs.load(), 1);
  EXPECT_NE(ranOn, std::this_thread::get_id());

  std::promise<void> release;
  // With the only worker held, `queued` can run nowhere but in Join on this thread.
  HoldTheOneThread(pool, release);
  OfferedJob queued(&pool, [&] {
    ++runs;
    ranOn = std::this_thread::get_id();
  });
  queued.Join();
  EXPECT_EQ(runs.load(), 2);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // Has to come before Stop, which joins the worker that is waiting for this promise.
  release.set_value();

  OfferedJob failing(nullptr, [] { throw std::runtime_error("the job failed"); });
  EXPECT_THROW(failing.Join(), std::runtime_error);
  pool.Stop();
  // Still 2: the freed worker did not run `queued` a second time.
  EXPECT_EQ(runs.load(), 2);
}

// A job that is not joined is withdrawn: it never runs once its owner is gone, and one that a
// worker is running is waited for.
TEST(OfferedJobTest, AJobThatIsNotJoinedIsWithdrawnOrWaitedFor) {
  ThreadPool pool(1);
  std::promise<void> release;
  HoldTheOneThread(pool, release);
  std::atomic<bool> withdrawnRan{false};
  { OfferedJob withdrawn(&pool, [&] { withdrawnRan = true; }); }
  // The worker is let go only after `withdrawn` is destroyed. Waiting for the queue to empty then
  // gives anything left of that job its chance to run, which `withdrawnRan` would reveal.
  release.set_value();
  while (pool.QueuedCount() > 0) std::this_thread::yield();

  std::atomic<bool> started{false};
  std::atomic<bool> ended{false};
  {
    OfferedJob running(&pool, [&] {
      started = true;
      // Keeps the job running while the block ends, so a destructor that did not wait would leave
      // `ended` false at the check below.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ended = true;
    });
    while (!started) std::this_thread::yield();
  }
  EXPECT_TRUE(ended);
  pool.Stop();
  // Checked after Stop, when no worker is left that could still set the flag.
  EXPECT_FALSE(withdrawnRan);
}

}  // namespace
}  // namespace lv::engine
