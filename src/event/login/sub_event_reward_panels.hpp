#pragma once
// The reward boards the event pages embed: SubEventAchievementRewardPanel, a strip whose steps are
// achievements (a milestone track) claimed as the unbroken run of completed, unclaimed steps right
// after the claimed ones; SubEventLoginRewardPanel, an event's login board inside its page. Both
// report their badge in the event menu's category and keep none of their own: the page asks the
// menu to recompute its badges after a claim. Main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "event/login/base_login_reward_sub_panel.hpp"

namespace Lumaville {

enum class QuestStatus : std::int32_t;

class SubEventAchievementRewardPanel : public EventLoginRewardPanel {
 public:
  // One step of the track as its host reads it from its achievement manager.
  struct Step {
    std::uint32_t id = 0;       // the achievement's numeric id (the steps come sorted by it)
    std::string questId;        // the claim key
    float progress = 0.0f;      // the overall progress of its conditions, 0 to 1
    QuestStatus status{};       // Active (in progress or complete, unclaimed) or Rewarded
    std::optional<BaseReward> reward;
    std::int64_t firstConditionValue = 0;  // the number under its cell
  };

  std::vector<Step> achievementData;
  std::vector<BaseReward> stepRewards;
  std::string rewardItemLocalizeKey;

  // Loads the steps and tells whether a cell can be claimed now. A step without a reward keeps an
  // empty cell (logged), so cell i stays step i.
  bool InitializeSteps(std::vector<Step> steps, std::string rewardLocalizeKey);

  std::string RewardItemLocalizeKey() const override { return rewardItemLocalizeKey; }
  // The step's first condition value in the key's text; empty without the step.
  std::string GetRewardItemNumberText(std::int32_t index) const override;
  NotiCategory GetNotiCategory() const override { return NotiCategory::eventMenu; }
  void PrepareRewardData(std::uint32_t tabId) override;
  ClaimPayload GetPayload(const std::string& achievementId) const override;
  bool InitializeData() override { return !claimingIdDict.empty(); }
  void UpdateNotiPoint() override {}
};

class SubEventLoginRewardPanel : public EventLoginRewardPanel {
 public:
  NotiCategory GetNotiCategory() const override { return NotiCategory::eventMenu; }
  void UpdateNotiPoint() override {}
};

}  // namespace Lumaville
