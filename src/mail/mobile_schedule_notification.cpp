/*
 * Schedules the game's local reminders on the device (work, stamina and a daily one) and
 * subscribes to push messages. MobileScheduleNotification owns the notification service, the push
 * messaging and the device clock; its two helpers hold a reference back to it and ask for these on
 * each call. At start-up Init asks for push permission, then registers the channel and the receive
 * handler, and last applies the player's daily setting. After that, stamina events and other
 * callers send or cancel one-time reminders by type, and each type maps to a fixed notification
 * id, so a type has one pending reminder at a time.
 */
#include "mail/mobile_schedule_notification.hpp"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "player/player_hub.hpp"
#include "player/setting_store.hpp"
#include "player/stamina.hpp"
#include "services/push/local_push_services.hpp"

namespace Lumaville {

namespace push = lv::services::push;

namespace {

// Gives the prefix of the localization keys: Work becomes "Work_noti_title" and "Work_noti_text".
// A type added without a case here gets the daily texts.
std::string_view TypeName(ScheduleNotificationType type) {
  switch (type) {
    case ScheduleNotificationType::Work: return "Work";
    case ScheduleNotificationType::Stamina: return "Stamina";
    default: return "Daily";
  }
}

}  // namespace

// ---- AndroidScheduleNotification ----

void AndroidScheduleNotification::Init() {
  CreateAndRegisterNotificationChannel();
  AddCallBackONReceiveNotification();
}

void AndroidScheduleNotification::CreateAndRegisterNotificationChannel() {
  owner_.Service().RegisterChannel(push::NotificationChannel{std::string(ChannelId), std::string(ChannelName),
                                                             std::string(ChannelDescription), ChannelImportance});
}

void AndroidScheduleNotification::EnsureChannel() {
  // Registering again changes nothing: a reminder scheduled before the start-up has its channel.
  CreateAndRegisterNotificationChannel();
}

// The handler captures this, and received_ holds what Add returns, so the subscription is kept
// with this object.
void AndroidScheduleNotification::AddCallBackONReceiveNotification() {
  received_ = owner_.Service().OnNotificationReceived.Add(
      [this](const push::ReceivedNotification& data) { OnReceiveNotification(data); });
}

void AndroidScheduleNotification::OnReceiveNotification(const push::ReceivedNotification& data) {
  Log("Notification received: " + std::to_string(data.id) + " " + data.notification.title + " " + data.notification.body +
      " " + data.channelId);
}

// Cancels only what is still waiting to fire; a reminder already delivered is left alone.
void AndroidScheduleNotification::CancelNotification(std::int32_t id) {
  if (owner_.Service().GetStatus(id) == push::NotificationStatus::Scheduled) owner_.Service().Cancel(id);
}

// Accepts Delivered as well as Scheduled, because a repeating notice that has already fired once
// still has later rounds to stop.
void AndroidScheduleNotification::CancelRepeatingNotification(std::int32_t id) {
  const push::NotificationStatus status = owner_.Service().GetStatus(id);
  if (status == push::NotificationStatus::Scheduled || status == push::NotificationStatus::Delivered) {
    owner_.Service().Cancel(id);
  }
}

void AndroidScheduleNotification::SendOneTimeNotification(std::int32_t second, ScheduleNotificationType type,
                                                          std::int32_t id) {
  // Clears a pending reminder with the same id first, so the new time replaces the old one.
  CancelNotification(id);
  const std::string name(TypeName(type));
  push::LocalNotification notification;
  notification.title = LocalizationSystem::GetText(name + "_noti_title");
  notification.body = LocalizationSystem::GetText(name + "_noti_text");
  // Counts from the device clock: 90 seconds at 10:00:00 gives 10:01:30. The value is not checked
  // for zero or less.
  notification.fireTime = owner_.DeviceClock().Now() + lv::TimeSpan::FromSeconds(second);
  notification.smallIcon = std::string(DefaultSmallIconName);
  notification.largeIcon = std::string(DefaultLargeIconName);
  notification.showInForeground = false;
  EnsureChannel();
  owner_.Service().SendNotification(id, std::string(ChannelId), std::move(notification));
}

void AndroidScheduleNotification::SendDailyRewardNotification(std::int32_t id) {
  const push::NotificationStatus status = owner_.Service().GetStatus(id);
  // Init runs this at each start with the setting on, so an existing daily notice is kept as it
  // is, along with the texts it was given when it was scheduled.
  if (status == push::NotificationStatus::Scheduled || status == push::NotificationStatus::Delivered) return;
  const lv::DateTimeOffset now = owner_.DeviceClock().Now();
  push::LocalNotification notification;
  notification.title = LocalizationSystem::GetText("Daily_noti_title");
  notification.body = LocalizationSystem::GetText("Daily_noti_text");
  // The next local midnight: today's date at 00:00 in the current offset, plus one day. At 18:20
  // on 31 March this gives 00:00 on 1 April; AddDays carries over the month end. From there it
  // repeats every 86400 seconds.
  notification.fireTime = lv::DateTimeOffset(now.Year(), now.Month(), now.Day(), 0, 0, 0, now.Offset()).AddDays(1);
  notification.repeatSeconds = 24 * 60 * 60;
  notification.smallIcon = std::string(DefaultSmallIconName);
  notification.largeIcon = std::string(DefaultLargeIconName);
  notification.showInForeground = false;
  EnsureChannel();
  owner_.Service().SendNotification(id, std::string(ChannelId), std::move(notification));
}

namespace {
bool PermissionAllowed(const push::LocalNotifications* service) {
  return service->Permission() == push::PermissionStatus::Allowed;
}
}  // namespace

lv::engine::Task<void> AndroidScheduleNotification::RequestNotificationPermission() {
  push::LocalNotifications* service = &owner_.Service();
  service->RequestPermission();
  co_await lv::engine::WaitUntil([service] { return PermissionAllowed(service); });
}

// ---- RemoteNotification ----

lv::engine::Task<void> RemoteNotification::Init() {
  push::PushMessaging& messaging = owner_.Push();
  // Both handlers are attached before the permission request is awaited, so a token or message
  // that arrives meanwhile reaches them. They stay attached when the player refuses.
  token_ = messaging.OnTokenReceived.Add([this](const std::string& token) { OnTokenReceived(token); });
  message_ = messaging.OnMessageReceived.Add([this](const push::PushMessage& message) { OnMessageReceived(message); });
  const bool allowed = co_await messaging.RequestPermission();
  // A refusal leaves as an exception, which MobileScheduleNotification::Init catches and logs.
  if (!allowed) throw std::runtime_error("the player refused push notifications");
}

void RemoteNotification::OnMessageReceived(const push::PushMessage& message) {
  lv::engine::Debug::Log("From: " + message.from);
  lv::engine::Debug::Log("Message ID: " + message.messageId);
}

lv::engine::Task<void> RemoteNotification::LogMessagingToken() {
  const std::string token = co_await owner_.Push().GetToken();
  (void)token;
}

// ---- MobileScheduleNotification ----

MobileScheduleNotification::MobileScheduleNotification()
    : clock_(std::make_shared<lv::services::device::LocalDeviceClock>()),
      androidNotification_(*this),
      remoteNotification_(*this) {}

MobileScheduleNotification::~MobileScheduleNotification() = default;

// Made on first use with the clock held at that moment. A service set beforehand is used instead,
// and setting null brings the default back on the next call.
push::LocalNotifications& MobileScheduleNotification::Service() {
  if (!service_) service_ = std::make_shared<push::LocalDeviceNotifications>(clock_);
  return *service_;
}

push::PushMessaging& MobileScheduleNotification::Push() {
  if (!push_) push_ = std::make_shared<push::LocalPushMessaging>();
  return *push_;
}

// Set it before Init: the receive handler is attached to the service in place at that time and
// does not move to a later one.
void MobileScheduleNotification::SetService(std::shared_ptr<push::LocalNotifications> service) {
  service_ = std::move(service);
}

void MobileScheduleNotification::SetPushMessaging(std::shared_ptr<push::PushMessaging> messaging) {
  push_ = std::move(messaging);
}

// Null falls back to the device's own clock. A default service that already exists keeps the clock
// it was made with, so set the clock before the first use of Service.
void MobileScheduleNotification::SetDeviceClock(std::shared_ptr<const lv::services::device::DeviceClock> clock) {
  clock_ = clock ? std::move(clock) : std::make_shared<lv::services::device::LocalDeviceClock>();
}

std::int32_t MobileScheduleNotification::GetAndroidNotificationId(ScheduleNotificationType type) {
  switch (type) {
    case ScheduleNotificationType::Work: return WorkingNotificationId;
    case ScheduleNotificationType::Stamina: return StaminaNotificationId;
    // 0 means no one-time id. The daily notice lands here, since it is handled through
    // DailyNotificationAndroidId, and both callers skip on 0.
    default: return 0;
  }
}

lv::engine::Task<void> MobileScheduleNotification::Init(bool isDaily) {
  std::exception_ptr refused;
  try {
    co_await remoteNotification_.Init();
  } catch (const std::exception&) {
    // Holds the exception beyond the handler, so the warning below can still read its message.
    // Only types derived from std::exception are caught; anything else ends Init.
    refused = std::current_exception();
  }
  if (refused) {
    // The player load goes on without push messages.
    try {
      std::rethrow_exception(refused);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning(std::string("[MobileScheduleNotification] No push notifications: ") + error.what());
    }
  }
  androidNotification_.CreateAndRegisterNotificationChannel();
  androidNotification_.AddCallBackONReceiveNotification();
  // Runs for both values: true schedules the daily notice unless it exists, false cancels one left
  // from an earlier run.
  SetDailyRewardNotification(isDaily);
}

lv::engine::Task<void> MobileScheduleNotification::InitMobileNotifications() {
  const bool isDaily = SettingStore::Data().dailyNotices;
  co_await Instance().Init(isDaily);
}

void MobileScheduleNotification::SendOneTimeNotification(std::int32_t second, ScheduleNotificationType type) {
  const std::int32_t id = GetAndroidNotificationId(type);
  if (id == 0) return;
  androidNotification_.SendOneTimeNotification(second, type, id);
}

void MobileScheduleNotification::SetDailyRewardNotification(bool isEnable) {
  if (isEnable) {
    androidNotification_.SendDailyRewardNotification(DailyNotificationAndroidId);
  } else {
    androidNotification_.CancelRepeatingNotification(DailyNotificationAndroidId);
  }
}

void MobileScheduleNotification::CancelNotification(ScheduleNotificationType type) {
  const std::int32_t id = GetAndroidNotificationId(type);
  if (id != 0) androidNotification_.CancelNotification(id);
}

// The seconds come with the event and become the delay of the reminder; the cancel event withdraws
// it while it is pending. Both handlers go through Instance() and capture nothing.
void MobileScheduleNotification::ListenToStamina() {
  Stamina& stamina = PlayerHub::Stamina();
  staminaDue_ = stamina.OnStaminaFullNoticeDue.Add(
      [](std::int32_t seconds) { Instance().SendOneTimeNotification(seconds, ScheduleNotificationType::Stamina); });
  staminaCancelled_ = stamina.OnStaminaFullNoticeCancelled.Add(
      [] { Instance().CancelNotification(ScheduleNotificationType::Stamina); });
}

}  // namespace Lumaville
