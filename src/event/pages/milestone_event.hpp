#pragma once
// The milestone pages: an event goal drawn as a track of achievement steps, each with its target
// and reward, a bar over the track and a reward board under it whose cells claim the steps through
// the page's achievement manager (the player's event achievements or the server-wide community
// ones). MilestoneEvent draws one bar to the largest target; MilestoneStepEvent a marker per step,
// a step label with the step's own progress and a bar from marker to marker (per step or, in the
// cumulative pages, by the amount collected between two targets). The concrete pages fix the
// category, the manager, the tooltip and the bar. Every showing redraws from the managers' data; a
// claim marks its cell at once and runs the menu's badge refresh. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "event/login/sub_event_reward_panels.hpp"
#include "event/pages/milestone_steps.hpp"
#include "quest/achievement_progress.hpp"

namespace lv::engine {
class GameObject;
class RectTransform;
class Transform;
namespace ui {
class Image;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {
class RewardLoginItem;
}

namespace Lumaville::Event {

class MilestoneEvent : public BaseSectionEvent {
 public:
  using OnClaimSuccess = CommonLoginRewardSubPanel::OnClaimSuccess;

  // The reward board: its cells (made as many as the steps under rewardContainer) claim the steps.
  SubEventAchievementRewardPanel achievementRewardModule;
  lv::engine::Ref<lv::engine::Transform> rewardContainer;
  lv::engine::Ref<lv::engine::ui::Image> milestoneRewardFillImage;
  lv::engine::Ref<lv::engine::ui::Text> milestoneRewardProgressText;

  std::int64_t maxProgressValue = 0;
  std::vector<std::int64_t> milestoneValues;
  AchievementManager::MasterPtr maxAchievementMasterData;

  ~MilestoneEvent() override;

  // The page's achievement category (0 here: no steps); concrete pages give theirs.
  virtual AchievementCategory Category() const { return category_; }
  virtual void SetCategory(AchievementCategory category) { category_ = category; }
  // Where the steps' progress lives. Here the server-wide manager.
  virtual AchievementManager& GetAchievementManager() const { return AchievementManager::Server(); }
  // Whether the board reads the server-wide steps (else the event ones).
  virtual bool IsServer() const { return false; }
  // A cell made for step index: its name is the step's target, short.
  virtual void OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index);
  // "{value}/{maxValue}".
  virtual void SetProgressText(std::int64_t value, std::int64_t maxValue);
  // The claim of one step (the payload's achievement id) through the page's manager: on success
  // onSuccess with the player's record, the menu's badge refresh and the analytics event.
  virtual lv::engine::Task<bool> RequestClaimAchievement(ClaimPayload payload, OnClaimSuccess onSuccess);

  lv::engine::Task<void> ShowEvent() override;
  void Dispose() override;

  // The bar to the largest target and its text; both keep their layout state without a step.
  void SetupMilestoneProgress();
  // The board from the category's steps (server-wide when IsServer), its cells and their names.
  void InitializeAchievementReward();

  // The steps the board shows, as last read.
  const std::vector<MilestoneStep>& BoardSteps() const { return boardSteps_; }

  // The factory of a page of this kind: bar, text and board container under the root.
  template <class T>
  static T* MakePage(const std::string& name);

 protected:
  // Runs after a successful claim, before its analytics event (the claimed step's master).
  virtual void OnClaimSucceeded(const AchievementMasterData& master) { (void)master; }
  // The steps as the page's own manager reads them.
  std::vector<MilestoneStep> ReadSteps() const;

 private:
  static lv::engine::Task<bool> RunClaim(lv::engine::Ref<MilestoneEvent> self, ClaimPayload payload,
                                         OnClaimSuccess onSuccess);
  AchievementCategory category_{};
  std::vector<MilestoneStep> boardSteps_;
};

class MilestoneStepEvent : public MilestoneEvent {
 public:
  static constexpr std::string_view NameLabelFormat = "{0}\n<color=#603913><b>{1}/{2}</b>";

  // One marker per step along the bar, left to right; the last one's position is the bar's length.
  std::vector<lv::engine::Ref<lv::engine::RectTransform>> milestonePoints;
  lv::engine::Ref<lv::engine::ui::ScrollRect> scroll;
  std::vector<AchievementManager::MasterPtr> achievementMasters;
  std::vector<AchievementManager::DataPtr> achievementDatas;
  int currentIndex = -1;
  float maxFillPositionX = 0;
  // The bar's length a template without markers asks them along (0: none made).
  float markerLength = 0;
  // The completed steps before the first uncompleted one, as the page last counted them.
  int focusClaimableIndex = 0;

  AchievementManager& GetAchievementManager() const override { return AchievementManager::Event(); }
  virtual bool IsFocusScroll() const { return true; }
  virtual void SetMaxFillPosition();
  virtual void AssignAchievementsData();
  // The per-step bar.
  virtual void SetProgressBar();
  // The step label; the reached run advances and its markers turn white.
  void OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index) override;
  lv::engine::Task<void> ShowEvent() override;

  void SetFocusClaimableStep();
  // The badge of the category's event track: the first uncompleted step is fulfilled.
  static bool HasClaimableAchievement(AchievementCategory category);

  // The markers made for n steps evenly along a bar of the given length (the page's template).
  void MakeMarkers(std::size_t steps, float length);

 protected:
  // The steps of achievementMasters in the page's manager's reading.
  std::vector<MilestoneStep> AssignedSteps() const;
  std::vector<double> MarkerPositions() const;
};

// The cumulative bar: between the reached marker and the next by the amount collected between
// their targets.
class CumulativeMilestoneStepEvent : public MilestoneStepEvent {
 public:
  void SetProgressBar() override;
};

class ChristmasMilestoneEvent : public MilestoneEvent {
 public:
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00027; }
};

class Refill2412MilestoneEvent : public MilestoneEvent {
 public:
  AchievementManager& GetAchievementManager() const override { return AchievementManager::Event(); }
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00017; }
  // The step's target in the full currency format.
  void OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index) override;
};

class ChineseNewYearMilestoneEvent : public MilestoneStepEvent {};

class ChefOfParadiseEvent : public CumulativeMilestoneStepEvent {
 public:
  AchievementCategory Category() const override { return AchievementCategory::EventChefOfParadise; }
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00054; }
};

class OctopusGameEvent : public CumulativeMilestoneStepEvent {
 public:
  AchievementCategory Category() const override { return AchievementCategory::EventOctopusGame2507; }
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00057; }
};

class GoldenPienEvent : public CumulativeMilestoneStepEvent {
 public:
  AchievementCategory Category() const override { return AchievementCategory::EventGoldenPie2506; }
  AchievementManager& GetAchievementManager() const override { return AchievementManager::Server(); }
  bool IsServer() const override { return true; }
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00047; }
};

// The sample pages' templates (sections 27, 47, 54, 57 and the refill and new-year forms).
void RegisterMilestonePageTemplates();

}  // namespace Lumaville::Event

#include "engine/game_object.hpp"
#include "event/framework/event_page_templates.hpp"

namespace Lumaville::Event {

namespace milestone_page {
// The bar, its text and the board's container under the page's root.
void FillMilestonePage(MilestoneEvent* page);
}  // namespace milestone_page

template <class T>
T* MilestoneEvent::MakePage(const std::string& name) {
  T* page = EventPageTemplates::MakeSectionPage<T>(name);
  milestone_page::FillMilestonePage(page);
  return page;
}

}  // namespace Lumaville::Event
