/*
 * Picks, converts and adjusts rewards by their kind, keeping no state between calls except one
 * shared search pattern. Filtering and board conversion build new arrays and leave their input
 * alone, while the buff step edits the caller's array and hands the same one back. Each kind test
 * goes through RewardClassType, so the kind is worked out afresh for each reward.
 */
#include "data/base_reward_class_extension.hpp"

#include <limits>

#include "base/regex.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

// a + b, held at the limits of the width instead of wrapping.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Two numbers overflow only when they have the same sign, so the sign of b alone tells which
  // limit was passed: (max - 5) + 10 gives max, and min + (-1) gives min.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

bool BaseRewardClassExtension::TryGetSkillId(const BaseReward& reward, std::string& skillId) {
  // Cleared before any test, so a caller never sees an old id after a false result. For the same
  // reason skillId must not refer to the reward's own itemId.
  skillId.clear();
  if (RewardType{reward.RewardClassType()} != RewardType::Skill) return false;
  static const lv::Regex pattern("skill[0-9]+");
  // A key such as "skill12_a" yields "skill12"; "skill" with no digit after it does not match.
  const lv::RegexMatch match = pattern.Match(reward.itemId);
  if (!match.success) return false;
  skillId = match.value;
  return true;
}

std::vector<BaseReward> BaseRewardClassExtension::FilterHiddenReward(const std::vector<BaseReward>& rewards) {
  std::vector<BaseReward> shown;
  shown.reserve(rewards.size());
  for (const BaseReward& reward : rewards) {
    const RewardType kind{reward.RewardClassType()};
    if (kind == RewardType::DailyMissionPoint || kind == RewardType::Quest || kind == RewardType::Career ||
        kind == RewardType::ClubFame) {
      continue;
    }
    shown.push_back(reward);
  }
  return shown;
}

std::vector<BaseReward> BaseRewardClassExtension::ToBaseRewards(
    const std::vector<RewardDataContainer::RewardEntry>* rewards) {
  std::vector<BaseReward> firsts;
  if (rewards == nullptr) return firsts;
  firsts.reserve(rewards->size());
  for (const RewardDataContainer::RewardEntry& entry : *rewards) {
    if (entry.rewards.empty()) {
      lv::engine::Debug::LogWarning("The reward entry " + entry.rewardId + " has no reward; it is left out");
      continue;
    }
    firsts.push_back(entry.rewards.front());
  }
  return firsts;
}

std::vector<BaseReward>& BaseRewardClassExtension::ApplyBuffAmount(std::vector<BaseReward>& rewards,
                                                                   const DropAmountBonus& bonus) {
  if (!bonus) return rewards;
  for (BaseReward& reward : rewards) {
    const RewardType kind{reward.RewardClassType()};
    if (kind != RewardType::BaseXp && kind != RewardType::JobXp) continue;
    // The bonus is computed from the amount before the addition, so calling this twice on one
    // array adds a bonus twice, the second time on the raised amount.
    reward.amount = SaturatingAdd(reward.amount, bonus(kind, reward.amount));
  }
  return rewards;
}

}  // namespace Lumaville
