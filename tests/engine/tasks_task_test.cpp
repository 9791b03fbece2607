// Task<T>: eager start, stored exceptions, awaiting, detaching, Forget and unobserved errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace lv::engine {
namespace {

using TaskTest = test::TaskFixture;

// Awaiting an lvalue task does not compile: a task has one continuation slot.
template <class T>
concept AwaitableAsLvalue = requires(T& t) {
  t.operator co_await();
};
template <class T>
concept AwaitableAsRvalue = requires(T&& t) {
  // A named parameter is an lvalue even when declared T&&, so std::move is what makes this
  // expression try the rvalue overload.
  std::move(t).operator co_await();
};
static_assert(!AwaitableAsLvalue<Task<int>>);
// Here T is const Task<int>, so `t` is a const lvalue: awaiting through a const reference is ruled
// out as well.
static_assert(!AwaitableAsLvalue<const Task<int>>);
// Gives the two negative checks their meaning: without it they would also hold if the operator
// were renamed or removed.
static_assert(AwaitableAsRvalue<Task<int>>);
static_assert(!std::is_copy_constructible_v<Task<int>>);

Task<int> Immediate(int v) { co_return v * 2; }

Task<int> ThrowsAtOnce(std::vector<std::string>* trace) {
  trace->push_back("body");
  throw std::runtime_error("thrown before the first suspension");
  // Not reached, but a co_ keyword in the body is what makes this a coroutine. Without it the
  // throw above would leave an ordinary function and hit the caller directly.
  co_return 0;
}

Task<int> AfterFrames(int frames, int value, std::vector<std::string>* trace) {
  trace->push_back("start " + std::to_string(value));
  co_await DelayFrame(frames);
  trace->push_back("end " + std::to_string(value));
  co_return value;
}

// The message is taken by value so that the frame owns it: a reference to the caller's temporary
// would dangle once NextFrame suspends.
Task<int> ThrowsLater(std::string message) {
  co_await NextFrame();
  throw std::runtime_error(message);
}

Task<void> FailsWithCancellation() {
  co_await NextFrame();
  throw OperationCanceled();
}

TEST_F(TaskTest, EagerTaskCompletesBeforeTheCallReturns) {
  auto t = Immediate(21);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_FALSE(t.IsFaulted());
  EXPECT_EQ(t.GetResult(), 42);
}

TEST_F(TaskTest, ExceptionBeforeFirstSuspensionIsStoredNotThrown) {
  std::vector<std::string> trace;
  // Declared outside the macro so that the assignment alone runs inside EXPECT_NO_THROW and the
  // task can still be examined afterwards.
  Task<int> t;
  EXPECT_NO_THROW(t = ThrowsAtOnce(&trace));
  EXPECT_EQ(trace, std::vector<std::string>{"body"});
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_THROW((void)t.GetResult(), std::runtime_error);
}

TEST_F(TaskTest, BodyRunsSynchronouslyUntilItsFirstSuspension) {
  std::vector<std::string> trace;
  auto t = AfterFrames(1, 7, &trace);
  EXPECT_EQ(trace, std::vector<std::string>{"start 7"});
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_THROW((void)t.GetResult(), std::logic_error);  // not completed yet
  Tick();
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), 7);
}

// Adds 2, 10 and 100 to 112. The first child costs no tick, the second takes ticks 1 and 2, and
// the third starts within tick 2 and ends in tick 3.
Task<int> SumOfChildren(std::vector<std::string>* trace) {
  int a = co_await Immediate(1);  // completed: no suspension
  trace->push_back("after immediate");
  int b = co_await AfterFrames(2, 10, trace);
  trace->push_back("after frames");
  // The child starts on this line, not at the await below, and the await needs std::move because
  // `held` is an lvalue.
  Task<int> held = AfterFrames(1, 100, trace);
  int c = co_await std::move(held);
  co_return a + b + c;
}

TEST_F(TaskTest, ParentContinuesWhenItsChildFinishes) {
  std::vector<std::string> trace;
  auto t = SumOfChildren(&trace);
  EXPECT_EQ(trace, (std::vector<std::string>{"after immediate", "start 10"}));
  Tick();
  EXPECT_FALSE(t.IsCompleted());
  Tick();  // the child resumes and its parent continues in the same step
  EXPECT_EQ(trace, (std::vector<std::string>{"after immediate", "start 10", "end 10", "after frames", "start 100"}));
  Tick();
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), 112);
}

Task<std::string> Rethrows() {
  std::string caught;
  try {
    int unused = co_await ThrowsLater("child failed");
    (void)unused;
  } catch (const std::runtime_error& e) {
    caught = e.what();
  }
  co_return caught;
}

TEST_F(TaskTest, ExceptionIsRethrownAtTheAwait) {
  auto t = Rethrows();
  ASSERT_TRUE(RunUntilCompleted(t));
  EXPECT_EQ(t.GetResult(), "child failed");
}

Task<long> ManySynchronousAwaits(int n) {
  long sum = 0;
  for (int i = 0; i < n; ++i) {
    int v = co_await Immediate(i);
    sum += v;
  }
  co_return sum;
}

TEST_F(TaskTest, LoopsOfCompletedAwaitsDoNotGrowTheStack) {
  // If each completed await resumed its parent through a nested call, 200000 rounds would pile up
  // that many stack frames before the sum is returned.
  auto t = ManySynchronousAwaits(200000);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), 2L * (199999L * 200000L / 2));
}

// The frame keeps only a raw pointer, so the caller's counter has to outlive the task even after
// the handle is dropped.
Task<void> CountFrames(int frames, int* counter) {
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    ++*counter;
  }
}

TEST_F(TaskTest, DroppedTaskKeepsRunning) {
  int counter = 0;
  { auto dropped = CountFrames(3, &counter); }
  EXPECT_EQ(Sched().DetachedCount(), 1u);
  // Two ticks more than the task needs, so a counter that went on past 3 would show.
  Ticks(5);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(Sched().DetachedCount(), 0u);  // a finished detached frame is destroyed
}

TEST_F(TaskTest, ForgetRunsToTheEndAndItsErrorIsLoggedNotThrown) {
  test::LogCapture log;
  int counter = 0;
  CountFrames(2, &counter).Forget();
  ThrowsLater("forgotten failure").Forget();
  EXPECT_NO_THROW(Ticks(3));
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(log.Count("forgotten failure"), 1);
  EXPECT_EQ(log.CountOf(LogType::Exception), 1);
}

TEST_F(TaskTest, UnobservedErrorsReachTheHandlerOnceAndCancellationNever) {
  std::vector<std::string> reported;
  // The handler is static state shared by the tests and this one captures `reported` by reference,
  // so the previous handler has to be put back before the vector goes away.
  auto previous = Scheduler::SetUnobservedErrorHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      reported.push_back(ex.what());
    }
  });
  std::vector<std::string> trace;
  ThrowsLater("forgotten").Forget();
  { auto dropped = ThrowsLater("dropped while pending"); }
  { auto finished = ThrowsAtOnce(&trace); }  // completed with an error nobody looked at
  {
    // GetResult counts as looking at the error, so this failure is missing from the expected list
    // although the same function's dropped task is in it.
    auto observed = ThrowsAtOnce(&trace);
    EXPECT_THROW((void)observed.GetResult(), std::runtime_error);
  }
  FailsWithCancellation().Forget();
  Ticks(2);
  Scheduler::SetUnobservedErrorHandler(previous);
  // Sorted because the test is about which errors arrive and how often, not about their order.
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported,
            (std::vector<std::string>{"dropped while pending", "forgotten", "thrown before the first suspension"}));
}

TEST_F(TaskTest, ThrowingHandlerIsLoggedAndTickCarriesOn) {
  test::LogCapture log;
  auto previous =
      Scheduler::SetUnobservedErrorHandler([](std::exception_ptr) { throw std::runtime_error("handler broke"); });
  ThrowsLater("x").Forget();
  int counter = 0;
  // Waits in the same ticks as the failing task, so reaching 2 shows that the handler's own
  // exception did not stop the loop from resuming others.
  CountFrames(2, &counter).Forget();
  EXPECT_NO_THROW(Ticks(2));
  Scheduler::SetUnobservedErrorHandler(previous);
  EXPECT_EQ(counter, 2);
  EXPECT_TRUE(log.Contains("handler broke"));
}

TEST_F(TaskTest, CanceledTaskReportsCanceledNotFaulted) {
  auto t = FailsWithCancellation();
  ASSERT_TRUE(RunUntilCompleted(t));
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_FALSE(t.IsFaulted());
  EXPECT_THROW(t.GetResult(), OperationCanceled);
}

TEST_F(TaskTest, AwaitingAnEmptyTaskThrowsLogicError) {
  auto body = []() -> Task<void> {
    Task<int> empty;
    // There is no child to wait for, so the await throws at once; the error is stored in `t`,
    // which is therefore completed without a tick.
    int v = co_await std::move(empty);
    (void)v;
  };
  auto t = body();
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_THROW(t.GetResult(), std::logic_error);
}

TEST_F(TaskTest, CompletedHelpers) {
  auto a = CompletedTask();
  auto b = FromResult(std::string("ready"));
  ASSERT_TRUE(a.IsCompleted());
  ASSERT_TRUE(b.IsCompleted());
  EXPECT_EQ(b.GetResult(), "ready");
}

TEST_F(TaskTest, MoveOnlyResults) {
  auto make = []() -> Task<std::unique_ptr<int>> {
    co_await NextFrame();
    co_return std::make_unique<int>(5);
  };
  // `inner` is a by-value parameter, so the outer frame owns the child for as long as it is
  // suspended on it.
  auto outer = [](Task<std::unique_ptr<int>> inner) -> Task<int> {
    // The result has to be moved out of the child, since unique_ptr cannot be copied; 5 + 1 gives
    // the 6 checked below.
    std::unique_ptr<int> p = co_await std::move(inner);
    co_return *p + 1;
  };
  auto t = outer(make());
  ASSERT_TRUE(RunUntilCompleted(t));
  EXPECT_EQ(t.GetResult(), 6);
}

// Uses TEST rather than TEST_F, so no fixture is set up and the test creates no scheduler.
TEST(TaskWithoutScheduler, SynchronousTasksNeedNoScheduler) {
  auto t = Immediate(2);
  EXPECT_EQ(t.GetResult(), 4);
}

TEST(TaskWithoutScheduler, LoopWaitsThrowLogicError) {
  auto t = ThrowsLater("never reached");
  ASSERT_TRUE(t.IsCompleted());
  // The type tells the two errors apart: NextFrame throws logic_error, while the body's own throw
  // is a runtime_error and would fail this check.
  EXPECT_THROW((void)t.GetResult(), std::logic_error);
}

}  // namespace
}  // namespace lv::engine
