/*
 * Carries incoming chat records from arrival to display and sends the outgoing ones.
 * OnReceiveMessage hops to the main thread, where HandleOnMainThread settles the category, stores
 * the line, tells the views and queues event codes for HandleMessageCode, which applies their club
 * consequences. SendMessage and RejoinSendingChatChannel call each other for a single repeat after
 * a refused write, with isRejoin_ as the stop. LoadChatHistory puts a channel's own list into the
 * map that the receiving path writes to. SetChatUIObject has to come before the first record,
 * since without a host a record is neither stored nor acted on.
 */
#include "social/chat/chat_manager.hpp"

#include <atomic>
#include <exception>
#include <utility>
#include <vector>

#include "base/exception_text.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "social/chat/megaphone_handle.hpp"
#include "net/realtime/network_service.hpp"
#include "net/response_error_type.hpp"
#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_record_text.hpp"
#include "social/chat/chat_town.hpp"
#include "town/chat_doors.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville {

using lv::engine::Task;

lv::Event<bool> ChatMessageManager::OnPromoteDemote;
lv::Event<> ChatMessageManager::OnKick;

// Both references are kept, not copied, so the group and the joiner must outlive this object. The
// compact chat may be null and is checked before each use.
ChatMessageManager::ChatMessageManager(ChatChannelGroup& chatChannelGroup, SmallChatFeed* smallChatManager,
                                       JoinLeaveChat& joinLeaveChat)
    : chatChannelGroup_(chatChannelGroup),
      smallChatManager_(smallChatManager),
      joinLeaveChat_(joinLeaveChat) {
  // Direct gets no list here because its lines are kept in each PrivateChatChannel.
  for (ChatRoomCategory category :
       {ChatRoomCategory::system, ChatRoomCategory::world, ChatRoomCategory::zone, ChatRoomCategory::club}) {
    messageContentDict_[category] = std::make_shared<ChatMessageList>();
  }
}

void ChatMessageManager::SetChatUIObject(ChatHostView* chatUiMainGame, ChatPanelView* chatPanel) {
  chatUiMainGame_ = chatUiMainGame;
  chatPanel_ = chatPanel;
}

namespace {

// The player's club read again through the chat's doors (nothing before the chat is registered).
Task<void> RefreshPlayerClub() {
  ChatDoors* doors = ChatTown::Door<ChatDoors>();
  if (doors == nullptr) co_return;
  co_await doors->RefreshPlayerClub();
}
// One badge for the whole process, independent of any manager instance; being atomic, it can be
// read and set from any thread.
std::atomic<bool> unreadChat{false};
}  // namespace

bool ChatMessageManager::HasUnreadChat() { return unreadChat.load(); }

void ChatMessageManager::SetUnreadChat(bool on) { unreadChat.store(on); }

void ChatMessageManager::Clear() {
  OnPromoteDemote.Clear();
  OnKick.Clear();
}

// The pointer is borrowed. Fetch it again after a history load, because LoadChatHistory puts
// another list under the category.
ChatMessageList* ChatMessageManager::GetMessageContentListByCategory(ChatRoomCategory category) {
  auto it = messageContentDict_.find(category);
  return it == messageContentDict_.end() ? nullptr : it->second.get();
}

void ChatMessageManager::ClearMessageContent(ChatRoomCategory category) {
  if (ChatMessageList* list = GetMessageContentListByCategory(category)) list->clear();
}

// Drops at most one line per call: with 100 kept lines the new one makes 101, the oldest goes and
// 100 remain. A list that is already longer is not cut down to the limit.
void ChatMessageManager::StoreWithLimit(ChatMessageList& list, MessageContent content) {
  list.push_back(std::move(content));
  if (list.size() > MessageLimit) list.erase(list.begin());
}

// ---- receiving

void ChatMessageManager::OnReceiveMessage(MessageContent content) {
  // The hand-off may run later than this call, so it holds a lifetime handle instead of `this` and
  // does nothing once the manager is gone.
  const lv::core::LifetimePtr<ChatMessageManager> alive = AliveSelf(this);
  // The line's one hand-off to the main thread (none when it is there already, as the socket's
  // events are); the panel, the compact chat and the bubble are told in the same pass.
  lv::engine::MainThreadDispatcher::RunOrEnqueue([alive, content = std::move(content)]() mutable {
    if (ChatMessageManager* self = alive.Get()) self->HandleOnMainThread(std::move(content));
  });
}

void ChatMessageManager::HandleOnMainThread(MessageContent content) {
  // A record without a category gets it from its channel id. When neither the registry nor the
  // private channels know the id, the record is dropped before it can set the badge or reach a
  // list.
  if (content.Category == ChatRoomCategory::none) {
    ChatRoomCategory category = ChatRoomCategory::none;
    if (chatChannelGroup_.GetCategoryByChannelId(content.ChannelId, category)) {
      content.Category = category;
    } else if (chatChannelGroup_.GetPrivateChatChannel(content.ChannelId)) {
      // Private channels are under no category: theirs is direct.
      content.Category = ChatRoomCategory::direct;
    } else {
      return;
    }
  }
  if (chatUiMainGame_ == nullptr) return;
  if (!chatUiMainGame_->IsOpeningChat()) SetUnreadChat(true);
  if (content.Code == MessageCode::Notice) {
    // Has to run before the storing below, because the lists and the views receive copies of this
    // content.
    content.ResolveNoticeText();
    if (isAnnouncementNotice_) MegaphoneHandle::OnReceiveMegaphone(std::string(), content.Message, content.IsRichText);
  }
  // Stays null when a direct record has no private channel or the category has no list; the panel
  // is still told about the record.
  const ChatMessageList* stored = nullptr;
  if (content.Category == ChatRoomCategory::direct) {
    if (auto channel = chatChannelGroup_.GetPrivateChatChannel(content.ChannelId)) {
      StoreWithLimit(channel->CurrentSetMessages(), content);
      stored = &channel->CurrentSetMessages();
    }
  } else if (ChatMessageList* list = GetMessageContentListByCategory(content.Category)) {
    StoreWithLimit(*list, content);
    stored = list;
  }
  if (chatPanel_ != nullptr) chatPanel_->OnReceiveNewMessage(content, stored);
  if (smallChatManager_ != nullptr) smallChatManager_->OnSmallChatReceiveNewMessage(content);
  // The queue keeps one event's awaits from interleaving with the next one's. The lambda is a
  // plain function that returns the task, so the coroutine works on its own by-value copy of the
  // content and not on the lambda's captures.
  if (!MessageContentExtension::IsMessage(content.Code)) {
    const lv::core::LifetimePtr<ChatMessageManager> alive = AliveSelf(this);
    messagequeueHandle_.EnqueueTask([alive, content]() -> Task<void> {
      if (ChatMessageManager* self = alive.Get()) return self->HandleMessageCode(content);
      return lv::engine::CompletedTask();
    });
  }
  if (content.Category == ChatRoomCategory::zone) ShowBubbleChat(content);
}

void ChatMessageManager::ShowBubbleChat(MessageContent content) {
  const lv::core::LifetimePtr<ChatMessageManager> alive = AliveSelf(this);
  lv::engine::MainThreadDispatcher::RunOrEnqueue([alive, content = std::move(content)]() {
    // Nothing is shown when the finder is unset or finds no character for the sender.
    ChatMessageManager* self = alive.Get();
    if (!self || !self->bubbleFinder_) return;
    if (ChatBubbleView* bubble = self->bubbleFinder_(content.SenderId)) bubble->ShowByMessageContent(content);
  });
}

// ---- event records

Task<bool> ChatMessageManager::RefreshAndCheckStillInClub() {
  std::exception_ptr error;
  try {
    const bool refreshed = co_await PlayerHub::RefreshPlayerInfo(true);
    (void)refreshed;
  } catch (...) {
    error = std::current_exception();
  }
  // A failed refresh answers true, so a network error alone cannot trigger the clean-up for a lost
  // club.
  if (error) {
    lv::engine::Debug::LogWarning("The player's record did not refresh, the club is kept: " +
                                  lv::DescribeException(error, "unknown error"));
    co_return true;
  }
  const auto& club = PlayerData::ClubInfo();
  co_return club != nullptr && !club->ClubUid.empty();
}

// The sender counts as the local player only with a non-empty id, so a record without a sender
// never matches an empty UserId. The group codes act only when the server set them; Disband relies
// on the refreshed player record instead.
Task<void> ChatMessageManager::HandleMessageCode(MessageContent content) {
  const bool self = !content.SenderId.empty() && content.SenderId == PlayerData::UserId;
  const bool serverSet = content.IsCodeSetByServer;
  switch (content.Code) {
    case MessageCode::AddedToGroup: {
      if (!serverSet || self) break;
      std::vector<CommunityMember> members{{content.SenderId, content.SenderName}};
      co_await PlayerSocial::Community().OnlineStatus().FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype::club,
                                                                                              members);
      break;
    }
    // For another member both codes just end the online-status follow. For the local player
    // LeftGroup does nothing here, and a kick goes on only when the refreshed record no longer
    // names a club.
    case MessageCode::LeftGroup:
    case MessageCode::KickedFromGroup: {
      if (!serverSet) break;
      if (!self) {
        std::vector<std::string> ids{content.SenderId};
        co_await PlayerSocial::Community().OnlineStatus().UnFollowOnlineStatusBySubtypeAndUserId(
            CommunitySubtype::club, ids);
        break;
      }
      if (content.Code != MessageCode::KickedFromGroup) break;
      const bool stillInClub = co_await RefreshAndCheckStillInClub();
      if (stillInClub) {
        lv::engine::Debug::LogWarning("A club kick of the player is ignored: the player's record still names the club");
        break;
      }
      co_await RefreshDataOnLeave();
      co_await RefreshPlayerClub();
      // Raised last, so subscribers already find the club channel left and the club read again.
      if (!OnKick.Empty()) OnKick.Invoke();
      break;
    }
    case MessageCode::PromotedInGroup:
    case MessageCode::DemotedInGroup: {
      if (!serverSet || !self) break;
      const bool promoted = content.Code == MessageCode::PromotedInGroup;
      // Subscribers take over the reaction completely; the club is read again here only when there
      // are none.
      if (!OnPromoteDemote.Empty()) {
        OnPromoteDemote.Invoke(promoted);
      } else {
        co_await RefreshPlayerClub();
      }
      break;
    }
    case MessageCode::Disband: {
      const auto& club = PlayerData::ClubInfo();
      // A player without a club has nothing to leave, so a repeated disband line stops here
      // without another refresh.
      if (club == nullptr || club->ClubUid.empty()) break;
      const bool stillInClub = co_await RefreshAndCheckStillInClub();
      if (stillInClub) {
        lv::engine::Debug::LogWarning("A club disband line is ignored: the player's record still names the club");
        break;
      }
      co_await RefreshDataOnLeave();
      co_await RefreshPlayerClub();
      break;
    }
    default: break;
  }
}

Task<void> ChatMessageManager::RefreshDataOnLeave() {
  // Stands outside the try below: an exception from the leaver goes to the caller and the later
  // steps do not run.
  if (clubChatLeaver_) co_await clubChatLeaver_();
  // The follows and the metadata are refreshed as far as they go: the club is left either way.
  std::exception_ptr error;
  // Both steps share one try, so a failed unfollow also skips the metadata refresh.
  try {
    co_await PlayerSocial::Community().UnFollowAllClubMember();
    ::Lumaville::Metadata metadata = PlayerData::Metadata;
    co_await PlayerHub::RefreshMetadata(true, metadata);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) lv::engine::Debug::LogWarning("The data after leaving the club did not all refresh");
}

// ---- sending

Task<void> ChatMessageManager::SendMessage(MessageContent content, std::string channelId) {
  std::string text = lv::json::WriteText(content);
  auto answer = co_await NetworkService::SendChatMessageAsync(channelId, text);
  // First refusal: the flag is set, the channel is joined again and the same message is sent once
  // more. If that send is refused too, the flag is already on and the message is given up, which
  // ends the recursion.
  if (!answer.Success && answer.ResponseErrorType == ResponseErrorType::ChatSendChannel) {
    if (isRejoin_) co_return;
    isRejoin_ = true;
    ChatTown::Overlays().ShowAlphaOverlay();
    co_await RejoinSendingChatChannel(std::move(content), std::move(channelId));
    co_return;
  }
  // Reached on success and on any other kind of failure, so the next refused write may join again.
  isRejoin_ = false;
}

// Only a direct chat needs the remote user for its join, read from the registered private channel;
// for other categories both strings stay empty.
Task<void> ChatMessageManager::RejoinSendingChatChannel(MessageContent content, std::string channelId) {
  std::string remoteId;
  std::string remoteName;
  if (content.Category == ChatRoomCategory::direct) {
    if (auto channel = chatChannelGroup_.GetPrivateChatChannel(channelId)) {
      remoteId = channel->RemoteUserId;
      remoteName = channel->RemoteUsername;
    }
  }
  std::exception_ptr error;
  try {
    co_await joinLeaveChat_.ReJoinChatByCategory(content.Category, remoteId, remoteName);
  } catch (...) {
    error = std::current_exception();
  }
  // The overlay comes down whatever the re-join's outcome.
  ChatTown::Overlays().HideAlphaOverlay();
  // A join that threw ends the send here, without a second attempt.
  if (error) std::rethrow_exception(error);
  co_await SendMessage(std::move(content), std::move(channelId));
}

// ---- history

Task<void> ChatMessageManager::LoadChatHistory(ChatRoomCategory category, std::shared_ptr<ChatChannel> channel) {
  if (!channel) co_return;
  std::string id = channel->ChannelId();
  std::string noCursor;
  auto page = co_await NetworkService::GetChatMessageHistory(id, static_cast<int>(MessageLimit), false, noCursor);
  // Thrown before the map is touched, so a failed load leaves the category's present list in
  // place.
  if (!page) throw std::runtime_error("The chat history of " + id + " did not load");
  channel->ReceivedChannelMessageHistory(*page, category);
  // The map now shares the channel's list instead of copying it, so later live records are
  // appended behind the loaded history and the channel sees them too.
  messageContentDict_[category] = channel->SharedMessages();
}

}  // namespace Lumaville
