#pragma once
// What a player may wear: an item the player owns, the empty item of a slot, or a default part of
// the avatar's gender (the world rules' "defaultAvatarParts": the parts every new avatar may take,
// in any of their colours). Shared by every request that stores a look.
#include <string>

#include <boost/json/fwd.hpp>

#include "protocol/avatar_records.hpp"
#include "server/world_rules.hpp"

namespace Lumaville::Server {

// "male" or "female" for a gender given by name or number (1, 2); "" for anything else.
std::string AvatarGenderName(const boost::json::value& gender);

// True when the player record holds at least one of the item.
bool OwnsItem(const boost::json::object& playerRecord, const std::string& itemId);

// The first id of the avatar's costumes, appearances and skin that the player may not wear, in
// that order; "" when every part is allowed. An empty text is no part. The default parts are those
// of the avatar's gender (none for a gender that is neither male nor female).
std::string FirstPartNotAllowed(const boost::json::object& playerRecord, const AvatarData& avatar,
                                const WorldRules& rules);

}  // namespace Lumaville::Server
