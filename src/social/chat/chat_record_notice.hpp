#pragma once
// NoticeMessage: the poster of server-wide notices into the world channel. A notice is a record of
// code Notice whose LogMessage names "notice_" + the notice type with localized arguments; every
// receiver resolves its text. A notice posted before the world channel is joined is dropped with a
// log line.
#include <functional>
#include <string>
#include <vector>

#include "engine/tasks.hpp"
#include "net/realtime/chat_records.hpp"

namespace Lumaville {

class ChatChannelGroup;

class NoticeMessage {
 public:
  using Send = std::function<lv::engine::Task<void>(MessageContent, std::string)>;
  static constexpr ChatRoomCategory NoticeChatCategory = ChatRoomCategory::world;

  NoticeMessage(Send send, ChatChannelGroup& chatChannelGroup);

  // Posts the notice on the main thread; returns at once. A failed send is not reported.
  void SendNoticeMessage(NoticeType noticeType, std::vector<LogMessageArgs> objects);
  // The notice of an item: the player's name, the colour code of the item's tier and the item id
  // (shown as its name). An item the master data does not know posts nothing (logged).
  void SendGetItemNotice(NoticeType type, std::string itemId);

  // The record SendNoticeMessage posts (the local player's sender fields).
  static MessageContent BuildNotice(NoticeType noticeType, std::vector<LogMessageArgs> objects);
  // The record of a notice the world posts itself: no sender, one Default argument per text.
  static MessageContent BuildWorldNotice(NoticeType noticeType, const std::vector<std::string>& texts);

 private:
  Send send_;
  ChatChannelGroup& chatChannelGroup_;
  std::string channelId_;
};

}  // namespace Lumaville
