#include "mail/mobile_schedule_notification.hpp"

#include <utility>

#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

ILocalNotificationService::Status LocalNotificationService::GetStatus(std::int32_t id) const {
  return scheduled_.count(id) != 0 ? Status::Scheduled : Status::Unknown;
}

void LocalNotificationService::Send(ScheduledNotification notification) {
  const std::int32_t id = notification.id;
  scheduled_[id] = std::move(notification);
}

void LocalNotificationService::Cancel(std::int32_t id) { scheduled_.erase(id); }

const ScheduledNotification* LocalNotificationService::Find(std::int32_t id) const {
  auto it = scheduled_.find(id);
  return it == scheduled_.end() ? nullptr : &it->second;
}

MobileScheduleNotification::MobileScheduleNotification() : service_(std::make_shared<LocalNotificationService>()) {}

void MobileScheduleNotification::SetService(std::shared_ptr<ILocalNotificationService> service) {
  service_ = service ? std::move(service) : std::make_shared<LocalNotificationService>();
}

std::int32_t MobileScheduleNotification::GetAndroidNotificationId(ScheduleNotificationType type) {
  switch (type) {
    case ScheduleNotificationType::Work: return WorkingNotificationId;
    case ScheduleNotificationType::Stamina: return StaminaNotificationId;
    default: return 0;
  }
}

void MobileScheduleNotification::SetDailyRewardNotification(bool isEnable) {
  if (!isEnable) {
    service_->Cancel(DailyNotificationAndroidId);
    return;
  }
  if (service_->GetStatus(DailyNotificationAndroidId) != ILocalNotificationService::Status::Unknown) return;
  if (!TimeUtils::IsServerTimeSynced()) {
    lv::engine::Debug::LogWarning("[MobileScheduleNotification] The daily reminder needs the clock; none is scheduled");
    return;
  }
  const lv::DateTimeOffset now = TimeUtils::ClientNow();
  ScheduledNotification daily;
  daily.id = DailyNotificationAndroidId;
  daily.title = LocalizationSystem::GetText("Daily_noti_title");
  daily.body = LocalizationSystem::GetText("Daily_noti_text");
  daily.fireTime = lv::DateTimeOffset(now.Year(), now.Month(), now.Day(), 0, 0, 0, now.Offset()).AddDays(1);
  daily.repeatSeconds = 24 * 60 * 60;
  service_->Send(std::move(daily));
}

void MobileScheduleNotification::CancelNotification(ScheduleNotificationType type) {
  const std::int32_t id = GetAndroidNotificationId(type);
  if (id != 0 && service_->GetStatus(id) == ILocalNotificationService::Status::Scheduled) service_->Cancel(id);
}

}  // namespace Lumaville
