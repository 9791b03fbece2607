#pragma once
// What the request road reads of the world around it: the platform's reachability and the crash
// reporter (installed at start-up), the signed-in player's id, the played-time save, the event
// that lets a running external game prepare for an error popup; and the scrubbing of secrets
// (session tokens, the server key) out of every text the road writes to a log, a report or a popup.
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "base/event.hpp"
#include "services/crash/crash_reporter.hpp"
#include "services/device/reachability.hpp"

namespace Lumaville {

class SlotList;

class NetworkEnvironment {
 public:
  static constexpr std::string_view kRedacted = "[redacted]";

  // The platform's reachability; none: reachable.
  static void SetReachability(std::shared_ptr<const lv::services::device::Reachability> reachability);
  static bool IsInternetReachable();

  // The crash reporter that receives the road's log lines and exception records; none: nothing is
  // reported (the debug log still has every line).
  static void SetCrashReporter(std::shared_ptr<lv::services::crash::CrashReporter> reporter);
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
  // The line, scrubbed of secrets, to the crash reporter's log.
  static void ReportLine(std::string_view line);
  // The exception's record, scrubbed of secrets, to the crash reporter.
  static void ReportException(const std::exception_ptr& error);

  // The loaded player's user id (PlayerData); before a load, the user id of the facade's session.
  static std::string UserId();

  // Starts saving the played time without waiting for it (GameData::SaveOnlinePlayedTime).
  static void SavePlayedTime();

  // Raised before an error popup, so that a party or board game running in its own match scene can
  // prepare for it.
  static lv::Event<>& OnExternalGameErrorPopup();
  static void PrepareExternalGameForErrorPopup();

  // The text with every secret replaced by "[redacted]": the current session's auth and refresh
  // tokens, the server key, and any text shaped like a signed token (three base64url parts joined
  // by dots, the first beginning "eyJ").
  static std::string Redact(std::string text);

  // Every hook back to its default, no subscribers (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
