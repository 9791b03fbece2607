/*
 * Shows toasts up to a limit and holds the rest in arrival order. A request either refreshes a
 * visible toast with the same text, goes to Show, or waits in queue_. Show registers the toast and
 * starts its timer; when the wait ends, Close removes it and CheckQueue brings in the next waiting
 * one. visible_, timers_ and the text-to-id dictionary describe the same toasts, so they have to
 * change together.
 */
#include "ui_state/notification_queue.hpp"

#include "core/slot_list.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "engine/tasks.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace {

// Waits the toast's time and ends it; a cancelled wait (a restart of the time, the queue's end)
// ends the task before it touches the queue.
lv::engine::Task<void> CloseAfterWait(NotificationQueue* queue, std::uint64_t id, lv::engine::CancellationToken token) {
  const auto wait = std::chrono::duration<double>(NotificationQueue::WaitTime);
  co_await lv::engine::Delay(wait, false, token);
  queue->Close(id);
}

// Listener errors are logged here, so a failing view cannot stop the queue from moving on. The
// copy lets a listener replace the view while it runs.
void Tell(const std::function<void(const NotificationToast&)>& fn, const NotificationToast& toast) {
  if (!fn) return;
  const auto copy = fn;
  try {
    copy(toast);
  } catch (...) {
    lv::engine::Debug::LogException(std::current_exception());
  }
}

}  // namespace

NotificationQueue::~NotificationQueue() {
  // The waiting tasks hold a raw pointer to this queue, so they must be cancelled before it goes
  // away.
  for (auto& [id, source] : timers_) source.Cancel();
}

void NotificationQueue::Reset() {
  for (auto& [id, source] : timers_) source.Cancel();
  timers_.clear();
  visible_.clear();
  queue_.clear();
  currentShowNotificationDict_.clear();
  // The view is dropped without onHidden or onEmptied calls. lastId_ keeps counting, so an id from
  // before the reset never names a later toast.
  view_ = View{};
}

const NotificationToast* NotificationQueue::Find(std::uint64_t id) const {
  for (const auto& toast : visible_) {
    if (toast.id == id) return &toast;
  }
  return nullptr;
}

NotificationToast* NotificationQueue::FindVisible(std::uint64_t id) {
  // The cast is sound because this overload is not const, so the toast found belongs to a mutable
  // list.
  return const_cast<NotificationToast*>(std::as_const(*this).Find(id));
}

namespace {
// One sink serves all queues, which is why the functions that set and read it need no instance.
NotificationQueue::SystemChatSink& SystemChat() {
  static NotificationQueue::SystemChatSink sink;
  return sink;
}
}  // namespace

void NotificationQueue::SetSystemChatSink(SystemChatSink sink) { SystemChat() = std::move(sink); }

bool NotificationQueue::HasSystemChatSink() { return static_cast<bool>(SystemChat()); }

void NotificationQueue::SendSystemChat(const std::string& text) {
  if (!SystemChat()) return;
  const SystemChatSink sink = SystemChat();
  try {
    sink(text);
  } catch (...) {
    lv::engine::Debug::LogException(std::current_exception());
  }
}

void NotificationQueue::SetDataNotification(std::string notificationText, bool sendChatSystem, bool canStackRepeat) {
  // A merge or a repeat writes no chat line; a shown toast writes its own when it shows.
  const auto found = currentShowNotificationDict_.find(notificationText);
  // Show fills the dictionary, so only texts already shown are matched; a text still waiting in
  // queue_ is queued a second time.
  if (found != currentShowNotificationDict_.end()) {
    if (NotificationToast* toast = FindVisible(found->second)) {
      if (canStackRepeat) {
        ++toast->count;
        toast->shownText = lv::Format(DuplicateFormat, toast->dataText, toast->count);
        Tell(view_.onChanged, *toast);
      }
      // Stacked or not, a repeat restarts the toast's time. A plain repeat changes no text, so the
      // view is not told.
      StartTimer(toast->id);
      return;
    }
  }
  NotiPopupData data{std::move(notificationText), sendChatSystem, nullptr, false};
  if (currentNoti() < maxNotification) {
    Show(std::move(data));
  } else {
    queue_.push_back(std::move(data));
  }
}

// Rewards skip the repeat lookup: two equal rewards give two toasts.
void NotificationQueue::SetDataNotificationReward(NotificationToast::Sprite sprite, std::string text) {
  NotiPopupData data{std::move(text), false, std::move(sprite), true};
  if (currentNoti() < maxNotification) {
    Show(std::move(data));
  } else {
    queue_.push_back(std::move(data));
  }
}

void NotificationQueue::Show(NotiPopupData data) {
  NotificationToast toast;
  toast.id = ++lastId_;
  toast.dataText = std::move(data.notificationText);
  toast.shownText = toast.dataText;
  toast.isReward = data.isReward;
  toast.sprite = std::move(data.sprite);
  toast.isSendSystemChat = data.isSendSystemChat;
  currentShowNotificationDict_.emplace(toast.dataText, toast.id);  // kept when the text is registered
  // The list gets a copy, and the calls below use the local toast, which stays valid if a callback
  // changes visible_. Adding it before those calls means a callback already sees it in the list.
  visible_.push_back(toast);
  if (!toast.isReward && toast.isSendSystemChat) SendSystemChat(toast.dataText);
  StartTimer(toast.id);
  Tell(view_.onShown, toast);
  // A reward toast always writes its line once it shows: the received text after its lead.
  if (toast.isReward) SendSystemChat(LocalizationSystem::GetText("noti_get_reward") + toast.dataText);
}

void NotificationQueue::StartTimer(std::uint64_t id) {
  auto& source = timers_[id];
  // Without this cancel the earlier wait would still close the toast at its first deadline,
  // despite the restart.
  source.Cancel();
  source = lv::engine::CancellationTokenSource();
  if (lv::engine::Scheduler::Current() == nullptr) return;  // no frame loop: the toast stays
  CloseAfterWait(this, id, source.Token()).Forget();
}

void NotificationQueue::Close(std::uint64_t id) {
  // CheckQueue dereferences its search result unchecked, so this test must come first; closing an
  // id already gone does nothing.
  if (FindVisible(id) == nullptr) return;
  CheckQueue(id);
}

void NotificationQueue::CheckQueue(std::uint64_t id) {
  const auto it = std::find_if(visible_.begin(), visible_.end(), [id](const NotificationToast& t) { return t.id == id; });
  // Copied before the erase, since the dictionary and the view still need the toast's data.
  const NotificationToast ended = *it;
  visible_.erase(it);
  if (auto timer = timers_.find(id); timer != timers_.end()) {
    timer->second.Cancel();
    timers_.erase(timer);
  }
  currentShowNotificationDict_.erase(ended.dataText);
  Tell(view_.onHidden, ended);
  if (visible_.empty() && view_.onEmptied) {
    const auto emptied = view_.onEmptied;
    emptied();
  }
  // One ended toast frees one place, so one waiting entry is shown: with two waiting, one remains.
  // The entry leaves queue_ before Show calls out, so a callback cannot meet it there again.
  if (!queue_.empty()) {
    NotiPopupData next = std::move(queue_.front());
    queue_.pop_front();
    Show(std::move(next));
  }
}

void NotificationQueue::AddSlots(SlotList& list) {
  list.Add("`NotificationQueue` system chat (the toasts raised with `sendChatSystem`)", "ui_state",
           "`NotificationQueue::SetSystemChatSink(&MainGameChatManager::SendSystemLine);` (a local line in the system "
           "chat of the main scene's chat module)",
           &HasSystemChatSink, [] { SetSystemChatSink(nullptr); });
}

}  // namespace Lumaville
