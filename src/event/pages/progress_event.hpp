#pragma once
// The progress pages: the player's event achievements of one category as quest rows (title, the
// period word, progress, reward, claim button), claimed one by one through the event achievement
// manager under the dimming overlay; a claim rebuilds and re-sorts the rows (claimed ones sink)
// and refreshes the counter bar and the menu's badges. ProgressEvent is the list, filled on its
// first showing; ProgressReward shows the same achievements as a reward board. The seasonal pages
// fix the category, the counters and, for the subscription, the time text. Main thread.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "event/login/sub_event_reward_panels.hpp"
#include "quest/achievement_item.hpp"
#include "quest/achievement_progress.hpp"
#include "ui/lists/base_loop_scroll_controller.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace lv::engine::ui {
class LoopScrollRect;
}

namespace Lumaville::Event {

class EventQuestItem;

// One row's data: its record and the page's claim.
struct EventProgressData {
  AchievementManager::DataPtr AchievementData;
  std::function<void(std::uint32_t achievementId, EventQuestItem* row)> OnClaimReward;
};

class EventQuestItem : public lv::engine::Cloneable<EventQuestItem, AchievementItem>,
                       public IInfiniteScrollCell<EventProgressData> {
 public:
  bool shouldShowClaimedLabel = true;
  std::function<void(std::uint32_t, EventQuestItem*)> onClaimReward;

  EventQuestItem() { achievementManager = &AchievementManager::Event(); }

  void InitInfiniteScrollView(const EventProgressData& data) override;
  // The row from the record, its master from the event manager; claims go to onClaimReward.
  void SetAndApplyData(const AchievementManager::DataPtr& achievementData,
                       std::function<void(std::uint32_t, EventQuestItem*)> onClaim);
  // The row's own set-up, then the period word in place of the description.
  void SetupAchievementItem(const AchievementData& data, const AchievementMasterData& master) override;
  void OnClickClaimAchievement(const AchievementMasterData& master) override;
};

// Asks the event achievements to pay the achievement under the dimming overlay. The overlay
// comes down after onFinish has run with the answer, or at once when the request cannot start (the
// error is rethrown).
void ClaimEventAchievement(std::uint32_t achievementId, std::function<void(bool)> onFinish);

class ProgressEvent : public BaseSectionEvent {
 public:
  static constexpr float GridHeight = 200;

  lv::engine::Ref<lv::engine::GameObject> rowTemplate;
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> list;
  VerticalScrollController verticalScrollController;
  std::vector<AchievementManager::DataPtr> datas;

  virtual AchievementCategory Category() const { return category_; }
  virtual void SetCategory(AchievementCategory category) { category_ = category; }

  lv::engine::Task<void> ShowEvent() override;
  void Dispose() override;

  // The rows again from the manager's current data; an empty category leaves the list untouched.
  void RefreshAchievementDisplay();
  bool TryGetData();
  void ShowAchievements();
  // The claim of a row under the dimming overlay; the overlay comes down whatever the outcome.
  void OnClaimReward(std::uint32_t achievementId, EventQuestItem* row);
  // The counter bar with the change effect and the menu's badges.
  void OnClaimed();

  // The rows on screen, in list order.
  std::vector<EventQuestItem*> Rows() const;

  // The factory of a page of this kind: the list and its row template under the root.
  template <class T>
  static T* MakePage(const std::string& name);

 private:
  static void FillProgressPage(ProgressEvent* page);
  AchievementCategory category_{};
};

class ProgressReward : public BaseSectionEvent {
 public:
  using OnClaimSuccess = CommonLoginRewardSubPanel::OnClaimSuccess;

  SubEventAchievementRewardPanel rewardPanel;
  lv::engine::Ref<lv::engine::Transform> rewardContainer;

  virtual AchievementCategory Category() const { return AchievementCategory{}; }
  virtual std::string RewardItemLocalizeKey() const { return "none"; }

  lv::engine::Task<void> ShowEvent() override;
  void InitializePanel();
  lv::engine::Task<bool> RequestClaimAchievement(ClaimPayload payload, OnClaimSuccess onSuccess);

 private:
  static lv::engine::Task<bool> RunClaim(lv::engine::Ref<ProgressReward> self, ClaimPayload payload,
                                         OnClaimSuccess onSuccess);
};

// ---- the seasonal pages

class GoldenPieRefill : public ProgressEvent {
 public:
  AchievementCategory Category() const override { return AchievementCategory::EventRefill0306; }
  std::vector<std::any> DisplayObjects() const override;
};

class Refill0107 : public ProgressEvent {
 public:
  AchievementCategory Category() const override { return AchievementCategory::EventRefill0107; }
  std::vector<std::any> DisplayObjects() const override;
};

class SpendMoon : public ProgressEvent {
 public:
  AchievementCategory Category() const override { return AchievementCategory::EventSpendMoon0107; }
  std::vector<std::any> DisplayObjects() const override;
};

class TreasureHuntProgress : public ProgressEvent {
 public:
  AchievementCategory Category() const override { return AchievementCategory::EventTreasurehunt2506; }
  // The hunt's roll price item, then mint and moon.
  std::vector<std::any> DisplayObjects() const override;
};

class SubscribeProgress : public ProgressEvent {
 public:
  static constexpr std::string_view SubscribeMissionSkillId = "skill0185";
  AchievementCategory Category() const override { return AchievementCategory::Subscribe291024; }
  // Until the subscription skill expires; empty once it has or when it was never active.
  std::string GetimeRemain() const override;
};

class AnniversaryProgress : public ProgressEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};

class DetectiveProgress : public ProgressEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};

class NewYearProgress : public ProgressEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};

class ValentineProgress : public ProgressEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};

class Songkran25Progress : public ProgressEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};

class WonderlandRefillProgress : public ProgressEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};

class SongkranProgress : public ProgressEvent {};
class LoykratongProgress : public ProgressEvent {};
class WelcomeBackProgress : public ProgressEvent {};

class NewbieProgress : public ProgressReward {
 public:
  std::string RewardItemLocalizeKey() const override { return "level_number_format"; }
};

// The sample pages' templates (sections 6, 50, 51, 52, 53, 55 and 56).
void RegisterProgressPageTemplates();

}  // namespace Lumaville::Event

#include "event/framework/event_page_templates.hpp"

namespace Lumaville::Event {

template <class T>
T* ProgressEvent::MakePage(const std::string& name) {
  T* page = EventPageTemplates::MakeSectionPage<T>(name);
  FillProgressPage(page);
  return page;
}

}  // namespace Lumaville::Event
