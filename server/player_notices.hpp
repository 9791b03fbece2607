#pragma once
// The world's notifications to one player that carry no mail: a popularity vote received (1009,
// {"fromUserId", "fromUsername"}), a splash of water received (1018), and the operator's two
// commands that end a player's stay: back to the title (1101) and the soft ban (1102). Each goes to
// the player's open sockets only (nothing is kept for a later sign-in).
#include <cstdint>
#include <string>

#include "protocol/notification_codes.hpp"

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

inline constexpr std::int32_t kReceivePopular = Code(NotificationCode::ReceivePopular);
inline constexpr std::int32_t kSplashWater = Code(NotificationCode::SplashWater);
inline constexpr std::int32_t kKickToTitleScene = Code(NotificationCode::KickToTitleScene);
inline constexpr std::int32_t kSoftBan = Code(NotificationCode::SoftBan);

// The shown name of an account: its display name, else its user name; empty for no account.
std::string ShownNameOf(lv::services::gameserver::LocalServer& server, const std::string& userId);

void NotifyPopularVote(lv::services::gameserver::LocalServer& server, const std::string& receiverId,
                       const std::string& voterId);
void NotifySplashWater(lv::services::gameserver::LocalServer& server, const std::string& receiverId,
                       const std::string& splasherId);

// The operator's commands. False (nothing sent) for a user id without an account.
bool KickToTitle(lv::services::gameserver::LocalServer& server, const std::string& userId);
bool SoftBan(lv::services::gameserver::LocalServer& server, const std::string& userId);
// One line of the world process's console, "kick USER_ID", "softban USER_ID", "piratescore N"
// (N added to the pirate fight's community score) or, with `developerRaise` (a world started with
// "--developer-raise"), "raise USER_ID-OR-NAME LEVEL MOON" (server/developer_raise.hpp): the
// command run, and the line that answers it.
std::string RunOperatorCommand(lv::services::gameserver::LocalServer& server, const std::string& line,
                               bool developerRaise = false);

}  // namespace Lumaville::Server
