/*
 * Turns a category's active achievements into plain step records and derives from them what the
 * milestone pages need: targets, progress values, board cells and the claimable state. Read takes
 * the snapshot and the other list functions work on it in the same order, so an index means the
 * same step in each result.
 */
#include "event/pages/milestone_steps.hpp"

#include <utility>

#include "quest/quest_manager.hpp"

namespace Lumaville {

// A step without a first condition, or whose value is not held as an Int32, has target 0.
std::int64_t MilestoneSteps::TargetOf(const AchievementMasterData& master) {
  if (master.questConditions.empty() || !master.questConditions.front()) return 0;
  const std::int32_t* value = master.questConditions.front()->value.AsInt32();
  return value != nullptr ? *value : 0;
}

std::vector<MilestoneStep> MilestoneSteps::Read(const AchievementManager& manager, AchievementCategory category,
                                                AchievementManager::eSortMode sortMode) {
  std::vector<AchievementManager::MasterPtr> masters;
  std::vector<AchievementManager::DataPtr> records;
  manager.GetActiveAchievementProgressByCategory(category, masters, records, sortMode);
  std::vector<MilestoneStep> steps;
  steps.reserve(masters.size());
  for (std::size_t i = 0; i < masters.size(); ++i) {
    // Skipped masters close the gap: from A, null, B come two steps, with B at index 1. Records
    // are therefore looked up by i, the manager's index, and not by the step's.
    if (!masters[i]) continue;
    MilestoneStep step;
    step.master = masters[i];
    step.data = i < records.size() ? records[i] : nullptr;
    step.target = TargetOf(*step.master);
    // Overall progress covers the whole condition list, while progress and fulfilled below come
    // from the first condition alone.
    step.overallProgress = AchievementProgress::GetOverallProgress(step.master->questConditions);
    if (!step.master->questConditions.empty() && step.master->questConditions.front()) {
      AchievementCondition& first = *step.master->questConditions.front();
      step.progress = first.Progress();
      step.fulfilled = first.IsFulFilled;
    }
    step.completed = manager.IsCompleted(step.master->questId);
    steps.push_back(std::move(step));
  }
  return steps;
}

std::vector<std::int64_t> MilestoneSteps::Targets(const std::vector<MilestoneStep>& steps) {
  std::vector<std::int64_t> targets;
  targets.reserve(steps.size());
  for (const MilestoneStep& step : steps) targets.push_back(step.target);
  return targets;
}

std::vector<double> MilestoneSteps::Progresses(const std::vector<MilestoneStep>& steps) {
  std::vector<double> progress;
  progress.reserve(steps.size());
  for (const MilestoneStep& step : steps) progress.push_back(step.progress);
  return progress;
}

std::vector<SubEventAchievementRewardPanel::Step> MilestoneSteps::BoardSteps(const AchievementManager& manager,
                                                                             const std::vector<MilestoneStep>& steps) {
  std::vector<SubEventAchievementRewardPanel::Step> board;
  board.reserve(steps.size());
  for (const MilestoneStep& step : steps) {
    SubEventAchievementRewardPanel::Step cell;
    cell.id = step.master->id;
    cell.questId = step.master->questId;
    cell.progress = static_cast<float>(step.overallProgress);
    // A step finished within its period is claimed, whatever record the manager holds.
    cell.status = step.completed ? QuestStatus::Rewarded : (step.data ? step.data->status : QuestStatus::Active);
    // The board sees just two states: a status other than Rewarded becomes Active, and whether the
    // step can be claimed is left to its progress.
    if (cell.status != QuestStatus::Rewarded) cell.status = QuestStatus::Active;
    const std::vector<BaseReward> rewards = manager.GetRewards(step.master->id);
    // A cell shows one reward, the first; without rewards it keeps its default.
    if (!rewards.empty()) cell.reward = rewards.front();
    cell.firstConditionValue = step.target;
    board.push_back(std::move(cell));
  }
  return board;
}

// Only the first uncompleted step decides, so a fulfilled step behind an unfulfilled one does not
// count. For two completed steps followed by a fulfilled one, focus becomes 2 and the answer is
// true. An empty or fully completed list gives false, with focus at the list's size.
bool MilestoneSteps::HasClaimable(const std::vector<MilestoneStep>& steps, int* focus) {
  if (focus != nullptr) *focus = 0;
  for (const MilestoneStep& step : steps) {
    if (step.completed) {
      if (focus != nullptr) ++*focus;
      continue;
    }
    return AchievementProgress::CheckIfFulFilled(step.master->questConditions, true);
  }
  return false;
}

// An empty list counts as completed.
bool MilestoneSteps::AllCompleted(const std::vector<MilestoneStep>& steps) {
  for (const MilestoneStep& step : steps) {
    if (!step.completed) return false;
  }
  return true;
}

}  // namespace Lumaville
