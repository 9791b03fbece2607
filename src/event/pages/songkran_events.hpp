#pragma once
// The Songkran festival's pages: SplashwaterEvent, the splash-water milestone track over the
// player's event achievements (no category of its own: an empty track and board, the counter bar
// hidden), its steps named by their targets in full. Main thread.
#include "event/pages/milestone_event.hpp"

namespace Lumaville::Event::SongKran {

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
