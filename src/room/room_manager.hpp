#pragma once
// RoomManager: builds the room of a zone into a segment and clears it again. Until rooms are built
// from their stored furniture, a room is its zone's layout record (ZoneLayouts): the walkable
// floor, put in force as the navigation surface characters stand and walk on, the numbered spawn
// points and the number of floors. The level controller has one for its segment and the cutscene
// level one in cutscene mode for its own; after a load the level adds the spawn points to its
// segment's list and sets the segment's floor count from SpawnPoints() and FloorCount(). Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "room/zone_layout.hpp"

namespace Lumaville {

class BaseFurnitureObject;
class GridObject;
class LevelController;
class NpcCharacter;

// The furniture the local player uses (a seat, a bed, a machine). No furniture exists yet, so no
// interaction is ever in progress.
class FurnitureInteractionManager {
 public:
  // Ends the local player's current furniture interaction, if any.
  lv::engine::Task<void> EndActionCurrentObjectAsync();
  void EndActionCurrentObject();
  bool HasCurrentObject() const { return false; }
};

class RoomManager {
 public:
  RoomManager() = default;
  RoomManager(const RoomManager&) = delete;
  RoomManager& operator=(const RoomManager&) = delete;

  // True while a room is being edited (the room editor is open).
  static inline bool IsEditing = false;

  // Binds the manager to the level controller and sets its cutscene mode.
  void Initialize(LevelController* levelController, bool isCutscene);
  LevelController* Level() const { return levelController_; }
  bool IsCutscene() const { return isCutscene_; }

  // Clears the current room, then builds the zone's room: its floor in force as the navigation
  // surface, its spawn points and floor count. The owner, channel and custom area key name whose
  // room it is (every owner's room of a zone has the zone's layout so far). A zone without a layout
  // is logged and leaves the room empty (no surface, no spawn point, one floor).
  lv::engine::Task<void> LoadRoom(std::string zoneId, std::string ownerId, std::int32_t channel,
                                  std::string customAreaKey);
  // The same for the cutscene room manager's segment.
  lv::engine::Task<void> LoadRoomCutscene(std::string zoneId, std::string ownerId, std::int32_t channel,
                                          std::string customAreaKey);
  // Clears the room: the surface leaves force, the spawn points and the NPC list are emptied.
  void ClearSegment(bool flag);
  // Ends the furniture action the local player is performing.
  void EndActionCurrentObject();

  // True when the current room is the zone's (its area id).
  bool IsInZone(const std::string& zoneId) const { return !zoneId.empty() && zoneId == areaId_; }
  const std::string& CurrentZoneId() const { return areaId_; }
  const std::string& CurrentOwnerId() const { return ownerId_; }
  const std::string& CurrentCustomAreaKey() const { return customAreaKey_; }

  // The current room's spawn points, in the layout's order, and its floors.
  const std::vector<ZoneSpawnPoint>& SpawnPoints() const { return spawnPoints_; }
  std::int32_t FloorCount() const { return floorCount_; }
  // The position of the spawn point with that id, if the room has one.
  std::optional<lv::engine::Vector3> SpawnPointPosition(std::int32_t pointId) const;
  // The current room's walking surface (in force while the room stands), or none.
  const std::shared_ptr<lv::engine::NavMeshData>& Surface() const { return surface_; }

  // Build mode's selection: the piece selected or in use, the editor's preview piece, and the cell
  // under the local player where new pieces are placed from.
  lv::engine::Ref<BaseFurnitureObject> CurrentObject;
  lv::engine::Ref<BaseFurnitureObject> CurrentPreviewObject;
  lv::engine::Ref<GridObject> OriginGrid;
  // The editor selects the piece: the one selected before ends its editing.
  void OnSelectFurnitureInEditMode(BaseFurnitureObject* furniture);
  void DeselectCurrentPreviewRoomObject() { CurrentPreviewObject = nullptr; }

  // The NPCs of the current room.
  std::vector<NpcCharacter*> NpcList;
  ::Lumaville::FurnitureInteractionManager FurnitureInteractionManager;

 private:
  void Build(const std::string& zoneId);

  LevelController* levelController_ = nullptr;
  bool isCutscene_ = false;
  std::string areaId_;
  std::string ownerId_;
  std::string customAreaKey_;
  std::int32_t floorCount_ = 0;
  std::vector<ZoneSpawnPoint> spawnPoints_;
  std::shared_ptr<lv::engine::NavMeshData> surface_;
  lv::engine::NavMeshDataInstance inForce_;
};

}  // namespace Lumaville
