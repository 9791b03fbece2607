#include "room/room_manager.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "room/furniture/base_furniture_object.hpp"

namespace Lumaville {

lv::engine::Task<void> FurnitureInteractionManager::EndActionCurrentObjectAsync() { co_return; }

void FurnitureInteractionManager::EndActionCurrentObject() {}

void RoomManager::Initialize(LevelController* levelController, bool isCutscene) {
  levelController_ = levelController;
  isCutscene_ = isCutscene;
}

lv::engine::Task<void> RoomManager::LoadRoom(std::string zoneId, std::string ownerId, std::int32_t channel,
                                             std::string customAreaKey) {
  (void)channel;
  ClearSegment(false);
  ownerId_ = std::move(ownerId);
  customAreaKey_ = std::move(customAreaKey);
  Build(zoneId);
  co_return;
}

lv::engine::Task<void> RoomManager::LoadRoomCutscene(std::string zoneId, std::string ownerId, std::int32_t channel,
                                                     std::string customAreaKey) {
  co_await LoadRoom(std::move(zoneId), std::move(ownerId), channel, std::move(customAreaKey));
}

void RoomManager::Build(const std::string& zoneId) {
  areaId_ = zoneId;
  floorCount_ = 1;
  const std::optional<ZoneLayout> layout = ZoneLayouts::Find(zoneId);
  if (!layout) {
    lv::engine::Debug::LogWarning("No room layout for the zone " + zoneId + "; the room stays empty");
    return;
  }
  floorCount_ = layout->floorCount < 1 ? 1 : layout->floorCount;
  spawnPoints_ = layout->spawnPoints;
  surface_ = layout->BuildSurface();
  inForce_ = lv::engine::NavMesh::AddNavMeshData(surface_);
}

void RoomManager::ClearSegment(bool flag) {
  (void)flag;
  inForce_.Remove();
  surface_.reset();
  spawnPoints_.clear();
  NpcList.clear();
  areaId_.clear();
  ownerId_.clear();
  customAreaKey_.clear();
  floorCount_ = 0;
}

void RoomManager::OnSelectFurnitureInEditMode(BaseFurnitureObject* furniture) {
  BaseFurnitureObject* previous = CurrentObject.Get();
  if (previous != nullptr && previous != furniture) previous->EndEditFuriniture();
  CurrentObject = furniture;
}

void RoomManager::EndActionCurrentObject() { FurnitureInteractionManager.EndActionCurrentObject(); }

std::optional<lv::engine::Vector3> RoomManager::SpawnPointPosition(std::int32_t pointId) const {
  for (const ZoneSpawnPoint& point : spawnPoints_) {
    if (point.id == pointId) return point.Position();
  }
  return std::nullopt;
}

}  // namespace Lumaville
