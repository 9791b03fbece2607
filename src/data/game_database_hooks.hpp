#pragma once
// What the game database needs from the layers above data (network facade,
// start-up controller, analytics, popups and scene navigation). Those layers install the hooks at
// start-up on the main thread; without one the database logs and falls back as each entry says.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/storage_object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class SlotList;

class GameDatabaseHooks {
 public:
  // One batch read of storage objects that no user owns: the objects, or none when the read failed
  // or did not bring back one object per pair asked for. Main thread.
  using StorageReader =
      std::function<lv::engine::Task<std::optional<std::vector<StorageObject>>>(std::vector<StorageObjectId> ids)>;
  // The start-up progress: step (the database passes 2, DatabaseInit) and the fraction within it;
  // completes after one frame. Main thread.
  using ProgressReporter = std::function<lv::engine::Task<void>(int currentStep, float subPercent)>;
  // Returns the game to the splash scene (started without awaiting it). Main thread.
  using GameRestarter = std::function<void()>;

  // An empty function restores the default of each.
  // No reader: every server read fails with an error line.
  static void SetStorageReader(StorageReader reader);
  // No reporter: waits one frame.
  static void SetProgressReporter(ProgressReporter reporter);
  // No restarter: the restart is counted (RestartRequests).
  static void SetGameRestarter(GameRestarter restarter);

  // What the database calls.
  static lv::engine::Task<std::optional<std::vector<StorageObject>>> ReadStorageObjectsAsync(
      std::vector<StorageObjectId> ids);
  static lv::engine::Task<void> SetInitializePercent(int currentStep, float subPercent);
  static void RestartGame();

  // The restarts asked for while no restarter is installed.
  static std::size_t RestartRequests();

  // Which hooks are installed (the composition root fills every one).
  struct Installed {
    bool storageReader = false;
    bool progressReporter = false;
    bool gameRestarter = false;
  };
  static Installed InstalledHooks();

  // Removes every hook and what was recorded (tests).
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
