#pragma once
// The codes of the notifications the world pushes to one player over the realtime socket (a code,
// the sender's id and a JSON content): the game server's own below 0, the world's from 1001 up.
// The client handles them by code (ServerNotificationReceiver); the world sends them by it.
#include <cstdint>

namespace Lumaville {

enum class NotificationCode : std::int32_t {
  Chat = -1,
  AddFriend = -2,
  AcceptFriend = -3,
  AcceptGroup = -4,
  JoinGroupRequest = -5,
  JoinedGame = -6,
  LoggedInFromOtherDevice = -7,
  GetFollower = 1001,
  ReceiveNewMail = 1003,
  SelfiePointUpdate = 1004,
  ReceiveMegaphoneMessage = 1005,
  ReceivePopular = 1009,
  NoticeUpdated = 1010,
  Divorce = 1011,
  ReceiveVisitHouse = 1012,
  ReceiveVisitClubHouse = 1013,
  ReceiveVisitMaritalHouse = 1014,
  ReceiveComplimentHouse = 1015,
  ReceiveComplimentClubHouse = 1016,
  ReceiveComplimentMaritalHouse = 1017,
  SplashWater = 1018,
  KickToTitleScene = 1101,
  SoftBan = 1102,
};

constexpr std::int32_t Code(NotificationCode code) { return static_cast<std::int32_t>(code); }

}  // namespace Lumaville
