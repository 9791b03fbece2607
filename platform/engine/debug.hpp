#pragma once
// The engine's debug log. Every layer logs through it; the splash scene switches it off for release
// players (SetLogEnabled). Listeners (the crash reporter's log sink, test captures) receive each
// line that is written. Safe to call from any thread.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace lv::engine {

enum class LogType { Log, Warning, Error, Exception };

class Debug {
 public:
  using Listener = std::function<void(LogType, const std::string&)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  // Logs the exception's text as an error of type Exception; a non-standard exception logs
  // "Unknown exception".
  static void LogException(std::exception_ptr error);
  static void LogException(const std::exception& error);

  // The players' on/off switch: while off no listener is called, and nothing is written but to a
  // console that was enabled.
  static void SetLogEnabled(bool enabled);
  static bool LogEnabled();
  // Console output only (listeners still receive lines); on, it writes every line whatever the
  // switch above says. The client turns it on for "--verbose" only; test binaries keep it quiet.
  static void SetConsoleEnabled(bool enabled);

  static std::uint64_t AddListener(Listener listener);
  static void RemoveListener(std::uint64_t id);

  static void Write(LogType type, std::string_view message);
};

}  // namespace lv::engine
