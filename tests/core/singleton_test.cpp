/*
 * Checks when a Singleton's object is constructed, that two threads racing for the first read
 * share one finished object, and that resets put a fresh object behind the same reference. The
 * constructor counters are globals, so they outlast each instance and can tell a rebuild from a
 * reuse. The two-thread test has to be the first reader of SlowService in the process, because it
 * begins by expecting a count of zero.
 */
#include "core/singleton.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace Lumaville {
namespace {

std::atomic<int> g_slowConstructions{0};
std::atomic<int> g_counterConstructions{0};

// Takes its time to construct, so that a second reader arrives while the first constructs.
class SlowService : public Singleton<SlowService> {
 public:
  SlowService() {
    ++g_slowConstructions;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Set after the sleep, so a reader let in before the constructor ended would see false.
    ready = true;
  }
  bool ready = false;
};

class CounterService : public Singleton<CounterService> {
 public:
  CounterService() { ++g_counterConstructions; }
  int value = 0;
};

TEST(Singleton, ConstructedOnceOnFirstReadEvenFromTwoThreads) {
  EXPECT_EQ(g_slowConstructions.load(), 0) << "not constructed at program start";
  std::atomic<int> started{0};
  SlowService* seen[2] = {nullptr, nullptr};
  bool readyWhenSeen[2] = {false, false};
  auto read = [&](int i) {
    ++started;
    // Each thread spins until both have started, so the two Instance() calls fall close together
    // and the 50 ms constructor gives them time to overlap.
    while (started.load() < 2) {
    }
    SlowService& s = SlowService::Instance();
    seen[i] = &s;
    readyWhenSeen[i] = s.ready;
  };
  std::thread a(read, 0);
  std::thread b(read, 1);
  a.join();
  b.join();
  EXPECT_EQ(g_slowConstructions.load(), 1);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_TRUE(readyWhenSeen[0]);
  EXPECT_TRUE(readyWhenSeen[1]) << "the second reader waits for the construction to finish";
  EXPECT_EQ(&SlowService::Instance(), seen[0]);
}

TEST(Singleton, TestHookReplacesInstancesWithFreshOnes) {
  CounterService::Instance().value = 5;
  // Read after the first use, so the later check counts just the rebuild, for example from 1 to 2.
  const int before = g_counterConstructions.load();
  SingletonRegistry::ResetAllForTests();
  EXPECT_EQ(CounterService::Instance().value, 0);
  EXPECT_EQ(g_counterConstructions.load(), before + 1);
  CounterService::Instance().value = 3;
  CounterService::ResetForTests();
  EXPECT_EQ(CounterService::Instance().value, 0);
}

// Holds state of its own on the heap, so a reference that outlived its object reads freed memory
// (the sanitizer's report) rather than a stale value.
class HeldService : public Singleton<HeldService> {
 public:
  std::vector<int> values{1, 2, 3};
};

TEST(Singleton, AReferenceHandedBeforeAResetReachesTheFreshInstance) {
  HeldService& handed = HeldService::Instance();
  // The fourth element marks the old object; only a new construction brings the vector back to 1,
  // 2, 3.
  handed.values.push_back(4);
  SingletonRegistry::ResetAllForTests();
  EXPECT_EQ(&handed, &HeldService::Instance());
  EXPECT_EQ(handed.values, (std::vector<int>{1, 2, 3})) << "the handed reference reads the fresh instance";
  handed.values.push_back(7);
  HeldService::ResetForTests();
  EXPECT_EQ(handed.values.size(), 3u);
  EXPECT_EQ(HeldService::Instance().values.size(), 3u);
}

}  // namespace
}  // namespace Lumaville
