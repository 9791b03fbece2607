#pragma once
// The phone's reminders while the game is closed and the push registration. MobileScheduleNotification
// is the facade the game calls: the daily reminder at the next local midnight (1001, repeating
// daily), the stamina-full (1002) and work-finished (1003) one-time notices, all on the game's one
// channel of the device's local notifications and by the device's own clock; it drives
// AndroidScheduleNotification (the local notifications) and RemoteNotification (push messaging).
// One per run (PlayerData.MobileScheduleNotification). Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/event.hpp"
#include "core/singleton.hpp"
#include "engine/tasks.hpp"
#include "services/device/device_clock.hpp"
#include "services/push/push_services.hpp"

namespace Lumaville {

enum class ScheduleNotificationType : std::int32_t { Work = 0, Stamina = 1, Daily = 2 };

class MobileScheduleNotification;

class AndroidScheduleNotification {
 public:
  static constexpr std::string_view ChannelId = "LumavilleNotification";
  static constexpr std::string_view ChannelName = "LumavilleNotification Channel";
  static constexpr std::string_view ChannelDescription = "LumavilleNotification";
  static constexpr lv::services::push::Importance ChannelImportance = lv::services::push::Importance::Default;
  static constexpr std::string_view DefaultSmallIconName = "small";
  static constexpr std::string_view DefaultLargeIconName = "large";

  explicit AndroidScheduleNotification(MobileScheduleNotification& owner) : owner_(owner) {}

  void Init();
  void CreateAndRegisterNotificationChannel();
  void AddCallBackONReceiveNotification();
  void OnReceiveNotification(const lv::services::push::ReceivedNotification& data);
  // Cancels the id when it is scheduled.
  void CancelNotification(std::int32_t id);
  // Cancels the id whether it is scheduled or delivered (a delivered repeating reminder would
  // come again the next day).
  void CancelRepeatingNotification(std::int32_t id);
  // Replaces the id's notice: the type's texts, `second` seconds from the device's now.
  void SendOneTimeNotification(std::int32_t second, ScheduleNotificationType type, std::int32_t id);
  // The daily reminder at the next local midnight, repeating daily; nothing when the id is
  // scheduled or delivered already.
  void SendDailyRewardNotification(std::int32_t id);
  // Asks the device's permission and completes once it is allowed (checked once a frame).
  lv::engine::Task<void> RequestNotificationPermission();
  static void Log(const std::string& message) { (void)message; }

 private:
  void EnsureChannel();
  MobileScheduleNotification& owner_;
  lv::ScopedConnection received_;
};

class RemoteNotification {
 public:
  explicit RemoteNotification(MobileScheduleNotification& owner) : owner_(owner) {}
  // Follows the push service's token and message events, then awaits its permission request
  // (a refusal or failure faults the task).
  lv::engine::Task<void> Init();
  // The token is neither logged, shown nor kept.
  void OnTokenReceived(const std::string& token) { (void)token; }
  void OnMessageReceived(const lv::services::push::PushMessage& message);
  lv::engine::Task<void> LogMessagingToken();

 private:
  MobileScheduleNotification& owner_;
  lv::ScopedConnection token_;
  lv::ScopedConnection message_;
};

class MobileScheduleNotification : public Singleton<MobileScheduleNotification> {
 public:
  static constexpr std::int32_t DailyNotificationAndroidId = 1001;
  static constexpr std::int32_t StaminaNotificationId = 1002;
  static constexpr std::int32_t WorkingNotificationId = 1003;

  MobileScheduleNotification();
  ~MobileScheduleNotification();

  // Work 1003, Stamina 1002, any other 0.
  static std::int32_t GetAndroidNotificationId(ScheduleNotificationType type);
  // The push registration (a refused or failing permission is logged and the rest goes on), the
  // channel, the foreground callback, then the daily reminder by the setting.
  lv::engine::Task<void> Init(bool isDaily);
  // The load step "InitMobileNotifications": Init with the player's daily-notices setting.
  static lv::engine::Task<void> InitMobileNotifications();
  // Replaces the type's one-time notice, `second` seconds from now (Work and Stamina only).
  void SendOneTimeNotification(std::int32_t second, ScheduleNotificationType type);
  // On: the daily reminder (kept when there already); off: cancelled, scheduled or delivered.
  void SetDailyRewardNotification(bool isEnable);
  // Cancels the type's notice when it is scheduled.
  void CancelNotification(ScheduleNotificationType type);

  // The device's services: the local notifications (by default the device's schedule file in the
  // data folder), push messaging and the device clock.
  lv::services::push::LocalNotifications& Service();
  lv::services::push::PushMessaging& Push();
  const lv::services::device::DeviceClock& DeviceClock() const { return *clock_; }
  void SetService(std::shared_ptr<lv::services::push::LocalNotifications> service);
  void SetPushMessaging(std::shared_ptr<lv::services::push::PushMessaging> push);
  void SetDeviceClock(std::shared_ptr<const lv::services::device::DeviceClock> clock);
  // Follows the stamina's full-notice events.
  void ListenToStamina();

  AndroidScheduleNotification& Android() { return androidNotification_; }

 private:
  std::shared_ptr<const lv::services::device::DeviceClock> clock_;
  std::shared_ptr<lv::services::push::LocalNotifications> service_;
  std::shared_ptr<lv::services::push::PushMessaging> push_;
  AndroidScheduleNotification androidNotification_;
  RemoteNotification remoteNotification_;
  lv::ScopedConnection staminaDue_;
  lv::ScopedConnection staminaCancelled_;
};

}  // namespace Lumaville
