/*
 * Turns step targets, progress fractions and marker positions into label amounts and bar fills. A
 * run of AdvanceReached calls over the steps, starting from -1, gives the current index;
 * WorkingIndex then picks the step after it. The three fills interpolate between the end of the
 * step before that one and its own end. Nothing is stored between calls, so the index, targets and
 * progress passed together must describe the same steps.
 */
#include "event/pages/milestone_track.hpp"

#include <algorithm>
#include <cmath>

#include "base/format.hpp"

namespace Lumaville {

// Flooring instead of truncating keeps diff within 0..1 for negatives too: -2.5 floors to -3 with
// diff 0.5, and as -3 is odd the result is -2. The value must be finite and fit an int64, or the
// cast is undefined.
std::int64_t MilestoneTrack::RoundHalfToEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  std::int64_t whole = static_cast<std::int64_t>(floor);
  if (diff > 0.5) return whole + 1;
  if (diff < 0.5) return whole;
  return (whole % 2 == 0) ? whole : whole + 1;
}

// A progress of 0.25 on a target of 10 makes 2.5 and shows 2.
std::int64_t MilestoneTrack::StepCurrentAmount(bool completed, double progress, std::int64_t target) {
  if (completed) return target;
  return RoundHalfToEven(progress * static_cast<double>(target));
}

std::string MilestoneTrack::StepLabel(const std::string& title, bool completed, double progress, std::int64_t target) {
  return lv::Format(NameLabelFormat, title, StepCurrentAmount(completed, progress, target), target);
}

std::optional<std::size_t> MilestoneTrack::LargestTargetIndex(const std::vector<std::int64_t>& targets) {
  std::optional<std::size_t> largest;
  std::int64_t max = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Starting max at 0 with a strict comparison rules out zero targets and keeps the first of
    // equals: {0, 30, 30} gives 1.
    if (targets[i] > max) {
      max = targets[i];
      largest = i;
    }
  }
  return largest;
}

// Steps must be passed in ascending order. From -1, the flags true, false, true end at 0, because
// index 2 does not follow 0.
int MilestoneTrack::AdvanceReached(int currentIndex, int index, bool reached) {
  return index == currentIndex + 1 && reached ? index : currentIndex;
}

int MilestoneTrack::WorkingIndex(int currentIndex, std::size_t steps) {
  // With three steps, -1 gives 0, and 2 stays at 2 once all are reached. Zero steps give -1, so
  // the fills return early on empty input.
  return std::min(currentIndex + 1, static_cast<int>(steps) - 1);
}

namespace {

double ProgressAt(const std::vector<double>& progress, int index) {
  // A progress list shorter than the steps counts as no progress.
  return index >= 0 && static_cast<std::size_t>(index) < progress.size() ? progress[static_cast<std::size_t>(index)] : 0.0;
}

}  // namespace

std::optional<double> MilestoneTrack::PerStepFill(const std::vector<double>& markers, const std::vector<double>& progress,
                                                  int currentIndex, double width) {
  if (markers.empty()) return std::nullopt;
  if (width == 0.0) return 0.0;
  const int i = std::max(0, WorkingIndex(currentIndex, markers.size()));
  const double prev = i >= 1 ? markers[static_cast<std::size_t>(i - 1)] : 0.0;
  const double x = markers[static_cast<std::size_t>(i)];
  // Markers {200, 500}, width 1000, current index 0 and progress 0.5 for step 1 give 0.2 + 0.5 x
  // 300 / 1000 = 0.35.
  return std::fabs(prev / width + ProgressAt(progress, i) * (x - prev) / width);
}

std::optional<double> MilestoneTrack::CumulativeFill(const std::vector<std::int64_t>& targets,
                                                     const std::vector<double>& markers,
                                                     const std::vector<double>& progress, int currentIndex,
                                                     double width) {
  const std::size_t n = std::min(targets.size(), markers.size());
  if (n == 0) return std::nullopt;
  if (width == 0.0) return 0.0;
  const int i = std::max(0, WorkingIndex(currentIndex, n));
  const auto at = static_cast<std::size_t>(i);
  const double t = static_cast<double>(targets[at]);
  const double prevT = i >= 1 ? static_cast<double>(targets[at - 1]) : 0.0;
  const double prevX = i >= 1 ? markers[at - 1] : 0.0;
  if (t - prevT <= 0.0) return 0.0;
  // Progress counts from zero, not from the previous target, hence the subtraction. Targets {10,
  // 30} with progress 0.5 make 15, a quarter of the way from 10 to 30; between markers 200 and 500
  // that is 275, or 0.275 of 1000.
  return (prevX + (t * ProgressAt(progress, i) - prevT) / (t - prevT) * (markers[at] - prevX)) / width;
}

std::optional<double> MilestoneTrack::PirateFill(const std::vector<std::int64_t>& targets,
                                                 const std::vector<double>& progress, int currentIndex, double width) {
  if (targets.empty()) return std::nullopt;
  if (width == 0.0) return 0.0;
  const int i = std::max(0, WorkingIndex(currentIndex, targets.size()));
  const auto at = static_cast<std::size_t>(i);
  const double t = static_cast<double>(targets[at]);
  const double base = i >= 1 ? i * MultiplyAnchorX * width : 0.0;
  const double prevT = i >= 1 ? static_cast<double>(targets[at - 1]) : 0.0;
  if (t - prevT == 0.0) return 0.0;
  const double end = (i + 1) * MultiplyAnchorX * width;
  // Same interpolation with computed segment ends: targets {10, 30}, current index 0 and progress
  // 0.5 give 0.2 + 0.25 x 0.2 = 0.25.
  return (base + (t * ProgressAt(progress, i) - prevT) / std::fabs(t - prevT) * std::fabs(end - base)) / width;
}

double MilestoneTrack::FocusPosition(int focusClaimableIndex, std::size_t steps) {
  if (focusClaimableIndex == 0 || steps == 0) return 0.0;
  // Focus 1 of 4 steps gives 0.5, and the last step, 3, gives 1.
  return static_cast<double>(focusClaimableIndex + 1) / static_cast<double>(steps);
}

std::string_view MilestoneTrack::PeriodWordKey(eAchievementPeriodicType period) {
  switch (period) {
    case eAchievementPeriodicType::Daily:
      return "daily";
    case eAchievementPeriodicType::Weekly:
      return "weekly";
    case eAchievementPeriodicType::Monthly:
      return "monthly";
    case eAchievementPeriodicType::None:
      break;
  }
  return "";
}

}  // namespace Lumaville
