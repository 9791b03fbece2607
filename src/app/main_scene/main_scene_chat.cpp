/*
 * Forwards the town's chat calls to whichever chat manager is current at that moment. Nothing is
 * kept between calls, so a manager that is replaced or gone needs no notice here. While there is
 * none, commands do nothing, tasks complete at once and queries answer false or empty.
 */
#include "app/main_scene/main_scene_chat.hpp"

#include <utility>

#include "net/realtime/chat_records.hpp"
#include "protocol/shared_enums.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/chat/chat_record_notice.hpp"
#include "social/chat/main_game_chat_manager.hpp"

namespace Lumaville {

// The answer holds only for the moment of the call, so the other methods make the same test
// themselves.
bool MainSceneChat::HasChat() const { return MainGameChatManager::Current() != nullptr; }

// The chat host can be missing although a manager runs; that too reads as closed.
bool MainSceneChat::IsChatOpen() const {
  const MainGameChatManager* chat = MainGameChatManager::Current();
  const ChatHostView* host = chat != nullptr ? chat->ChatHost() : nullptr;
  return host != nullptr && host->IsOpeningChat();
}

void MainSceneChat::SendSystemMessage(std::string text) {
  if (MainGameChatManager* chat = MainGameChatManager::Current()) chat->SendSystemMessage(std::move(text), false);
}

void MainSceneChat::SendNotice(NoticeType type, std::vector<LogMessageArgs> args) {
  if (MainGameChatManager* chat = MainGameChatManager::Current()) chat->NoticeMessage().SendNoticeMessage(type, std::move(args));
}

void MainSceneChat::SendGetItemNotice(NoticeType type, std::string itemId) {
  if (MainGameChatManager* chat = MainGameChatManager::Current()) chat->NoticeMessage().SendGetItemNotice(type, std::move(itemId));
}

void MainSceneChat::SendComposedLine(std::string text, ChatRoomCategory category, MessageCode code, bool isRichText) {
  if (MainGameChatManager* chat = MainGameChatManager::Current()) {
    chat->ManualSendChatMessage(std::move(text), category, code, isRichText);
  }
}

// The parameters are taken by value, so they stay valid while the coroutine is suspended. Unlike
// SendComposedLine, the caller can wait for the end of the send.
lv::engine::Task<void> MainSceneChat::SendComposedLineAsync(std::string text, ChatRoomCategory category,
                                                            MessageCode code) {
  MainGameChatManager* chat = MainGameChatManager::Current();
  if (chat == nullptr) co_return;
  co_await chat->ManualSendChatMessageAsync(std::move(text), category, code);
}

void MainSceneChat::ShowBubble(MessageContent content) {
  if (MainGameChatManager* chat = MainGameChatManager::Current()) chat->ManualShowBubbleMessage(std::move(content));
}

// Ends when the manager's own join ends. With no manager it also ends normally, so a caller cannot
// tell the two apart; LeaveClubChat behaves alike.
lv::engine::Task<void> MainSceneChat::JoinClubChat() {
  MainGameChatManager* chat = MainGameChatManager::Current();
  if (chat == nullptr) co_return;
  co_await chat->JoinClubChat();
}

lv::engine::Task<void> MainSceneChat::LeaveClubChat() {
  MainGameChatManager* chat = MainGameChatManager::Current();
  if (chat == nullptr) co_return;
  co_await chat->LeaveClubChat();
}

// False has three causes: no manager, no club channel, or a channel that this user has not joined.
bool MainSceneChat::IsInClubChat(const std::string& userId) const {
  MainGameChatManager* chat = MainGameChatManager::Current();
  if (chat == nullptr) return false;
  const auto channel = chat->GetChatChannelGroup().GetChannelByCategory(ChatRoomCategory::club);
  return channel && channel->IsUserJoinedChatByUserId(userId);
}

void MainSceneChat::JoinPrivateChat(std::string senderId, std::string senderName) {
  if (MainGameChatManager* chat = MainGameChatManager::Current()) chat->JoinPrivateChat(std::move(senderId), std::move(senderName));
}

void MainSceneChat::OpenPrivateChatFromProfile(std::string userId, std::string username) {
  if (MainGameChatManager* chat = MainGameChatManager::Current()) {
    chat->OnSelectPrivateChatFromProfile(std::move(userId), std::move(username));
  }
}

std::optional<std::string> MainSceneChat::PrivateChannelWith(const std::string& userId) const {
  MainGameChatManager* chat = MainGameChatManager::Current();
  std::string channelId;
  // The manager is tested first, so the lookup is never made on null. The lookup fills channelId,
  // which is returned only when it reports a channel; an empty optional covers both failures.
  if (chat == nullptr || !chat->GetChatChannelGroup().IsPrivateChannelExistByUserId(userId, channelId)) return std::nullopt;
  return channelId;
}

}  // namespace Lumaville
