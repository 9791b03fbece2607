#pragma once
// PrivateChatManager: the joined direct channels, one per other player (keyed by that player's user
// id). A player's channel is joined when first needed (a profile's chat button, a chat or
// friend-accept notification, a send to a channel that dropped out), with its newest 100 messages,
// and the private chat panel hears of every channel added. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/chat_records.hpp"

namespace Lumaville {

class ChatChannelGroup;
class JoinLeaveChat;

class PrivateChatManager : public lv::core::WithLifetime {
 public:
  using UserPresence = lv::services::gameserver::UserPresence;
  using OpenPrivateChat = std::function<void(std::string channelId)>;
  using DictValueChange = std::function<void(std::shared_ptr<PrivateChatChannel> channel, bool showImmidiately)>;

  static constexpr int LoadMessageLimit = 100;

  PrivateChatManager(JoinLeaveChat& joinLeaveChat, OpenPrivateChat onOpenPrivateChat, ChatChannelGroup& group);

  // The user's channel id (joined when not held yet); empty when the join failed. Two joins of one
  // user that overlap keep the first channel to complete and tell the panel once.
  lv::engine::Task<std::string> JoinPrivateChat(std::string userId, bool showImmidiately, std::string username);
  lv::engine::Task<void> LoadMessageHistory(std::shared_ptr<ChatChannel> channel);
  // Nothing when the user is held; else a join that does not select the channel.
  lv::engine::Task<void> RejoinPrivateChat(std::string senderId, std::string senderName);
  void OnRecieveJoinPrivateChat(std::string senderId, std::string senderName);
  // On the main thread: joins when channelId is empty, then opens the chat panel on the channel.
  void OnSelectPrivateChatFromProfile(std::string userId, std::string username, std::string channelId);
  std::shared_ptr<PrivateChatChannel> GetPrivateChatChannelByUserId(const std::string& userId) const;
  void OnReceiveChatChannelPresence(const std::string& channelId, const std::string& otherUserId,
                                    const std::vector<UserPresence>& joins, const std::vector<UserPresence>& leaves);
  void OnUserLeaveChat(const std::string& userId);
  void AddOnPrivateChatDictValueChange(DictValueChange callback) { onPrivateChatDictValueChange_ = std::move(callback); }

  const std::map<std::string, std::shared_ptr<PrivateChatChannel>>& CurrentJoinedPrivateChannelDict() const {
    return currentJoinedPrivateChannelDict_;
  }

 private:
  lv::engine::Task<void> OpenFromProfile(std::string userId, std::string username, std::string channelId);

  JoinLeaveChat& joinLeaveChat_;
  OpenPrivateChat onOpenPrivateChat_;
  ChatChannelGroup& chatChannelGroup_;
  DictValueChange onPrivateChatDictValueChange_;
  std::map<std::string, std::shared_ptr<PrivateChatChannel>> currentJoinedPrivateChannelDict_;
};

}  // namespace Lumaville
