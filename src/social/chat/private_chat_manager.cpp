/*
 * Joins direct channels and keeps the joined ones in a map keyed by the other player's user id.
 * Notifications, rejoins and profile clicks all end in JoinPrivateChat, which joins, loads
 * history, stores the channel and then tells the panel. Presences go to the stored channel, or
 * wait in the channel group until its join completes. The map has no lock, so work from outside is
 * queued to the main thread before it joins.
 */
#include "social/chat/private_chat_manager.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "net/realtime/network_service.hpp"
#include "social/chat/chat_channel.hpp"

namespace Lumaville {

using lv::engine::Task;

PrivateChatManager::PrivateChatManager(JoinLeaveChat& joinLeaveChat, OpenPrivateChat onOpenPrivateChat,
                                       ChatChannelGroup& group)
    : joinLeaveChat_(joinLeaveChat),
      onOpenPrivateChat_(std::move(onOpenPrivateChat)),
      chatChannelGroup_(group) {}

Task<std::string> PrivateChatManager::JoinPrivateChat(std::string userId, bool showImmidiately, std::string username) {
  if (auto it = currentJoinedPrivateChannelDict_.find(userId); it != currentJoinedPrivateChannelDict_.end()) {
    co_return it->second->ChannelId();
  }
  std::shared_ptr<PrivateChatChannel> channel = co_await joinLeaveChat_.JoinPrivateChat(userId, username);
  if (!channel) co_return std::string();
  // The group keeps the first object of a channel id: use that one, so that the panel, the group
  // and this map share the channel.
  if (auto registered = chatChannelGroup_.GetPrivateChatChannel(channel->ChannelId())) channel = registered;
  // Each co_await lets other work run, so the map is checked again after it. If a notification and
  // a profile click both pass the first check for one user, the first to reach the store wins; the
  // other returns the stored id and does not call the panel.
  if (auto it = currentJoinedPrivateChannelDict_.find(userId); it != currentJoinedPrivateChannelDict_.end()) {
    co_return it->second->ChannelId();
  }
  co_await LoadMessageHistory(channel);
  if (auto it = currentJoinedPrivateChannelDict_.find(userId); it != currentJoinedPrivateChannelDict_.end()) {
    co_return it->second->ChannelId();
  }
  // Stored only after the history attempt, so the panel's callback sees a channel that already has
  // its loaded messages.
  currentJoinedPrivateChannelDict_[userId] = channel;
  if (onPrivateChatDictValueChange_) onPrivateChatDictValueChange_(channel, showImmidiately);
  // The player's presence can arrive while the join is still running. OnReceiveChatChannelPresence
  // then leaves it with the group; it is applied here and removed so that it is not applied again.
  if (chatChannelGroup_.HasMissingUser(channel->ChannelId(), userId)) {
    channel->OnReceiveMissingJoinedUser();
    chatChannelGroup_.RemoveMissingUser(channel->ChannelId(), userId);
  }
  co_return channel->ChannelId();
}

Task<void> PrivateChatManager::LoadMessageHistory(std::shared_ptr<ChatChannel> channel) {
  std::string id = channel->ChannelId();
  std::string noCursor;
  auto page = co_await NetworkService::GetChatMessageHistory(id, LoadMessageLimit, false, noCursor);
  // A failed load is not fatal: JoinPrivateChat goes on to store the channel, just without this
  // page.
  if (!page) {
    lv::engine::Debug::LogWarning("The history of the private chat " + id + " did not load");
    co_return;
  }
  channel->ReceivedChannelMessageHistory(*page, ChatRoomCategory::direct);
}

Task<void> PrivateChatManager::RejoinPrivateChat(std::string senderId, std::string senderName) {
  if (currentJoinedPrivateChannelDict_.count(senderId)) co_return;
  std::string id = co_await JoinPrivateChat(std::move(senderId), false, std::move(senderName));
  (void)id;
}

void PrivateChatManager::OnRecieveJoinPrivateChat(std::string senderId, std::string senderName) {
  if (currentJoinedPrivateChannelDict_.count(senderId)) return;
  // The queued call may run after the manager is destroyed, so it holds a lifetime handle instead
  // of this, and copies of the strings.
  const lv::core::LifetimePtr<PrivateChatManager> alive = AliveSelf(this);
  lv::engine::MainThreadDispatcher::Enqueue([alive, senderId, senderName]() {
    if (PrivateChatManager* self = alive.Get()) {
      Task<std::string> join = self->JoinPrivateChat(senderId, false, senderName);
      std::move(join).Forget();
    }
  });
}

void PrivateChatManager::OnSelectPrivateChatFromProfile(std::string userId, std::string username,
                                                        std::string channelId) {
  const lv::core::LifetimePtr<PrivateChatManager> alive = AliveSelf(this);
  lv::engine::MainThreadDispatcher::Enqueue([alive, userId, username, channelId]() {
    if (PrivateChatManager* self = alive.Get()) self->OpenFromProfile(userId, username, channelId).Forget();
  });
}

Task<void> PrivateChatManager::OpenFromProfile(std::string userId, std::string username, std::string channelId) {
  // An id from the caller skips the join. A failed join leaves the id empty and it is still passed
  // on, so the callback must accept an empty id.
  if (channelId.empty()) channelId = co_await JoinPrivateChat(std::move(userId), true, std::move(username));
  if (onOpenPrivateChat_) onOpenPrivateChat_(channelId);
}

std::shared_ptr<PrivateChatChannel> PrivateChatManager::GetPrivateChatChannelByUserId(const std::string& userId) const {
  auto it = currentJoinedPrivateChannelDict_.find(userId);
  return it == currentJoinedPrivateChannelDict_.end() ? nullptr : it->second;
}

void PrivateChatManager::OnReceiveChatChannelPresence(const std::string& channelId, const std::string& otherUserId,
                                                      const std::vector<UserPresence>& joins,
                                                      const std::vector<UserPresence>& leaves) {
  // Looked up by the other player's id; channelId matters only for a presence that has to wait in
  // the group.
  if (auto channel = GetPrivateChatChannelByUserId(otherUserId)) {
    channel->OnReceiveChannelMessage(joins, leaves);
    return;
  }
  chatChannelGroup_.OnReceiveMissingChannelUserPresence(channelId, joins, leaves);
}

// Other holders of the shared channel keep it alive. After the erase, the next JoinPrivateChat for
// this user joins again instead of returning the old id.
void PrivateChatManager::OnUserLeaveChat(const std::string& userId) { currentJoinedPrivateChannelDict_.erase(userId); }

}  // namespace Lumaville
