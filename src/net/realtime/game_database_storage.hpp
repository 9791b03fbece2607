#pragma once
// The game database's server road: its storage reader is the network facade's batch read of
// system-owned objects. Installed once at start-up, after the game-server client is set up.
#include <optional>
#include <vector>

#include "data/storage_object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class GameDatabaseStorage {
 public:
  GameDatabaseStorage() = delete;

  // Points GameDatabaseHooks' storage reader at ReadStorageObjectsAsync. Main thread.
  static void InstallHooks();

  // NetworkService::ReadStorageObjectsAsync of the pairs, in the database's form: each object's
  // collection, key, value and version (an empty version is none). Nothing when the facade's read
  // failed or brought back another number of objects; a missing client or session faults the task.
  static lv::engine::Task<std::optional<std::vector<StorageObject>>> ReadStorageObjectsAsync(
      std::vector<StorageObjectId> ids);
};

}  // namespace Lumaville
