#pragma once
// ClientPlayerLoadSteps: the player load's steps of the features built above the player folder.
// The notices, badges, mail, clubs, community and matching keep the hub's defaults until their
// features exist; the reset of the loaded player is kept and run when the game restarts at the
// splash scene (GameDatabaseAppHooks::RestartAtSplash runs RunRestartResets).
#include <functional>

#include "player/player_hub.hpp"

namespace Lumaville {

class ClientPlayerLoadSteps final : public IPlayerLoadSteps {
 public:
  void SubscribeRestart(std::function<void()> reset) override;

  // Runs, once, every reset subscribed since the last restart. Main thread.
  static void RunRestartResets();
  // The number of resets waiting for the next restart.
  static int PendingRestartResets();
  static void ResetForTests();
};

}  // namespace Lumaville
