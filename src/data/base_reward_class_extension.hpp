#pragma once
// BaseRewardClassExtension: the helpers on rewards and reward arrays: the skill id of a skill
// reward, the array without the kinds the player never sees, the rewards of a reward board, and
// the drop buffs added to exp rewards.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "data/reward_data_container.hpp"
#include "data/reward_type.hpp"

namespace Lumaville {

class BaseRewardClassExtension {
 public:
  // The additional amount the player's drop buffs give an exp reward: `kind` is BaseXp (the base
  // exp target) or JobXp (the job exp target), `originalAmount` the amount before the bonus.
  using DropAmountBonus = std::function<std::int64_t(RewardType kind, std::int64_t originalAmount)>;

  // For a Skill reward, the first match of "skill[0-9]+" in its key; the result is whether it
  // matched. Any other kind gives false and the empty text.
  static bool TryGetSkillId(const BaseReward& reward, std::string& skillId);
  // A new array holding, in order, the rewards whose kind is none of DailyMissionPoint, Quest,
  // Career and ClubFame (a key without a kind is kept).
  static std::vector<BaseReward> FilterHiddenReward(const std::vector<BaseReward>& rewards);
  // The first reward of each reward-board entry, in order; an absent array gives an empty one. An
  // entry without rewards is skipped with a warning.
  static std::vector<BaseReward> ToBaseRewards(const std::vector<RewardDataContainer::RewardEntry>* rewards);
  static std::vector<BaseReward> ToBaseRewards(const std::vector<RewardDataContainer::RewardEntry>& rewards) {
    return ToBaseRewards(&rewards);
  }
  // Adds bonus(kind, amount) to the amount of every BaseXp and JobXp reward, in place, and returns
  // the same array. Without a bonus nothing changes.
  static std::vector<BaseReward>& ApplyBuffAmount(std::vector<BaseReward>& rewards, const DropAmountBonus& bonus);
};

}  // namespace Lumaville
