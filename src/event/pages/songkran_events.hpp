#pragma once
// The Songkran festival's pages: MonthlyLogin, the festival's login board of a reward a day for a
// month with mint and moon in the counter bar, and SplashwaterEvent, the splash-water milestone
// track over the player's event achievements (no category of its own: an empty track and board,
// the counter bar hidden), its steps named by their targets in full. Main thread.
#include <any>
#include <vector>

#include "event/pages/login_reward_sub_event.hpp"
#include "event/pages/milestone_event.hpp"

namespace Lumaville::Event::SongKran {

class MonthlyLogin : public LoginRewardSubEvent {
 public:
  // Mint and moon.
  std::vector<std::any> DisplayObjects() const override;

  // The sample page's template (section 15, a board of 30 days).
  static void RegisterTemplate();
};

class SplashwaterEvent : public MilestoneEvent {
 public:
  AchievementCategory Category() const override { return AchievementCategory{}; }
  AchievementManager& GetAchievementManager() const override { return AchievementManager::Event(); }
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00039; }
  // The step's target in the full currency format.
  void OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index) override;

  // The sample page's template (section 39).
  static void RegisterTemplate();
};

}  // namespace Lumaville::Event::SongKran
