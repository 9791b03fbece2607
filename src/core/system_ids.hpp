#pragma once
// Ids the game server gives no player.
#include <string_view>

namespace Lumaville::SystemIds {

// The owner of the world's own objects and places: the all-zero UUID, never a player's id.
inline constexpr std::string_view SystemOwnerId = "00000000-0000-0000-0000-000000000000";

}  // namespace Lumaville::SystemIds
