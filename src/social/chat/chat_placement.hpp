#pragma once
// The pieces around the chat panel and the compact chat: the slot migration that moves both chat
// groups between the HUD's slots while a full-screen game runs (SlotMigrationIndex,
// MigrationTargetInfo, UISlotMigrator, ChatMigrationInfo), the compact-chat router
// (SmallChatManager), the scene-wide queue of frame routines with three workers
// (DynamicChatCoroutineQueue) and the chat panel's avatar preload queue (ChatAvatarPreloadManager,
// which takes queued pairs off without loading them). Main thread, except
// SmallChatManager::OnSmallChatReceiveNewMessage.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/mono_singleton.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "engine/tasks.hpp"
#include "social/chat/chat_manager.hpp"

namespace lv::engine {
class GameObject;
class RectTransform;
namespace ui {
class Canvas;
}
}  // namespace lv::engine

namespace Lumaville {

class AvatarData;
struct MessageContent;
class SmallChatPanel;

enum class SlotMigrationIndex : std::int32_t { None = -1, MainGame = 0, ExternalGame = 1, ExtenalMain = 2 };

// One slot a chat group can be moved into.
struct MigrationTargetInfo {
  lv::engine::Ref<lv::engine::RectTransform> parent;
  lv::engine::Vector2 anchorMin{0, 0};
  lv::engine::Vector2 anchorMax{1, 1};
  std::int32_t siblingIndex = 0;
  bool overrideSorting = false;
  std::int32_t sortingOrder = 0;
};

// Moves one group (and stretches its optional inner rectangle) into the slot of an index.
class UISlotMigrator {
 public:
  lv::engine::Ref<lv::engine::RectTransform> groupTransform;
  lv::engine::Ref<lv::engine::RectTransform> childTransform;  // optional
  lv::engine::Ref<lv::engine::ui::Canvas> canvas;
  std::vector<MigrationTargetInfo> targetInfos;  // by SlotMigrationIndex

  // Re-parents the group now; its canvas sorting and the inner rectangle follow one frame later.
  // An index without a target is logged and changes nothing.
  void Mirgrate(SlotMigrationIndex index);

 private:
  static lv::engine::Task<void> MoveGroup(lv::engine::Ref<lv::engine::RectTransform> group,
                                          lv::engine::Ref<lv::engine::RectTransform> child,
                                          lv::engine::Ref<lv::engine::ui::Canvas> canvas, MigrationTargetInfo target);
};

class ChatMigrationInfo : public lv::engine::Behaviour {
 public:
  std::vector<lv::engine::Ref<lv::engine::GameObject>> slots;  // by SlotMigrationIndex
  UISlotMigrator ChatPanelMigrator;
  UISlotMigrator SmallChatMigrator;

  // Activates or deactivates the slot's object when its state differs; nothing for an index
  // outside `slots`.
  void SetActiveSlot(SlotMigrationIndex index, bool active);
  // Both groups to the index.
  void MigrateAll(SlotMigrationIndex index);
};

// Routes each received line to the compact chat's pages: the `all` page and the page of its
// category.
class SmallChatManager : public SmallChatFeed {
 public:
  // Registers each page under its category; a page held already is skipped, a second page of one
  // category is logged and skipped.
  void SetActionSmallChat(const std::vector<SmallChatPanel*>& pages);
  // The pages of the HUD's compact chat (none without a HUD).
  void SetActionSmallChat() override;
  // Any thread: under the manager's lock, the `all` page and the record's category page take the
  // line. Without an `all` page (logged once) only the category page does.
  void OnSmallChatReceiveNewMessage(const MessageContent& content) override;

  SmallChatPanel* PageOf(ChatRoomCategory category) const;

 private:
  std::map<ChatRoomCategory, lv::engine::Ref<SmallChatPanel>> smallChatDict;
  mutable std::mutex lock_;
  bool warnedNoAllPage_ = false;
};

// Runs frame routines on its own object, at most three at a time, in the order they were queued.
class DynamicChatCoroutineQueue : public MonoSingleton<DynamicChatCoroutineQueue> {
 public:
  static constexpr int workerLimit = 3;

  // A routine whose token is cancelled while it waits never starts; one cancelled while it runs
  // is stopped.
  void Enqueue(lv::engine::RoutineBody routine, lv::engine::CancellationToken token);

  int WorkerCount() const { return workerCount; }
  std::size_t QueuedCount() const { return queue_.size(); }

 protected:
  void OnDestroy() override;

 private:
  static lv::engine::Task<void> Worker(lv::engine::Ref<DynamicChatCoroutineQueue> self,
                                       lv::engine::CancellationToken stop);

  std::deque<std::pair<lv::engine::RoutineBody, lv::engine::CancellationToken>> queue_;
  int workerCount = 0;
  lv::engine::CancellationTokenSource stop_;
};

// The chat panel's queue of avatar preloads: pairs are taken off in order and nothing is loaded.
class ChatAvatarPreloadManager {
 public:
  void EnqueueTask(std::string userId, std::shared_ptr<AvatarData> avatarData);
  std::size_t QueuedCount() const { return preloadQueue.size(); }

 private:
  void ProcessQueue();
  std::deque<std::pair<std::string, std::shared_ptr<AvatarData>>> preloadQueue;
};

}  // namespace Lumaville
