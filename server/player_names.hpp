#pragma once
// The names players give: a character's display name (its first naming at character creation and
// every paid rename) and a club's name. A name follows the rules of the client's name box: more than
// 3 and at most kNameLimit characters (UTF-16 units, as the box counts them), only Latin letters,
// digits and the Thai block, none of the prohibited words. The limit keeps the room of a player's
// system chat, "system_" and the name, within the chat's room names (64 bytes; a Thai character
// takes three).
#include <cstddef>
#include <string>

#include "protocol/text_limits.hpp"

namespace lv::services::gameserver {
struct AccountUpdate;
struct User;
}  // namespace lv::services::gameserver

namespace Lumaville::Server {

inline constexpr std::size_t kNameLimit = TextLimits::kName;

// Empty when the name is accepted, else why not: "The name is too short", "The name is too long",
// "The name holds a character that is not allowed" or "The name holds a prohibited word".
std::string NameRefusal(const std::string& name);

// The world's rule for a client's own account update (LocalServer::SetAccountUpdateRule): the user
// and display names are the character's first naming, set once while the account has no display
// name, the display name by the name rules; later changes of either are the paid rename's (which
// writes on the server side). An update that keeps both names as they are is accepted (a retried
// first naming). The other texts of the account (avatar URL, language, location, time zone), which
// other players read, hold no control or text-direction character. Empty when the update is
// accepted, else the refusal ("Display name invalid: ..." for the names).
std::string AccountUpdateRefusal(const lv::services::gameserver::User& account,
                                 const lv::services::gameserver::AccountUpdate& update);

}  // namespace Lumaville::Server
