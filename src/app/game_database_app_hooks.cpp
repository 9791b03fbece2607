/*
 * Connects the game database's hooks to the main scene's progress report and to a restart through
 * the scene navigator.
 */
#include "app/game_database_app_hooks.hpp"

#include <string_view>
#include <utility>

#include "app/main_scene/main_game_controller.hpp"
#include "data/game_database_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/scene_manager.hpp"
#include "services/analytics/analytics.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using lv::engine::Debug;

void GameDatabaseAppHooks::Install(Restarter restarter) {
  GameDatabaseHooks::SetProgressReporter(&MainGameController::ReportDatabaseProgress);
  // The default is filled in before the move below, so the database is not handed an empty
  // function.
  if (!restarter) restarter = &GameDatabaseAppHooks::RestartAtSplash;
  GameDatabaseHooks::SetGameRestarter(std::move(restarter));
}

void GameDatabaseAppHooks::RestartAtSplash() {
  // Checked before the navigator is touched, so a failed restart leaves the current scene alone.
  if (lv::engine::SceneManager::Current() == nullptr) {
    Debug::LogError("The game cannot restart: there is no scene manager to return to the splash scene");
    return;
  }
  Debug::Log("Restarting the game at the splash scene");
  SceneNavigator::Instance()->RestartGame();
}

}  // namespace Lumaville
