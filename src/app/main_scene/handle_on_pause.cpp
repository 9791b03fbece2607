/*
 * Turns pause and resume notices into an ordered shutdown and a matching return. PauseHandle walks
 * its states one step at a time, and a failed step is logged without stopping the walk.
 * HandleOnPause starts that walk, and on resume waits until it has reached Paused before handing
 * over to the resume handle. The flags isPausing_ and isResuming_ keep either side from starting
 * twice, and ClearState resets them with the pause state so that the next pause can begin.
 */
#include "app/main_scene/handle_on_pause.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <string>

#include "app/main_scene/main_game_controller.hpp"
#include "town/main_scene_pause.hpp"
#include "games/party/external_game_root.hpp"
#include "world/match/match_player_manager.hpp"
#include "base/exception_text.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/network_service.hpp"
#include "player/game_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

bool IsPaused(const PauseHandle* handle) { return handle->State() == PauseHandle::PauseState::Paused; }

}  // namespace

// ---- PauseHandle

std::string_view PauseHandle::StateName(PauseState state) {
  switch (state) {
    case PauseState::Idle: return "Idle";
    case PauseState::CloseSocket: return "CloseSocket";
    case PauseState::RunCallback: return "RunCallback";
    case PauseState::SavePlayedTime: return "SavePlayedTime";
    case PauseState::HandleExternalGame: return "HandleExternalGame";
    case PauseState::Paused: return "Paused";
  }
  return "Unknown";
}

PauseHandle::PauseHandle(MainGameController* mainGameController) : mainGameController_(mainGameController) {}

// Looks through the whole node stack, not just its top, so a skip node covered by another screen
// still counts. Null records are passed over, and an empty stack gives false.
bool PauseHandle::HasSkipNodeOpen() {
  for (const NodeData* record : SceneNavigator::GetNodeStack()) {
    for (Node skip : nodeToSkipOnPause) {
      if (record != nullptr && record->node == skip) return true;
    }
  }
  return false;
}

Task<void> PauseHandle::Pause() {
  if (state_ != PauseState::Idle) co_return;
  co_await NextPauseState();
}

Task<void> PauseHandle::NextPauseState() {
  while (state_ != PauseState::Paused) {
    if (state_ == PauseState::HandleExternalGame) {
      state_ = PauseState::Paused;
      break;
    }
    // Steps follow the enum's numeric order, so the enumerators must stay consecutive and in
    // running order, with HandleExternalGame as the last real step.
    const auto next = static_cast<PauseState>(static_cast<std::int32_t>(state_) + 1);
    co_await RunStep(next);
    // Stored after the step has finished, so the state names the last completed step. Paused
    // therefore means that all steps are done, which Resume relies on.
    state_ = next;
  }
}

// An exception ends only its own step. If saving the played time throws, it is logged as
// SavePlayedTime, the external game step still runs and the state still reaches Paused; otherwise
// Resume would be left waiting.
Task<void> PauseHandle::RunStep(PauseState step) {
  std::exception_ptr error;
  try {
    switch (step) {
      case PauseState::CloseSocket:
        co_await CloseSocket();
        break;
      case PauseState::RunCallback:
        if (!MainScenePause::OnPauseCallback().Empty()) MainScenePause::OnPauseCallback().Invoke();
        break;
      case PauseState::SavePlayedTime:
        co_await GameData::SaveOnlinePlayedTime(false);
        break;
      case PauseState::HandleExternalGame:
        // A game in a match scene of its own pauses itself.
        if (MatchPlayerManager::gameMode == GameMode::ExternalGame) {
          if (ExternalGameRoot* root = ExternalGameRoot::Instance()) root->OnPause();
        }
        break;
      case PauseState::Idle:
      case PauseState::Paused:
        break;
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    Debug::LogError("[PauseHandle] The pause step " + std::string(StateName(step)) +
                    " failed: " + lv::DescribeException(error, "unknown error") + "; the pause goes on");
  }
}

// Disconnects only in the main game, with no error message current, no skip node open and an
// initialized controller. In the other cases the socket is left as it is and the pause goes on.
Task<void> PauseHandle::CloseSocket() {
  if (MatchPlayerManager::gameMode != GameMode::MainGame) co_return;
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Error) co_return;
  if (HasSkipNodeOpen()) co_return;
  if (mainGameController_ == nullptr || !mainGameController_->IsInitialized()) co_return;
  co_await NetworkService::DisconnectSocketAsync();
}

// ---- HandleOnPause

HandleOnPause::HandleOnPause(MainGameController* mainGameController)
    : mainGameController_(mainGameController),
      pauseHandle_(mainGameController),
      resumeHandle_(mainGameController) {}

// Ends a wait still pending in Resume, whose condition reads pauseHandle_ inside this object.
HandleOnPause::~HandleOnPause() { cancellation_.Cancel(); }

Task<void> HandleOnPause::OnReceivePauseStatus(bool isPause, bool isFocus) {
  (void)isFocus;
  // The Idle test alone is not enough: the state stays Idle while the first step is awaited, and
  // isPausing_ covers that time.
  if (isPause && pauseHandle_.State() == PauseHandle::PauseState::Idle && !isPausing_) {
    isPausing_ = true;
    NavigatorState::ShowAlphaOverlay();
    co_await pauseHandle_.Pause();
    co_return;
  }
  co_await Resume();
}

Task<void> HandleOnPause::Resume() {
  // Stays set until ClearState, so further notices during the wait or while the popup is open do
  // not start a second resume.
  if (isResuming_) co_return;
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Error) {
    ClearState();
    co_return;
  }
  isResuming_ = true;
  const lv::core::LifetimeToken alive = AliveToken();
  const PauseHandle* pause = &pauseHandle_;
  // A resume may arrive while pause steps are still being awaited; going on early would let the
  // return overlap the shutdown.
  if (!IsPaused(pause)) {
    co_await lv::engine::WaitUntil([pause] { return IsPaused(pause); }, cancellation_.Token());
    // The object may have been destroyed during the wait, so the token is tested before any member
    // is used.
    if (!alive) co_return;
  }
  resumeHandle_.HandleOnResume(
      MainGameMessageState::CurrentMessage(), [this] { ShowPopupReturnToGame(); }, [this] { ClearState(); });
}

void HandleOnPause::ShowPopupReturnToGame() {
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("resume");
  data.confirm = LocalizationSystem::GetText("ok");
  // Confirming is what leads to ClearState. If the popup could be closed another way, isResuming_
  // would stay set and later resumes would return at once.
  data.canClose = false;
  data.OnConfirm = [this] { OnConfirmResume().Forget(); };
  NavigatorState::ShowAlertPopup(std::move(data));
}

Task<void> HandleOnPause::OnConfirmResume() {
  const lv::core::LifetimeToken alive = AliveToken();
  co_await resumeHandle_.ReturnToGame();
  if (!alive) co_return;
  ClearState();
}

// All three are reset together: with the state left at Paused, the next pause notice would fail
// the Idle test in OnReceivePauseStatus.
void HandleOnPause::ClearState() {
  isPausing_ = false;
  isResuming_ = false;
  pauseHandle_.SetState(PauseHandle::PauseState::Idle);
}

}  // namespace Lumaville
