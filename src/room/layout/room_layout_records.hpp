#pragma once
// The records of room layouts on the server: a room's storage document (zone id -> RoomData) and
// the save answers (the save payloads: protocol/room_records.hpp).
#include <memory>
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "base/json/ordered_map.hpp"
#include "data/records/room_records.hpp"
#include "net/shared_request_records.hpp"
#include "player/club_records.hpp"
#include "player/reward_set_data.hpp"

namespace Lumaville {

// A storage document of room floors: every floor's layout under its zone id.
using RoomAreaMap = lv::OrderedMap<std::string, RoomData>;

// The answer of an own-room and of a marital-house save.
struct SetMyRoomResponse : BaseRewardResponse {
  RoomData areaInfo;
};
LV_JSON_STRUCT(SetMyRoomResponse, (BaseRewardResponse), (areaInfo))

// The answer of a club-floor save.
struct SetMyClubResponse {
  RoomData areaInfo;
  std::shared_ptr<ClubInfo> clubInfo;
  ClubRewardSetData clubRewardSet;
};
LV_JSON_STRUCT(SetMyClubResponse, (), (areaInfo, clubInfo, clubRewardSet))

// Reads a storage document's text; std::exception naming the member when it is not one.
RoomAreaMap ParseRoomAreaMap(const std::string& text);

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::SetMyRoomResponse, Lumaville::SetMyClubResponse)
