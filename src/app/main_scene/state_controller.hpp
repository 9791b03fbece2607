#pragma once
// StateController: the main scene's application-state object, made by the main-scene controller
// at its first start-up step. It takes the engine's focus, pause and quit notices and hands pause
// and resume to HandleOnPause; on a restart of the game it tidies what the main scene leaves in
// the process.
#include <memory>

#include "engine/game_object.hpp"
#include "engine/object.hpp"

namespace Lumaville {

class HandleOnPause;
class MainGameController;

class StateController {
 public:
  explicit StateController(MainGameController* mainGameController);
  ~StateController();
  StateController(const StateController&) = delete;
  StateController& operator=(const StateController&) = delete;

  // The last focus and pause notices (false when the program starts).
  static bool IsFocus();
  static bool IsPause();

  // Stores the focus; nothing else.
  void OnFocusNotice(bool isFocus);
  // A repeat of the last pause notice is ignored; otherwise the pause or resume starts.
  void OnPauseNotice(bool isPause);
  // Starts saving the played time and closing the socket, neither awaited.
  void OnQuitNotice();
  // The restart of the game: the main scene is no longer initialised, the tutorial layer hides,
  // and the start-up prompts' resume registration is dropped.
  void OnRestartGame();

  HandleOnPause& GetHandleOnPause() { return *handleOnPause_; }

  // Destroys (at the end of the frame) the object of every active component of type T in the
  // loaded scenes, the don't-destroy-on-load scene included. Objects holding several such
  // components are destroyed once.
  template <class T>
  static void DestroyMatchingSceneObjects() {
    for (T* component : lv::engine::Object::FindObjectsOfType<T>()) {
      lv::engine::Object::Destroy(component->gameObject());
    }
  }

  // The notices back to their start (tests).
  static void ResetForTests();

 private:
  MainGameController* mainGameController_;
  std::unique_ptr<HandleOnPause> handleOnPause_;
};

}  // namespace Lumaville
