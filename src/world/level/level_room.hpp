#pragma once
// LevelRoom: the room a level builds into its segment, as the level, its travels, its characters
// and its NPCs ask it: bound to its level (the cutscene level's in cutscene mode), a zone's room
// loaded into the current segment or the room's own, the zone it holds, its spawn points, floors
// and NPCs, the furniture action of the local player ended, the room cleared. The room's
// RoomManager (room/room_manager.hpp) is the one kind, made by the maker the composition root
// hands (`WorldKinds::levelRoom`); the features above the world reach the manager itself through
// the level. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class LevelController;
class NpcCharacter;
class RoomManager;
class Segment;

// A numbered spawn point of a room and where it stands.
struct RoomSpawnPlace {
  std::int32_t id = 0;
  lv::engine::Vector3 position{};
};

class LevelRoom {
 public:
  virtual ~LevelRoom() = default;

  // The room manager behind the level's room.
  virtual ::Lumaville::RoomManager& Manager() = 0;

  virtual void Initialize(LevelController* levelController, bool isCutscene) = 0;
  virtual lv::engine::Task<void> LoadRoom(std::string zoneId, std::string ownerId, std::int32_t channel,
                                          std::string customAreaKey) = 0;
  virtual lv::engine::Task<void> LoadRoomCutscene(std::string zoneId, std::string ownerId, std::int32_t channel,
                                                  std::string customAreaKey) = 0;
  virtual void SetOwnSegment(Segment* segment) = 0;
  virtual void ClearSegment(bool flag) = 0;
  virtual bool IsInZone(const std::string& zoneId) const = 0;

  // The current room's spawn points in the layout's order, and its floors.
  virtual std::vector<RoomSpawnPlace> SpawnPlaces() const = 0;
  virtual std::int32_t FloorCount() const = 0;
  // The NPCs of the current room.
  virtual const std::vector<NpcCharacter*>& Npcs() const = 0;

  // Ends the furniture action the local player is performing, at once or as the furniture's own
  // leave runs.
  virtual void EndActionCurrentObject() = 0;
  virtual lv::engine::Task<void> EndActionCurrentObjectAsync() = 0;
};

}  // namespace Lumaville
