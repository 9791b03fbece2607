/*
 * Works out what kind of place a segment is, exchanges a room's spawn points and the live camera,
 * and finds where an arrival is placed. TakeRoom refills the list that LevelSpawnPoint reads
 * through its pointer, so a lookup made afterwards sees the new room's points. Both lookups answer
 * the zero vector when they find nothing.
 */
#include "world/level/segment.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "world/level/level_room.hpp"
#include "world/input/raycast_controller.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Vector3;

SegmentType Segment::Type() const {
  // The owner outranks the zone: a segment owned by a user is MyRoom even if its zone id contains
  // "zone_myclub".
  if (segmentOwnerId != kSystemOwnerId) return SegmentType::MyRoom;
  if (zoneId.find(kMyClubZoneId) != std::string::npos) return SegmentType::MyClub;
  if (zoneId.find(kMarriageRoomZoneId) != std::string::npos) return SegmentType::MaritalHouse;
  return SegmentType::System;
}

void Segment::TakeRoom(const LevelRoom& room) {
  // The points of the room's spawn-point pieces stay: they are the room's own and go with their
  // pieces. The points made here for the room before (under the segment) give way to this room's.
  std::vector<lv::engine::Ref<PlayerSpawnPoint>> pieces;
  for (const lv::engine::Ref<PlayerSpawnPoint>& point : spawnPointList) {
    if (!point) continue;
    // The direct parent tells the two kinds apart, so a furniture point parented straight to the
    // segment would be destroyed here too.
    if (point->transform()->parent() == transform()) {
      Object::Destroy(point->gameObject());
    } else {
      pieces.push_back(point);
    }
  }
  // The pieces' points stay ahead of the ones added below. If both hold id 3,
  // GetCurrentSpawnPointPosition returns the piece's point, the first match.
  spawnPointList = std::move(pieces);
  for (const RoomSpawnPlace& spawn : room.SpawnPlaces()) {
    GameObject* object = GameObject::Create("SpawnPoint" + std::to_string(spawn.id), transform());
    object->transform()->SetPosition(spawn.position);
    auto* point = object->AddComponent<PlayerSpawnPoint>();
    point->pointId = spawn.id;
    spawnPointList.emplace_back(point);
  }
  floorCount = room.FloorCount();
}

void Segment::Awake() {
  if (cameraControl == nullptr) return;
  RegisterNewCamera();
}

void Segment::RegisterNewCamera() {
  if (_camera != nullptr) {
    _camera->SetEnabled(false);
    Object::Destroy(_camera->gameObject());
    _camera = nullptr;
  }
  if (_tempCamera != nullptr) {
    GameObject* clone = Object::Instantiate(_tempCamera, _tempCamera->transform()->parent());
    clone->SetActive(true);
    _camera = clone->GetComponent<lv::engine::VirtualCamera>();
    if (_camera != nullptr) _camera->SetEnabled(true);
  }
  // Runs without a template as well, so touches still get this segment's camera control.
  SetRaycastCamera();
}

void Segment::SetRaycastCamera() {
  // Touches on the world that no interaction takes pan and pinch this segment's camera.
  RaycastController::SetCamera(cameraControl);
}

Vector3 LevelSpawnPoint::GetCurrentSpawnPointPosition() const {
  if (SpawnPointList == nullptr) return Vector3();
  for (const lv::engine::Ref<PlayerSpawnPoint>& point : *SpawnPointList) {
    if (point && point->pointId == SpawnId) return point->transform()->position();
  }
  return Vector3();
}

Vector3 LevelSpawnPoint::GetSpawnPointPosition(std::int32_t pointIndex) const {
  // The null test must come before size(). With three points, index 2 is the last one answered,
  // while 3 and -1 give the zero vector.
  if (SpawnPointList == nullptr || pointIndex < 0 || static_cast<std::size_t>(pointIndex) >= SpawnPointList->size()) {
    return Vector3();
  }
  const lv::engine::Ref<PlayerSpawnPoint>& point = (*SpawnPointList)[static_cast<std::size_t>(pointIndex)];
  return point ? point->transform()->position() : Vector3();
}

}  // namespace Lumaville
