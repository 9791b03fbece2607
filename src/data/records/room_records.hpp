#pragma once
// Rooms and places: the room floors' layouts (RoomData, protocol/room_records.hpp), the room request
// GetMyRoomPayload (protocol/match_lookup_records.hpp), MapLocation, the locations (LocationType, LocationConst), and the travel master
// data (TravelStaticData).
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "protocol/match_lookup_records.hpp"
#include "protocol/room_records.hpp"
#include "protocol/travel_records.hpp"

namespace Lumaville {

struct MapLocation {
  std::string segment;
  std::string ownerId;

  MapLocation() = default;
  MapLocation(std::string segment_, std::string ownerId_)
      : segment(std::move(segment_)), ownerId(std::move(ownerId_)) {}
};
LV_JSON_STRUCT(MapLocation, (), (segment, ownerId))

enum class LocationType : std::int32_t {
  MyRoom = 0,
  MyOffice = 1,
  Workspace = 2,
  Event = 3,
  FashionMall = 4,
  MyPark = 5,
  Downtown = 6,
  Onsen = 7,
  MyClub = 8,
  Airport = 9,
  MyPort = 10,
  CouplesRoom = 11,
  Wonderland = 12,
};
LV_JSON_ENUM(LocationType, MyRoom, MyOffice, Workspace, Event, FashionMall, MyPark, Downtown, Onsen, MyClub, Airport,
             MyPort, CouplesRoom, Wonderland)

class LocationConst {
 public:
  LocationConst() = delete;

  static constexpr std::string_view MyRoomLocationId = "loc_myroom";
  static constexpr std::string_view MyclubLocationId = "loc_myclub";
  static constexpr std::string_view CoupleRoomLocationId = "loc_coupleroom";
  static constexpr std::string_view WonderlandLocationId = "loc_wonderland";

  // The location id of the type ("loc_myroom" ... "loc_wonderland"); "" for any other value.
  static std::string GetZoneIdFromLocationType(LocationType locationType);
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::MapLocation)
