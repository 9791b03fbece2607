#pragma once
// The records of room layouts on the server: a room's storage document (zone id -> RoomData), the
// save payloads of the four kinds of room and the save answers.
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

// "set_my_room_area" and "set_system_area": the layout, and the room owner's id for an own room.
struct RoomDataPayload {
  RoomData areaInfo;
  std::optional<std::string> roomId;
};
LV_JSON_STRUCT(RoomDataPayload, (), (areaInfo, roomId))

// "set_my_club_area": groupId is the club id.
struct ClubRoomDataPayload : RoomDataPayload {
  std::string groupId;
};
LV_JSON_STRUCT(ClubRoomDataPayload, (RoomDataPayload), (groupId))

// "set_marry_area": groupId is the couple's marriage uid.
struct MarryRoomDataPayload : RoomDataPayload {
  std::string groupId;
};
LV_JSON_STRUCT(MarryRoomDataPayload, (RoomDataPayload), (groupId))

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

LV_JSON_EXTERN(Lumaville::RoomDataPayload, Lumaville::ClubRoomDataPayload, Lumaville::MarryRoomDataPayload,
               Lumaville::SetMyRoomResponse, Lumaville::SetMyClubResponse)
