#pragma once
// MainGameChatManager: the chat module of the main scene and the entry point of every other feature
// into chat. It builds and wires the chat parts (the channel group, the joins, the message flow,
// private chat, the notice poster), receives the facade's channel messages and presences, and
// offers sending, local system lines, bubbles, club chat joining and leaving, the private chat
// entry points and the joins on each match and after a reconnect.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/tasks.hpp"
#include "net/realtime/chat_records.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/chat/chat_record_notice.hpp"
#include "social/chat/private_chat_manager.hpp"

namespace Lumaville {

class ChatMessageSender;

class MainGameChatManager {
 public:
  MainGameChatManager();
  ~MainGameChatManager();
  MainGameChatManager(const MainGameChatManager&) = delete;
  MainGameChatManager& operator=(const MainGameChatManager&) = delete;

  // The module of the main scene (none outside it).
  static MainGameChatManager* Current();
  // The HUD's chat host (none before the module is initialised).
  ChatHostView* ChatHost() const { return chatUiMainGame_; }

  // Registers the facade's receivers, takes the HUD's chat host and panel (either may be absent),
  // lets the compact chat set up and reads the announcement setting.
  lv::engine::Task<void> InitializeModule(ChatHostView* chatUiMainGame, ChatPanelView* chatPanel,
                                          bool announcementNotices);
  lv::engine::Task<void> InitChatRoomOnJoinedMatch(std::string matchId);
  lv::engine::Task<void> OnReconnectSocket();
  void SetupAnnouncementNoticeSetting(bool on) { chatMessageManager_.SetAnnouncementNotices(on); }

  // Incoming (the facade's receivers).
  void OnReceiveNakamaChannelMessage(const MessageContent& content);
  void OnUserJoinLeaveChatChannel(const lv::services::gameserver::IChannelPresenceEvent& presence);
  void OnOpenPrivateMessage(std::string channelId);

  // Outgoing and local.
  lv::engine::Task<void> SendChatMessage(MessageContent content, std::string channelId);
  // A local line in the system list (nothing is sent).
  void SendSystemMessage(std::string messageText, bool isRichText);
  // The same on the current module, rich text; nothing outside the main scene (the toasts' echo).
  static void SendSystemLine(const std::string& text);
  // A line a feature composes (megaphone, club activity): no send limit, no censoring.
  void ManualSendChatMessage(std::string messageText, ChatRoomCategory category, MessageCode code, bool isRichText);
  lv::engine::Task<void> ManualSendChatMessageAsync(std::string messageText, ChatRoomCategory category,
                                                    MessageCode code);
  void ManualShowBubbleMessage(MessageContent content) { chatMessageManager_.ShowBubbleChat(std::move(content)); }

  // Channels.
  lv::engine::Task<void> JoinClubChat();
  // Leaves the club channel and empties the club chat, whether or not the server confirmed it.
  lv::engine::Task<void> LeaveClubChat();
  lv::engine::Task<void> LoadChatHistory(std::shared_ptr<ChatChannel> channel);
  ChatMessageList* GetMessageContentsByCategory(ChatRoomCategory category) {
    return chatMessageManager_.GetMessageContentListByCategory(category);
  }

  // Private chat entry points.
  void OnSelectPrivateChatFromProfile(std::string userId, std::string username);
  void JoinPrivateChat(std::string senderId, std::string senderUsername);
  lv::engine::Task<void> RejoinPrivateChat(std::string senderId, std::string senderUsername);
  lv::engine::Task<bool> LeavePrivateChatChannel(std::string channelId, std::string userId);
  void AddOnPrivateChatDictValueChange(PrivateChatManager::DictValueChange callback) {
    privateChatManager_.AddOnPrivateChatDictValueChange(std::move(callback));
  }

  ChatChannelGroup& GetChatChannelGroup() { return chatChannelGroup_; }
  ::Lumaville::NoticeMessage& NoticeMessage() { return noticeMessage_; }
  ChatMessageManager& GetChatMessageManager() { return chatMessageManager_; }
  JoinLeaveChat& GetJoinLeaveChat() { return joinLeaveChat_; }
  PrivateChatManager& GetPrivateChatManager() { return privateChatManager_; }
  ChatMessageSender& Sender() { return *sender_; }
  // The compact chat's feed (the compact chat sets itself).
  void SetSmallChat(SmallChatFeed* smallChat) { chatMessageManager_.SetSmallChat(smallChat); smallChat_ = smallChat; }
  void SetBubbleFinder(ChatMessageManager::BubbleFinder finder) { chatMessageManager_.SetBubbleFinder(std::move(finder)); }

 private:
  ChatChannelGroup chatChannelGroup_;
  SmallChatFeed* smallChat_ = nullptr;
  JoinLeaveChat joinLeaveChat_;
  ChatMessageManager chatMessageManager_;
  PrivateChatManager privateChatManager_;
  ::Lumaville::NoticeMessage noticeMessage_;
  std::unique_ptr<ChatMessageSender> sender_;
  ChatHostView* chatUiMainGame_ = nullptr;
  ChatPanelView* chatPanel_ = nullptr;
  std::mutex receiveLock_;
  std::mutex openLock_;
};

}  // namespace Lumaville
