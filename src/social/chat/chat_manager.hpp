#pragma once
// ChatMessageManager: the chat module's message flow. Every accepted record is settled on the main
// thread: its category, the kept lists (100 per category and per private channel), the chat panel,
// the compact chat and the sender's bubble; notices get their text (and the announcement when the
// setting is on) and the club consequences of event records run one at a time. It also writes
// records, joining the channel again once when the server says it is not joined, and loads the
// history of world and club channels.
//
// What the panels read: GetMessageContentListByCategory (the kept list of system, world, zone and
// club) and, for a private chat, its channel's CurrentSetMessages. What they hear: the views below.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "core/task_queue.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/chat_records.hpp"

namespace Lumaville {

class ChatChannelGroup;
class JoinLeaveChat;

// The chat panel as the message flow tells it.
class ChatPanelView {
 public:
  virtual ~ChatPanelView() = default;
  // A new record; `list` is the kept list it went into (none when it went into no list).
  virtual void OnReceiveNewMessage(const MessageContent& content, const ChatMessageList* list) = 0;
  // The category's channel changed (the club chat joined).
  virtual void RefeshChatCategory(ChatRoomCategory /*category*/) {}
  // The category's lines are gone (the club chat left).
  virtual void ClearChatByCategory(ChatRoomCategory /*category*/) {}
  // A warning in the panel's message area (the send limit's), shown for 3000 ms; while one is on
  // show a new one is not shown.
  virtual void ShowWarningMessage(const std::string& /*text*/) {}
};

// The compact chat of the HUD as the message flow feeds it.
class SmallChatFeed {
 public:
  virtual ~SmallChatFeed() = default;
  virtual void OnSmallChatReceiveNewMessage(const MessageContent& content) = 0;
  // Called once by the chat module's initialisation.
  virtual void SetActionSmallChat() {}
};

// The HUD's host of the chat panel.
class ChatHostView {
 public:
  virtual ~ChatHostView() = default;
  // The chat panel's popup is on show.
  virtual bool IsOpeningChat() const = 0;
  virtual void OpenChatPanel(ChatRoomCategory category, std::string channelId) = 0;
};

// The speech bubble a character carries.
class ChatBubbleView {
 public:
  virtual ~ChatBubbleView() = default;
  virtual void ShowByMessageContent(const MessageContent& content) = 0;
};

class ChatMessageManager : public lv::core::WithLifetime {
 public:
  static constexpr std::size_t MessageLimit = 100;

  // The bubble of the player character of a user id (the local one for the local player's id);
  // none without such a character.
  using BubbleFinder = std::function<ChatBubbleView*(const std::string& userId)>;
  // Leaves the club channel and clears its messages (MainGameChatManager::LeaveClubChat).
  using ClubChatLeaver = std::function<lv::engine::Task<void>()>;

  ChatMessageManager(ChatChannelGroup& chatChannelGroup, SmallChatFeed* smallChatManager,
                     JoinLeaveChat& joinLeaveChat);

  void SetChatUIObject(ChatHostView* chatUiMainGame, ChatPanelView* chatPanel);
  void SetSmallChat(SmallChatFeed* smallChatManager) { smallChatManager_ = smallChatManager; }
  void SetBubbleFinder(BubbleFinder finder) { bubbleFinder_ = std::move(finder); }
  void SetClubChatLeaver(ClubChatLeaver leaver) { clubChatLeaver_ = std::move(leaver); }

  // Accepts a record from any thread; it is handled on the main thread: at once there (the
  // socket's events arrive there), else at the next tick. The handling tells the panel, the
  // compact chat and the bubble in the same pass, so a line reaches the main thread once.
  void OnReceiveMessage(MessageContent content);
  // Shows the record in the bubble over its sender (on the main thread: at once there).
  void ShowBubbleChat(MessageContent content);
  lv::engine::Task<void> SendMessage(MessageContent content, std::string channelId);
  lv::engine::Task<void> LoadChatHistory(ChatRoomCategory category, std::shared_ptr<ChatChannel> channel);

  // The kept list of system, world, zone or club; none for any other category.
  ChatMessageList* GetMessageContentListByCategory(ChatRoomCategory category);
  void ClearMessageContent(ChatRoomCategory category);
  void SetAnnouncementNotices(bool on) { isAnnouncementNotice_ = on; }
  bool IsAnnouncementNotices() const { return isAnnouncementNotice_; }
  bool IsRejoin() const { return isRejoin_; }

  // Raised with true when the local player is promoted in the club, false when demoted.
  static lv::Event<bool> OnPromoteDemote;
  // Raised after the local player was removed from the club and the data was refreshed.
  static lv::Event<> OnKick;
  // The chat badge: a record arrived while the chat panel was closed (the panel clears it).
  static bool HasUnreadChat();
  static void SetUnreadChat(bool on);
  // Drops every subscriber of both (a restart of the game).
  static void Clear();

  // The handling of one event record (run in arrival order from the code queue).
  lv::engine::Task<void> HandleMessageCode(MessageContent content);
  // Whether the event records are all handled (tests).
  bool IsHandlingCodes() const { return messagequeueHandle_.IsProcessing(); }

 private:
  void HandleOnMainThread(MessageContent content);
  lv::engine::Task<void> RejoinSendingChatChannel(MessageContent content, std::string channelId);
  lv::engine::Task<void> RefreshDataOnLeave();
  // Refreshes the player's record and reports whether it still names a club.
  static lv::engine::Task<bool> RefreshAndCheckStillInClub();
  static void StoreWithLimit(ChatMessageList& list, MessageContent content);

  ChatChannelGroup& chatChannelGroup_;
  SmallChatFeed* smallChatManager_;
  JoinLeaveChat& joinLeaveChat_;
  ChatHostView* chatUiMainGame_ = nullptr;
  ChatPanelView* chatPanel_ = nullptr;
  BubbleFinder bubbleFinder_;
  ClubChatLeaver clubChatLeaver_;
  std::map<ChatRoomCategory, std::shared_ptr<ChatMessageList>> messageContentDict_;
  bool isRejoin_ = false;
  bool isAnnouncementNotice_ = false;
  Tools::UnitaskQueueExecution messagequeueHandle_;
};

}  // namespace Lumaville
