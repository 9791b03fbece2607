/*
 * Turns a track of achievement steps into a reward strip and passes its claims to the host.
 * InitializeSteps has to run first: it fills stepRewards, lastClaimedIndex and claimingIdDict,
 * which PrepareRewardData then hands to InitializeRewards together with a claim function. A claim
 * carries its key through GetPayload as AchievementId.
 */
#include "event/login/sub_event_reward_panels.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/network_api.hpp"
#include "quest/quest_manager.hpp"

namespace Lumaville {

bool SubEventAchievementRewardPanel::InitializeSteps(std::vector<Step> steps, std::string rewardLocalizeKey) {
  rewardItemLocalizeKey = std::move(rewardLocalizeKey);
  achievementData = std::move(steps);
  lastClaimedIndex = -1;
  claimingIdDict.clear();
  stepRewards.clear();
  std::uint32_t lastClaimableId = 0;
  bool result = false;
  for (std::size_t k = 0; k < achievementData.size(); ++k) {
    const Step& step = achievementData[k];
    if (step.reward) {
      stepRewards.push_back(*step.reward);
    } else {
      lv::engine::Debug::LogWarning("The track step " + step.questId + " has no reward: its cell stays empty");
      stepRewards.emplace_back();
    }
    const std::int32_t index = static_cast<std::int32_t>(k);
    if (step.progress >= 1.0f && step.status == QuestStatus::Active) {
      // A complete step opens only right after the claimed ones or right after a step opened in
      // this pass. With steps rewarded, rewarded, complete, in progress, complete,
      // lastClaimedIndex is 1, so index 2 opens and index 4 does not, because index 3 broke the
      // run.
      const bool follows = index == lastClaimedIndex + 1 || (k > 0 && achievementData[k - 1].id == lastClaimableId);
      if (follows) {
        claimingIdDict.emplace(index, step.questId);
        lastClaimableId = step.id;
        result = true;
      }
    } else if (step.status == QuestStatus::Rewarded) {
      // Counts the rewarded steps instead of storing k, so it names the last claimed cell as long
      // as the rewarded steps come first.
      ++lastClaimedIndex;
    }
  }
  return result;
}

std::string SubEventAchievementRewardPanel::GetRewardItemNumberText(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(achievementData.size())) return std::string();
  return LocalizationSystem::GetTextFormat(RewardItemLocalizeKey(), achievementData[static_cast<std::size_t>(index)].firstConditionValue);
}

ClaimPayload SubEventAchievementRewardPanel::GetPayload(const std::string& achievementId) const {
  ClaimPayload payload;
  payload.AchievementId = achievementId;
  return payload;
}

void SubEventAchievementRewardPanel::PrepareRewardData(std::uint32_t) {
  const lv::core::LifetimeToken alive = AliveToken();
  ClaimRequest claim = [this, alive](std::string key) -> lv::engine::Task<bool> {
    // The token is tested before any member is read, since the strip may be gone when the claim is
    // called.
    if (!alive || !requestClaimCallback) return lv::engine::FromResult(false);
    // The host sends its own manager's claim; the request number is only a hint.
    return requestClaimCallback(eNetworkApi::RpcAchievementReward, GetPayload(key), nullptr);
  };
  InitializeRewards(stepRewards, std::move(claim), lastClaimedIndex, claimingIdDict, false);
}

}  // namespace Lumaville
