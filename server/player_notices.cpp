#include "server/player_notices.hpp"

#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <system_error>

#include <boost/json.hpp>

#include "server/procedures/features.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

std::string ShownNameOf(gs::LocalServer& server, const std::string& userId) {
  const std::optional<gs::Account> account = server.AdminGetAccount(userId);
  if (!account) return std::string();
  return account->User.DisplayName.empty() ? account->User.Username : account->User.DisplayName;
}

void NotifyPopularVote(gs::LocalServer& server, const std::string& receiverId, const std::string& voterId) {
  const std::string content =
      json::serialize(json::object{{"fromUserId", voterId}, {"fromUsername", ShownNameOf(server, voterId)}});
  server.SendNotification(receiverId, "popular", content, kReceivePopular, voterId, false);
}

void NotifySplashWater(gs::LocalServer& server, const std::string& receiverId, const std::string& splasherId) {
  server.SendNotification(receiverId, "splash water", "{}", kSplashWater, splasherId, false);
}

namespace {

bool SendOperatorCommand(gs::LocalServer& server, const std::string& userId, const char* subject, std::int32_t code) {
  if (!server.AdminGetAccount(userId)) return false;
  server.SendNotification(userId, subject, "{}", code, "", false);
  return true;
}

}  // namespace

bool KickToTitle(gs::LocalServer& server, const std::string& userId) {
  return SendOperatorCommand(server, userId, "kick to title", kKickToTitleScene);
}

bool SoftBan(gs::LocalServer& server, const std::string& userId) {
  return SendOperatorCommand(server, userId, "soft ban", kSoftBan);
}

std::string RunOperatorCommand(gs::LocalServer& server, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  std::string userId;
  std::string extra;
  words >> verb >> userId;
  const bool shaped = !userId.empty() && !(words >> extra);
  if (shaped && verb == "kick") {
    return KickToTitle(server, userId) ? "Sent back to the title: " + userId : "No such account: " + userId;
  }
  if (shaped && verb == "softban") {
    return SoftBan(server, userId) ? "Soft-banned: " + userId : "No such account: " + userId;
  }
  if (verb == "piratescore") {
    // "piratescore N": N (a whole number, negative to take) added to the pirate fight's score.
    std::int64_t score = 0;
    const auto [end, error] = std::from_chars(userId.data(), userId.data() + userId.size(), score);
    if (shaped && error == std::errc() && end == userId.data() + userId.size()) {
      return "Pirate fight score: " + std::to_string(AddPirateFightScore(server, score));
    }
  }
  return "Operator commands: kick USER_ID, softban USER_ID, piratescore N";
}

}  // namespace Lumaville::Server
