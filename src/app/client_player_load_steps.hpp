#pragma once
// ClientPlayerLoadSteps: the player load's steps of the features built above the player folder.
// The club loads the local player's club with its members; the notices and badges keep no step
// until their features exist; the reset of the loaded player subscribes to the game's restart (RestartEvent), which the
// navigator raises on its way back to the splash scene.
#include "engine/tasks.hpp"

namespace Lumaville {

class ClientPlayerLoadSteps {
 public:
  ClientPlayerLoadSteps() = delete;

  // The "InitClub" step: the player's club holder loads the club with its members, listens for the
  // player's kick and reloads the club record at the player's daily reset.
  static lv::engine::Task<void> InitClub();
  // The "SubscribeRestart" step: the hub's reset runs at the next restart.
  static lv::engine::Task<void> SubscribeRestart();
  // Runs, once, the reset subscribed since the last restart and drops its subscription. Main thread.
  static void RunRestartResets();
  // The number of resets waiting for the next restart.
  static int PendingRestartResets();
  static void ResetForTests();
};

}  // namespace Lumaville
