// WhenAll and WhenAny: values, errors in argument order, losers that keep running.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/tasks.hpp"
#include "support/task_fixture.hpp"

namespace lv::engine {
namespace {

using WhenTest = test::TaskFixture;

// `finished` records the order in which tasks end. It is a raw pointer, so the vector has to
// outlive the frames, including losers that run on after WhenAny has completed.
Task<int> ValueAfter(int frames, int value, std::vector<int>* finished) {
  co_await DelayFrame(frames);
  finished->push_back(value);
  co_return value;
}

Task<int> FailAfter(int frames, std::string message, std::vector<int>* finished) {
  co_await DelayFrame(frames);
  // The negative delay sets failures apart from values: a failure after 3 frames is recorded as
  // -3.
  finished->push_back(-frames);
  throw std::runtime_error(message);
}

Task<void> VoidAfter(int frames, std::vector<int>* finished) {
  co_await DelayFrame(frames);
  finished->push_back(frames * 100);
}

// Collects the texts the unobserved-error handler receives while alive.
class ReportedErrors {
 public:
  ReportedErrors() {
    // The handler holds `this`, so the object must not be moved or copied while installed; the
    // destructor puts the earlier handler back.
    previous_ = Scheduler::SetUnobservedErrorHandler([this](std::exception_ptr e) {
      try {
        // Rethrowing is the way to get at the text behind an exception_ptr.
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        texts.push_back(ex.what());
      }
    });
  }
  ~ReportedErrors() { Scheduler::SetUnobservedErrorHandler(previous_); }
  std::vector<std::string> texts;

 private:
  Scheduler::UnobservedErrorHandler previous_;
};

TEST_F(WhenTest, WhenAllGivesEveryValueInArgumentOrder) {
  std::vector<int> finished;
  auto all = WhenAll(ValueAfter(3, 1, &finished), FromResult(std::string("two")), VoidAfter(1, &finished));
  EXPECT_FALSE(all.IsCompleted());
  Ticks(2);
  EXPECT_FALSE(all.IsCompleted());
  Tick();
  ASSERT_TRUE(all.IsCompleted());
  auto [one, two, three] = all.GetResult();
  EXPECT_EQ(one, 1);
  EXPECT_EQ(two, "two");
  (void)three;  // std::monostate for a void task
  // The void task ended in frame 1 and recorded 1 * 100, the first argument in frame 3: time order
  // differs from argument order.
  EXPECT_EQ(finished, (std::vector<int>{100, 1}));
}

TEST_F(WhenTest, WhenAllOfVectorsAndOfVoidTasks) {
  std::vector<int> finished;
  std::vector<Task<int>> tasks;
  // Delays run from 5 down to 1, so the tasks end in the order 4, 3, 2, 1, 0 while the results
  // still have to come out as 0 to 4.
  for (int i = 0; i < 5; ++i) tasks.push_back(ValueAfter(5 - i, i, &finished));
  auto values = WhenAll(std::move(tasks));
  auto voids = WhenAll(VoidAfter(2, &finished), VoidAfter(1, &finished));
  std::vector<Task<void>> noTasks;
  auto empty = WhenAll(std::move(noTasks));
  // With nothing to wait for, it completes inside the call.
  EXPECT_TRUE(empty.IsCompleted());
  ASSERT_TRUE(RunUntilCompleted(values));
  EXPECT_TRUE(voids.IsCompleted());
  EXPECT_EQ(values.GetResult(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(WhenTest, WhenAllWaitsForAllAfterAFailureAndRethrowsTheFirstInArgumentOrder) {
  ReportedErrors reported;
  std::vector<int> finished;
  // The second argument fails first in time; the first argument's error is still the one rethrown.
  auto all = WhenAll(FailAfter(3, "first argument", &finished), FailAfter(1, "second argument", &finished),
                     ValueAfter(5, 7, &finished));
  // Both failures have happened by now, in frames 1 and 3; the third task needs frame 5.
  Ticks(4);
  EXPECT_FALSE(all.IsCompleted());  // still waiting for the last one
  Tick();
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_EQ(finished, (std::vector<int>{-1, -3, 7}));
  try {
    (void)all.GetResult();
    FAIL() << "WhenAll should rethrow";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first argument");
  }
  // Only one error can be rethrown, so the other goes to the unobserved handler and is not lost.
  EXPECT_EQ(reported.texts, std::vector<std::string>{"second argument"});
}

TEST_F(WhenTest, WhenAnyGivesTheWinnersIndexAndValueWhileLosersKeepRunning) {
  std::vector<int> finished;
  auto any = WhenAny(ValueAfter(4, 40, &finished), ValueAfter(2, 20, &finished), ValueAfter(3, 30, &finished));
  ASSERT_TRUE(RunUntilCompleted(any));
  EXPECT_EQ(Frame(), 2);
  auto [index, value] = any.GetResult();
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(value, 20);
  Ticks(2);
  // The losers ended in frames 3 and 4, after the result had been taken.
  EXPECT_EQ(finished, (std::vector<int>{20, 30, 40}));
}

TEST_F(WhenTest, WhenAnyWithACompletedTaskPicksTheFirstCompletedInArgumentOrder) {
  std::vector<int> finished;
  auto any = WhenAny(ValueAfter(1, 1, &finished), FromResult(2), FromResult(3));
  ASSERT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.GetResult().index, 1u);
  // Lets the loser, which needs one frame, finish while `finished` still exists.
  Tick();
}

TEST_F(WhenTest, WhenAnyRethrowsAFailingWinnerAndReportsFailingLosers) {
  ReportedErrors reported;
  std::vector<int> finished;
  // The winner fails in frame 1 and its error comes out of GetResult. In the next call the failure
  // comes in frame 2, after the winner, so only that one is reported.
  auto failingWinner = WhenAny(FailAfter(1, "winner failed", &finished), ValueAfter(2, 2, &finished));
  auto failingLoser = WhenAny(ValueAfter(1, 1, &finished), FailAfter(2, "loser failed", &finished));
  Ticks(3);
  ASSERT_TRUE(failingWinner.IsCompleted());
  EXPECT_THROW((void)failingWinner.GetResult(), std::runtime_error);
  EXPECT_EQ(failingLoser.GetResult().value, 1);
  EXPECT_EQ(reported.texts, std::vector<std::string>{"loser failed"});
}

TEST_F(WhenTest, WhenAnyOfVoidTasksAndATimeout) {
  std::vector<int> finished;
  CancellationTokenSource stopSlow;
  // The token is passed as an argument and not captured, since the closure is a temporary that is
  // gone while the coroutine still waits.
  auto slow = [](CancellationToken token) -> Task<void> { co_await Delay(60000, false, token); }(stopSlow.Token());
  auto any = WhenAny(std::move(slow), ToTask(Delay(500)));
  Ticks(31);
  ASSERT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.GetResult(), 1u);  // the timeout won
  stopSlow.Cancel();               // stops the loser; its cancellation is not reported
  Tick();

  std::vector<Task<void>> none;
  auto empty = WhenAny(std::move(none));
  ASSERT_TRUE(empty.IsCompleted());
  // No task can win, so the result is an error, unlike an empty WhenAll, which simply completes.
  EXPECT_THROW((void)empty.GetResult(), std::invalid_argument);
}

}  // namespace
}  // namespace lv::engine
