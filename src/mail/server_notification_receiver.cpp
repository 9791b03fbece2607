/*
 * Takes the notifications pushed by the game server from the network callback to the feature they
 * concern. Initialize subscribes to the network service, Enqueue turns each notification into a
 * task of one serial queue, and OnReceivedNotification looks up the handler of the code and awaits
 * it, so a slow handler holds back those behind it. A handler is made on the first use of its code
 * and then serves the later notifications of that code. Handlers reach chat, sound and navigator
 * through MailTown and skip the part that needs one when it is null.
 */
#include "mail/server_notification_receiver.hpp"

#include <exception>
#include <string>
#include <utility>

#include "app/main_scene/main_game_controller.hpp"
#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "mail/mail_town.hpp"
#include "social/chat/megaphone_handle.hpp"
#include "mail/noti_point_controller.hpp"
#include "minigame/selfie_area.hpp"
#include "net/realtime/network_service.hpp"
#include "player/mail.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "social/club/club_manager.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/friend.hpp"
#include "social/community/house_log.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/overlay_object.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

struct ContentData {
  std::string username;
};
LV_JSON_STRUCT(ContentData, (), (username))

struct GroupContentData {
  std::string group_id;
  std::string name;
};
LV_JSON_STRUCT(GroupContentData, (), (group_id, name))

struct MailContent {
  // Null when the content carries no mail; MailHandle then does nothing.
  std::shared_ptr<MailEntry> mail;
  std::string uuid;
};
LV_JSON_STRUCT(MailContent, (), (mail, uuid))

struct PopularContentData {
  std::string fromUserId;
  std::string fromUsername;
};
LV_JSON_STRUCT(PopularContentData, (), (fromUserId, fromUsername))

struct RingBellContent {
  HouseLog::RingBellLog ringLog;
};
LV_JSON_STRUCT(RingBellContent, (), (ringLog))

class ChatHandle final : public NotificationHandle {
 public:
  // The sender's id and the name in the content together open the private chat. Parsing comes
  // before the chat check, so content that does not read fails the handler even when there is no
  // chat.
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string senderId, std::string content) override {
    const ContentData data = lv::json::Parse<ContentData>(content);
    if (TownChat* chat = MailTown::Chat()) chat->JoinPrivateChat(senderId, data.username);
    co_return;
  }
};

class AddFriendHandle final : public NotificationHandle {
 public:
  // Neither the sender nor the content is read: the notice just raises the request flag and the
  // friendAdded point.
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string, std::string) override {
    CommunityParts::FriendOf(PlayerSocial::Community()).HasNotiFriendRequest = true;
    MailTown::NotiPoints().SetStatusByCategory(NotiCategory::friendAdded, true, false);
    co_return;
  }
};

class AcceptFriendHandle final : public NotificationHandle {
 public:
  // Joins the private chat first, then writes the confirming line. Without a chat neither happens,
  // as SendSystemChatMessage makes the same check.
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string senderId, std::string content) override {
    const ContentData data = lv::json::Parse<ContentData>(content);
    if (TownChat* chat = MailTown::Chat()) chat->JoinPrivateChat(senderId, data.username);
    SendSystemChatMessageByKey("community_confirm_addfriend", data.username);
    co_return;
  }
};

class GroupRequestHandle final : public NotificationHandle {
 public:
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string, std::string) override {
    // Awaited before the point is set, so the clubRequest point lights up when the member list has
    // already been refreshed; if the refresh throws, the point stays as it was.
    co_await MailTown::Clubs().PlayerClub().RefreshClubMemberList();
    MailTown::NotiPoints().SetStatusByCategory(NotiCategory::clubRequest, true, true);
  }
};

class MailHandle final : public NotificationHandle {
 public:
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string, std::string content) override {
    const MailContent data = lv::json::Parse<MailContent>(content);
    if (!data.mail) co_return;
    // The expiry is judged when the queue reaches the notification, not when it arrived, so a mail
    // that ran out while waiting behind others takes the delete path below.
    if (!TimeUtils::IsTimePassed(data.mail->expiredAt, TimeUtils::Now())) {
      Mail::Current().UpdateMailEntry(data.uuid, *data.mail);
      // Asked after the update, so the mail just stored counts. The status follows the whole
      // mailbox: with nothing unread it is set to false.
      MailTown::NotiPoints().SetStatusByCategory(NotiCategory::mail, Mail::Current().HasMailUnread(), false);
      co_return;
    }
    co_await Mail::Current().DeleteExpiredMail(data.uuid);
  }
};

class MegaphoneNoticeHandle final : public NotificationHandle {
 public:
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t code, std::string, std::string content) override {
    MegaphoneHandle::HandleNotification(code, content);
    co_return;
  }
};

class PopularHandle final : public NotificationHandle {
 public:
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string, std::string content) override {
    const PopularContentData data = lv::json::Parse<PopularContentData>(content);
    SendSystemChatMessageByKey("pop_receive", data.fromUsername);
    co_return;
  }
};

// One class serves six codes: the code picks the prefix of the place, while the log inside the
// content picks the sound and the rest of the text. With ReceiveVisitClubHouse and a log of type
// visit, the bellring sound plays and the line is the map_myclub text, " : " and the log's text. A
// compliment writes its line without a sound.
class RingBellHandle final : public NotificationHandle {
 public:
  static std::string GetMapText(std::int32_t code) {
    switch (static_cast<NotificationCode>(code)) {
      case NotificationCode::ReceiveVisitHouse:
      case NotificationCode::ReceiveComplimentHouse: return LocalizationSystem::GetText("map_myroom") + " : ";
      case NotificationCode::ReceiveVisitClubHouse:
      case NotificationCode::ReceiveComplimentClubHouse: return LocalizationSystem::GetText("map_myclub") + " : ";
      case NotificationCode::ReceiveVisitMaritalHouse:
      case NotificationCode::ReceiveComplimentMaritalHouse: return LocalizationSystem::GetText("map_coupleroom") + " : ";
      default: return "";
    }
  }
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t code, std::string, std::string content) override {
    const RingBellContent data = lv::json::Parse<RingBellContent>(content);
    if (data.ringLog.Type == HouseLog::LogType::visit) {
      if (SoundManager* sound = MailTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::bellring));
    }
    SendSystemChatMessage(GetMapText(code) + HouseLog::GetLogText(data.ringLog));
    co_return;
  }
};

class SelfieHandle final : public NotificationHandle {
 public:
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string, std::string content) override {
    SelfieArea::UpdateActivePointsFromNotification(content);
    co_return;
  }
};

class DivorceHandle final : public NotificationHandle {
 public:
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string, std::string) override {
    // The player's info and then the metadata are read again before the couple effect is cleared;
    // a refresh that throws leaves the effect in place.
    co_await PlayerHub::RefreshPlayerInfo(true);
    ::Lumaville::Metadata fromServer;
    co_await PlayerHub::RefreshMetadata(true, std::move(fromServer));
    if (CouplePrivilegeManager* couples = CouplePrivilegeManager::Current()) couples->ClearEffectCouple(PlayerData::UserId);
  }
};

class SplashWaterHandle final : public NotificationHandle {
 public:
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string, std::string) override {
    if (SoundManager* sound = MailTown::Sound()) sound->PlayOneShotSFX(std::string(kSplashWaterSound));
    SceneNavigator* navigator = MailTown::Navigator();
    // The canvas and its overlay effects can each be missing, and a null navigator must not be
    // asked for its canvas. The sound above does not depend on any of them.
    NavigatorCanvas* canvas = navigator != nullptr ? navigator->GetNavigatorCanvas() : nullptr;
    if (canvas != nullptr && canvas->OverlayEffects() != nullptr) {
      canvas->OverlayEffects()->AddNewOverlayObject(std::string(WaterSplashOverlayPath), OverlayTime);
    }
    co_return;
  }
};

// The alert that ends the stay in the world: not closable, its one button restarts the game.
void ShowReturnToTitlePopup(std::string titleKey, std::string messageKey) {
  UIAlertPopupData data;
  // An empty key leaves the title at its default instead of looking up a text for it; the kick
  // uses this.
  if (!titleKey.empty()) data.title = LocalizationSystem::GetText(titleKey, true);
  data.message = LocalizationSystem::GetText(messageKey, true);
  data.confirm = LocalizationSystem::GetText("game_setting_return_to_title", true);
  data.canClose = false;
  // The navigator is looked up when the button is pressed, not captured now, because the alert may
  // stay open for long and the pointer could be stale by then.
  data.OnConfirm = [] {
    if (SceneNavigator* navigator = MailTown::Navigator()) navigator->RestartGame();
  };
  NavigatorState::ShowAlertPopup(std::move(data));
}

class KickHandle final : public NotificationHandle {
 public:
  // Unlike the ban, a kick does not call ForceLeaveAndDisconnect itself: it shows the alert and
  // sends the Error message.
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string, std::string) override {
    ShowReturnToTitlePopup("", "notify_on_being_kick");
    MainGameController::SendMainGameMessage(MainGameMessage::Error);
    co_return;
  }
};

class SoftbanHandle final : public NotificationHandle {
 public:
  static void ShowBanPopup() { ShowReturnToTitlePopup("account_banned_title", "account_banned"); }
  lv::engine::Task<void> HandleNotificationAsync(std::int32_t, std::string, std::string) override {
    // The nodes are cleared before the fade and the alert is shown after it, so this clearing
    // cannot take the alert away.
    SceneNavigator::ClearNode();
    // Not awaited: leaving the match and the socket runs alongside the fade, so a slow or hanging
    // disconnect does not delay the alert.
    MainGameController::ForceLeaveAndDisconnect().Forget();
    // Without a navigator there is no fade and the alert follows at once.
    if (SceneNavigator* navigator = MailTown::Navigator()) co_await navigator->FadeInAsync();
    ShowBanPopup();
    MainGameController::SendMainGameMessage(MainGameMessage::Error);
  }
};

}  // namespace

// The default for a handler that overrides nothing: it finishes at once, so the queue moves on.
lv::engine::Task<void> NotificationHandle::HandleNotificationAsync(std::int32_t, std::string, std::string) {
  co_return;
}

// Returns the text even when there is no chat to write it to, because AcceptGroupHandle passes the
// same line on to its listener.
std::string NotificationHandle::SendSystemChatMessageByKey(std::string_view localizedKey, const std::string& arg) {
  std::string text = LocalizationSystem::GetTextFormat(localizedKey, arg);
  SendSystemChatMessage(text);
  return text;
}

void NotificationHandle::SendSystemChatMessage(std::string message) {
  if (TownChat* chat = MailTown::Chat()) chat->SendSystemMessage(std::move(message));
}

lv::engine::Task<void> AcceptGroupHandle::HandleNotificationAsync(std::int32_t, std::string, std::string content) {
  const GroupContentData data = lv::json::Parse<GroupContentData>(content);
  // The part of the name before the first colon tells the kind of group: "a:b" gives "a". Without
  // a colon find returns npos and the whole name is compared. A group whose prefix is not ClubKey
  // is ignored before anything is refreshed.
  const std::string prefix = data.name.substr(0, data.name.find(':'));
  if (prefix != ClubKey) co_return;
  // The steps are awaited one after another: player info, metadata, club data, then the club chat.
  // The line and the listener come last, so a panel that redraws on the listener's call finds the
  // refreshed club data.
  co_await PlayerHub::RefreshPlayerInfo(true);
  ::Lumaville::Metadata fromServer;
  co_await PlayerHub::RefreshMetadata(true, std::move(fromServer));
  co_await MailTown::Clubs().PlayerClub().RefreshAllClubData();
  if (TownChat* chat = MailTown::Chat()) co_await chat->JoinClubChat();
  const std::string line = SendSystemChatMessageByKey("club_acceptgroup", data.name);
  const auto& listener = ServerNotificationReceiver::Instance().OnReceiveClubAccept();
  // The listener is optional, and calling an empty std::function would throw.
  if (listener) listener(line);
}

// Each call makes a new object that the caller owns; GetNotificationHandle is what keeps one for
// each code. A new code needs its case here, otherwise it ends in the default and its
// notifications are dropped after being logged.
std::unique_ptr<NotificationHandle> NotificationHandle::GetNewHandle(std::int32_t notificationCode) {
  switch (static_cast<NotificationCode>(notificationCode)) {
    case NotificationCode::Chat: return std::make_unique<ChatHandle>();
    case NotificationCode::AddFriend: return std::make_unique<AddFriendHandle>();
    case NotificationCode::AcceptFriend: return std::make_unique<AcceptFriendHandle>();
    case NotificationCode::AcceptGroup: return std::make_unique<AcceptGroupHandle>();
    case NotificationCode::JoinGroupRequest: return std::make_unique<GroupRequestHandle>();
    case NotificationCode::ReceiveNewMail: return std::make_unique<MailHandle>();
    case NotificationCode::ReceiveMegaphoneMessage: return std::make_unique<MegaphoneNoticeHandle>();
    case NotificationCode::ReceivePopular: return std::make_unique<PopularHandle>();
    case NotificationCode::SelfiePointUpdate: return std::make_unique<SelfieHandle>();
    case NotificationCode::Divorce: return std::make_unique<DivorceHandle>();
    case NotificationCode::SplashWater: return std::make_unique<SplashWaterHandle>();
    case NotificationCode::KickToTitleScene: return std::make_unique<KickHandle>();
    case NotificationCode::SoftBan: return std::make_unique<SoftbanHandle>();
    // The six codes share a class but not an object, since the cache is keyed by code.
    case NotificationCode::ReceiveVisitHouse:
    case NotificationCode::ReceiveVisitClubHouse:
    case NotificationCode::ReceiveVisitMaritalHouse:
    case NotificationCode::ReceiveComplimentHouse:
    case NotificationCode::ReceiveComplimentClubHouse:
    case NotificationCode::ReceiveComplimentMaritalHouse: return std::make_unique<RingBellHandle>();
    default: return nullptr;
  }
}

void ServerNotificationReceiver::Initialize() {
  ServerNotificationReceiver& self = Instance();
  // The old handlers and the old queue are both dropped, so pointers returned by
  // GetNotificationHandle before this call are no longer valid.
  self.handles_.clear();
  self.queue_ = std::make_unique<Tools::UnitaskQueueExecution>();
  // The callback captures nothing and asks for the instance on each call. The strings are moved
  // on, as the callback owns its copies.
  NetworkService::AddEventReceivedNotification([](std::int32_t code, std::string senderId, std::string content) {
    Instance().Enqueue(code, std::move(senderId), std::move(content));
  });
}

void ServerNotificationReceiver::Enqueue(std::int32_t code, std::string senderId, std::string content) {
  // Covers a notification enqueued before Initialize has run.
  if (!queue_) queue_ = std::make_unique<Tools::UnitaskQueueExecution>();
  // The task may run much later, so the closure owns both strings. They are handed on by value,
  // which gives the coroutine its own copies that do not depend on the closure.
  queue_->EnqueueTask([this, code, senderId = std::move(senderId), content = std::move(content)] {
    return OnReceivedNotification(code, senderId, content);
  });
}

NotificationHandle* ServerNotificationReceiver::GetNotificationHandle(std::int32_t notificationCode) {
  auto it = handles_.find(notificationCode);
  // A null result is stored too: the second notification of a code without a handler finds the
  // entry and does not go through the switch again. The map keeps ownership; callers get a plain
  // pointer.
  if (it == handles_.end()) it = handles_.emplace(notificationCode, NotificationHandle::GetNewHandle(notificationCode)).first;
  return it->second.get();
}

lv::engine::Task<void> ServerNotificationReceiver::OnReceivedNotification(std::int32_t code, std::string senderId,
                                                                          std::string content) {
  lv::engine::Debug::Log("noti " + std::to_string(code) + " : " + content);
  NotificationHandle* handle = GetNotificationHandle(code);
  if (handle == nullptr) co_return;
  co_await handle->HandleNotificationAsync(code, senderId, content);
}

}  // namespace Lumaville
