#pragma once
// The steps of an event achievement track as the milestone and pirate pages read them from an
// achievement manager: each step's master and record, its target (its first condition's amount),
// its first condition's progress and the overall progress of its conditions, and whether the
// manager finished it within its period. Also the badge rule of a stepped track and the reward
// board's steps. Main thread; the conditions are re-checked on every read.
#include <cstdint>
#include <vector>

#include "event/login/sub_event_reward_panels.hpp"
#include "quest/achievement_progress.hpp"

namespace Lumaville {

struct MilestoneStep {
  AchievementManager::MasterPtr master;
  AchievementManager::DataPtr data;
  std::int64_t target = 0;
  double progress = 0.0;         // the first condition's
  double overallProgress = 0.0;  // every condition's
  bool completed = false;
  bool fulfilled = false;  // the first condition's
};

struct MilestoneSteps {
  // The category's achievements of the manager (category 0: none), sorted by the mode.
  static std::vector<MilestoneStep> Read(const AchievementManager& manager, AchievementCategory category,
                                         AchievementManager::eSortMode sortMode = AchievementManager::eSortMode::Id);
  // The target of a master's first condition; 0 without one or for a target that is no number.
  static std::int64_t TargetOf(const AchievementMasterData& master);
  static std::vector<std::int64_t> Targets(const std::vector<MilestoneStep>& steps);
  static std::vector<double> Progresses(const std::vector<MilestoneStep>& steps);
  // The reward board's steps, in the same order, each with the manager's one reward.
  static std::vector<SubEventAchievementRewardPanel::Step> BoardSteps(const AchievementManager& manager,
                                                                      const std::vector<MilestoneStep>& steps);
  // The badge of a stepped track: completed steps are skipped (counted into focus when given); the
  // first uncompleted step has every condition fulfilled. False when all are completed or none.
  static bool HasClaimable(const std::vector<MilestoneStep>& steps, int* focus);
  // Every step completed, stopping at the first that is not; true for no step.
  static bool AllCompleted(const std::vector<MilestoneStep>& steps);
};

}  // namespace Lumaville
