#pragma once
// The numbers of the event pages' milestone tracks: the step label's amount, the track's largest
// target, where the bar stands for the per-step, the cumulative and the pirate fight's five-segment
// forms, the reached run of steps and the scroll's focus; and the period word of a progress row.
// Pure functions over the steps' targets, progress and marker positions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quest/achievement_master_data.hpp"

namespace Lumaville {

struct MilestoneTrack {
  static constexpr std::string_view NameLabelFormat = "{0}\n<color=#603913><b>{1}/{2}</b>";
  // The share of the pirate fight's bar per step (five steps).
  static constexpr double MultiplyAnchorX = 0.2;

  // The nearest whole number, halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
  static std::int64_t RoundHalfToEven(double value);
  // A step label's current amount: the target once completed, else progress x target rounded
  // half to even.
  static std::int64_t StepCurrentAmount(bool completed, double progress, std::int64_t target);
  // "{title}\n<color=#603913><b>{current}/{target}</b>".
  static std::string StepLabel(const std::string& title, bool completed, double progress, std::int64_t target);
  // The index of the step with the strictly largest target above 0 (the first of equal ones);
  // none when every target is 0 or there is no step.
  static std::optional<std::size_t> LargestTargetIndex(const std::vector<std::int64_t>& targets);
  // The reached run: index becomes the current one when it follows it and is reached.
  static int AdvanceReached(int currentIndex, int index, bool reached);
  // The step being worked on: min(currentIndex + 1, n - 1).
  static int WorkingIndex(int currentIndex, std::size_t steps);

  // The bar's fill 0..1 (none: no steps, the bar keeps its fill). markers: each step's marker
  // position along the bar, progress: each step's first condition's progress, width: the bar's
  // full length (a length of 0 gives 0).
  static std::optional<double> PerStepFill(const std::vector<double>& markers, const std::vector<double>& progress,
                                           int currentIndex, double width);
  // The amount collected between the targets of the reached marker and the next one.
  static std::optional<double> CumulativeFill(const std::vector<std::int64_t>& targets,
                                              const std::vector<double>& markers, const std::vector<double>& progress,
                                              int currentIndex, double width);
  // Five equal segments, step k ending at (k + 1) x 20 % of the bar.
  static std::optional<double> PirateFill(const std::vector<std::int64_t>& targets, const std::vector<double>& progress,
                                          int currentIndex, double width);
  // The scroll's horizontal position: (focus + 1) / n, 0 for a focus of 0 or no step.
  static double FocusPosition(int focusClaimableIndex, std::size_t steps);

  // The localization key of a row's period: "daily", "weekly", "monthly"; "" for none.
  static std::string_view PeriodWordKey(eAchievementPeriodicType period);
};

}  // namespace Lumaville
