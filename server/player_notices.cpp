/*
 * Sends single players their notifications and turns console lines into operator actions. The
 * notify functions hand the server a numeric code and a JSON text; the two commands that end a
 * stay share SendOperatorCommand, which looks the account up first. RunOperatorCommand splits a
 * line into words, checks their number, runs the matching action and returns the answer to show. A
 * line that fits no command is answered with the list of commands.
 */
#include "server/player_notices.hpp"

#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <system_error>

#include <boost/json.hpp>

#include "server/developer_raise.hpp"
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
  // The voter's name is looked up as the vote is sent and travels with it; for a voter without an
  // account it is empty.
  const std::string content =
      json::serialize(json::object{{"fromUserId", voterId}, {"fromUsername", ShownNameOf(server, voterId)}});
  server.SendNotification(receiverId, "popular", content, kReceivePopular, voterId, false);
}

void NotifySplashWater(gs::LocalServer& server, const std::string& receiverId, const std::string& splasherId) {
  server.SendNotification(receiverId, "splash water", "{}", kSplashWater, splasherId, false);
}

namespace {

bool SendOperatorCommand(gs::LocalServer& server, const std::string& userId, const char* subject, std::int32_t code) {
  // The outcome of SendNotification is not looked at, so true means that the account exists, not
  // that the player was online to get the command.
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

namespace {

// A whole number from 0 to `limit` of the whole text.
std::optional<std::int64_t> AmountOf(const std::string& text, std::int64_t limit) {
  std::int64_t amount = 0;
  // from_chars takes no leading blanks or plus sign and reports overflow as an error; comparing
  // the end refuses "12x", where it stops after 12.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || amount < 0 || amount > limit) {
    return std::nullopt;
  }
  return amount;
}

}  // namespace

std::string RunOperatorCommand(gs::LocalServer& server, const std::string& line, bool developerRaise) {
  std::istringstream words(line);
  std::string verb;
  std::string userId;
  std::string extra;
  // A missing word leaves its string empty, which the checks below rely on.
  words >> verb >> userId;
  if (verb == "raise") {
    if (!developerRaise) return "Refused: raise needs a world started with --developer-raise";
    std::string level;
    std::string moon;
    words >> level >> moon;
    const std::optional<std::int64_t> levelAmount = AmountOf(level, kRaiseLevelLimit);
    const std::optional<std::int64_t> moonAmount = AmountOf(moon, kRaiseMoonLimit);
    // Reading a further word must fail: "raise ann 5 100 x" is answered with the usage and raises
    // nothing.
    if (userId.empty() || !levelAmount || !moonAmount || (words >> extra)) {
      return "raise needs USER_ID-OR-NAME LEVEL (0 to " + std::to_string(kRaiseLevelLimit) + ") MOON (0 to " +
             std::to_string(kRaiseMoonLimit) + ")";
    }
    return RaisePlayer(server, userId, static_cast<std::int32_t>(*levelAmount), *moonAmount);
  }
  // True for exactly two words; raise is handled above because it takes four.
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
    // The second word is the score here, read as a signed number: "-50" takes 50, while "5x" falls
    // through to the command list.
    if (shaped && error == std::errc() && end == userId.data() + userId.size()) {
      return "Pirate fight score: " + std::to_string(AddPirateFightScore(server, score));
    }
  }
  return std::string("Operator commands: kick USER_ID, softban USER_ID, piratescore N") +
         (developerRaise ? ", raise USER_ID-OR-NAME LEVEL MOON" : "");
}

}  // namespace Lumaville::Server
