#pragma once
// The party-game peer envelope's levels and the frame's own peer message: which level handles a
// message (State), the frame's codes (Value1 when State is All) and the warp of a character.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.hpp"

namespace Lumaville {

enum class PartyGameOpCodeState : std::int32_t { All = 0, Lobby = 1, Game = 2 };
LV_JSON_ENUM(PartyGameOpCodeState, All, Lobby, Game)

enum class PartyGameMatchOpCode : std::int32_t { warpPosition = 0 };
LV_JSON_ENUM(PartyGameMatchOpCode, warpPosition)

// The text of an envelope entry (a member name or its number) as the enum; none otherwise.
std::optional<PartyGameOpCodeState> ParsePartyGameOpCodeState(std::string_view text);
std::optional<PartyGameMatchOpCode> ParsePartyGameMatchOpCode(std::string_view text);

// A character placed at a world position (warpPosition).
struct PartyGameWarpToPositionMessage {
  std::string playerId;
  float x = 0;
  float y = 0;
  float z = 0;
};
LV_JSON_STRUCT(PartyGameWarpToPositionMessage, (), (playerId, x, y, z))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::PartyGameWarpToPositionMessage)
