#pragma once
// The pirate fight: a community event whose score the world keeps as server-wide achievements of
// the category EventFightpirate250604. FightPirateEvent is its page, a stepped track of five steps
// evenly spaced along the score bar and claimed through the server-wide manager; outside the
// fighting hours (Monday, Wednesday and Friday, 18:00 to 23:00 Thai time, both ends included) it
// shows its schedule picture instead, and a success picture once every step is completed. The
// ship and its fight spot keep the same days with the earlier end 22:00 (FightPirateSchedule); the
// ship's display component is PirateShip.
#include <optional>

#include "base/date_time.hpp"
#include "base/time_span.hpp"
#include "core/fight_pirate_schedule.hpp"
#include "core/pirate_ship.hpp"
#include "core/time_schedule.hpp"
#include "engine/component.hpp"
#include "event/pages/milestone_event.hpp"

namespace lv::engine {
class GameObject;
class RectTransform;
}  // namespace lv::engine

namespace Lumaville::Event {

class FightPirateEvent : public MilestoneStepEvent {
 public:
  // The share of the bar per step (five steps).
  static constexpr double MultiplyAnchorX = 0.2;
  static constexpr int StartHour = FightPirateSchedule::StartHour;
  static constexpr int EndHour = FightPirateSchedule::EndHour;
  static constexpr int EndRewardHour = FightPirateSchedule::EndRewardHour;
  static lv::TimeSpan StartTime() { return FightPirateSchedule::StartTime(); }
  // The end of the ship's appearance.
  static lv::TimeSpan EndTime() { return FightPirateSchedule::EndTime(); }
  // The end of the page's fighting hours.
  static lv::TimeSpan EndRewardTime() { return FightPirateSchedule::EndRewardTime(); }

  // The ship's and the spot's schedule (18:00 to 22:00 on the three days), FightPirateSchedule's.
  static Tools::TimeSchedule ShipSchedule() { return FightPirateSchedule::ShipSchedule(); }
  // The page's schedule (18:00 to 23:00 on the three days).
  static Tools::TimeSchedule RewardSchedule() { return FightPirateSchedule::RewardSchedule(); }
  // Whether `now` (any offset, read on Thai time) lies inside the ship's schedule.
  static bool IsInSchedule(const lv::DateTimeOffset& now) { return FightPirateSchedule::IsInSchedule(now); }
  // Whether `now` lies inside the page's fighting hours.
  static bool IsInRewardHours(const lv::DateTimeOffset& now) { return FightPirateSchedule::IsInRewardHours(now); }

  lv::engine::Ref<lv::engine::RectTransform> scoreRect;
  lv::engine::Ref<lv::engine::GameObject> eventPanel;
  lv::engine::Ref<lv::engine::GameObject> scheduleImageObject;
  lv::engine::Ref<lv::engine::GameObject> successImageObject;
  std::optional<Tools::TimeSchedule> _timeSchedule;

  AchievementCategory Category() const override { return AchievementCategory::EventFightpirate250604; }
  AchievementManager& GetAchievementManager() const override { return AchievementManager::Server(); }
  bool IsServer() const override { return true; }
  bool IsFocusScroll() const override { return false; }
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00048; }

  // The track, then the schedule picture outside the hours and the success picture once every
  // step is completed (evaluated once per showing).
  lv::engine::Task<void> ShowEvent() override;
  // The bar's length: the score rectangle's width.
  void SetMaxFillPosition() override;
  // The reached run advances; the cell's name is the step's target, short. No marker, no title.
  void OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index) override;
  // Both numbers in the currency format, joined by "/".
  void SetProgressText(std::int64_t value, std::int64_t maxValue) override;
  // Five equal segments, the current one filled by the score between the two targets.
  void SetProgressBar() override;
  // The last step claimed shows the success picture; a skill reward shows its notice.
  void OnSuccessClaim(const AchievementMasterData& master);

  // The badge of the pirate-fight section: the first uncompleted server-wide step is fulfilled.
  static bool HasClaimableAchievement(AchievementCategory category);

  // The sample page's template (section 48).
  static void RegisterTemplate();

 protected:
  void OnClaimSucceeded(const AchievementMasterData& master) override { OnSuccessClaim(master); }
};

}  // namespace Lumaville::Event

namespace Lumaville {

using Event::FightPirateEvent;

}  // namespace Lumaville
