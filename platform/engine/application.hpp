#pragma once
// Application-level services: quit, pause and focus notifications, and the process-wide settings
// the game reads from the platform.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  // Opening an address in the system's browser. The headless client never launches anything: the
  // address is recorded, in order, for tests and the text view to read.
  static void OpenURL(std::string_view url);
  static std::vector<std::string> OpenedUrls();

  // The frame rate the client asks the frame loop for; -1 (the default) means the platform's own.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int frameRate);

  // The system clipboard's text, kept in memory (empty at start).
  static std::string ClipboardText();
  static void SetClipboardText(std::string_view text);

  // The language of the system, from the locale environment (LC_ALL, then LC_MESSAGES, then LANG;
  // "th_TH.UTF-8" gives Thai, "en_US" English; an unset, "C" or unlisted locale gives Unknown), or
  // the value set by SetSystemLanguageOverride.
  static ::lv::engine::SystemLanguage SystemLanguage();
  static void SetSystemLanguageOverride(std::optional<::lv::engine::SystemLanguage> language);
  // The language of one locale name (the part before '_', '-', '.' or '@', any letter case).
  static ::lv::engine::SystemLanguage LanguageFromLocale(std::string_view locale);

  // The machine's memory in megabytes (MemTotal of /proc/meminfo); 0, with a warning in the log,
  // when it cannot be read. SetSystemMemorySizeOverride fixes the value (tests).
  static int SystemMemorySize();
  static void SetSystemMemorySizeOverride(std::optional<int> megabytes);
  // MemTotal of a /proc/meminfo text in megabytes; nothing when the text has no readable MemTotal.
  static std::optional<int> ParseMemInfoTotalMb(std::string_view meminfo);

  // The application's version text, set by the program at start-up from its build ("" until then).
  static std::string Version();
  static void SetVersion(std::string_view version);

  // Clears the quit/pause state and the recorded and overridden values above, the version
  // excepted (a new run in the same process: tests).
  static void ResetForTests();
};

}  // namespace lv::engine
