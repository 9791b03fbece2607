#pragma once
// Application-level services: quit, pause and focus notifications, and the process-wide settings
// the game reads from the platform.
#include <string>

#include "base/event.hpp"
#include "engine/system_language.hpp"

namespace lv::engine {

class Application {
 public:
  // Lifecycle notifications, raised on the main thread. Scenes forward them to behaviours
  // (OnApplicationPause, OnApplicationFocus, OnApplicationQuit).
  static Event<bool>& PauseChanged();
  static Event<bool>& FocusChanged();
  static Event<>& Quitting();

  // Raise the notifications (the host's window/OS layer, or tests).
  static void SendPause(bool paused);
  static void SendFocus(bool focused);

  // Asks the application to end: raises Quitting once and marks the quit as requested; the main
  // loop stops at the end of the frame.
  static void Quit(int exitCode = 0);
  static bool IsQuitRequested();
  static int ExitCode();
  static bool IsPaused();
  static bool IsFocused();
  // Clears the quit/pause state (a new run in the same process: tests).
  static void ResetForTests();
};

}  // namespace lv::engine
