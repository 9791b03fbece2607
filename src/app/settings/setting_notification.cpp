/*
 * Connects five notice flags of the settings record to on/off switches. Build makes the switches
 * and their captioned rows, and Initialize hands them the stored flags with a callback. A change
 * then runs through Store, which writes the flag and saves the record before any pending notice is
 * touched.
 */
#include "app/settings/setting_notification.hpp"

#include <utility>

#include "app/setting_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/game_object.hpp"
#include "mail/mobile_schedule_notification.hpp"

namespace Lumaville {

// The callbacks capture this, so the controller has to outlive the switches' use of them.
void SettingNotification::Initialize() {
  BaseSettingComponent::Initialize();
  onOffToggleStaminaFull.Init(settingData->staminaFull, [this](int value) { StaminaFullValueChanged(value); });
  onOffToggleWorkingFinish.Init(settingData->workingFinish, [this](int value) { WorkingFinishValueChanged(value); });
  onOffToggleEventNotices.Init(settingData->eventNotices, [this](int value) { EventNoticesValueChanged(value); });
  onOffToggleDailyNotices.Init(settingData->dailyNotices, [this](int value) { DailyNoticesValueChanged(value); });
  onOffToggleAnnouncementNotices.Init(settingData->announcementNotices,
                                      [this](int value) { AnnouncementNoticesValueChanged(value); });
}

// The member pointer lets one body serve all five flags. Index 0 gives 0 == 0 and stores true;
// index 1, like any other non-zero index, stores false.
void SettingNotification::Store(bool SettingData::*field, int value) {
  settingData->*field = value == 0;
  settingManager->Save();
}

void SettingNotification::StaminaFullValueChanged(int value) {
  Store(&SettingData::staminaFull, value);
  // Runs after the save, so a notice scheduled from now on is decided by the new flag.
  MobileScheduleNotification::Instance().CancelNotification(ScheduleNotificationType::Stamina);
}

void SettingNotification::WorkingFinishValueChanged(int value) {
  Store(&SettingData::workingFinish, value);
  MobileScheduleNotification::Instance().CancelNotification(ScheduleNotificationType::Work);
}

void SettingNotification::EventNoticesValueChanged(int value) { Store(&SettingData::eventNotices, value); }

void SettingNotification::DailyNoticesValueChanged(int value) {
  Store(&SettingData::dailyNotices, value);
  // Uses the same test as Store, so the reminder and the saved flag agree.
  MobileScheduleNotification::Instance().SetDailyRewardNotification(value == 0);
}

void SettingNotification::AnnouncementNoticesValueChanged(int value) {
  // Stored only: the client has no main-game chat to tell.
  Store(&SettingData::announcementNotices, value);
}

lv::engine::GameObject* SettingNotification::Build(SettingNotification& page, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = setting_page::MakePage("SettingNotification", parent);
  setting_page::MakeToggles(page.onOffToggleStaminaFull, "StaminaFull", 2, object->transform());
  setting_page::MakeToggles(page.onOffToggleWorkingFinish, "WorkingFinish", 2, object->transform());
  setting_page::MakeToggles(page.onOffToggleEventNotices, "EventNotices", 2, object->transform());
  setting_page::MakeToggles(page.onOffToggleDailyNotices, "DailyNotices", 2, object->transform());
  setting_page::MakeToggles(page.onOffToggleAnnouncementNotices, "AnnouncementNotices", 2, object->transform());
  lv::engine::Transform* at = object->transform();
  int row = 0;
  // The order of this list sets the rows, 0 to 4. The switches are listed by address so that the
  // captions and choices go to the page's own members, not to copies.
  for (auto [value, key] : {std::pair{&page.onOffToggleStaminaFull, "setting_stamina_full"},
                            std::pair{&page.onOffToggleWorkingFinish, "setting_work_finished"},
                            std::pair{&page.onOffToggleEventNotices, "setting_event_notices"},
                            std::pair{&page.onOffToggleDailyNotices, "setting_daily_notices"},
                            std::pair{&page.onOffToggleAnnouncementNotices, "setting_announcement_notices"}}) {
    setting_rows::Caption(at, key, row);
    // The "on" label has to come first: its position is the index that Store reads as true.
    setting_rows::Choices(*value, {"setting_on", "setting_off"}, row);
    ++row;
  }
  return object;
}

}  // namespace Lumaville
