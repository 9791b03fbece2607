// Promises: one settlement, handlers before and after it, throwing handlers, the task form, and
// the log line of a rejection nobody handled.
#include "core/promise.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
namespace {

using lv::test::LogCapture;

TEST(PromiseTest, TheFirstSettlementWinsAndHandlersRunInOrderBeforeAndAfterIt) {
  std::vector<std::string> events;
  Promise<int> p;
  // Then and Catch return something that still belongs to the same promise: then2 also receives 7,
  // so the Catch between them neither consumes nor changes the value.
  p.Then([&](const int& v) { events.push_back("then1 " + std::to_string(v)); })
      .Catch([&](const std::exception&) { events.push_back("catch"); })
      .Then([&](const int& v) { events.push_back("then2 " + std::to_string(v)); });
  EXPECT_TRUE(p.IsPending());
  EXPECT_TRUE(p.Resolve(7));
  EXPECT_FALSE(p.Resolve(8));
  EXPECT_FALSE(p.Reject("too late"));
  // The promise is already settled, so this handler has to run inside Then itself: no frame passes
  // before the events are compared.
  p.Then([&](const int& v) { events.push_back("late " + std::to_string(v)); });
  p.Catch([&](const std::exception&) { events.push_back("late catch"); });
  EXPECT_EQ(events, (std::vector<std::string>{"then1 7", "then2 7", "late 7"}));
  EXPECT_EQ(p.Value(), 7);
  // A copy is another handle on the same settlement, not a second promise.
  Promise<int> copy = p;
  EXPECT_TRUE(copy == p);
  EXPECT_EQ(copy.CurState(), PromiseState::Resolved);
}

TEST(PromiseTest, ARejectionReachesEveryCatchAndAThrowingHandlerIsLogged) {
  LogCapture log;
  std::vector<std::string> caught;
  Promise<> p;
  // Attached first, so its exception would show up as a missing entry in caught if it stopped the
  // handlers behind it.
  p.Catch([](const std::exception&) { throw std::runtime_error("handler broke"); });
  p.Catch([&](const std::exception& e) { caught.push_back(e.what()); });
  p.Then([&] { caught.push_back("then"); });
  EXPECT_TRUE(p.Reject("HTTP/1.1 404 Not Found"));
  p.Catch([&](const std::exception& e) { caught.push_back(std::string("late ") + e.what()); });
  EXPECT_EQ(caught, (std::vector<std::string>{"HTTP/1.1 404 Not Found", "late HTTP/1.1 404 Not Found"}));
  EXPECT_TRUE(log.Contains("handler broke"));
  // Reading the value of a rejected promise is a misuse and gives a logic_error; the rejection
  // itself is held by Error(), as a PromiseError because Reject was given plain text.
  EXPECT_THROW((void)p.Value(), std::logic_error);
  EXPECT_THROW(std::rethrow_exception(p.Error()), PromiseError);
}

TEST(PromiseTest, ARejectionNobodyHandledIsLoggedWhenTheLastCopyGoes) {
  LogCapture log;
  {
    // The inner block destroys the promise while the log capture is still alive, since the message
    // is written at that destruction.
    Promise<int> p;
    p.Reject("nobody listens");
  }
  EXPECT_TRUE(log.Contains("Unhandled promise rejection: nobody listens"));
  log.Clear();
  {
    Promise<int> p;
    // A Catch that does nothing is enough to count as handling the rejection.
    p.Catch([](const std::exception&) {});
    p.Reject("handled");
    // No handler is attached here: reading the error message also counts as handling it.
    Promise<int> read = Promise<int>::Rejected(std::make_exception_ptr(std::runtime_error("read")));
    EXPECT_EQ(read.ErrorMessage(), "read");
  }
  EXPECT_FALSE(log.Contains("Unhandled"));
}

using PromiseTaskTest = lv::test::TaskFixture;

// The promise is taken by value so that the coroutine keeps its own copy; a reference to the
// temporary passed for "cached" would dangle while the task waits.
lv::engine::Task<std::string> AwaitSheet(Promise<std::string> promise) {
  std::string value = co_await promise.AsTask();
  co_return "got " + value;
}

TEST_F(PromiseTaskTest, TheTaskFormGivesTheValueOrThrowsTheError) {
  Promise<std::string> later;
  auto task = AwaitSheet(later);
  EXPECT_FALSE(task.IsCompleted());
  later.Resolve("sheet");
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_EQ(task.GetResult(), "got sheet");

  auto already = AwaitSheet(Promise<std::string>::Resolved("cached"));
  ASSERT_TRUE(RunUntilCompleted(already));
  EXPECT_EQ(already.GetResult(), "got cached");

  Promise<std::string> failing;
  auto failed = AwaitSheet(failing);
  failing.Reject("offline");
  ASSERT_TRUE(RunUntilCompleted(failed));
  // The rejection is thrown at the co_await, leaves the coroutine and is rethrown by GetResult.
  EXPECT_THROW((void)failed.GetResult(), PromiseError);
}

}  // namespace
}  // namespace Lumaville
