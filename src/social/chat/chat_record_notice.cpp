/*
 * Builds notice records and posts them to the world channel. The public senders check their input
 * and the channel, build the record at once, and queue only the sending on the main thread. There
 * a detached coroutine awaits the send function and turns a failure into a log line, so callers
 * learn nothing of the outcome.
 */
#include "social/chat/chat_record_notice.hpp"

#include <utility>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_record_text.hpp"
#include "social/chat/chat_town.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

LogMessage NoticeLog(NoticeType noticeType, std::vector<LogMessageArgs> objects) {
  LogMessage log;
  log.localizeKey = "notice_" + std::string(lv::EnumName(noticeType));
  log.logArgs = std::move(objects);
  return log;
}

// The arguments are taken by value because the coroutine is detached and can outlive the lambda
// that started it.
Task<void> PostNotice(NoticeMessage::Send send, MessageContent content, std::string channelId) {
  std::exception_ptr error;
  try {
    co_await send(std::move(content), std::move(channelId));
  } catch (...) {
    // The exception is caught here since no one awaits this task; the log line records the failure
    // but not its cause.
    error = std::current_exception();
  }
  if (error) lv::engine::Debug::LogWarning("A notice was not posted");
}

}  // namespace

NoticeMessage::NoticeMessage(Send send, ChatChannelGroup& chatChannelGroup)
    : send_(std::move(send)), chatChannelGroup_(chatChannelGroup) {}

MessageContent NoticeMessage::BuildNotice(NoticeType noticeType, std::vector<LogMessageArgs> objects) {
  MessageContent content = MessageContentExtension::NewLocalPlayerRecord();
  content.LogMessage = NoticeLog(noticeType, std::move(objects));
  content.Category = NoticeChatCategory;
  content.Code = MessageCode::Notice;
  content.IsRichText = true;
  return content;
}

MessageContent NoticeMessage::BuildWorldNotice(NoticeType noticeType, const std::vector<std::string>& texts) {
  std::vector<LogMessageArgs> args;
  for (const std::string& text : texts) args.emplace_back(boost::json::string(text), LogMessageType::Default);
  MessageContent content;
  content.LogMessage = NoticeLog(noticeType, std::move(args));
  content.Category = NoticeChatCategory;
  content.Code = MessageCode::Notice;
  content.IsRichText = true;
  return content;
}

void NoticeMessage::SendNoticeMessage(NoticeType noticeType, std::vector<LogMessageArgs> objects) {
  // The channel id is looked up on first use and kept. A failed lookup leaves it empty, so the
  // next notice tries again.
  if (channelId_.empty()) channelId_ = chatChannelGroup_.GetChannelIdByCategory(NoticeChatCategory);
  if (channelId_.empty()) {
    lv::engine::Debug::LogWarning("A notice posted before the world chat is joined is dropped: notice_" +
                                  std::string(lv::EnumName(noticeType)));
    return;
  }
  // The record is built before queuing, so it carries the player's name and avatar as they were at
  // the call, not when the main thread gets to it.
  MessageContent content = BuildNotice(noticeType, std::move(objects));
  // The lambda captures copies and not `this`, so a queued notice can still be sent after this
  // object is destroyed.
  Send send = send_;
  std::string channelId = channelId_;
  lv::engine::MainThreadDispatcher::Enqueue([send, content = std::move(content), channelId]() {
    if (send) PostNotice(send, content, channelId).Forget();
  });
}

void NoticeMessage::SendGetItemNotice(NoticeType type, std::string itemId) {
  auto item = ChatTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  if (!item) {
    lv::engine::Debug::LogWarning("A notice of an unknown item is not posted: " + itemId);
    return;
  }
  // The order matters, since the localized text takes its arguments by position: name first, tier
  // colour second, item id third.
  std::vector<LogMessageArgs> args;
  args.emplace_back(boost::json::string(PlayerData::Name), LogMessageType::Default);
  args.emplace_back(boost::json::string(ItemUtils::GetItemTierColorCode(item->masterItem.tier).first),
                    LogMessageType::Default);
  args.emplace_back(boost::json::string(itemId), LogMessageType::Item);
  SendNoticeMessage(type, std::move(args));
}

}  // namespace Lumaville
