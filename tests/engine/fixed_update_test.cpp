/*
 * Ticks a PlayerLoop by hand with chosen frame deltas and checks how they turn into fixed steps.
 * Game time, scaled and capped, adds up across ticks; a step runs for every whole fixed delta in
 * it and the rest waits for the next tick, so the order of the deltas matters. Phase handlers
 * count the steps and read Time from inside them. The last test goes through a scene instead,
 * where a Behaviour logs its messages into the fixture's list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/player_loop.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

// `deltas` and `stepsPerFrame` run in parallel, one count per frame. `name` becomes part of the
// gtest name, so it must be unique and hold no spaces.
struct StepCase {
  const char* name;
  std::vector<double> deltas;
  float timeScale;
  std::vector<int> stepsPerFrame;
};

class FixedStepCounts : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepCounts, StepsFollowTheAccumulatedGameTime) {
  const StepCase& c = GetParam();
  PlayerLoop loop(std::make_shared<VirtualClock>());
  loop.SetTimeScale(c.timeScale);
  int steps = 0;
  auto keep = loop.AddPhaseHandler(LoopPhase::FixedUpdate, [&] { ++steps; });
  std::vector<int> seen;
  for (double d : c.deltas) {
    // Reset per frame while the loop's remainder carries on: 0.05 runs two steps and leaves 0.01,
    // so the next 0.05 makes 0.06 and runs three.
    steps = 0;
    loop.Tick(d);
    seen.push_back(steps);
  }
  EXPECT_EQ(seen, c.stepsPerFrame);
}

// In the stall case a third of a second holds 16 steps of 0.02 and leaves about 0.0133; the next
// 0.02 makes 0.0333, one step.
INSTANTIATE_TEST_SUITE_P(
    PlayerLoop, FixedStepCounts,
    ::testing::Values(
        StepCase{"OneStepPerFrameAtTheStep", {0.02, 0.02, 0.02}, 1.f, {1, 1, 1}},
        // Sixty frames a second: the remainder carries over, five steps in six frames.
        StepCase{"SixtyFramesCarryTheRemainder", {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0},
                 1.f, {0, 1, 1, 1, 1, 1}},
        StepCase{"LongFramesRunSeveralSteps", {0.05, 0.05}, 1.f, {2, 3}},
        StepCase{"PausedTimeRunsNoStep", {0.1, 0.1}, 0.f, {0, 0}},
        StepCase{"DoubleSpeedDoublesTheSteps", {0.02, 0.02}, 2.f, {2, 2}},
        // A stall adds at most a third of a second: 16 steps, not 250.
        StepCase{"AStallIsCappedAtTheMaximumFrameTime", {5.0, 0.02}, 1.f, {16, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerLoopFixedStep, DeltaTimeReadsTheFixedStepOnlyInsideAStep) {
  PlayerLoop loop(std::make_shared<VirtualClock>());
  loop.SetFixedDeltaTime(0.025f);
  std::vector<float> inside;
  std::vector<bool> flags;
  auto a = loop.AddPhaseHandler(LoopPhase::FixedUpdate, [&] {
    inside.push_back(Time::DeltaTime());
    flags.push_back(Time::InFixedTimeStep());
  });
  // Both start at values the checks below reject, so an Update handler that did not run is
  // noticed.
  float inUpdate = -1;
  bool flagInUpdate = true;
  auto b = loop.AddPhaseHandler(LoopPhase::Update, [&] {
    inUpdate = Time::DeltaTime();
    flagInUpdate = Time::InFixedTimeStep();
  });
  // Two steps of 0.025 fit and 0.01 is left over, hence a fixed time of 0.05 while Update sees the
  // whole 0.06.
  loop.Tick(0.06);
  EXPECT_EQ(inside, (std::vector<float>{0.025f, 0.025f}));
  EXPECT_EQ(flags, (std::vector<bool>{true, true}));
  EXPECT_FLOAT_EQ(inUpdate, 0.06f);
  EXPECT_FALSE(flagInUpdate);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.025f);
  EXPECT_NEAR(Time::FixedTime(), 0.05f, 1e-6);
  EXPECT_EQ(loop.FixedStepCount(), 2);
}

TEST(PlayerLoopFixedStep, DefaultsAndRefusedSettings) {
  test::LogCapture log;
  PlayerLoop loop(std::make_shared<VirtualClock>());
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(loop.MaximumDeltaTime(), 1.f / 3.f);
  Time::SetFixedDeltaTime(0.f);
  loop.SetFixedDeltaTime(-1.f);
  loop.SetMaximumDeltaTime(0.f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(loop.MaximumDeltaTime(), 1.f / 3.f);
  // One line per refused call: two for the fixed step, one for the maximum.
  EXPECT_EQ(log.Count("must be positive"), 3);
}

TEST(PlayerLoopFixedStep, FixedStepsRunBetweenEarlyUpdateAndUpdate) {
  PlayerLoop loop(std::make_shared<VirtualClock>());
  std::vector<std::string> order;
  // Added in another order than the phases run, so registration order cannot produce the expected
  // list.
  auto a = loop.AddPhaseHandler(LoopPhase::Update, [&] { order.push_back("update"); });
  auto b = loop.AddPhaseHandler(LoopPhase::FixedUpdate, [&] { order.push_back("fixed"); });
  auto c = loop.AddPhaseHandler(LoopPhase::EarlyUpdate, [&] { order.push_back("early"); });
  loop.Tick(0.04);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "fixed", "fixed", "update"}));
}

class FixedProbe : public Behaviour {
 public:
  explicit FixedProbe(std::vector<std::string>* out) : out_(out) {}

 protected:
  void Start() override { out_->push_back("Start"); }
  void FixedUpdate() override { out_->push_back("Fixed"); }
  void Update() override { out_->push_back("Update"); }

 private:
  // Not owned; the list must outlive the probe.
  std::vector<std::string>* out_;
};

using FixedUpdateMessage = test::SceneFixture;

TEST_F(FixedUpdateMessage, StartedBehavioursGetOnePerStepBeforeUpdate) {
  auto* probe = GameObject::Create("Probe")->AddComponent<FixedProbe>(&log);
  Tick(0.02);  // Start comes in this frame's Update phase, after its fixed step
  EXPECT_EQ(log, (test::Lines{"Start", "Update"}));
  log.clear();
  Tick(0.04);
  EXPECT_EQ(log, (test::Lines{"Fixed", "Fixed", "Update"}));
  log.clear();
  Tick(0.01);  // no whole step
  EXPECT_EQ(log, (test::Lines{"Update"}));
  log.clear();
  probe->SetEnabled(false);
  // With the 0.01 left from the last tick, three steps are due; the disabled probe gets neither
  // them nor Update.
  Tick(0.05);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace lv::engine
