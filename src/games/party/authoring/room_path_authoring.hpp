#pragma once
// What the party-game rooms carry from their authoring in the scene editor: the records of a
// baked walkability grid per room, the baker and viewer components with their settings, the room
// visual's cells as an editor draws them, and WorldObjectLayout, which lays its children out on a
// square grid. The game reads none of the records in play; the baking itself belongs to editor
// tooling the game does not carry.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
}  // namespace lv::engine

namespace Lumaville {

struct GridPathData {
  lv::engine::Vector2 position;
  bool isWalkable = false;
  GridPathData() = default;
  GridPathData(float x, float y, bool walkable) : position{x, y}, isWalkable(walkable) {}
};

struct GridPathDataBoolean {
  std::vector<bool> column;
  GridPathDataBoolean() = default;
  explicit GridPathDataBoolean(std::size_t length) : column(length, false) {}
};

struct RoomPathData {
  std::string id;
  std::vector<GridPathData> gridPaths;
  RoomPathData() = default;
  RoomPathData(std::string roomId, std::size_t cellCount) : id(std::move(roomId)), gridPaths(cellCount) {}
};

struct RoomPathDataBoolean {
  std::string id;
  std::vector<GridPathDataBoolean> raw;
  RoomPathDataBoolean() = default;
  RoomPathDataBoolean(std::string roomId, std::size_t rowCount) : id(std::move(roomId)), raw(rowCount) {}
};

struct GridWalkableVisualData {
  lv::engine::Vector3 rawPosition;
  lv::engine::Vector3 worldPosition;
  bool isWalkable = false;
};

enum class RoomPathBakeTarget : std::int32_t { Globbal = 0, Custom = 1 };

// A solid or wire cube an editor draws.
struct AuthoringCube {
  lv::engine::Vector3 center;
  lv::engine::Vector3 size;
  lv::engine::Color color;
};

class RoomVisual final : public lv::engine::Cloneable<RoomVisual> {
 public:
  float size = 12;
  lv::engine::Vector3 nodeDeltaSize{1, 0, 1};
  lv::engine::Color gridColor{1, 1, 1, 1};
  lv::engine::Vector3 centerPosition;
  lv::engine::Vector3 nodeHalfSize;
  lv::engine::Vector3 roomHalfSize;
  lv::engine::Color gridWalkableColor{0, 1, 0, 1};
  lv::engine::Color gridUnWalakbleColor{1, 0, 0, 1};
  std::vector<GridWalkableVisualData> gridWalkableVisualDatas;

  // The cells while the room is selected: a cube of 0.9 of a node per cell at the object's
  // position plus the cell's, a set flag in gridUnWalakbleColor and the others in gridWalkableColor.
  std::vector<AuthoringCube> OnDrawGizmosSelected() const;
};

class RoomPathBaker final : public lv::engine::Cloneable<RoomPathBaker> {
 public:
  std::string savePath;
  std::string fileName = "Untitled";
  RoomPathBakeTarget bakeTarget = RoomPathBakeTarget::Globbal;
  bool useOld = false;
  float gridCollabFill = 0.75f;
  lv::engine::Color gridWalkableColor{0, 1, 0, 1};
  lv::engine::Color gridUnWalakbleColor{1, 0, 0, 1};
  std::uint32_t obstacleMask = 0;
  std::vector<lv::engine::Ref<RoomVisual>> roomVisuals;
};

class RoomFurnitureBaker final : public lv::engine::Cloneable<RoomFurnitureBaker> {
 public:
  std::string savePath;
  std::string fileName = "Untitled";
  RoomPathBakeTarget bakeTarget = RoomPathBakeTarget::Globbal;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> room;
};

class RoomPlacementViewer final : public lv::engine::Cloneable<RoomPlacementViewer> {
 public:
  std::string templatePath;
  std::string nameFormat;
  std::int32_t roomMaxCount = 18;
  std::int32_t roomCount = 0;
  float spacing = 30;
  lv::engine::Ref<lv::engine::GameObject> container;
  std::vector<lv::engine::Ref<RoomVisual>> rooms;
};

class WorldObjectLayout final : public lv::engine::Cloneable<WorldObjectLayout> {
 public:
  std::int32_t m_size = 0;
  std::int32_t m_spacing = 0;
  lv::engine::Vector3 offset;

  // Child i × m_size + j to (p.x + m_spacing × i + offset.x, p.y + offset.y, p.z + m_spacing × j +
  // offset.z) for i, j below m_size; missing children are skipped (logged), later ones stay.
  void Calculate();
  // A green wire cube of size 1 standing on each grid point.
  std::vector<AuthoringCube> OnDrawGizmos() const;

 private:
  lv::engine::Vector3 GridPoint(std::int32_t i, std::int32_t j) const;
};

}  // namespace Lumaville
