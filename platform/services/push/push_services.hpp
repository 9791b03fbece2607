#pragma once
// The device's notifications while the game is closed: local notifications scheduled on a channel
// under an explicit id (title, body, fire time, repeat interval, icons, whether shown while the game
// is in the foreground), their status and cancellation, the event of one received while the game
// runs and a permission whose status is polled; and push messaging: the registration token and
// message events, a permission request and a token read.
#include <cstdint>
#include <string>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "engine/tasks.hpp"

namespace lv::services::push {

enum class Importance : std::int32_t { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  Importance importance = Importance::Default;
};

struct LocalNotification {
  std::string title;
  std::string body;
  DateTimeOffset fireTime;
  std::int64_t repeatSeconds = 0;  // 0: once
  std::string smallIcon;
  std::string largeIcon;
  bool showInForeground = false;
};

// What the device reports of an id.
enum class NotificationStatus : std::int32_t { Unavailable = 0, Unknown = 1, Scheduled = 2, Delivered = 3 };

enum class PermissionStatus : std::int32_t { Pending = 0, Allowed = 1, Denied = 2 };

struct ReceivedNotification {
  std::int32_t id = 0;
  std::string channelId;
  LocalNotification notification;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void RegisterChannel(NotificationChannel channel) = 0;
  // Schedules under the id on the channel, replacing what the id held.
  virtual void SendNotification(std::int32_t id, std::string channelId, LocalNotification notification) = 0;
  virtual NotificationStatus GetStatus(std::int32_t id) const = 0;
  // Removes the id, scheduled or shown; nothing for an id it does not hold.
  virtual void Cancel(std::int32_t id) = 0;
  // Starts a permission request; its status is polled.
  virtual void RequestPermission() = 0;
  virtual PermissionStatus Permission() const = 0;
  // A notification that came due while the game was in the foreground.
  Event<const ReceivedNotification&> OnNotificationReceived;
};

struct PushMessage {
  std::string from;
  std::string messageId;
  std::string data;
};

class PushMessaging {
 public:
  virtual ~PushMessaging() = default;
  // Completes when the player answered: true when allowed, false when refused; faults when the
  // request itself fails.
  virtual engine::Task<bool> RequestPermission() = 0;
  virtual engine::Task<std::string> GetToken() = 0;
  Event<const std::string&> OnTokenReceived;
  Event<const PushMessage&> OnMessageReceived;
};

}  // namespace lv::services::push
