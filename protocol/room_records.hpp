#pragma once
// A room floor's layout as the client writes and reads it and the world checks it: RoomData (one
// floor's surfaces, placed pieces and timed states) with its pieces FurnitureInstanceData and their
// cells, and the save payloads of the four kinds of room (JSON keys: the member names, unless
// renamed).
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"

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

}  // namespace Lumaville

template <>
struct lv::json::JsonConverter<::Lumaville::CellPosition> {
  static void Read(const boost::json::value& json, ::Lumaville::CellPosition& out, ReadContext& ctx);
  static void Write(const ::Lumaville::CellPosition& in, boost::json::value& out, WriteContext& ctx);
};

LV_JSON_EXTERN(Lumaville::FurnitureInstanceData, Lumaville::RoomData, Lumaville::RoomDataPayload,
               Lumaville::ClubRoomDataPayload, Lumaville::MarryRoomDataPayload)
