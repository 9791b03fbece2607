#pragma once
// MobileScheduleNotification: the game's local reminders on the phone, kept by id on a
// local-notification service: the daily reminder at the next midnight (1001, repeating daily), the
// stamina-full (1002) and work-finished (1003) notices. The service defaults to the in-process one
// (LocalNotificationService), which keeps what is scheduled and shows nothing. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "core/singleton.hpp"

namespace Lumaville {

enum class ScheduleNotificationType : std::int32_t { Work = 0, Stamina = 1, Daily = 2 };

struct ScheduledNotification {
  std::int32_t id = 0;
  std::string title;
  std::string body;
  lv::DateTimeOffset fireTime;
  std::int64_t repeatSeconds = 0;  // 0: once
};

// The device's local notifications: a notification per id.
class ILocalNotificationService {
 public:
  enum class Status { Unknown, Scheduled, Delivered };
  virtual ~ILocalNotificationService() = default;
  virtual Status GetStatus(std::int32_t id) const = 0;
  virtual void Send(ScheduledNotification notification) = 0;
  virtual void Cancel(std::int32_t id) = 0;
};

class LocalNotificationService final : public ILocalNotificationService {
 public:
  Status GetStatus(std::int32_t id) const override;
  void Send(ScheduledNotification notification) override;
  void Cancel(std::int32_t id) override;
  const ScheduledNotification* Find(std::int32_t id) const;

 private:
  std::map<std::int32_t, ScheduledNotification> scheduled_;
};

class MobileScheduleNotification : public Singleton<MobileScheduleNotification> {
 public:
  static constexpr std::int32_t DailyNotificationAndroidId = 1001;
  static constexpr std::int32_t StaminaNotificationId = 1002;
  static constexpr std::int32_t WorkingNotificationId = 1003;

  MobileScheduleNotification();

  // Work 1003, Stamina 1002, any other 0.
  static std::int32_t GetAndroidNotificationId(ScheduleNotificationType type);
  // On: the daily reminder under 1001 at the next midnight of the game's calendar, unless it is
  // scheduled or delivered already (or the clock is not synchronised yet: logged); off: cancelled.
  void SetDailyRewardNotification(bool isEnable);
  // Cancels the type's notice when it is scheduled.
  void CancelNotification(ScheduleNotificationType type);

  ILocalNotificationService& Service() { return *service_; }
  void SetService(std::shared_ptr<ILocalNotificationService> service);

 private:
  std::shared_ptr<ILocalNotificationService> service_;
};

}  // namespace Lumaville
