/*
 * Reacts to club notifications by awaiting fresh data first and only then lighting a badge or
 * writing a line. The refreshes run one after another, so the later steps see what the earlier
 * ones loaded.
 */
#include "social/club/club_notifications.hpp"

#include <utility>

#include "base/json/json.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "mail/server_notification_receiver.hpp"
#include "player/player_hub.hpp"
#include "player/player_records.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"

namespace Lumaville {

namespace {

struct GroupContentData {
  std::string group_id;
  std::string name;
};
LV_JSON_STRUCT(GroupContentData, (), (group_id, name))

}  // namespace

lv::engine::Task<void> ClubNotifications::HandleJoinRequest(std::int32_t, std::string, std::string) {
  co_await ClubTown::Clubs().PlayerClub().RefreshClubMemberList();
  ClubTown::NotiPoints().SetStatusByCategory(NotiCategory::clubRequest, true, true);
}

lv::engine::Task<void> ClubNotifications::HandleAccept(std::int32_t, std::string, std::string content) {
  const GroupContentData data = lv::json::Parse<GroupContentData>(content);
  // Without a colon, find gives npos and the whole name is kept, so "Club" passes just as
  // "Club:Rose" does. Other groups end here, before any refresh.
  const std::string prefix = data.name.substr(0, data.name.find(':'));
  if (prefix != ClubKey) co_return;
  co_await PlayerHub::RefreshPlayerInfo(true);
  ::Lumaville::Metadata fromServer;
  co_await PlayerHub::RefreshMetadata(true, std::move(fromServer));
  co_await ClubTown::Clubs().PlayerClub().RefreshAllClubData();
  if (TownChat* chat = ClubTown::Chat()) co_await chat->JoinClubChat();
  const std::string line = LocalizationSystem::GetTextFormat("club_acceptgroup", data.name);
  // The chat is looked up again, as it may have gone while the join was awaited.
  if (TownChat* chat = ClubTown::Chat()) chat->SendSystemMessage(line);
  const auto& listener = ServerNotificationReceiver::Instance().OnReceiveClubAccept();
  if (listener) listener(line);
}

}  // namespace Lumaville
