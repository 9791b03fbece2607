#pragma once
// SettingNotification: the notifications page, five on/off switches (index 0 on, 1 off) stored in
// the settings record. The stamina and work switches cancel the pending notice whichever way they
// go (their owners schedule the next one by the record); the daily switch schedules or cancels the
// daily reminder.
#include "app/settings/base_setting_component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/widgets/toggle_single_value.hpp"

namespace Lumaville {

class SettingNotification final : public BaseSettingComponent {
 public:
  ToggleSingleValue onOffToggleStaminaFull;
  ToggleSingleValue onOffToggleWorkingFinish;
  ToggleSingleValue onOffToggleEventNotices;
  ToggleSingleValue onOffToggleDailyNotices;
  ToggleSingleValue onOffToggleAnnouncementNotices;

  void Initialize() override;
  void StaminaFullValueChanged(int value);
  void WorkingFinishValueChanged(int value);
  void EventNoticesValueChanged(int value);
  void DailyNoticesValueChanged(int value);
  void AnnouncementNoticesValueChanged(int value);

  static lv::engine::GameObject* Build(SettingNotification& page, lv::engine::Transform* parent);

 private:
  // The field set to (value is 0), then the record saved.
  void Store(bool SettingData::*field, int value);
};

}  // namespace Lumaville
