// The phone's reminders by the device clock: one-time notices replaced, the daily reminder kept,
// its next local midnight and its repeat, switching it off whatever the device reports, the
// schedule kept in the data folder across runs, and a refused push permission.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mail/mobile_schedule_notification.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "services/device/device_clock.hpp"
#include "services/push/local_push_services.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

namespace push = lv::services::push;
using Facade = MobileScheduleNotification;

class RemindersTest : public lv::test::EngineFixture {
 protected:
  RemindersTest() {
    Facade::ResetForTests();
    clock->Set(lv::DateTimeOffset(2026, 12, 27, 23, 59, 0, lv::TimeSpan::FromHours(7)));
    Facade::Instance().SetDeviceClock(clock);
    Reopen();
    Facade::Instance().SetPushMessaging(messaging);
  }
  ~RemindersTest() override { Facade::ResetForTests(); }

  // A new run of the device's schedule over the same file.
  void Reopen() {
    device = std::make_shared<push::LocalDeviceNotifications>(clock, dataDir.Path() / "schedule.json");
    Facade::Instance().SetService(device);
  }
  std::int64_t FireTime(std::int32_t id) const {
    const auto* entry = device->Find(id);
    return entry ? entry->notification.fireTime.ToUnixTimeSeconds() : -1;
  }

  std::shared_ptr<lv::services::device::LocalDeviceClock> clock = std::make_shared<lv::services::device::LocalDeviceClock>();
  std::shared_ptr<push::LocalPushMessaging> messaging = std::make_shared<push::LocalPushMessaging>();
  std::shared_ptr<push::LocalDeviceNotifications> device;
};

TEST_F(RemindersTest, OneTimeNoticesAreReplacedAndTheDailyReminderIsKept) {
  const std::int64_t now = clock->Now().ToUnixTimeSeconds();
  Facade::Instance().SendOneTimeNotification(600, ScheduleNotificationType::Stamina);
  Facade::Instance().SendOneTimeNotification(60, ScheduleNotificationType::Stamina);
  ASSERT_EQ(device->Entries().size(), 1u);
  EXPECT_EQ(FireTime(Facade::StaminaNotificationId), now + 60);
  const auto* stamina = device->Find(Facade::StaminaNotificationId);
  EXPECT_EQ(stamina->channelId, "LumavilleNotification");
  EXPECT_EQ(stamina->notification.smallIcon, "small");
  EXPECT_EQ(stamina->notification.largeIcon, "large");
  EXPECT_FALSE(stamina->notification.showInForeground);
  Facade::Instance().SendOneTimeNotification(60, ScheduleNotificationType::Daily);  // no id of its own: none
  EXPECT_EQ(device->Entries().size(), 1u);

  // At 23:59 the reminder aims at the next local midnight.
  Facade::Instance().SetDailyRewardNotification(true);
  const std::int64_t midnight = lv::DateTimeOffset(2026, 12, 28, 0, 0, 0, lv::TimeSpan::FromHours(7)).ToUnixTimeSeconds();
  EXPECT_EQ(FireTime(Facade::DailyNotificationAndroidId), midnight);
  clock->Advance(lv::TimeSpan::FromHours(2));
  Facade::Instance().SetDailyRewardNotification(true);  // found scheduled: kept
  EXPECT_EQ(FireTime(Facade::DailyNotificationAndroidId), midnight);

  // Delivered by the device clock: the stamina notice once, the reminder again the next day.
  EXPECT_EQ(device->DeliverDue().size(), 2u);
  EXPECT_EQ(device->GetStatus(Facade::StaminaNotificationId), push::NotificationStatus::Delivered);
  EXPECT_EQ(device->GetStatus(Facade::DailyNotificationAndroidId), push::NotificationStatus::Scheduled);
  EXPECT_EQ(FireTime(Facade::DailyNotificationAndroidId), midnight + 24 * 3600);
  // A delivered one-time notice is not cancelled by the type's cancel (it is no longer scheduled).
  Facade::Instance().CancelNotification(ScheduleNotificationType::Stamina);
  EXPECT_EQ(device->GetStatus(Facade::StaminaNotificationId), push::NotificationStatus::Delivered);
}

TEST_F(RemindersTest, TheScheduleOutlivesTheRunAndSwitchingOffCancelsADeliveredReminder) {
  Facade::Instance().SetDailyRewardNotification(true);
  Facade::Instance().SendOneTimeNotification(3600, ScheduleNotificationType::Work);
  Reopen();
  EXPECT_EQ(device->GetStatus(Facade::DailyNotificationAndroidId), push::NotificationStatus::Scheduled);
  EXPECT_EQ(device->GetStatus(Facade::WorkingNotificationId), push::NotificationStatus::Scheduled);
  Facade::Instance().CancelNotification(ScheduleNotificationType::Work);
  EXPECT_EQ(device->GetStatus(Facade::WorkingNotificationId), push::NotificationStatus::Unknown);

  // A reminder the device reports as delivered is still switched off.
  device->Cancel(Facade::DailyNotificationAndroidId);
  push::LocalNotification once;
  once.fireTime = clock->Now();
  device->RegisterChannel({"LumavilleNotification", "", "", push::Importance::Default});
  device->SendNotification(Facade::DailyNotificationAndroidId, "LumavilleNotification", once);
  device->DeliverDue();
  ASSERT_EQ(device->GetStatus(Facade::DailyNotificationAndroidId), push::NotificationStatus::Delivered);
  Facade::Instance().SetDailyRewardNotification(false);
  EXPECT_EQ(device->GetStatus(Facade::DailyNotificationAndroidId), push::NotificationStatus::Unknown);
  Reopen();
  EXPECT_TRUE(device->Entries().empty());
}

TEST_F(RemindersTest, ARefusedOrFailingPushPermissionLetsTheStartUpGoOn) {
  for (auto answer : {push::LocalPushMessaging::Answer::Refuse, push::LocalPushMessaging::Answer::Fail}) {
    SCOPED_TRACE(static_cast<int>(answer));
    device->Cancel(Facade::DailyNotificationAndroidId);
    messaging->SetPermissionAnswer(answer);
    auto init = Facade::Instance().Init(true);
    ASSERT_TRUE(RunUntilCompleted(init));
    EXPECT_NO_THROW(init.GetResult());
    EXPECT_EQ(device->Channels().count("LumavilleNotification"), 1u);
    EXPECT_EQ(device->GetStatus(Facade::DailyNotificationAndroidId), push::NotificationStatus::Scheduled);
  }
  // With the daily notices off the start-up schedules no reminder.
  device->Cancel(Facade::DailyNotificationAndroidId);
  messaging->SetPermissionAnswer(push::LocalPushMessaging::Answer::Allow);
  auto init = Facade::Instance().Init(false);
  ASSERT_TRUE(RunUntilCompleted(init));
  EXPECT_EQ(device->GetStatus(Facade::DailyNotificationAndroidId), push::NotificationStatus::Unknown);
}

TEST_F(RemindersTest, TheStaminaNoticeFollowsTheStaminasEvents) {
  Facade::Instance().ListenToStamina();
  PlayerHub::Stamina().OnStaminaFullNoticeDue.Invoke(90);
  EXPECT_EQ(FireTime(Facade::StaminaNotificationId), clock->Now().ToUnixTimeSeconds() + 90);
  PlayerHub::Stamina().OnStaminaFullNoticeCancelled.Invoke();
  EXPECT_EQ(device->GetStatus(Facade::StaminaNotificationId), push::NotificationStatus::Unknown);
}

}  // namespace
}  // namespace Lumaville
