// The milestone tracks' numbers: step labels, the measured step, the bars of the per-step, the
// cumulative and the pirate fight's five-segment forms, the reached run and the scroll's focus.
#include "event/pages/milestone_track.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Lumaville {
namespace {

// The current amount is progress times target, rounded with halves going to the even neighbour:
// 0.5 of 5 is 2.5 and gives 2, while 0.5 of 7 is 3.5 and gives 4. A completed step skips that
// product and returns its target, so progress 0.2 of 5 still counts as 5.
TEST(MilestoneTrack, StepLabelsRoundHalvesToEvenAndShowTheTargetOnceCompleted) {
  struct Case {
    bool completed;
    double progress;
    std::int64_t target;
    std::int64_t current;
  };
  const Case cases[] = {
      {false, 0.5, 5, 2},   {false, 0.5, 7, 4},  {false, 0.5, 1, 0},  {false, 0.0, 9, 0},
      {false, 1.0, 9, 9},   {true, 0.2, 5, 5},   {true, 0.0, 0, 0},   {false, 0.3, 10, 3},
      {false, 0.75, 10, 8}, {false, 0.25, 10, 2}, {false, 0.375, 4, 2}, {false, 0.625, 4, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MilestoneTrack::StepCurrentAmount(c.completed, c.progress, c.target), c.current)
        << c.progress << " of " << c.target;
  }
  EXPECT_EQ(MilestoneTrack::StepLabel("Pies", false, 0.5, 5), "Pies\n<color=#603913><b>2/5</b>");
  // Completion overrides the stale progress here: 0.1 of 7 would round to 1, yet the label reads
  // 7/7.
  EXPECT_EQ(MilestoneTrack::StepLabel("Pies", true, 0.1, 7), "Pies\n<color=#603913><b>7/7</b>");
}

// A tie goes to the earliest index, so {10, 30, 30, 20} gives 1 and not 2. Without a target above
// zero there is no step to measure and the result is empty, as it is for an empty list.
TEST(MilestoneTrack, TheBarMeasuresTheFirstStepOfTheLargestTarget) {
  EXPECT_EQ(MilestoneTrack::LargestTargetIndex({}), std::nullopt);
  EXPECT_EQ(MilestoneTrack::LargestTargetIndex({0, 0}), std::nullopt);
  EXPECT_EQ(MilestoneTrack::LargestTargetIndex({10, 30, 30, 20}), 1u);
  EXPECT_EQ(MilestoneTrack::LargestTargetIndex({50, 30}), 0u);
}

TEST(MilestoneTrack, TheReachedRunAdvancesOnlyStepByStep) {
  // -1 stands for no step reached yet.
  int current = -1;
  // Steps 0 and 1 reached, 2 not, 3 reached: the run stops at 1.
  const bool reached[] = {true, true, false, true};
  // Each result feeds the next call, so the steps must be visited in ascending order. Step 3 is
  // reached but does not directly follow 1, which leaves the run where it is.
  for (int i = 0; i < 4; ++i) current = MilestoneTrack::AdvanceReached(current, i, reached[i]);
  EXPECT_EQ(current, 1);
  // The working step is the one after the reached run, capped at the last index: 1 of 4 gives 2,
  // and -1 gives 0.
  EXPECT_EQ(MilestoneTrack::WorkingIndex(1, 4), 2);
  EXPECT_EQ(MilestoneTrack::WorkingIndex(3, 4), 3) << "the last step stays the working one";
  EXPECT_EQ(MilestoneTrack::WorkingIndex(-1, 4), 0);
}

TEST(MilestoneTrack, BarFillsOfEachForm) {
  // Marker positions share the unit of the bar width passed as the last argument, so a marker at
  // 100 on a width of 400 stands at 0.25.
  const std::vector<double> markers{100, 200, 300, 400};
  struct Case {
    const char* name;
    // Each fill is computed while the table is built, which lets one loop check three functions
    // with different arguments. For the third pirate case, 2500 lies halfway between 2000 and
    // 3000, so two full segments and a half give 2.5 / 5 = 0.5.
    std::optional<double> fill;
    double expected;
  };
  const Case cases[] = {
      // Per step: the working step's own progress fills the segment up to its marker.
      {"per-step first step unreached", MilestoneTrack::PerStepFill(markers, {0.5, 0, 0, 0}, -1, 400), 0.125},
      {"per-step third step", MilestoneTrack::PerStepFill(markers, {1, 1, 0.5, 0}, 1, 400), 0.625},
      {"per-step all done", MilestoneTrack::PerStepFill(markers, {1, 1, 1, 1}, 3, 400), 1.0},
      // Cumulative: targets 10, 30, 60, 100; the collected amount between two targets.
      {"cumulative first", MilestoneTrack::CumulativeFill({10, 30, 60, 100}, markers, {0.5, 0, 0, 0}, -1, 400), 0.125},
      // Step 1 (target 30) at progress 2/3: 20 of the 10..30 gap -> half way from marker 0 to 1.
      {"cumulative second", MilestoneTrack::CumulativeFill({10, 30, 60, 100}, markers, {1, 2.0 / 3, 0, 0}, 0, 400),
       0.375},
      {"cumulative equal targets", MilestoneTrack::CumulativeFill({10, 10, 60, 100}, markers, {1, 1, 0, 0}, 0, 400), 0},
      {"cumulative falling targets", MilestoneTrack::CumulativeFill({10, 5, 60, 100}, markers, {1, 1, 0, 0}, 0, 400), 0},
      // Pirate: five segments of 20 %; targets 1000 .. 5000.
      {"pirate first", MilestoneTrack::PirateFill({1000, 2000, 3000, 4000, 5000}, {0.5, 0, 0, 0, 0}, -1, 500), 0.1},
      {"pirate third", MilestoneTrack::PirateFill({1000, 2000, 3000, 4000, 5000}, {1, 1, 2500.0 / 3000, 0, 0}, 1, 500),
       0.5},
      {"pirate done", MilestoneTrack::PirateFill({1000, 2000, 3000, 4000, 5000}, {1, 1, 1, 1, 1}, 4, 500), 1.0},
      {"pirate equal targets", MilestoneTrack::PirateFill({1000, 1000, 3000, 4000, 5000}, {1, 1, 0, 0, 0}, 0, 500), 0},
      {"no width", MilestoneTrack::PirateFill({1000}, {0.5}, -1, 0), 0},
  };
  for (const Case& c : cases) {
    // The fatal check must precede the dereference, since reading an empty optional is undefined;
    // a failure also ends the remaining cases.
    ASSERT_TRUE(c.fill.has_value()) << c.name;
    // The tolerance absorbs rounding from fractions such as 2/3, which a double cannot hold
    // exactly.
    EXPECT_NEAR(*c.fill, c.expected, 1e-9) << c.name;
  }
  // An empty result differs from a fill of 0: zero width still yields a value, whereas an empty
  // step list yields none.
  EXPECT_FALSE(MilestoneTrack::PerStepFill({}, {}, -1, 400).has_value()) << "no steps: the bar keeps its fill";
  EXPECT_FALSE(MilestoneTrack::CumulativeFill({}, {}, {}, -1, 400).has_value());
  EXPECT_FALSE(MilestoneTrack::PirateFill({}, {}, -1, 400).has_value());
}

TEST(MilestoneTrack, FocusAndPeriodWords) {
  // Index 0 focuses the very start, while index 2 of 5 gives 3/5. A count of zero gives 0 instead
  // of dividing by it.
  EXPECT_EQ(MilestoneTrack::FocusPosition(0, 5), 0.0);
  EXPECT_DOUBLE_EQ(MilestoneTrack::FocusPosition(2, 5), 0.6);
  EXPECT_EQ(MilestoneTrack::FocusPosition(2, 0), 0.0);
  EXPECT_EQ(MilestoneTrack::PeriodWordKey(eAchievementPeriodicType::Daily), "daily");
  EXPECT_EQ(MilestoneTrack::PeriodWordKey(eAchievementPeriodicType::Weekly), "weekly");
  EXPECT_EQ(MilestoneTrack::PeriodWordKey(eAchievementPeriodicType::Monthly), "monthly");
  // A track without a period yields an empty key, not a fallback word.
  EXPECT_EQ(MilestoneTrack::PeriodWordKey(eAchievementPeriodicType::None), "");
}

}  // namespace
}  // namespace Lumaville
