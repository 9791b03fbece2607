/*
 * Keeps the last focus and pause notices for the whole process and turns each change of pause into
 * a call on HandleOnPause. Focus is only stored, and the handler gets the value held when the
 * pause changes. Quitting and restarting do not go through the pause handler.
 */
#include "app/main_scene/state_controller.hpp"

#include <string>

#include "app/main_scene/handle_on_pause.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/resume_handle.hpp"
#include "engine/debug.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "net/realtime/network_service.hpp"
#include "player/game_data.hpp"
#include "room/onsen/onsen_area.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {

struct Notices {
  bool focus = false;
  bool pause = false;
};

// A function-local static shared by all controllers, so the static getters work without one and
// the notices outlast a scene.
Notices& Last() {
  static Notices notices;
  return notices;
}

}  // namespace

StateController::StateController(MainGameController* mainGameController)
    : mainGameController_(mainGameController), handleOnPause_(std::make_unique<HandleOnPause>(mainGameController)) {}

StateController::~StateController() = default;

bool StateController::IsFocus() { return Last().focus; }
bool StateController::IsPause() { return Last().pause; }

void StateController::OnFocusNotice(bool isFocus) { Last().focus = isFocus; }

void StateController::OnPauseNotice(bool isPause) {
  if (isPause == Last().pause) return;
  // Stored before the handler starts, so IsPause already gives the new value inside it. Since
  // pause starts as false, a first notice of false does nothing.
  Last().pause = isPause;
  handleOnPause_->OnReceivePauseStatus(isPause, Last().focus).Forget();
  lv::engine::Debug::Log(std::string("[StateController] HandleOnPause pause ") + (isPause ? "true" : "false") +
                         " focus " + (Last().focus ? "true" : "false"));
}

void StateController::OnQuitNotice() {
  GameData::SaveOnlinePlayedTime(false).Forget();
  NetworkService::DisconnectSocket().Forget();
}

void StateController::OnRestartGame() {
  if (mainGameController_ != nullptr) mainGameController_->SetInitialized(false);
  // A chain of start-up prompts of this scene is never re-run on a later one.
  ResumeHandle::ProcessCurrentMaingamePrompt() = nullptr;
  SceneNavigator::HideTutorial();
  OnsenArea::Clear();
  ArcadeGameLauncher::Clear();
}

void StateController::ResetForTests() { Last() = Notices{}; }

}  // namespace Lumaville
