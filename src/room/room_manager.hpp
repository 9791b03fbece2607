#pragma once
// RoomManager: the layout of the room segment the world shows. A load reads the floor's stored
// layout (RoomData) from the storage document of the segment's kind (system areas, an own room, a
// club's floors, a marital house) into CurrentRoomData, or the default layout for a floor never
// saved, and counts the floors; the walkable floor, put in force as the navigation surface
// characters stand and walk on, and the numbered spawn points come from the zone's layout record
// (ZoneLayouts); the segment spawner builds the layout into the segment. A save sends the shown
// layout with the room's pieces by the remote procedure of the kind of room. The level controller
// has one for its segment and the cutscene level one in cutscene mode for its own; after a load the
// level adds the spawn points to its segment's list and sets the segment's floor count from
// SpawnPoints() and FloorCount(). Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/event.hpp"
#include "core/segment_type.hpp"
#include "data/records/room_records.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "room/function/room_states.hpp"
#include "room/interaction/furniture_interaction_manager.hpp"
#include "room/zone_layout.hpp"
#include "room/zone_shell.hpp"
#include "world/level/level_room.hpp"

namespace Lumaville {

class BaseFurnitureObject;
class GridObject;
class LevelController;
class NpcCharacter;
class Segment;
class SegmentSpawner;
enum class ResponseErrorType : std::int32_t;

class RoomManager final : public LevelRoom {
 public:
  RoomManager();
  ~RoomManager() override;
  // A new manager as the level's room (the maker the composition root hands the world).
  static std::unique_ptr<LevelRoom> MakeLevelRoom();
  ::Lumaville::RoomManager& Manager() override { return *this; }
  RoomManager(const RoomManager&) = delete;
  RoomManager& operator=(const RoomManager&) = delete;

  // True while a room is being edited (the room editor is open).
  static inline bool IsEditing = false;
  // Raised first thing on entering and on leaving build mode.
  lv::Event<> onStartEditRoom;
  lv::Event<> onEndEditRoom;

  // Binds the manager to the level controller and sets its cutscene mode; makes the room's plant
  // and craft-machine states.
  void Initialize(LevelController* levelController, bool isCutscene) override;
  LevelController* Level() const { return levelController_; }
  bool IsCutscene() const { return isCutscene_; }

  // Clears the current room (its furniture discarded), then builds the zone's room: its floor in
  // force as the navigation surface, its spawn points, then its stored layout (SetRoomData) and
  // floor count, then, with a segment, the layout built into it by the segment spawner (in a room
  // the walking area's baked surface then replaces the zone's floor). A zone without
  // a layout record is logged and leaves the room without surface and spawn points. A failed
  // storage read faults the task after the surface is built (the caller, the travel, reports it).
  lv::engine::Task<void> LoadRoom(std::string zoneId, std::string ownerId, std::int32_t channel,
                                  std::string customAreaKey) override;
  // The same for the cutscene room manager's segment.
  lv::engine::Task<void> LoadRoomCutscene(std::string zoneId, std::string ownerId, std::int32_t channel,
                                          std::string customAreaKey) override;
  // Reads the floor's layout into CurrentRoomData by the type of the current segment: system areas
  // ("Configs", "SystemAreas", public), an own room ("Metadata", "MyroomAreas" of the owner), a club
  // (("ClubMetadata", key) of the system), a marital house (("MarryMetadata", key) of the system),
  // the key being customAreaKey or, when empty, AreaData::CurrentAreaId. A document without the
  // zone's entry, and no document at all (a room never saved), give the default layout; the floor
  // count is the document's number of entries (at least 1) for a room or a club, 1 for a marital
  // house, and stays as it was for a system area. A failed read faults the task, CurrentRoomData
  // left empty. Without a current segment, or without a game-server session (nothing to read
  // from), the default layout of the segment's kind.
  lv::engine::Task<void> SetRoomData(std::string ownerId, std::int32_t channel, std::string zoneId,
                                     std::string customAreaKey);
  // The layout as last read from storage or returned by the server (none before a load).
  const std::shared_ptr<RoomData>& CurrentRoomData() const { return currentRoomData_; }
  // The layout shown (what editing changes) and the last saved one (the undo point, set by a load,
  // a successful save and a build-mode purchase).
  const std::shared_ptr<RoomData>& ShownRoomData() const { return shownRoomData_; }
  const std::shared_ptr<RoomData>& PreviousRoomData() const { return previousRoomData_; }
  void SetShownRoomData(std::shared_ptr<RoomData> roomData) { shownRoomData_ = std::move(roomData); }
  void SetPreviousRoomData(std::shared_ptr<RoomData> roomData) { previousRoomData_ = std::move(roomData); }
  // The builder of the room segment (made on the first load with a segment), or null.
  ::Lumaville::SegmentSpawner* SegmentSpawner() const { return segmentSpawner_.get(); }
  // Takes a builder already bound to its segment (a load with a segment makes its own).
  void SetSegmentSpawner(std::unique_ptr<::Lumaville::SegmentSpawner> spawner);
  // The layout a save or a purchase sends: the shown layout, its area id the segment's zone, its
  // list the stored pieces no object was built for followed by every tracked piece as last
  // committed, and its protection flag and end times those of CurrentRoomData. Empty without a
  // shown layout.
  RoomData LayoutToSend() const;
  // The room as the build-mode shop sends it with a purchase: the layout a save sends.
  RoomData GetShopBuildRoomData() const { return LayoutToSend(); }
  // After a build-mode purchase: the server's layout becomes the current and the last saved one.
  void SetRoomDataFromShop(const RoomData& roomData);

  // Sends the shown layout, its area id forced to the segment's zone and its protection flag and
  // end times those of CurrentRoomData, by the procedure of the segment type recorded when build
  // mode was entered (1010 system, 1007 own room with the owner's id, 1008 club with
  // AreaData::LastVisitedClubId, 1009 marital house with the player's own marriage uid). On an
  // answer: CurrentRoomData = the answered layout, the player's record merged (not for a game
  // master's save of another's room, nor for a marital house that is not the player's own), the
  // club's activity line posted for a club floor; the sent layout becomes the last saved one;
  // (true, None). A failed request: (false, its error type for a club, None otherwise), nothing
  // changed.
  lv::engine::Task<std::pair<bool, ResponseErrorType>> SaveCurrentRoomDataAsync();
  // The segment type saves go by: recorded when build mode opens.
  SegmentType EditSegmentType() const { return currentSegmentType_; }
  void SetEditSegmentType(SegmentType type) { currentSegmentType_ = type; }

  // Enters build mode: onStartEditRoom, the segment's type recorded for the save, IsEditing and
  // the main-game message RoomEditing, then the room editor's node opens.
  void StartEditMode();
  // Leaves build mode: onEndEditRoom, IsEditing off, the shown layout back to the last saved one;
  // in a club room or marital house the end of editing is told to the match (or, alone, the
  // editing record reset); the main-game message Playing and back one node.
  void ExitEditMode();

  // On peers after a room reload: the shown layout becomes the last saved one.
  void SyncOwnerEditMode();

  // The level's current segment (none without a level or a segment).
  Segment* CurrentSegment() const;
  // The segment a cutscene's manager builds its room in, in place of the level's current one: the
  // level's room and its furniture are another manager's and stay as they are.
  void SetOwnSegment(Segment* segment) override;
  // Fewer than 2 players in the current match.
  static bool IsOnlySelfInMatch();

  // Clears the room: the surface leaves force, the spawn points and the NPC list are emptied.
  void ClearSegment(bool flag) override;
  // Ends the furniture action the local player is performing.
  void EndActionCurrentObject() override;
  lv::engine::Task<void> EndActionCurrentObjectAsync() override;

  // True when the current room is the zone's (its area id).
  bool IsInZone(const std::string& zoneId) const override { return !zoneId.empty() && zoneId == areaId_; }
  const std::string& CurrentZoneId() const { return areaId_; }
  const std::string& CurrentOwnerId() const { return ownerId_; }
  const std::string& CurrentCustomAreaKey() const { return customAreaKey_; }

  // The current room's spawn points, in the layout's order, and its floors.
  const std::vector<ZoneSpawnPoint>& SpawnPoints() const { return spawnPoints_; }
  std::vector<RoomSpawnPlace> SpawnPlaces() const override;
  std::int32_t FloorCount() const override { return floorCount_; }
  // The position of the spawn point with that id, if the room has one.
  std::optional<lv::engine::Vector3> SpawnPointPosition(std::int32_t pointId) const;
  // The current room's walking surface (in force while the room stands), or none.
  const std::shared_ptr<lv::engine::NavMeshData>& Surface() const { return surface_; }

  // The plant plots' and the craft machines' server records of the room (made by Initialize):
  // the plants are read on the first load (and emptied by a later segment load), the machines on
  // every load.
  std::unique_ptr<::Lumaville::RoomPlantState> RoomPlantState;
  std::unique_ptr<::Lumaville::RoomCraftState> RoomCraftState;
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
  const std::vector<NpcCharacter*>& Npcs() const override { return NpcList; }
  ::Lumaville::FurnitureInteractionManager FurnitureInteractionManager;

 private:
  void Build(const std::string& zoneId);
  void SetDefaultRoomData(SegmentType type, const std::string& zoneId);

  LevelController* levelController_ = nullptr;
  bool isCutscene_ = false;
  lv::engine::Ref<Segment> ownSegment_;
  std::string areaId_;
  std::string ownerId_;
  std::string customAreaKey_;
  std::int32_t floorCount_ = 0;
  std::vector<ZoneSpawnPoint> spawnPoints_;
  std::shared_ptr<lv::engine::NavMeshData> surface_;
  std::shared_ptr<RoomData> currentRoomData_;
  std::shared_ptr<RoomData> shownRoomData_;
  std::shared_ptr<RoomData> previousRoomData_;
  SegmentType currentSegmentType_ = SegmentType::System;
  lv::engine::NavMeshDataInstance inForce_;
  // The zone's floor and walls, made from its layout.
  ZoneShell zoneShell_;
  std::unique_ptr<::Lumaville::SegmentSpawner> segmentSpawner_;
  // Gone with this object: its coroutines look at it after each wait and end when it is gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Lumaville
