#pragma once
// Rooms and places: RoomData (one room floor's surfaces, furniture and timed states) with its
// placed pieces FurnitureInstanceData, the room request GetMyRoomPayload, MapLocation, the
// locations (LocationType, LocationConst), and the travel master data (TravelStaticData).
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "protocol/travel_records.hpp"

namespace Lumaville {

// A grid cell. In JSON {"x":..,"y":..} written with "magnitude" (the length of the cell vector);
// a reader takes x and y and ignores anything else.
struct CellPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;

  float magnitude() const {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
  }
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// Member converter of a std::shared_ptr<T> (and so of a vector of them): reads a new T (a null
// element becomes a default T, as null elements do elsewhere); writes the record, or null.
template <class T>
struct SharedRecordConverter {
  using value_type = std::shared_ptr<T>;
  static constexpr bool readsNull = true;

  static void Read(const boost::json::value& json, value_type& out, lv::json::ReadContext& ctx) {
    out = std::make_shared<T>();
    if (!json.is_null()) lv::json::ReadValue(json, *out, ctx);
  }
  static void Write(const value_type& in, boost::json::value& out, lv::json::WriteContext& ctx) {
    if (!in) {
      out = nullptr;
      return;
    }
    lv::json::WriteValue(*in, out, ctx);
  }
};

class FurnitureInstanceData {
 public:
  // The unique id of the placed piece (a GUID text).
  std::string id;
  std::string itemId;
  CellPosition position;
  std::int32_t rotation = 0;
  std::int32_t height = 0;
};
LV_JSON_STRUCT(FurnitureInstanceData, (), (id, itemId, position, rotation, height))

class RoomData {
 public:
  static constexpr std::string_view defaultBackgroundItemId = "fob00001__";
  static constexpr std::string_view defaultWalkingAreaItemId = "fow00001__";
  static constexpr std::string_view defaultWallItemId = "fiw00000__";
  static constexpr std::string_view defaultFloorItemId = "fif00000__";
  static constexpr std::string_view defaultMyRoomWallItemId = "fiw00001__";
  static constexpr std::string_view defaultMyRoomFloorItemId = "fif00001__";
  static constexpr std::string_view defaultMyRoomSpawnPointItemId = "foe00001__";
  static constexpr CellPosition defaultSpawnCell{22, 0};

  std::optional<std::string> AreaId;
  std::optional<std::string> BackgroundId;
  std::optional<std::string> WalkingAreaId;
  std::optional<std::string> WallId;
  std::optional<std::string> FloorId;
  bool IsProtected = false;
  // The placed pieces, shared with the clones of this layout (see Clone).
  std::vector<std::shared_ptr<FurnitureInstanceData>> Furnitures;
  lv::DateTimeOffset ProtectedEndAt;
  lv::DateTimeOffset WaterEndAt;
  lv::DateTimeOffset HavestEndAt;
  lv::DateTimeOffset PlantEndAt;
  lv::DateTimeOffset ClearEndAt;
  lv::DateTimeOffset RecordEndAt;

  // Empty furniture list, every text absent, not protected, times at the minimum.
  RoomData() = default;
  explicit RoomData(std::string areaId) : AreaId(std::move(areaId)) {}
  // The default layout of a floor without a stored one: background and walking area; a system
  // segment gets the plain wall and floor, any other room the room wall and floor and the spawn
  // point (id spawnPointGuId, cell (22, 0)).
  RoomData(std::string areaId, bool isSystemSegment, std::string spawnPointGuId);

  // Copies the area, the four surfaces and a new list of the same pieces into `roomData` (a new
  // record when none is given) and returns it; its protection and time stamps stay as they were.
  std::shared_ptr<RoomData> Clone(std::shared_ptr<RoomData> roomData = nullptr) const;
};
LV_JSON_STRUCT(RoomData, (),
               (AreaId, BackgroundId, WalkingAreaId, WallId, FloorId, IsProtected, Furnitures, ProtectedEndAt,
                WaterEndAt, HavestEndAt, PlantEndAt, ClearEndAt, RecordEndAt))
LV_JSON_RENAME(RoomData, {"AreaId", "areaId"}, {"BackgroundId", "backgroundId"}, {"WalkingAreaId", "walkingAreaId"},
               {"WallId", "wallId"}, {"FloorId", "floorId"}, {"IsProtected", "isProtected"},
               {"Furnitures", "furnitures"}, {"ProtectedEndAt", "protectedEndAt"}, {"WaterEndAt", "waterEndAt"},
               {"HavestEndAt", "havestEndAt"}, {"PlantEndAt", "plantEndAt"}, {"ClearEndAt", "clearEndAt"},
               {"RecordEndAt", "recordEndAt"})
LV_JSON_CONVERTERS(RoomData, lv::json::ConvertWith<SharedRecordConverter<FurnitureInstanceData>>("Furnitures"))

// The request for a player's room.
struct GetMyRoomPayload {
  static constexpr std::string_view DefaultAreaId = "zone_myroom01";

  std::string userId;
  std::string areaId;
};
LV_JSON_STRUCT(GetMyRoomPayload, (), (userId, areaId))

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

template <>
struct lv::json::JsonConverter<::Lumaville::CellPosition> {
  static void Read(const boost::json::value& json, ::Lumaville::CellPosition& out, ReadContext& ctx);
  static void Write(const ::Lumaville::CellPosition& in, boost::json::value& out, WriteContext& ctx);
};

LV_JSON_EXTERN(Lumaville::FurnitureInstanceData, Lumaville::RoomData, Lumaville::GetMyRoomPayload,
               Lumaville::MapLocation)
