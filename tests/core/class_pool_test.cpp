#include "core/class_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

// Each test uses its own type: the pool is process-wide per type.
struct FifoItem {
  int value = 0;
};
struct NullItem {};
struct SharedItem {
  std::atomic<bool> inUse{false};
  int uses = 0;
};

TEST(ClassPool, NewObjectsWhenEmptyAndFirstInFirstOut) {
  auto a = ClassPool<FifoItem>::GetObject();
  auto b = ClassPool<FifoItem>::GetObject();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a.get(), b.get());
  FifoItem* x = a.get();
  FifoItem* y = b.get();
  x->value = 7;
  ClassPool<FifoItem>::ReturnObject(std::move(a));
  ClassPool<FifoItem>::ReturnObject(std::move(b));
  auto first = ClassPool<FifoItem>::GetObject();
  auto second = ClassPool<FifoItem>::GetObject();
  EXPECT_EQ(first.get(), x);
  EXPECT_EQ(second.get(), y);
  EXPECT_EQ(first->value, 7);  // not reset
  auto third = ClassPool<FifoItem>::GetObject();
  EXPECT_NE(third.get(), x);
  EXPECT_NE(third.get(), y);
}

TEST(ClassPool, NullReturnIsRefused) {
  lv::test::LogCapture log;
  ClassPool<NullItem>::ReturnObject(nullptr);
  EXPECT_EQ(log.CountOf(lv::engine::LogType::Warning), 1);
  EXPECT_NE(ClassPool<NullItem>::GetObject(), nullptr);
}

TEST(ClassPool, ManyThreadsNeverShareAnObject) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::atomic<int> shared{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        auto obj = ClassPool<SharedItem>::GetObject();
        if (obj->inUse.exchange(true)) shared.fetch_add(1);
        ++obj->uses;  // a plain write: the sanitizer sees any unguarded sharing
        obj->inUse = false;
        ClassPool<SharedItem>::ReturnObject(std::move(obj));
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(shared.load(), 0);

  // Every object is idle again: drain the pool and count the uses.
  std::vector<std::unique_ptr<SharedItem>> drained;
  int uses = 0;
  std::set<SharedItem*> seen;
  while (true) {
    auto obj = ClassPool<SharedItem>::GetObject();
    if (obj->uses == 0) break;  // a fresh one: the idle list is empty
    uses += obj->uses;
    seen.insert(obj.get());
    drained.push_back(std::move(obj));
  }
  EXPECT_EQ(uses, kThreads * kRounds);
  EXPECT_LE(seen.size(), static_cast<std::size_t>(kThreads));
}

}  // namespace
}  // namespace Lumaville
