#pragma once
// What the game database's load reaches in the application: the start-up progress of the main
// scene and the restart at the splash scene (its load-time event goes to FirebaseAnalyticsManager).
// Installed once at start-up; tests read StartupProgress.
#include <functional>
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

// The main scene's start-up loading fraction: 15 numbered steps, each with a fraction within it.
class StartupProgress {
 public:
  static constexpr int kStepCount = 15;

  // Sets the fraction to currentStep / 15 + subPercent / 15 and completes after one frame. Main
  // thread.
  static lv::engine::Task<void> SetInitializePercent(int currentStep, float subPercent);
  // The last fraction set (0 at first).
  static float Percent();
  static void ResetForTests();
};

class GameDatabaseAppHooks {
 public:
  GameDatabaseAppHooks() = delete;

  // Returns the game to the splash scene.
  using Restarter = std::function<void()>;

  // The scene the restart loads.
  static constexpr const char* kSplashScene = "Splash";

  // Progress goes to StartupProgress, the restart to `restarter` (RestartAtSplash when empty).
  // Main thread.
  static void Install(Restarter restarter = {});

  // The navigator's restart (SceneNavigator::RestartGame), the one road back to the splash scene;
  // without a scene manager an error is logged and the game stays.
  static void RestartAtSplash();
};

}  // namespace Lumaville
