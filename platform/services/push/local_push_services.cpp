/*
 * Holds a device's notification schedule in memory, mirrors it to a JSON file, and answers push
 * messaging calls from preset values. The constructor reads the file into entries_; scheduling,
 * cancelling and delivery then change the map and write the whole schedule back. Nothing comes due
 * by itself: DeliverDue must be called to compare fire times with the clock. Channels are not
 * saved, so each run must register them before scheduling on them.
 */
#include "services/push/local_push_services.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "engine/paths.hpp"

namespace lv::services::push {

// The schedule file: {"notifications": [{id, channelId, status, title, body, fireTime, ...}]}.
struct StoredNotification {
  // Save fills this struct by position, so two reordered fields of the same type, such as title
  // and body, would compile and swap silently.
  std::int32_t id = 0;
  std::string channelId;
  std::int32_t status = static_cast<std::int32_t>(NotificationStatus::Scheduled);
  std::string title;
  std::string body;
  DateTimeOffset fireTime;
  std::int64_t repeatSeconds = 0;
  std::string smallIcon;
  std::string largeIcon;
  bool showInForeground = false;
};
LV_JSON_STRUCT(StoredNotification, (),
               (id, channelId, status, title, body, fireTime, repeatSeconds, smallIcon, largeIcon, showInForeground))

struct StoredSchedule {
  std::vector<StoredNotification> notifications;
};
LV_JSON_STRUCT(StoredSchedule, (), (notifications))

LocalDeviceNotifications::LocalDeviceNotifications(std::shared_ptr<const device::DeviceClock> clock,
                                                   std::filesystem::path file)
    : clock_(std::move(clock)),
      file_(file.empty() ? std::filesystem::path(engine::PersistentDataPath()) / "local_notifications.json" : std::move(file)) {
  if (!clock_) throw std::invalid_argument("The local notifications need a device clock");
  Load();
}

void LocalDeviceNotifications::Load() {
  // With an error code exists does not throw; a path that cannot be examined counts as no file,
  // and the schedule starts empty.
  std::error_code missing;
  if (!std::filesystem::exists(file_, missing)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    const StoredSchedule schedule = json::Parse<StoredSchedule>(text.str());
    for (const StoredNotification& stored : schedule.notifications) {
      Entry entry;
      entry.channelId = stored.channelId;
      // Only a stored 3 loads as Delivered; 2, or a number outside the enum, loads as Scheduled
      // and can come due again.
      entry.status = stored.status == static_cast<std::int32_t>(NotificationStatus::Delivered) ? NotificationStatus::Delivered
                                                                                              : NotificationStatus::Scheduled;
      entry.notification = LocalNotification{stored.title,     stored.body,      stored.fireTime,       stored.repeatSeconds,
                                             stored.smallIcon, stored.largeIcon, stored.showInForeground};
      entries_[stored.id] = std::move(entry);
    }
  } catch (const std::exception& error) {
    engine::Debug::LogWarning("The device's notification schedule does not read; it starts empty: " + std::string(error.what()));
    // The error can come after some entries were stored; they are dropped so that no partial
    // schedule is kept.
    entries_.clear();
  }
}

void LocalDeviceNotifications::Save() const {
  StoredSchedule schedule;
  for (const auto& [id, entry] : entries_) {
    const LocalNotification& n = entry.notification;
    schedule.notifications.push_back(StoredNotification{id, entry.channelId, static_cast<std::int32_t>(entry.status), n.title,
                                                        n.body, n.fireTime, n.repeatSeconds, n.smallIcon, n.largeIcon,
                                                        n.showInForeground});
  }
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  const std::filesystem::path temporary = file_.string() + ".tmp";
  {
    // Written beside the target and renamed over it, so a failure noticed here leaves the earlier
    // schedule in place. The inner block closes the stream, flushing its last bytes, before the
    // rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json::WriteText(schedule);
    if (!out) {
      engine::Debug::LogError("The device's notification schedule could not be written: " + temporary.string());
      return;
    }
  }
  std::filesystem::rename(temporary, file_, ignored);
  if (ignored) engine::Debug::LogError("The device's notification schedule could not be replaced: " + file_.string());
}

void LocalDeviceNotifications::RegisterChannel(NotificationChannel channel) {
  // The key is a copy: moving channel.id out would leave the stored channel without its id.
  std::string id = channel.id;
  channels_[std::move(id)] = std::move(channel);
}

void LocalDeviceNotifications::SendNotification(std::int32_t id, std::string channelId, LocalNotification notification) {
  if (channels_.count(channelId) == 0) {
    engine::Debug::LogWarning("A notification on the unregistered channel \"" + channelId + "\" is not shown");
    return;
  }
  entries_[id] = Entry{std::move(channelId), std::move(notification), NotificationStatus::Scheduled};
  Save();
}

NotificationStatus LocalDeviceNotifications::GetStatus(std::int32_t id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? NotificationStatus::Unknown : it->second.status;
}

void LocalDeviceNotifications::Cancel(std::int32_t id) {
  if (entries_.erase(id) != 0) Save();
}

// Answers at once from the preset; a later SetPermissionAnswer shows only after another request.
void LocalDeviceNotifications::RequestPermission() { permission_ = permissionAnswer_; }

// The pointer holds until the id is cancelled; scheduling the id again overwrites the same entry
// in place.
const LocalDeviceNotifications::Entry* LocalDeviceNotifications::Find(std::int32_t id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::int32_t> LocalDeviceNotifications::DeliverDue() {
  const DateTimeOffset now = clock_->Now();
  std::vector<std::int32_t> delivered;
  std::vector<ReceivedNotification> received;
  for (auto& [id, entry] : entries_) {
    if (entry.status != NotificationStatus::Scheduled || entry.notification.fireTime > now) continue;
    delivered.push_back(id);
    // Copied before the fire time moves on, so listeners see the time that came due.
    if (foreground_) received.push_back(ReceivedNotification{id, entry.channelId, entry.notification});
    if (entry.notification.repeatSeconds > 0) {
      // Missed repeats collapse into one delivery: due at 100 s, repeating every 60 s, with the
      // clock at 230 s, the time steps through 160 and 220 to 280 and the entry stays Scheduled.
      const TimeSpan step = TimeSpan::FromSeconds(static_cast<double>(entry.notification.repeatSeconds));
      while (entry.notification.fireTime <= now) entry.notification.fireTime = entry.notification.fireTime + step;
    } else {
      entry.status = NotificationStatus::Delivered;
    }
  }
  if (!delivered.empty()) Save();
  // Raised after the loop and the save, because a listener may schedule or cancel, which would
  // change entries_ during the iteration.
  for (const ReceivedNotification& notification : received) OnNotificationReceived.Invoke(notification);
  return delivered;
}

engine::Task<bool> LocalPushMessaging::RequestPermission() {
  // co_return makes this a coroutine, so the throw goes to the task's promise and not straight to
  // the caller.
  if (answer_ == Answer::Fail) throw std::runtime_error("The push permission request failed");
  co_return answer_ == Answer::Allow;
}

engine::Task<std::string> LocalPushMessaging::GetToken() { co_return token_; }

void LocalPushMessaging::RaiseToken(std::string token) {
  // Stored before the event, so a listener that calls GetToken gets the new token.
  token_ = std::move(token);
  OnTokenReceived.Invoke(token_);
}

void LocalPushMessaging::RaiseMessage(PushMessage message) { OnMessageReceived.Invoke(message); }

}  // namespace lv::services::push
