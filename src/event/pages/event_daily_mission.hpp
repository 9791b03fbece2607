#pragma once
// The event daily-mission boards: a page of an event's sub-event that embeds a daily-mission board
// of the event's own mission category (EventDailyMissionPanel) in place of the general board's
// scene. The board submits, rerolls and claims milestones exactly as the general board does, with
// the event category in every request, and is rebuilt from the player's record each time its page
// is shown. The detective board (DetectiveDailyMissionPanel) shows the milestones of the player's
// gender and has no reset popup after its last milestone. Main thread.
#include <array>
#include <string>
#include <string_view>

#include "data/daily_mission_data_container.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "quest/dailymission/daily_mission_components.hpp"
#include "quest/dailymission/daily_mission_panel.hpp"

namespace Lumaville::Event {

class EventDailyMissionPanel : public BaseDailyMissionPanel {
 public:
  std::string categoryId;
  EventMissionComponents* eventDailyMissionComponents = nullptr;

  // A public entry for a layout button.
  void Show() { Initialize(); }
  void SetEventCategoryId(std::string category) { categoryId = std::move(category); }

  // The components of the category, then the general board's set-up.
  void Initialize() override;
  void SetComponent() override;
  // As on the general board, but the card keeps its reward icons while hidden.
  void CreateMissionCard(const std::string& missionId, bool submitAvailable, std::int32_t insertedIndex) override;

 protected:
  // The board is not opened by the navigator: the page initialises it, the scene start does nothing.
  void Start() override {}
};

// The detective board's components: the milestones of the player's gender, in list order.
class DetectiveMissionComponents final : public EventMissionComponents {
 public:
  static constexpr std::array<std::string_view, 5> maleRewardIds = {"mre_026", "mre_027", "mre_028", "mre_029", "mre_030"};
  static constexpr std::array<std::string_view, 5> femaleRewardIds = {"mre_031", "mre_032", "mre_033", "mre_034",
                                                                       "mre_035"};

  using EventMissionComponents::EventMissionComponents;
  // The category's milestones named in the gender's list, in that list's order (male: the male
  // list; female or unspecified: the female list); empty when the category has none.
  const DailyMissionDataContainer::MilestoneMap* GetMilestoneRewards() const override;

 private:
  mutable DailyMissionDataContainer::MilestoneMap selected_;
};

class DetectiveDailyMissionPanel final : public EventDailyMissionPanel {
 public:
  void SetComponent() override;
  // After a milestone claim: the counters again unless it was the last milestone; never the reset
  // popup of the general board.
  void UpdateMilestoneRewardProgress(const std::string& rewardId) override;
};

class WonderlandDailyMission : public BaseSectionEvent {
 public:
  static constexpr std::string_view CategoryId = "daily_mission_wonderland2503";
  lv::engine::Ref<EventDailyMissionPanel> dailyMissionPanel;
  lv::engine::Task<void> ShowEvent() override;
};

class DetectiveDailyMission : public BaseSectionEvent {
 public:
  static constexpr std::string_view CategoryId = "daily_mission_detective2505";
  lv::engine::Ref<DetectiveDailyMissionPanel> dailyMissionPanel;
  lv::engine::Task<void> ShowEvent() override;
};

// The sample pages: the wonderland board (section 37) and the detective board (section 46).
void RegisterEventDailyMissionTemplates();

}  // namespace Lumaville::Event
