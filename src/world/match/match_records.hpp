#pragma once
// The records of the match look-ups: the channels of a public map and the rooms of a player, a club
// and a couple (protocol/match_lookup_records.hpp), and the wedding lobbies (protocol/wedding_records.hpp; the party
// games' are data's, data/records/party_game/party_game_records.hpp; the board-game creation's net's,
// data/records/board_game_records.hpp).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/party_game/party_game_records.hpp"
#include "protocol/match_lookup_records.hpp"
#include "protocol/wedding_records.hpp"

namespace Lumaville {

// The empty object a request without fields sends.
struct EmptyRequest {};
LV_JSON_STRUCT(EmptyRequest, (), ())

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::EmptyRequest)
