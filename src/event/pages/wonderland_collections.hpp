#pragma once
// The wonderland event's collections: the selfie page (WonderlandSelfie) shows a tea-item picture
// per event achievement of its category and a special reward at the end, claimable once every other
// picture is reached; the stargazing page (WonderlandStargazing) a star per achievement with a
// showcase row of one of them (the first claimable star, else the first not reached, else the
// last). A tap on a claimable picture or star claims its achievement through the event
// achievement manager under the dimming overlay; a success reloads the category and redraws every
// button. The event's login and play-time pages differ from their bases only in their counters.
// Main thread.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/base_reward.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "quest/achievement_progress.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville::Event {

class EventQuestItem;

class EventSefieButton : public lv::engine::Behaviour {
 public:
  static constexpr std::string_view ItemFormat = "teaitem{0}";

  lv::engine::Ref<lv::engine::GameObject> vfxObject;
  lv::engine::Ref<lv::engine::ui::Image> itemImage;
  lv::engine::Ref<lv::engine::ui::Button> button;

  void SetupClaimState(const AchievementManager::DataPtr& data, const std::function<void(std::uint32_t)>& onClaimReward,
                       bool isSetReward, int index, eRewardClaimState& claimState);
  // The achievement's first reward on the button (its icon); nothing without rewards.
  void SetReward(const AchievementManager::DataPtr& data);
  static lv::engine::Color GetStarColorByState(eRewardClaimState state);
  static bool GetIsActiveVfxByState(eRewardClaimState state);

  // The reward the button shows (SetReward), none before.
  const std::optional<BaseReward>& ShownReward() const { return shownReward_; }

 private:
  std::optional<BaseReward> shownReward_;
};

class EventStargazingButton : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::GameObject> vfxObject;
  lv::engine::Ref<lv::engine::ui::Image> starImage;
  lv::engine::Ref<lv::engine::ui::Button> button;

  void SetupClaimState(const AchievementManager::DataPtr& data, const std::function<void(std::uint32_t)>& onClaimReward,
                       eRewardClaimState& claimState);
  static lv::engine::Color GetStarColorByState(eRewardClaimState state);
  static bool GetIsActiveVfxByState(eRewardClaimState state);
};

// What both pages share: the category's achievements in quest-id order and the claim.
class WonderlandCollectionPage : public BaseSectionEvent {
 public:
  AchievementCategory Category{};
  std::vector<AchievementManager::DataPtr> datas;

  bool TryGetData();
  void OnClaimReward(std::uint32_t achievementId);
  virtual void SetupStarState() = 0;
};

class WonderlandSelfie : public WonderlandCollectionPage {
 public:
  std::vector<lv::engine::Ref<EventSefieButton>> rewardButtons;
  lv::engine::Ref<EventSefieButton> specialRewardButton;

  TooltipType GetTooltipType() const override;
  lv::engine::Task<void> ShowEvent() override;
  void SetupStarState() override;
};

class WonderlandStargazing : public WonderlandCollectionPage {
 public:
  std::vector<lv::engine::Ref<EventStargazingButton>> stargazingButtons;
  lv::engine::Ref<EventQuestItem> eventQuestItem;
  eRewardClaimState currentShowClaimState = eRewardClaimState::cannotClaim;

  TooltipType GetTooltipType() const override;
  lv::engine::Task<void> ShowEvent() override;
  void SetupStarState() override;
  void SetShowItem(const AchievementManager::DataPtr& data, eRewardClaimState claimState);

  // The achievement in the showcase (none before the first showing).
  const AchievementManager::DataPtr& ShownAchievement() const { return shown_; }

 private:
  AchievementManager::DataPtr shown_;
};

// The sample pages (sections 35 and 36) with the given number of stars and pictures.
WonderlandSelfie* MakeWonderlandSelfie(const std::string& name, int pictures);
WonderlandStargazing* MakeWonderlandStargazing(const std::string& name, int stars);
void RegisterWonderlandCollectionTemplates();

}  // namespace Lumaville::Event
