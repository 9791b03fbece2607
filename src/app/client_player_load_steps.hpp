#pragma once
// ClientPlayerLoadSteps: the player load's steps of the features built above the player folder.
// The notices, badges, mail, clubs, community and matching keep no step until their features
// exist; the reset of the loaded player is kept and run when the game restarts at the splash scene
// (GameDatabaseAppHooks::RestartAtSplash runs RunRestartResets).
#include "engine/tasks.hpp"

namespace Lumaville {

class ClientPlayerLoadSteps {
 public:
  ClientPlayerLoadSteps() = delete;

  // The "SubscribeRestart" step: the hub's reset runs at the next restart.
  static lv::engine::Task<void> SubscribeRestart();
  // Runs, once, every reset subscribed since the last restart. Main thread.
  static void RunRestartResets();
  // The number of resets waiting for the next restart.
  static int PendingRestartResets();
  static void ResetForTests();
};

}  // namespace Lumaville
