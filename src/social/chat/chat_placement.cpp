/*
 * Moves the two chat groups between slots, hands received lines to compact-chat pages, and runs
 * queued frame routines. A migration checks the index, then a detached coroutine re-parents the
 * group and finishes its layout a frame later. The router keeps one page per category behind a
 * mutex, which registration, lookup and delivery all take. The routine queue starts workers on
 * demand up to its limit, and each worker takes routines from the front until none are left.
 */
#include "social/chat/chat_placement.hpp"

#include <string>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "net/realtime/chat_records.hpp"
#include "social/chat/compact_chat.hpp"

namespace Lumaville {

using lv::engine::Ref;

// ---- slot migration

void UISlotMigrator::Mirgrate(SlotMigrationIndex index) {
  // None is -1, so the lower bound check catches it along with any index past the configured
  // targets.
  const auto at = static_cast<std::int32_t>(index);
  if (at < 0 || static_cast<std::size_t>(at) >= targetInfos.size()) {
    lv::engine::Debug::LogWarning("[UISlotMigrator] No target for the slot " + std::to_string(at));
    return;
  }
  MoveGroup(groupTransform, childTransform, canvas, targetInfos[static_cast<std::size_t>(at)]).Forget();
}

// The coroutine is static and takes everything by value, so it goes on correctly after the wait
// even if the migrator is gone or its `targetInfos` have changed.
lv::engine::Task<void> UISlotMigrator::MoveGroup(Ref<lv::engine::RectTransform> group,
                                                 Ref<lv::engine::RectTransform> child,
                                                 Ref<lv::engine::ui::Canvas> canvas, MigrationTargetInfo target) {
  if (!group) co_return;
  group->SetParent(target.parent.Get(), true);
  group->SetSiblingIndex(target.siblingIndex);
  co_await lv::engine::NextFrame();
  // The canvas and the inner rectangle are tested only after the wait, because either may have
  // been destroyed during that frame.
  if (canvas) {
    canvas->SetOverrideSorting(target.overrideSorting);
    canvas->SetSortingOrder(target.sortingOrder);
  }
  if (child) {
    // With both offsets at zero the rectangle exactly fills its anchors: (0,0) to (1,1) covers the
    // whole parent, while (0.5,0) to (1,1) would cover the right half.
    child->SetAnchorMin(target.anchorMin);
    child->SetAnchorMax(target.anchorMax);
    child->SetOffsetMin({0, 0});
    child->SetOffsetMax({0, 0});
  }
}

void ChatMigrationInfo::SetActiveSlot(SlotMigrationIndex index, bool active) {
  const auto at = static_cast<std::int32_t>(index);
  if (at < 0 || static_cast<std::size_t>(at) >= slots.size()) return;
  lv::engine::GameObject* slot = slots[static_cast<std::size_t>(at)].Get();
  if (slot != nullptr && slot->activeSelf() != active) slot->SetActive(active);
}

// Each migrator checks the index against its own target list, so one group can move while the
// other only logs.
void ChatMigrationInfo::MigrateAll(SlotMigrationIndex index) {
  ChatPanelMigrator.Mirgrate(index);
  SmallChatMigrator.Mirgrate(index);
}

// ---- compact-chat routing

void SmallChatManager::SetActionSmallChat(const std::vector<SmallChatPanel*>& pages) {
  std::lock_guard guard(lock_);
  for (SmallChatPanel* page : pages) {
    if (page == nullptr) continue;
    const ChatRoomCategory category = page->SmallChatCategory();
    const auto held = smallChatDict.find(category);
    if (held != smallChatDict.end() && held->second.Get() == page) continue;
    if (held != smallChatDict.end()) {
      lv::engine::Debug::LogWarning("[SmallChatManager] Two compact-chat pages of the category " +
                                    std::to_string(static_cast<int>(category)) + "; the second is left out");
      continue;
    }
    smallChatDict.emplace(category, Ref<SmallChatPanel>(page));
  }
}

void SmallChatManager::SetActionSmallChat() {
  // The pages were registered by the compact chat that owns this router.
}

void SmallChatManager::OnSmallChatReceiveNewMessage(const MessageContent& content) {
  // The lock is held while the pages take the line. A page must not call back into this manager
  // from AddContentToChatBox, since the mutex is not recursive and the thread would block on
  // itself.
  std::lock_guard guard(lock_);
  const auto all = smallChatDict.find(ChatRoomCategory::all);
  if (all != smallChatDict.end() && all->second) {
    all->second->AddContentToChatBox(content);
  } else if (!warnedNoAllPage_) {
    warnedNoAllPage_ = true;
    lv::engine::Debug::LogWarning("[SmallChatManager] The compact chat has no page of all lines");
  }
  // The `all` page has already been given this line above; without the return, a record of that
  // category would be added to it twice.
  if (content.Category == ChatRoomCategory::all) return;
  const auto page = smallChatDict.find(content.Category);
  if (page != smallChatDict.end() && page->second) page->second->AddContentToChatBox(content);
}

SmallChatPanel* SmallChatManager::PageOf(ChatRoomCategory category) const {
  std::lock_guard guard(lock_);
  const auto page = smallChatDict.find(category);
  return page == smallChatDict.end() ? nullptr : page->second.Get();
}

// ---- routine queue

void DynamicChatCoroutineQueue::Enqueue(lv::engine::RoutineBody routine, lv::engine::CancellationToken token) {
  queue_.emplace_back(std::move(routine), std::move(token));
  // With three workers busy, a fourth routine just stays in the queue, and the first worker to
  // finish its current one picks it up.
  if (workerCount < workerLimit) Worker(Ref<DynamicChatCoroutineQueue>(this), stop_.Token()).Forget();
}

lv::engine::Task<void> DynamicChatCoroutineQueue::Worker(Ref<DynamicChatCoroutineQueue> self,
                                                         lv::engine::CancellationToken stop) {
  ++self->workerCount;
  // `self` is tested again on each pass because the queue object may be destroyed while the worker
  // waits below.
  while (self && !self->queue_.empty()) {
    auto [routine, token] = std::move(self->queue_.front());
    self->queue_.pop_front();
    if (token.IsCancellationRequested()) continue;
    lv::engine::Routine running = lv::engine::Routines::Start(*self, std::move(routine));
    lv::engine::CancellationRegistration stopOnCancel = token.Register([running] { running.Stop(); });
    // The predicate watches through a pointer to `running`, which lives in the coroutine's frame
    // and so stays valid across the wait.
    const lv::engine::Routine* watched = &running;
    co_await lv::engine::WaitUntil([watched] { return !watched->IsRunning(); }, stop);
  }
  if (self) --self->workerCount;
}

void DynamicChatCoroutineQueue::OnDestroy() {
  stop_.Cancel();
  queue_.clear();
}

// ---- avatar preloads

void ChatAvatarPreloadManager::EnqueueTask(std::string userId, std::shared_ptr<AvatarData> avatarData) {
  preloadQueue.emplace_back(std::move(userId), std::move(avatarData));
  // ProcessQueue empties the queue before it returns, so each call finds it empty, the size here
  // is 1 and the new pair is taken straight off.
  if (preloadQueue.size() == 1) ProcessQueue();
}

void ChatAvatarPreloadManager::ProcessQueue() {
  // The icons are loaded when a row shows them; a preload only takes its pair off.
  while (!preloadQueue.empty()) preloadQueue.pop_front();
}

}  // namespace Lumaville
