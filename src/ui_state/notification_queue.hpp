#pragma once
// NotificationQueue: the toasts of the navigator's canvas. At most three are visible at a time;
// more wait in a first-in first-out queue, and one waiting toast is shown for every visible one
// that ends. A visible toast ends WaitTime seconds (game time) after it was shown, merged or
// repeated. A text toast whose text is visible already is not shown again: with canStackRepeat it
// counts up ("{0} x{1}"), otherwise only its time starts again. Reward toasts are never merged.
// A text toast raised with sendChatSystem writes its system-chat line when it shows (a queued one
// when its turn comes; a merge writes none); a reward toast always writes "noti_get_reward"'s text
// followed by its own when it shows.
// The canvas's NotificationPopupController presents the toasts through the view. Main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/cancellation.hpp"

namespace lv::services::content {
class Sprite;
}

namespace Lumaville {

class SlotList;

// One visible toast.
struct NotificationToast {
  using Sprite = std::shared_ptr<const lv::services::content::Sprite>;
  std::uint64_t id = 0;
  std::string dataText;  // the text it was raised with
  std::string shownText;  // what its label reads (dataText, or "{0} x{1}" after merges)
  std::int32_t count = 1;  // how many times the text was stacked
  bool isReward = false;
  Sprite sprite;  // the icon of a reward toast; null without one
  bool isSendSystemChat = false;
};

class NotificationQueue {
 public:
  static constexpr std::int32_t maxNotification = 3;
  static constexpr double WaitTime = 2.0;
  static constexpr const char* DuplicateFormat = "{0} x{1}";

  // What presents the toasts; each member may be empty.
  struct View {
    std::function<void(const NotificationToast&)> onShown;    // a toast becomes visible
    std::function<void(const NotificationToast&)> onChanged;  // its label changed (a stacked repeat)
    std::function<void(const NotificationToast&)> onHidden;   // its time ended
    std::function<void()> onEmptied;  // the last visible toast ended
  };

  NotificationQueue() = default;
  NotificationQueue(const NotificationQueue&) = delete;
  NotificationQueue& operator=(const NotificationQueue&) = delete;
  // Ends every timer; nothing is told to the view.
  ~NotificationQueue();

  // A text toast (the echo into the system chat is the flag's, kept on the toast for the chat).
  void SetDataNotification(std::string notificationText, bool sendChatSystem, bool canStackRepeat);
  // A reward toast with its icon (null: no icon).
  void SetDataNotificationReward(NotificationToast::Sprite sprite, std::string text);

  // The visible toasts, oldest first.
  const std::vector<NotificationToast>& Visible() const { return visible_; }
  const NotificationToast* Find(std::uint64_t id) const;
  std::size_t QueuedCount() const { return queue_.size(); }
  std::int32_t currentNoti() const { return static_cast<std::int32_t>(visible_.size()); }

  // Ends the visible toast of that id now, as its timer would (CheckQueue). Nothing for an id not
  // visible.
  void Close(std::uint64_t id);

  void SetView(View view) { view_ = std::move(view); }

  // The system chat's line of a text toast raised with sendChatSystem (the chat module's local
  // system line; filled by the composition root; empty: no echo).
  using SystemChatSink = std::function<void(const std::string& text)>;
  static void SetSystemChatSink(SystemChatSink sink);
  static bool HasSystemChatSink();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  // No toast, no queue, no timer, no view (tests).
  void Reset();

 private:
  struct NotiPopupData {
    std::string notificationText;
    bool isSendSystemChat = false;
    NotificationToast::Sprite sprite;
    bool isReward = false;
  };

  void Show(NotiPopupData data);
  // The line into the system chat, when a sink is set.
  static void SendSystemChat(const std::string& text);
  void StartTimer(std::uint64_t id);
  void CheckQueue(std::uint64_t id);
  NotificationToast* FindVisible(std::uint64_t id);

  std::vector<NotificationToast> visible_;
  std::deque<NotiPopupData> queue_;
  // Text -> the visible toast registered under it (the first one shown with that text).
  std::map<std::string, std::uint64_t> currentShowNotificationDict_;
  std::map<std::uint64_t, lv::engine::CancellationTokenSource> timers_;
  std::uint64_t lastId_ = 0;
  View view_;
};

}  // namespace Lumaville
