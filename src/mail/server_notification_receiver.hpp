#pragma once
// ServerNotificationReceiver: the notifications the game server pushes over the realtime socket
// (a code, the sender's id and a JSON content), handled one at a time on the main thread in
// arrival order through one serial queue, each by the handler of its code (made once per code,
// none for a code without one). A handler that fails is logged and the queue goes on.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/singleton.hpp"
#include "core/task_queue.hpp"
#include "engine/tasks.hpp"
#include "protocol/notification_codes.hpp"

namespace Lumaville {

class NotificationHandle {
 public:
  virtual ~NotificationHandle() = default;
  virtual lv::engine::Task<void> HandleNotificationAsync(std::int32_t notificationCode, std::string senderId,
                                                         std::string content);
  // A new handler by code; null for a code without one.
  static std::unique_ptr<NotificationHandle> GetNewHandle(std::int32_t notificationCode);
  // The localized text of the key formatted with the argument, written as a system chat line.
  static std::string SendSystemChatMessageByKey(std::string_view localizedKey, const std::string& arg);
  static void SendSystemChatMessage(std::string message);
};

// The splash of another player: its sound and the overlay the navigator canvas shows for a while.
inline constexpr std::string_view kSplashWaterSound = "watersplash";
inline constexpr std::string_view WaterSplashOverlayPath = "Assets/QvResources/Prefabs/Overlay/WaterSplashOverlay.prefab";
inline constexpr float OverlayTime = 1.5f;

class ServerNotificationReceiver : public Singleton<ServerNotificationReceiver> {
 public:
  // The club panel's listener of an accepted join: the chat line written (one listener), told by the
  // club's handler of the notification (ClubNotifications).
  using ClubAcceptListener = std::function<void(std::string)>;

  // A new handler cache and queue, and the facade's notification callback.
  static void Initialize();
  // Appends the notification to the queue (what the facade's callback does).
  void Enqueue(std::int32_t code, std::string senderId, std::string content);
  // The queued step of one notification.
  lv::engine::Task<void> OnReceivedNotification(std::int32_t code, std::string senderId, std::string content);
  NotificationHandle* GetNotificationHandle(std::int32_t notificationCode);
  // Codes looked up so far (with or without a handler).
  std::size_t CachedCodeCount() const { return handles_.size(); }
  bool IsProcessing() const { return queue_ && queue_->IsProcessing(); }

  void SetOnReceiveClubAccept(ClubAcceptListener listener) { onReceiveClubAccept_ = std::move(listener); }
  const ClubAcceptListener& OnReceiveClubAccept() const { return onReceiveClubAccept_; }

 private:
  std::map<std::int32_t, std::unique_ptr<NotificationHandle>> handles_;
  std::unique_ptr<Tools::UnitaskQueueExecution> queue_;
  ClubAcceptListener onReceiveClubAccept_;
};

}  // namespace Lumaville
