/*
 * Drives a PlayerLoop by hand on a virtual clock, so time moves by the seconds given to Tick and
 * the expected values can be exact. Handlers are attached to phases first, and Tick then runs
 * them.
 */
#include "engine/player_loop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/log_capture.hpp"

namespace lv::engine {
namespace {

TEST(PlayerLoop, PhasesRunInOrderEveryTick) {
  PlayerLoop loop(std::make_shared<VirtualClock>());
  std::vector<std::string> order;
  // Declared last and so destroyed first: the handlers are disconnected before the loop and the
  // vector they write to go away.
  std::vector<ScopedConnection> keep;
  keep.emplace_back(loop.AddPhaseHandler(LoopPhase::Cleanup, [&] { order.push_back("cleanup"); }));
  keep.emplace_back(loop.AddPhaseHandler(LoopPhase::Update, [&] { order.push_back("update"); }));
  keep.emplace_back(loop.AddPhaseHandler(LoopPhase::EarlyUpdate, [&] { order.push_back("early"); }));
  keep.emplace_back(loop.AddPhaseHandler(LoopPhase::EndOfFrame, [&] { order.push_back("end"); }));
  keep.emplace_back(loop.AddPhaseHandler(LoopPhase::LateUpdate, [&] { order.push_back("late"); }));
  keep.emplace_back(loop.AddPhaseHandler(LoopPhase::PostUpdate, [&] { order.push_back("post"); }));
  loop.Tick(0.016);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "update", "post", "late", "end", "cleanup"}));
}

TEST(PlayerLoop, VirtualClockTimeAndScale) {
  PlayerLoop loop(std::make_shared<VirtualClock>());
  EXPECT_EQ(PlayerLoop::Current(), &loop);
  loop.Tick(0.5);
  // The new scale counts from the next tick: 0.25 becomes 0.5, so scaled time is 0.5 + 0.5 = 1.0
  // and unscaled time 0.5 + 0.25 = 0.75.
  Time::SetTimeScale(2.f);
  loop.Tick(0.25);
  EXPECT_EQ(Time::FrameCount(), 2);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(Time::TimeAsDouble(), 1.0);
  EXPECT_DOUBLE_EQ(Time::UnscaledTimeAsDouble(), 0.75);
  EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.75f);  // real time ignores the time scale
}

TEST(PlayerLoop, ThrowingHandlerIsLoggedAndOthersStillRun) {
  test::LogCapture log;
  PlayerLoop loop(std::make_shared<VirtualClock>());
  int after = 0;
  // Added ahead of the counting handler, so an exception that cut the phase short would leave the
  // count at 0.
  auto a = loop.AddPhaseHandler(LoopPhase::Update, [] { throw std::runtime_error("boom in update"); });
  auto b = loop.AddPhaseHandler(LoopPhase::Update, [&] { ++after; });
  EXPECT_NO_THROW(loop.Tick(0.1));
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.Contains("boom in update"));
}

TEST(PlayerLoop, NestedLoopsRestoreTheCurrentOne) {
  PlayerLoop outer(std::make_shared<VirtualClock>());
  {
    // Takes over as the current loop on construction and gives way to outer again when the block
    // ends.
    PlayerLoop inner(std::make_shared<VirtualClock>());
    EXPECT_EQ(PlayerLoop::Current(), &inner);
  }
  EXPECT_EQ(PlayerLoop::Current(), &outer);
}

}  // namespace
}  // namespace lv::engine
