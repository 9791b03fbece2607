#include "app/game_database_app_hooks.hpp"

#include <atomic>
#include <string_view>
#include <utility>

#include "app/client_player_load_steps.hpp"
#include "data/game_database_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/scene_manager.hpp"
#include "services/analytics/analytics.hpp"

namespace Lumaville {

using lv::engine::Debug;

namespace {

std::atomic<float>& PercentSlot() {
  static std::atomic<float> percent{0.0f};
  return percent;
}

}  // namespace

lv::engine::Task<void> StartupProgress::SetInitializePercent(int currentStep, float subPercent) {
  const float steps = static_cast<float>(kStepCount);
  PercentSlot().store(static_cast<float>(currentStep) / steps + subPercent / steps);
  co_await lv::engine::NextFrame();
}

float StartupProgress::Percent() { return PercentSlot().load(); }

void StartupProgress::ResetForTests() { PercentSlot().store(0.0f); }

void GameDatabaseAppHooks::Install(Restarter restarter) {
  GameDatabaseHooks::SetProgressReporter(&StartupProgress::SetInitializePercent);
  if (!restarter) restarter = &GameDatabaseAppHooks::RestartAtSplash;
  GameDatabaseHooks::SetGameRestarter(std::move(restarter));
}

void GameDatabaseAppHooks::RestartAtSplash() {
  lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
  if (!scenes || !scenes->IsSceneRegistered(kSplashScene)) {
    Debug::LogError("The game cannot restart: there is no splash scene to return to");
    return;
  }
  Debug::Log("Restarting the game at the splash scene");
  // The loaded player goes with the scenes: the next title loads it again.
  ClientPlayerLoadSteps::RunRestartResets();
  (void)scenes->LoadScene(kSplashScene);
}

}  // namespace Lumaville
