#pragma once
// Segment: the scene object of the place the player is in (a public map channel, a player's room, a
// club room, a marital house). One segment is made from the default segment template on the first
// load and rebuilt for every later destination; its zone id and owner id name the place and give
// its kind. Beside it: the spawn points the room's spawn furniture adds, the level's lookup of the
// current arrival's point, and the group that names a segment.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/segment_type.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
class VirtualCamera;
}  // namespace lv::engine

namespace Lumaville {

class CameraControl;
class LevelRoom;
class WalkingArea;

// Where the local character may be placed: spawn furniture adds one with its point id.
class PlayerSpawnPoint : public lv::engine::Behaviour {
 public:
  std::int32_t pointId = 0;
};

class Segment : public lv::engine::Behaviour {
 public:
  // The owner id of every system segment (public maps, club rooms, marital houses, cutscenes).
  static constexpr std::string_view kSystemOwnerId = "00000000-0000-0000-0000-000000000000";
  // A system segment whose zone id contains one of these is a club room or a marital house.
  static constexpr std::string_view kMyClubZoneId = "zone_myclub";
  static constexpr std::string_view kMarriageRoomZoneId = "zone_coupleroom01";

  std::string SystemSegmentId = std::string(kSystemOwnerId);

  // The place's kind, from the owner first (a user id: a player's room), then the zone id.
  SegmentType Type() const;
  bool IsSystemSegment() const { return Type() == SegmentType::System; }

  const std::string& ZoneId() const { return zoneId; }
  void SetZoneId(std::string value) { zoneId = std::move(value); }
  const std::string& SegmentOwnerId() const { return segmentOwnerId; }
  void SetSegmentOwnerId(std::string value) { segmentOwnerId = std::move(value); }
  std::int32_t FloorCount() const { return floorCount; }
  void SetFloorCount(std::int32_t value) { floorCount = value; }
  // The list the room manager empties and the spawn furniture fills; the level reads the same list.
  std::vector<lv::engine::Ref<PlayerSpawnPoint>>& SpawnPointList() { return spawnPointList; }

  lv::engine::VirtualCamera* CurrentCamera() const { return _camera; }
  WalkingArea* WakingArea() const { return wakingArea; }
  lv::engine::GameObject* FloorContainer() const { return floorContainer; }
  lv::engine::GameObject* WallContainer() const { return wallContainer; }
  lv::engine::GameObject* BgContainer() const { return bgContainer; }
  lv::engine::GameObject* FurnitureContainer() const { return furnitureContainer; }
  lv::engine::GameObject* GridContainer() const { return gridContainer; }
  const lv::engine::Color& SpaceColor() const { return spaceColor; }

  // The room the level has just built: its spawn points (one object each, under the segment,
  // replacing the old room's) and its floors.
  void TakeRoom(const LevelRoom& room);

  // Replaces the live camera with a fresh clone of the camera template (enabled), then makes this
  // segment's camera control the one taps are cast through. Without a template there is no camera.
  void RegisterNewCamera();
  void SetRaycastCamera();

  // The template's parts, set by whoever builds the segment template.
  lv::engine::VirtualCamera* _camera = nullptr;
  lv::engine::GameObject* _tempCamera = nullptr;
  WalkingArea* wakingArea = nullptr;
  CameraControl* cameraControl = nullptr;
  lv::engine::GameObject* floorContainer = nullptr;
  lv::engine::GameObject* wallContainer = nullptr;
  lv::engine::GameObject* bgContainer = nullptr;
  lv::engine::GameObject* furnitureContainer = nullptr;
  lv::engine::GameObject* gridContainer = nullptr;
  lv::engine::Color spaceColor{0, 0, 0, 1};

 protected:
  // A segment with a camera control registers its first camera when it is made.
  void Awake() override;

 private:
  std::string zoneId;
  std::vector<lv::engine::Ref<PlayerSpawnPoint>> spawnPointList;
  std::string segmentOwnerId;
  std::int32_t floorCount = 0;
};

class SegmentGroup : public lv::engine::Behaviour {
 public:
  Segment* currentSegment = nullptr;
};

// The spawn point of the current arrival among the current segment's points.
class LevelSpawnPoint {
 public:
  using SpawnList = std::vector<lv::engine::Ref<PlayerSpawnPoint>>;

  std::int32_t SpawnId = 0;
  // The current segment's own list (bound after every segment load), or none before the first.
  SpawnList* SpawnPointList = nullptr;

  // The world position of the first point in list order whose id is SpawnId; (0, 0, 0) when there
  // is no list or no such point.
  lv::engine::Vector3 GetCurrentSpawnPointPosition() const;
  // The world position of the entry at that index while it exists; otherwise (0, 0, 0).
  lv::engine::Vector3 GetSpawnPointPosition(std::int32_t pointIndex) const;
};

}  // namespace Lumaville
