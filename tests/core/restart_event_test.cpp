// The game's restart event: handlers in their order, dropped after a full raise, kept after a
// throwing one, and subscriptions changed from many threads at once.
#include "core/restart_event.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Lumaville {
namespace {

// Subscriptions are static and shared by the whole process. Resetting on both sides keeps out
// handlers left by earlier tests and drops those that capture a finished test's locals by
// reference.
class RestartEventTest : public ::testing::Test {
 protected:
  RestartEventTest() { RestartEvent::ResetForTests(); }
  ~RestartEventTest() override { RestartEvent::ResetForTests(); }
};

TEST_F(RestartEventTest, HandlersRunInTheirOrderOnceAndAreDroppedAfterAFullRaise) {
  std::vector<std::string> ran;
  RestartEvent::Add([&ran] { ran.push_back("hub"); });
  const auto removed = RestartEvent::Add([&ran] { ran.push_back("removed"); });
  RestartEvent::Add([&ran] {
    ran.push_back("game data");
    // A part made again while the restart runs subscribes for the next one.
    RestartEvent::Add([&ran] { ran.push_back("next restart"); });
  });
  EXPECT_TRUE(RestartEvent::Remove(removed));
  // An id works once: removing it again reports false and changes nothing.
  EXPECT_FALSE(RestartEvent::Remove(removed));
  EXPECT_EQ(RestartEvent::Raise(), nullptr);
  EXPECT_EQ(ran, (std::vector<std::string>{"hub", "game data"}));
  // The full raise drops the handlers it ran, not the one added while it was running; clearing the
  // whole list at the end would lose that one.
  EXPECT_EQ(RestartEvent::SubscriberCount(), 1u);
  ran.clear();
  EXPECT_EQ(RestartEvent::Raise(), nullptr);
  EXPECT_EQ(ran, std::vector<std::string>{"next restart"});
  EXPECT_FALSE(RestartEvent::HasSubscribers());
}

TEST_F(RestartEventTest, AThrowingHandlerStopsTheRestKeepsEveryoneAndGivesItsError) {
  std::vector<std::string> ran;
  RestartEvent::Add([&ran] { ran.push_back("first"); });
  RestartEvent::Add([] { throw std::runtime_error("clubs"); });
  RestartEvent::Add([&ran] { ran.push_back("third"); });
  const std::exception_ptr error = RestartEvent::Raise();
  // Raise catches the handler's exception and returns it; null means that every handler ran.
  ASSERT_NE(error, nullptr);
  EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  // The count includes "first", which has already run: a failed raise drops nobody, not even the
  // handlers that succeeded.
  EXPECT_EQ(RestartEvent::SubscriberCount(), 3u);
}

TEST_F(RestartEventTest, SubscriptionsMayChangeFromManyThreadsAtOnce) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 500;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&calls] {
      for (int i = 0; i < kPerThread; ++i) {
        const auto id = RestartEvent::Add([&calls] { ++calls; });
        // Every other one leaves again.
        if (i % 2 == 0) RestartEvent::Remove(id);
      }
    });
  }
  // The count is stable only once all threads have ended.
  for (auto& thread : threads) thread.join();
  // 8 threads add 500 each, 4000 in all; the even values of i remove 250 per thread, which leaves
  // 2000.
  EXPECT_EQ(RestartEvent::SubscriberCount(), static_cast<std::size_t>(kThreads * kPerThread / 2));
  EXPECT_EQ(RestartEvent::Raise(), nullptr);
  EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace Lumaville
