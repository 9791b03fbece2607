#pragma once
// A frame loop on a virtual clock with its task scheduler, for tests of task-returning code. The
// scheduler is destroyed first in TearDown (it is created last), then the fixture checks that no
// coroutine frame is left alive.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"

namespace lv::test {

// Ticks loop until done() holds, at most maxTicks times; true when it held. With realPause > 0 each
// tick also sleeps that long (for waits on worker threads).
template <class Done>
bool TickUntil(engine::PlayerLoop& loop, Done done, double delta = 1.0 / 60, int maxTicks = 100000,
               std::chrono::microseconds realPause = std::chrono::microseconds(0)) {
  for (int i = 0; i < maxTicks && !done(); ++i) {
    loop.Tick(delta);
    if (realPause.count() > 0) std::this_thread::sleep_for(realPause);
  }
  return done();
}

// Ticks until the task completes; true when it did.
template <class T>
bool RunUntilCompleted(engine::PlayerLoop& loop, const engine::Task<T>& task, double delta = 1.0 / 60,
                       int maxTicks = 100000) {
  return TickUntil(
      loop, [&task] { return task.IsCompleted(); }, delta, maxTicks);
}

class TaskFixture : public ::testing::Test {
 protected:
  TaskFixture()
      : clock_(std::make_shared<engine::VirtualClock>()),
        loop_(clock_),
        framesAtStart_(engine::Scheduler::LiveFrameCount()),
        scheduler_(std::in_place, loop_) {}

  void TearDown() override {
    scheduler_.reset();
    EXPECT_EQ(engine::Scheduler::LiveFrameCount(), framesAtStart_) << "a task frame outlived the scheduler";
  }

  void Tick(double delta = 1.0 / 60) { loop_.Tick(delta); }
  void Ticks(int count, double delta = 1.0 / 60) {
    for (int i = 0; i < count; ++i) loop_.Tick(delta);
  }
  template <class T>
  bool RunUntilCompleted(const engine::Task<T>& task, double delta = 1.0 / 60, int maxTicks = 100000) {
    return lv::test::RunUntilCompleted(loop_, task, delta, maxTicks);
  }
  // For waits on worker threads: ticks with a short real pause, up to about thirty seconds (a
  // loaded machine running the suites side by side answers in seconds, not milliseconds).
  template <class Done>
  bool TickUntilReal(Done done) {
    return TickUntil(loop_, done, 1.0 / 60, 30000, std::chrono::microseconds(1000));
  }
  engine::Scheduler& Sched() { return *scheduler_; }
  std::int64_t Frame() const { return loop_.FrameCount(); }

  std::shared_ptr<engine::VirtualClock> clock_;
  engine::PlayerLoop loop_;
  std::int64_t framesAtStart_;
  std::optional<engine::Scheduler> scheduler_;
};

}  // namespace lv::test
