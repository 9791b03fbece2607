/*
 * Brings a player's level and moon up to the amounts asked and sends the player back to the title.
 * RaisePlayer finds the account, writes the player record and then the wallet, and kicks last, so
 * that the client loads the new values.
 */
#include "server/developer_raise.hpp"

#include <algorithm>
#include <optional>

#include <boost/json.hpp>

#include "server/player_notices.hpp"
#include "server/player_records.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

std::string AccountNamed(gs::LocalServer& server, const std::string& idOrName) {
  // An id wins over a name. When several accounts show the same name, the first in the server's
  // listing is taken.
  if (server.AdminGetAccount(idOrName)) return idOrName;
  for (const std::string& userId : server.AdminListUserIds()) {
    const std::optional<gs::Account> account = server.AdminGetAccount(userId);
    if (account && (account->User.Username == idOrName || account->User.DisplayName == idOrName)) return userId;
  }
  return std::string();
}

std::string RaisePlayer(gs::LocalServer& server, const std::string& idOrName, std::int32_t level, std::int64_t moon) {
  const std::string userId = AccountNamed(server, idOrName);
  PlayerRecords records(server);
  // An account without a player record is answered like an unknown one, before anything is
  // written.
  const std::optional<json::object> found = userId.empty() ? std::nullopt : records.Find(userId);
  if (!found) return "No such player: " + idOrName;
  json::object info = *found;
  json::object& baseLevel = ObjectMember(info, "baseLevel");
  // The larger value stays: level 12 raised to 20 becomes 20, while level 35 remains 35. The moon
  // below follows the same rule.
  const std::int64_t levelNow = std::max<std::int64_t>(IntMember(baseLevel, "level"), level);
  baseLevel["level"] = levelNow;
  records.Write(userId, info);
  json::object wallet = records.Wallet(userId);
  const std::int64_t moonNow = std::max(IntMember(wallet, kMoon), moon);
  wallet[kMoon] = moonNow;
  records.WriteWallet(userId, wallet);
  // The client reads its level and wallet as it loads the player.
  KickToTitle(server, userId);
  return "Raised " + ShownNameOf(server, userId) + " (" + userId + ") to level " + std::to_string(levelNow) + " with " +
         std::to_string(moonNow) + " moon; sent back to the title to load them";
}

}  // namespace Lumaville::Server
