/*
 * Joins the parts of the chat module and routes traffic between them, the network callbacks and
 * the views. Incoming messages for known channels go to chatMessageManager_, and presence events
 * go to the private chat manager, the club channel or the group's store for unknown channels.
 * Outgoing records, from sender_ or the notices, meet in SendChatMessage. The parts share
 * chatChannelGroup_, and InitializeModule must run before network events or views reach the
 * module.
 */
#include "social/chat/main_game_chat_manager.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_sender.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {
// Set by the newest manager's constructor and not owning; null when no manager stands.
MainGameChatManager* current = nullptr;
}  // namespace

MainGameChatManager* MainGameChatManager::Current() { return current; }

// The parts call each other through lambdas that capture this, so history loading, opening private
// chats and notice sends all come back through the manager's own methods. The message manager
// starts with a null view, which InitializeModule fills in later.
MainGameChatManager::MainGameChatManager()
    : joinLeaveChat_(chatChannelGroup_, [this](std::shared_ptr<ChatChannel> channel) { return LoadChatHistory(channel); }),
      chatMessageManager_(chatChannelGroup_, nullptr, joinLeaveChat_),
      privateChatManager_(joinLeaveChat_, [this](std::string channelId) { OnOpenPrivateMessage(std::move(channelId)); },
                          chatChannelGroup_),
      noticeMessage_([this](MessageContent content, std::string channelId) {
                       return SendChatMessage(std::move(content), std::move(channelId));
                     },
                     chatChannelGroup_),
      sender_(std::make_unique<ChatMessageSender>(*this)) {
  // Leaving club chat also clears stored messages and the panel, so the message manager is given
  // the manager's full LeaveClubChat rather than the channel leave alone.
  chatMessageManager_.SetClubChatLeaver([this]() { return LeaveClubChat(); });
  current = this;
}

MainGameChatManager::~MainGameChatManager() {
  // Only the current manager clears the callbacks: if a newer one has taken over, clearing them
  // here would cut off its events. They capture this, so they must not stay registered after its
  // destruction.
  if (current == this) {
    current = nullptr;
    NetworkService::AddEventOnReceiveChannelMessageUpdate(nullptr);
    NetworkService::AddEventOnReceiveChannelPresenceUpdate(nullptr);
  }
}

// Contains no await, so callbacks, views and notices are set in one run. The views are kept as
// plain pointers and may be null; later uses in this class test them.
Task<void> MainGameChatManager::InitializeModule(ChatHostView* chatUiMainGame, ChatPanelView* chatPanel,
                                                 bool announcementNotices) {
  NetworkService::AddEventOnReceiveChannelMessageUpdate(
      [this](const MessageContent& content) { OnReceiveNakamaChannelMessage(content); });
  NetworkService::AddEventOnReceiveChannelPresenceUpdate(
      [this](const lv::services::gameserver::IChannelPresenceEvent& presence) { OnUserJoinLeaveChatChannel(presence); });
  chatUiMainGame_ = chatUiMainGame;
  chatPanel_ = chatPanel;
  chatMessageManager_.SetChatUIObject(chatUiMainGame, chatPanel);
  // The panel binds its input row itself; until then its warnings are the sender's way to it.
  sender_->Init(chatPanel, nullptr, nullptr, nullptr, nullptr);
  if (smallChat_ != nullptr) smallChat_->SetActionSmallChat();
  chatMessageManager_.SetAnnouncementNotices(announcementNotices);
  co_return;
}

Task<void> MainGameChatManager::InitChatRoomOnJoinedMatch(std::string matchId) {
  co_await joinLeaveChat_.InitChatRoomOnJoinedNewMatch(std::move(matchId));
}

// Rejoining is left to joinLeaveChat_, and this task ends only when the refresh does.
Task<void> MainGameChatManager::OnReconnectSocket() { co_await joinLeaveChat_.RefreshChatChannelOnReconnectSocket(); }

// ---- incoming

void MainGameChatManager::OnReceiveNakamaChannelMessage(const MessageContent& content) {
  {
    // The lock covers just the lookup; a message whose channel isn't in the group is dropped.
    std::lock_guard lock(receiveLock_);
    if (!chatChannelGroup_.GetChannelByChannelId(content.ChannelId)) return;
  }
  // Handed on outside the lock: the handling runs at once on the main thread.
  chatMessageManager_.OnReceiveMessage(content);
}

void MainGameChatManager::OnUserJoinLeaveChatChannel(const lv::services::gameserver::IChannelPresenceEvent& presence) {
  auto channel = chatChannelGroup_.GetChannelByChannelId(presence.ChannelId);
  if (!channel) {
    // Presence can arrive before its channel is in the group, so it is handed to the group instead
    // of being lost.
    chatChannelGroup_.OnReceiveMissingChannelUserPresence(presence.ChannelId, presence.Joins, presence.Leaves);
    return;
  }
  // Private channels are tested before the room category, and the return keeps their presence away
  // from the club update.
  if (auto priv = chatChannelGroup_.GetPrivateChatChannel(presence.ChannelId)) {
    // The channel names its other player; the local player's own presence is never the remote's.
    privateChatManager_.OnReceiveChatChannelPresence(presence.ChannelId, priv->RemoteUserId, presence.Joins,
                                                     presence.Leaves);
    return;
  }
  // Presence in other room categories is ignored.
  if (channel->RoomCategory() == ChatRoomCategory::club) channel->UpdateChannelPresence(presence.Joins, presence.Leaves);
}

void MainGameChatManager::OnOpenPrivateMessage(std::string channelId) {
  // Lets one request at a time open the panel. Without a host view the request is dropped.
  std::lock_guard lock(openLock_);
  if (chatUiMainGame_ != nullptr) chatUiMainGame_->OpenChatPanel(ChatRoomCategory::direct, std::move(channelId));
}

// ---- outgoing and local

Task<void> MainGameChatManager::SendChatMessage(MessageContent content, std::string channelId) {
  co_await chatMessageManager_.SendMessage(std::move(content), std::move(channelId));
}

// Builds a local record and feeds it straight into the receiving side, so nothing is sent to the
// network and the known-channel check for incoming messages isn't applied. The sender id is the
// fixed word "system" and no sender name is set.
void MainGameChatManager::SendSystemMessage(std::string messageText, bool isRichText) {
  MessageContent content;
  content.Message = std::move(messageText);
  content.ChannelId = chatChannelGroup_.GetChannelIdByCategory(ChatRoomCategory::system);
  content.SenderId = "system";
  content.Category = ChatRoomCategory::system;
  content.Code = MessageCode::ChatMessage;
  content.IsRichText = isRichText;
  chatMessageManager_.OnReceiveMessage(std::move(content));
}

void MainGameChatManager::SendSystemLine(const std::string& text) {
  // A toast's text may carry markup (a coloured name): its echo is rich text as the toast shows it.
  if (MainGameChatManager* chat = Current()) chat->SendSystemMessage(text, true);
}

void MainGameChatManager::ManualSendChatMessage(std::string messageText, ChatRoomCategory category, MessageCode code,
                                                bool isRichText) {
  // The manual path skips the send limit and word filter; its record comes back through
  // SendChatMessage from the queue.
  sender_->ManualSendMessage(std::move(messageText), category, code, isRichText);
}

Task<void> MainGameChatManager::ManualSendChatMessageAsync(std::string messageText, ChatRoomCategory category,
                                                           MessageCode code) {
  co_await sender_->ManualSendMessageAsync(std::move(messageText), category, code);
}

// ---- channels

Task<void> MainGameChatManager::JoinClubChat() {
  const bool joined = co_await joinLeaveChat_.JoinClubChat();
  // Refreshed only after a successful join, so a failed one leaves the panel as it was.
  if (joined && chatPanel_ != nullptr) chatPanel_->RefeshChatCategory(ChatRoomCategory::club);
}

// The channel is left first and the stored messages and panel lines are cleared after it, so
// messages that arrive while the leave is pending are wiped too.
Task<void> MainGameChatManager::LeaveClubChat() {
  co_await joinLeaveChat_.LeaveChatRoom(ChatRoomCategory::club);
  chatMessageManager_.ClearMessageContent(ChatRoomCategory::club);
  if (chatPanel_ != nullptr) chatPanel_->ClearChatByCategory(ChatRoomCategory::club);
}

// Holds the channel by shared_ptr for the whole load, so it stays alive even if the group drops it
// meanwhile. A null channel ends the task without loading.
Task<void> MainGameChatManager::LoadChatHistory(std::shared_ptr<ChatChannel> channel) {
  if (!channel) co_return;
  co_await chatMessageManager_.LoadChatHistory(channel->RoomCategory(), channel);
}

// ---- private chat

void MainGameChatManager::OnSelectPrivateChatFromProfile(std::string userId, std::string username) {
  // Looked up before userId is moved on in the last call. A user without an open private channel
  // gets an empty channel id.
  auto channel = privateChatManager_.GetPrivateChatChannelByUserId(userId);
  std::string channelId = channel ? channel->ChannelId() : std::string();
  privateChatManager_.OnSelectPrivateChatFromProfile(std::move(userId), std::move(username), std::move(channelId));
}

void MainGameChatManager::JoinPrivateChat(std::string senderId, std::string senderUsername) {
  privateChatManager_.OnRecieveJoinPrivateChat(std::move(senderId), std::move(senderUsername));
}

// Awaitable, unlike JoinPrivateChat: the sender waits for it before looking up the new channel id.
Task<void> MainGameChatManager::RejoinPrivateChat(std::string senderId, std::string senderUsername) {
  co_await privateChatManager_.RejoinPrivateChat(std::move(senderId), std::move(senderUsername));
}

Task<bool> MainGameChatManager::LeavePrivateChatChannel(std::string channelId, std::string userId) {
  const bool left = co_await joinLeaveChat_.LeaveChatRoomByChannelId(std::move(channelId), ChatRoomCategory::direct);
  // The private chat entry is told only when the leave succeeded; on failure it stays and the
  // caller gets false. userId isn't moved, as it is still needed after the await.
  if (left) privateChatManager_.OnUserLeaveChat(userId);
  co_return left;
}

}  // namespace Lumaville
