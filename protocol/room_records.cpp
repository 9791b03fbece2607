// RoomData's default layouts and clones, and the cells' JSON form.
#include "protocol/room_records.hpp"

namespace Lumaville {

// Builds a floor's default layout, copies layouts and converts grid cells to and from JSON by
// hand. The constructor delegates AreaId to the one-argument form, then picks the surfaces; a
// system segment returns before the spawn piece is added, so its furniture list stays empty.
// Clones point at the same pieces, whose cells go through the converter below whenever a layout is
// read or written.
RoomData::RoomData(std::string areaId, bool isSystemSegment, std::string spawnPointGuId) : RoomData(std::move(areaId)) {
  BackgroundId = std::string(defaultBackgroundItemId);
  WalkingAreaId = std::string(defaultWalkingAreaItemId);
  if (isSystemSegment) {
    WallId = std::string(defaultWallItemId);
    FloorId = std::string(defaultFloorItemId);
    return;
  }
  WallId = std::string(defaultMyRoomWallItemId);
  FloorId = std::string(defaultMyRoomFloorItemId);
  auto spawn = std::make_shared<FurnitureInstanceData>();
  spawn->id = std::move(spawnPointGuId);
  spawn->itemId = std::string(defaultMyRoomSpawnPointItemId);
  spawn->position = defaultSpawnCell;
  Furnitures.push_back(std::move(spawn));
}

std::shared_ptr<RoomData> RoomData::Clone(std::shared_ptr<RoomData> roomData) const {
  if (!roomData) roomData = std::make_shared<RoomData>();
  roomData->AreaId = AreaId;
  roomData->BackgroundId = BackgroundId;
  roomData->WalkingAreaId = WalkingAreaId;
  roomData->WallId = WallId;
  roomData->FloorId = FloorId;
  // Copies the pointers and drops the pieces the target listed before; moving a piece through the
  // clone therefore moves it in this layout too.
  roomData->Furnitures = Furnitures;
  return roomData;
}

}  // namespace Lumaville

namespace lv::json {

// A missing coordinate keeps the value already in `out`: {"x":5} read into a default cell gives
// (5, 0).
void JsonConverter<::Lumaville::CellPosition>::Read(const boost::json::value& json, ::Lumaville::CellPosition& out,
                                                    ReadContext& ctx) {
  const boost::json::object* object = json.if_object();
  if (!object) throw JsonError("expected object");
  for (const auto& [name, member] : {std::pair<std::string_view, std::int32_t*>{"x", &out.x}, {"y", &out.y}}) {
    const boost::json::value* value = object->if_contains(name);
    if (!value) continue;
    try {
      ReadValue(*value, *member, ctx);
    } catch (JsonError& error) {
      // Adds "x" or "y" to the error's path before rethrowing, so the message can tell which
      // coordinate failed.
      error.PrependMember(name);
      throw;
    }
  }
}

void JsonConverter<::Lumaville::CellPosition>::Write(const ::Lumaville::CellPosition& in, boost::json::value& out,
                                                     WriteContext& ctx) {
  boost::json::object object;
  object["x"] = in.x;
  object["y"] = in.y;
  // A float, written in its shortest form like every float member.
  WriteValue(in.magnitude(), object["magnitude"], ctx);
  out = std::move(object);
}

}  // namespace lv::json

