// The serial task queue: order, the completed-task fast path, entries added while a pass runs,
// failures reported while the pass goes on, tokens per entry, enqueues from other threads.
#include "core/task_queue.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/errors.hpp"
#include "engine/tasks.hpp"
#include "support/task_fixture.hpp"
#include "support/unobserved_errors.hpp"

namespace Lumaville {
namespace {

using lv::engine::CancellationToken;
using lv::engine::CancellationTokenSource;
using lv::engine::CompletionSource;
using lv::engine::Scheduler;
using lv::engine::Task;
using Tools::UniTaskQueue;
using Tools::UnitaskQueueExecution;
using Events = std::vector<std::string>;

// The tests use both names freely; while this holds, what a test shows for one counts for the
// other.
static_assert(std::is_same_v<SerialTaskQueue, UnitaskQueueExecution>, "one queue serves both names");

using lv::test::UnobservedErrors;

// The name and the gate are taken by value so that the coroutine frame owns them: references to
// the caller's temporaries would dangle once the task suspends. Copies of a gate share one state,
// since a test opens its own copy and this one resumes. The events vector is only pointed to and
// must outlive the task.
Task<void> Gated(Events* events, std::string name, CompletionSource<void> gate) {
  events->push_back(name + " start");
  co_await gate.GetTask();
  events->push_back(name + " end");
}

Task<void> Immediate(Events* events, std::string name) {
  events->push_back(name);
  co_return;
}

Task<void> FailsAtOnce(Events* events, std::string name) {
  events->push_back(name);
  // The co_return below is never reached, but it makes the function a coroutine, so this exception
  // ends up in the task instead of leaving the call.
  throw std::runtime_error(name + " failed");
  co_return;
}

Task<void> FailsAfterAFrame(Events* events, std::string name) {
  events->push_back(name);
  co_await lv::engine::NextFrame();
  throw std::runtime_error(name + " failed");
}

Task<void> CanceledAfterAFrame(Events* events, std::string name) {
  events->push_back(name);
  co_await lv::engine::NextFrame();
  throw lv::engine::OperationCanceled();
}

// The closure holds its own copies, because the queue may call it long after this function has
// returned. It is a plain lambda that calls the coroutine, so the task keeps its data in its own
// frame and does not need the closure to live on.
UnitaskQueueExecution::TaskFactory GatedFactory(Events* events, std::string name, CompletionSource<void> gate) {
  return [events, name, gate] { return Gated(events, name, gate); };
}
UnitaskQueueExecution::TaskFactory ImmediateFactory(Events* events, std::string name) {
  return [events, name] { return Immediate(events, name); };
}

using SerialQueueTest = lv::test::TaskFixture;

TEST_F(SerialQueueTest, RunsEntriesOneAfterAnotherInOrder) {
  Events events;
  CompletionSource<void> a, b, c;
  UnitaskQueueExecution queue;
  queue.EnqueueTask(GatedFactory(&events, "A", a));
  EXPECT_EQ(events, Events({"A start"})) << "an idle queue calls the factory before EnqueueTask returns";
  queue.EnqueueTask(GatedFactory(&events, "B", b));
  queue.EnqueueTask(GatedFactory(&events, "C", c));
  EXPECT_TRUE(queue.IsProcessing());
  // A is running and no longer counted; only B and C still wait.
  EXPECT_EQ(queue.Count(), 2u);

  Ticks(3);
  EXPECT_EQ(events, Events({"A start"})) << "B waits for A's task";
  (void)c.TrySetResult();  // C's gate opening early changes nothing for the order
  (void)a.TrySetResult();
  // Opening A's gate resumes A inside TrySetResult, and the pass goes on to B before that call
  // returns, so no tick is needed here.
  EXPECT_EQ(events, Events({"A start", "A end", "B start"}));
  (void)b.TrySetResult();
  EXPECT_EQ(events, Events({"A start", "A end", "B start", "B end", "C start", "C end"}));
  EXPECT_FALSE(queue.IsProcessing());
  EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(SerialQueueTest, CompletedTasksLetTheNextEntryStartInTheSameStep) {
  Events events;
  CompletionSource<void> gate;
  UnitaskQueueExecution queue;
  queue.EnqueueTask(GatedFactory(&events, "A", gate));
  queue.EnqueueTask(ImmediateFactory(&events, "B"));
  queue.EnqueueTask(ImmediateFactory(&events, "C"));
  (void)gate.TrySetResult();
  EXPECT_EQ(events, Events({"A start", "A end", "B", "C"})) << "no frame is waited for a finished task";
  EXPECT_FALSE(queue.IsProcessing());

  // Many finished tasks in one pass: a loop, no recursion.
  int runs = 0;
  for (int i = 0; i < 10000; ++i)
    queue.EnqueueTask([&runs] {
      ++runs;
      return lv::engine::CompletedTask();
    });
  // No tick lies between the loop and this check, so the 10000 factories ran inside the enqueue
  // calls themselves.
  EXPECT_EQ(runs, 10000);
}

// Waits for the gate, then enqueues "D" on the queue from inside its own task.
Task<void> EnqueuesWhileRunning(Events* events, UnitaskQueueExecution* queue, CompletionSource<void> gate) {
  events->push_back("A start");
  co_await gate.GetTask();
  // The queue is busy with this very task, so D only joins the back of the line. Were it run on
  // the spot, D would be recorded before "A end".
  queue->EnqueueTask(ImmediateFactory(events, "D"));
  events->push_back("A end");
}

TEST_F(SerialQueueTest, EntriesAddedDuringAPassRunInTheSamePassAfterTheEarlierOnes) {
  Events events;
  CompletionSource<void> gate;
  UnitaskQueueExecution queue;
  queue.EnqueueTask([&events, &queue, gate] { return EnqueuesWhileRunning(&events, &queue, gate); });
  queue.EnqueueTask(ImmediateFactory(&events, "B"));
  queue.EnqueueTask(ImmediateFactory(&events, "C"));
  EXPECT_EQ(queue.Count(), 2u);
  (void)gate.TrySetResult();
  EXPECT_EQ(events, Events({"A start", "A end", "B", "C", "D"}));
  EXPECT_FALSE(queue.IsProcessing());
}

TEST_F(SerialQueueTest, AFailingEntryIsReportedAndThePassGoesOnWithTheNext) {
  struct Case {
    const char* what;
    // A plain function pointer, which works because the lambdas in the table capture nothing. The
    // factory is built inside the loop, since each case has its own events vector.
    UnitaskQueueExecution::TaskFactory (*failing)(Events*);
    int ticks;             // frames the failing entry needs
    const char* reported;  // null: nothing reported
  };
  const std::vector<Case> cases = {
      {"the factory throws",
       [](Events* e) -> UnitaskQueueExecution::TaskFactory {
         // There is no co_ keyword here, so the exception leaves the factory call itself and no
         // task ever exists. The return type is spelled out because a body that only throws would
         // be deduced as void.
         return [e]() -> Task<void> {
           e->push_back("X");
           throw std::runtime_error("X factory failed");
         };
       },
       0, "X factory failed"},
      {"the task fails before its first suspension",
       [](Events* e) -> UnitaskQueueExecution::TaskFactory { return [e] { return FailsAtOnce(e, "X"); }; }, 0,
       "X failed"},
      {"the task fails after a frame",
       [](Events* e) -> UnitaskQueueExecution::TaskFactory { return [e] { return FailsAfterAFrame(e, "X"); }; }, 1,
       "X failed"},
      {"the task is cancelled: not an error",
       [](Events* e) -> UnitaskQueueExecution::TaskFactory { return [e] { return CanceledAfterAFrame(e, "X"); }; }, 1,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnobservedErrors errors;
    Events events;
    CompletionSource<void> gate;
    SerialTaskQueue queue;
    queue.EnqueueTask(c.failing(&events));
    queue.EnqueueTask(ImmediateFactory(&events, "B"));
    queue.EnqueueTask(GatedFactory(&events, "C", gate));
    // With 0 ticks the failure has already been dealt with inside EnqueueTask; with 1 tick B and C
    // are still waiting until the frame resumes X.
    Ticks(c.ticks);
    EXPECT_EQ(events, Events({"X", "B", "C start"})) << "the entries behind the failure run in the same pass";
    EXPECT_TRUE(queue.IsProcessing());
    (void)gate.TrySetResult();
    EXPECT_FALSE(queue.IsProcessing()) << "a failure never leaves the queue marked busy";
    EXPECT_EQ(errors.Messages(), c.reported ? Events({c.reported}) : Events());

    queue.EnqueueTask(ImmediateFactory(&events, "D"));
    EXPECT_EQ(events.back(), "D");
  }
}

TEST_F(SerialQueueTest, EmptyFactoriesAreRefused) {
  UniTaskQueue queue;
  // nullptr turns into an empty factory. The error reaches the caller at the enqueue itself, and
  // the zero count below confirms that nothing was stored.
  EXPECT_THROW(queue.EnqueueTask(nullptr), lv::ArgumentError);
  EXPECT_THROW(queue.Enqueue(nullptr, CancellationToken::None()), lv::ArgumentError);
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_FALSE(queue.IsProcessing());
}

TEST_F(SerialQueueTest, AnEntryWhoseTokenIsCancelledBeforeItsTurnIsDroppedUnrun) {
  Events events;
  CompletionSource<void> a, b;
  CancellationTokenSource dropB, dropC, lateA;
  UniTaskQueue queue;
  queue.Enqueue(GatedFactory(&events, "A", a), lateA.Token());
  queue.Enqueue(GatedFactory(&events, "B", b), dropB.Token());
  queue.Enqueue(ImmediateFactory(&events, "C"), dropC.Token());
  queue.Enqueue(ImmediateFactory(&events, "D"), CancellationToken::None());
  lateA.Cancel();  // A has started: it is not interrupted, and the others wait for it
  dropB.Cancel();
  dropC.Cancel();
  Ticks(2);
  EXPECT_EQ(events, Events({"A start"}));
  (void)a.TrySetResult();
  // B is dropped although its gate was never opened, so a cancelled entry cannot hold up the line.
  // D carries the None token and runs in the same step.
  EXPECT_EQ(events, Events({"A start", "A end", "D"}));
  EXPECT_FALSE(queue.IsProcessing());

  // Already cancelled when it reaches an idle queue: dropped, and the queue stays idle.
  CancellationTokenSource cancelled;
  cancelled.Cancel();
  queue.Enqueue(ImmediateFactory(&events, "E"), cancelled.Token());
  EXPECT_EQ(events.back(), "D");
  EXPECT_FALSE(queue.IsProcessing());
  EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(SerialQueueTest, EnqueuesFromOtherThreadsRunOnTheMainThreadInArrivalOrderPerThread) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 50;
  // One list per producer thread, sized up front. The tasks write to them from the main thread,
  // which is why the lists and offMain need no lock.
  std::vector<std::vector<int>> seen(kThreads);
  int offMain = 0;
  const auto mainId = std::this_thread::get_id();
  UnitaskQueueExecution queue;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        queue.EnqueueTask([&, t, i] {
          seen[t].push_back(i);  // tasks run on the main thread only, one at a time
          if (std::this_thread::get_id() != mainId) ++offMain;
          return lv::engine::CompletedTask();
        });
      }
    });
  }
  // Join first: while producers are still running the queue can fall idle between two entries, and
  // the wait below would end too early.
  for (auto& th : threads) th.join();
  ASSERT_TRUE(TickUntilReal([&] { return !queue.IsProcessing(); }));
  EXPECT_EQ(offMain, 0);
  // How the threads interleave is left open; only each thread's own run from 0 to 49 must keep its
  // order.
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

TEST_F(SerialQueueTest, APassCutShortByShutdownLeavesTheQueueUsable) {
  Events events;
  CompletionSource<void> never;
  UnitaskQueueExecution queue;
  queue.EnqueueTask(GatedFactory(&events, "A", never));
  queue.EnqueueTask(ImmediateFactory(&events, "B"));
  scheduler_.reset();  // the waiting pass is destroyed with the scheduler
  EXPECT_FALSE(queue.IsProcessing());
  // A left the waiting entries when it started and is gone with the pass; B is the one that
  // remains.
  EXPECT_EQ(queue.Count(), 1u);
  scheduler_.emplace(loop_);
  // This enqueue finds an idle queue with B still in it, so the new pass starts with B and then
  // takes C. "A end" never appears, as A's coroutine was destroyed at its gate.
  queue.EnqueueTask(ImmediateFactory(&events, "C"));
  EXPECT_EQ(events, Events({"A start", "B", "C"}));
}

}  // namespace
}  // namespace Lumaville
