#pragma once
// The main scene's pause and resume: HandleOnPause decides between them, PauseHandle runs the
// ordered pause sequence (close the socket, the pause callbacks, save the played time, the
// external game) and ResumeHandle the resume once the pause has finished.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/main_scene/resume_handle.hpp"
#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/node.hpp"

namespace Lumaville {

class MainGameController;

class PauseHandle {
 public:
  // A value from 0 to 3: the step of that name has finished; Paused: the whole sequence.
  enum class PauseState : std::int32_t {
    Idle = -1,
    CloseSocket = 0,
    RunCallback = 1,
    SavePlayedTime = 2,
    HandleExternalGame = 3,
    Paused = 4,
  };
  static std::string_view StateName(PauseState state);

  // The nodes during which the socket stays open.
  static constexpr std::array<Node, 2> nodeToSkipOnPause = {Node::StickerBook, Node::Setting};

  explicit PauseHandle(MainGameController* mainGameController);

  PauseState State() const { return state_; }
  void SetState(PauseState state) { state_ = state; }

  // Runs the sequence from Idle; does nothing in any other state. A step that throws is logged and
  // the sequence still goes on, so that Paused is always reached.
  lv::engine::Task<void> Pause();

  // Any of the skip nodes in the navigator's stack.
  static bool HasSkipNodeOpen();

 private:
  lv::engine::Task<void> NextPauseState();
  lv::engine::Task<void> RunStep(PauseState step);
  lv::engine::Task<void> CloseSocket();

  MainGameController* mainGameController_;
  PauseState state_ = PauseState::Idle;
};

class HandleOnPause : public lv::core::WithLifetime {
 public:
  explicit HandleOnPause(MainGameController* mainGameController);
  // Ends the waits of a resume still running.
  ~HandleOnPause();
  HandleOnPause(const HandleOnPause&) = delete;
  HandleOnPause& operator=(const HandleOnPause&) = delete;

  PauseHandle& GetPauseHandle() { return pauseHandle_; }
  ResumeHandle& GetResumeHandle() { return resumeHandle_; }
  bool IsPausing() const { return isPausing_; }
  bool IsResuming() const { return isResuming_; }

  // A pause from Idle runs the pause sequence behind the alpha overlay; every other notice takes
  // the resume path (none while one runs; with the Error message only the state is cleared).
  lv::engine::Task<void> OnReceivePauseStatus(bool isPause, bool isFocus);
  // The "resume" popup, closable only by its "ok", which starts OnConfirmResume.
  void ShowPopupReturnToGame();
  // ResumeHandle::ReturnToGame, then ClearState.
  lv::engine::Task<void> OnConfirmResume();
  // Neither pausing nor resuming; the pause sequence back to Idle.
  void ClearState();

 private:
  lv::engine::Task<void> Resume();

  MainGameController* mainGameController_;
  PauseHandle pauseHandle_;
  ResumeHandle resumeHandle_;
  bool isPausing_ = false;
  bool isResuming_ = false;
  lv::engine::CancellationTokenSource cancellation_;
};

}  // namespace Lumaville
