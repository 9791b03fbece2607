#pragma once
// The developer's raise of a player on a world started for trying the grown-up features (clubs
// from level 20, the ring's moon): the player's level and moon brought up to the amounts asked,
// and the player sent back to the title to load them. The world process's console runs it as
// "raise USER_ID-OR-NAME LEVEL MOON", and only on a world started with "--developer-raise".
#include <cstdint>
#include <string>

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

// The highest level and moon a raise takes.
inline constexpr std::int32_t kRaiseLevelLimit = 100;
inline constexpr std::int64_t kRaiseMoonLimit = 1000000;

// The account of that user id, else the one shown by that name; "" when none.
std::string AccountNamed(lv::services::gameserver::LocalServer& server, const std::string& idOrName);

// Raises the player to at least `level` with at least `moon` (neither is lowered) and sends it
// back to the title; the line that answers it.
std::string RaisePlayer(lv::services::gameserver::LocalServer& server, const std::string& idOrName, std::int32_t level,
                        std::int64_t moon);

}  // namespace Lumaville::Server
