#include "app/game_database_app_hooks.hpp"

#include <atomic>
#include <string_view>
#include <utility>

#include "data/game_database_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/scene_manager.hpp"
#include "services/analytics/analytics.hpp"
#include "ui/navigation/scene_navigator.hpp"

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
  if (lv::engine::SceneManager::Current() == nullptr) {
    Debug::LogError("The game cannot restart: there is no scene manager to return to the splash scene");
    return;
  }
  Debug::Log("Restarting the game at the splash scene");
  SceneNavigator::Instance()->RestartGame();
}

}  // namespace Lumaville
