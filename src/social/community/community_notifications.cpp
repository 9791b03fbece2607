/*
 * Turns two kinds of community notification into local effects: a friend request marks the friend
 * list and lights a badge, while a house notice may ring the bell and adds a line to the town
 * chat.
 */
#include "social/community/community_notifications.hpp"

#include "base/json/json.hpp"
#include "data/sfx_data.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/player_social.hpp"
#include "protocol/notification_codes.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/community_town.hpp"
#include "social/community/friend.hpp"
#include "social/community/house_log.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

namespace {

struct RingBellContent {
  HouseLog::RingBellLog ringLog;
};
LV_JSON_STRUCT(RingBellContent, (), (ringLog))

}  // namespace

// The code, sender and content go unused, so two requests in a row leave the same flag as one.
lv::engine::Task<void> CommunityNotifications::HandleFriendRequest(std::int32_t, std::string, std::string) {
  CommunityParts::FriendOf(PlayerSocial::Community()).HasNotiFriendRequest = true;
  CommunityTown::NotiPoints().SetStatusByCategory(NotiCategory::friendAdded, true, false);
  co_return;
}

std::string CommunityNotifications::HouseText(std::int32_t code) {
  // Visit and compliment codes share one label per kind of house; a number without an enumerator
  // reaches the default and gives an empty prefix.
  switch (static_cast<NotificationCode>(code)) {
    case NotificationCode::ReceiveVisitHouse:
    case NotificationCode::ReceiveComplimentHouse:
      return LocalizationSystem::GetText("map_myroom") + " : ";
    case NotificationCode::ReceiveVisitClubHouse:
    case NotificationCode::ReceiveComplimentClubHouse:
      return LocalizationSystem::GetText("map_myclub") + " : ";
    case NotificationCode::ReceiveVisitMaritalHouse:
    case NotificationCode::ReceiveComplimentMaritalHouse:
      return LocalizationSystem::GetText("map_coupleroom") + " : ";
    default:
      return "";
  }
}

lv::engine::Task<void> CommunityNotifications::HandleHouseNotice(std::int32_t code, std::string, std::string content) {
  const RingBellContent data = lv::json::Parse<RingBellContent>(content);
  // The log type inside the content decides the bell, while the code decides the house's name.
  if (data.ringLog.Type == HouseLog::LogType::visit) {
    if (SoundManager* sound = CommunityTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::bellring));
  }
  // Sound and chat are looked up separately, so a missing one does not hold back the other.
  if (TownChat* chat = CommunityTown::Chat())
    chat->SendSystemMessage(HouseText(code) + HouseLog::GetLogText(data.ringLog));
  co_return;
}

}  // namespace Lumaville
