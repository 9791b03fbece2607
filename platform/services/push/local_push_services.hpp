#pragma once
// The local forms of the device's notifications. LocalDeviceNotifications keeps the schedule in a
// file of the data folder (it outlives the run) and delivers by the device clock: a due one-time
// notification becomes delivered, a repeating one stays scheduled for its next time; with the game
// in the foreground each delivery raises OnNotificationReceived. LocalPushMessaging answers its
// permission request as set and raises tokens and messages on demand. Both are main-thread objects.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/device/device_clock.hpp"
#include "services/push/push_services.hpp"

namespace lv::services::push {

class LocalDeviceNotifications final : public LocalNotifications {
 public:
  struct Entry {
    std::string channelId;
    LocalNotification notification;
    NotificationStatus status = NotificationStatus::Scheduled;
  };

  // The schedule's file; empty: "local_notifications.json" in the data folder. A file that does
  // not read starts an empty schedule (logged).
  LocalDeviceNotifications(std::shared_ptr<const device::DeviceClock> clock, std::filesystem::path file = {});

  void RegisterChannel(NotificationChannel channel) override;
  void SendNotification(std::int32_t id, std::string channelId, LocalNotification notification) override;
  NotificationStatus GetStatus(std::int32_t id) const override;
  void Cancel(std::int32_t id) override;
  void RequestPermission() override;
  PermissionStatus Permission() const override { return permission_; }

  // Delivers what is due by the device clock; the deliveries in order (id).
  std::vector<std::int32_t> DeliverDue();
  void SetForeground(bool foreground) { foreground_ = foreground; }
  // What a permission request ends in (Allowed by default; Pending keeps it waiting).
  void SetPermissionAnswer(PermissionStatus answer) { permissionAnswer_ = answer; }
  const std::map<std::int32_t, Entry>& Entries() const { return entries_; }
  const Entry* Find(std::int32_t id) const;
  const std::map<std::string, NotificationChannel>& Channels() const { return channels_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  void Load();
  void Save() const;

  std::shared_ptr<const device::DeviceClock> clock_;
  std::filesystem::path file_;
  std::map<std::int32_t, Entry> entries_;
  std::map<std::string, NotificationChannel> channels_;
  PermissionStatus permission_ = PermissionStatus::Pending;
  PermissionStatus permissionAnswer_ = PermissionStatus::Allowed;
  bool foreground_ = true;
};

class LocalPushMessaging final : public PushMessaging {
 public:
  enum class Answer { Allow, Refuse, Fail };
  engine::Task<bool> RequestPermission() override;
  engine::Task<std::string> GetToken() override;
  void SetPermissionAnswer(Answer answer) { answer_ = answer; }
  // Test drivers: a new token, a message.
  void RaiseToken(std::string token);
  void RaiseMessage(PushMessage message);

 private:
  Answer answer_ = Answer::Allow;
  std::string token_ = "local-push-token";
};

}  // namespace lv::services::push
