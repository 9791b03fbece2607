/*
 * Instantiates the JSON code of the save answers and parses a storage document into its map.
 */
#include "room/layout/room_layout_records.hpp"

namespace Lumaville {

RoomAreaMap ParseRoomAreaMap(const std::string& text) { return lv::json::Parse<RoomAreaMap>(text); }

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::SetMyRoomResponse, Lumaville::SetMyClubResponse)
