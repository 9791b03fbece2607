#pragma once
// What the game database's load reaches in the application: the main scene's loading fraction
// (MainGameController) and the restart at the splash scene (its load-time event goes to
// FirebaseAnalyticsManager). Installed once at start-up.
#include <functional>
#include <string>


namespace Lumaville {

class GameDatabaseAppHooks {
 public:
  GameDatabaseAppHooks() = delete;

  // Returns the game to the splash scene.
  using Restarter = std::function<void()>;

  // The scene the restart loads.
  static constexpr const char* kSplashScene = "Splash";

  // Progress goes to the main scene's loading fraction, the restart to `restarter` (RestartAtSplash when empty).
  // Main thread.
  static void Install(Restarter restarter = {});

  // The navigator's restart (SceneNavigator::RestartGame), the one road back to the splash scene;
  // without a scene manager an error is logged and the game stays.
  static void RestartAtSplash();
};

}  // namespace Lumaville
