#pragma once
// What the request road reads of the world around it, installed at start-up by the layers that own
// it: the platform's reachability, the crash reporter, the signed-in player's id, the played-time
// save, item names, the running external game's popup hook; and the scrubbing of secrets (session
// tokens, the server key) out of every text the road writes to a log, a report or a popup.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/crash/crash_reporter.hpp"
#include "services/device/reachability.hpp"

namespace Lumaville {

class NetworkEnvironment {
 public:
  using UserIdGetter = std::function<std::string()>;
  using Action = std::function<void()>;

  static constexpr std::string_view kRedacted = "[redacted]";

  // The platform's reachability; none: reachable.
  static void SetReachability(std::shared_ptr<const lv::services::device::Reachability> reachability);
  static bool IsInternetReachable();

  // The crash reporter that receives the road's log lines and exception records; none: nothing is
  // reported (the debug log still has every line).
  static void SetCrashReporter(std::shared_ptr<lv::services::crash::CrashReporter> reporter);
  // The line, scrubbed of secrets, to the crash reporter's log.
  static void ReportLine(std::string_view line);
  // The exception's record, scrubbed of secrets, to the crash reporter.
  static void ReportException(const std::exception_ptr& error);

  // The signed-in player's user id (PlayerData); default: the user id of the facade's session.
  static void SetUserIdGetter(UserIdGetter getter);
  static std::string UserId();

  // Starts saving the played time without waiting for it (GameData); default: nothing.
  static void SetPlayedTimeSaver(Action saver);
  static void SavePlayedTime();

  // Lets a party or board game running in its own match scene prepare for an error popup;
  // default: nothing runs.
  static void SetExternalGameErrorPopupHook(Action hook);
  static void PrepareExternalGameForErrorPopup();

  // The text with every secret replaced by "[redacted]": the current session's auth and refresh
  // tokens, the server key, and any text shaped like a signed token (three base64url parts joined
  // by dots, the first beginning "eyJ").
  static std::string Redact(std::string text);

  // Every hook back to its default (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
