/*
 * Turns an exception into an error type for the caller and, where the player has to know, into a
 * popup. FailureDescription::Of flattens the exception into texts, CheckAndLogError compares them
 * with known messages in a fixed order, and CheckException goes on with the inner failure and the
 * server's JSON message. The first match wins, so moving a test can change both the type and the
 * popup. The popupsWithheld_ flag, set for a request from before a restart, silences the popups of
 * the classification but leaves the resulting type alone. The popup methods redact their text, and
 * those that end the game also send the Error message.
 */
#include "net/network_response_error_handler.hpp"

#include <boost/json/value.hpp>
#include <utility>

#include "base/format.hpp"
#include "base/json/document.hpp"
#include "base/regex.hpp"
#include "base/text.hpp"
#include "core/main_game_message.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "engine/tasks.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/rpc_const.hpp"
#include "services/crash/crash_reporter.hpp"
#include "services/gameserver/errors.hpp"
#include "localization/localization_system.hpp"
#include "core/navigation_hooks.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

namespace gs = lv::services::gameserver;
using lv::engine::Debug;

std::string Text(std::string_view key) { return LocalizationSystem::GetText(key); }

// The key's text with {0} filled; a text that is not a valid pattern shows with the argument after
// it rather than failing the classification.
std::string TextFormat(std::string_view key, std::string_view argument) {
  const std::string pattern = Text(key);
  // The pattern comes from the localization data, so a faulty translation must not cost the player
  // the popup. For a pattern P and an argument A the fallback shows P, a space and A.
  try {
    return lv::Format(pattern, argument);
  } catch (const std::exception&) {
    Debug::LogWarning("[NetworkResponseErrorHandler] The text of \"" + std::string(key) +
                      "\" is not a valid format pattern");
    return pattern + " " + std::string(argument);
  }
}

// Case-sensitive, and an empty part is found in every text.
bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// For failures after which play goes on: unlike ShowErrorPopup it does not prepare the external
// game, and unlike the dead-end popups it sends no Error message.
void ShowClosableMessage(std::string message) {
  NavigatorState::ShowMessagePopup(std::move(message), nullptr);
}

// Several failures can arrive close together; while Error is already the current message it is not
// sent again.
void SendErrorOnce() {
  if (MainGameMessageState::CurrentMessage() != MainGameMessage::Error) {
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  }
}

void FillFrom(const gs::Exception& error, FailureDescription& out) {
  out.typeName = std::string(error.TypeName());
  out.message = error.Message();
  out.fullText = error.FullText();
  // Just one level is copied. Without an inner failure innerText stays empty, so the marker
  // searches in it simply find nothing.
  if (const gs::Exception* inner = error.InnerException()) {
    out.hasInner = true;
    out.innerText = inner->FullText();
    out.innerMessage = inner->Message();
  }
}

// The server message of a failure: the "message" text of the inner failure's JSON body.
std::optional<std::string> ServerMessage(const FailureDescription& exception) {
  // A body of {"message":"not claimable"} yields not claimable. A missing inner failure, text that
  // is not JSON, a root that is no object or a message that is no string yields nothing, and the
  // caller goes on with its remaining tests.
  if (!exception.hasInner) return std::nullopt;
  try {
    const lv::json::Document document(exception.innerMessage);
    const boost::json::value& root = document.Root();
    if (!root.is_object()) return std::nullopt;
    const boost::json::value* message = root.as_object().if_contains("message");
    if (!message || !message->is_string()) return std::nullopt;
    // Copied out, because the JSON value belongs to the document, which is destroyed on return.
    return std::string(message->as_string());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

FailureDescription FailureDescription::Of(const std::exception_ptr& error) {
  FailureDescription out;
  // Rethrowing a null exception pointer is undefined behaviour, so this case has to be settled
  // before the try block.
  if (!error) {
    out.typeName = "Exception";
    out.fullText = out.typeName;
    return out;
  }
  try {
    // Rethrowing is the way to get at the type behind the pointer. Handlers are tried from top to
    // bottom, so the cancelled and API types must stay above gs::Exception, which would take them
    // too and leave their flags unset.
    std::rethrow_exception(error);
  } catch (const gs::TaskCanceledException& canceled) {
    FillFrom(canceled, out);
    out.isTaskCanceled = true;
  } catch (const gs::ApiResponseException& api) {
    FillFrom(api, out);
    out.isApiResponseError = true;
  } catch (const gs::Exception& other) {
    FillFrom(other, out);
  } catch (const lv::engine::OperationCanceled&) {
    // The engine's cancelled wait is the platform's cancelled task.
    out.typeName = std::string(gs::TaskCanceledException::kTypeName);
    // Uses the service's own cancellation text, so tests that compare the message treat both kinds
    // of cancellation alike.
    out.message = std::string(gs::TaskCanceledException::kMessage);
    out.fullText = out.typeName + ": " + out.message;
    out.isTaskCanceled = true;
  } catch (const std::exception& plain) {
    // Exceptions from outside the game-server client have no inner failure here, so hasInner stays
    // false and the server-message tests do not apply to them.
    const auto record = lv::services::crash::DescribeException(plain);
    out.typeName = record.Type;
    out.message = record.Message;
    out.fullText = record.FullText;
  } catch (...) {
    out.typeName = "Unknown";
    out.message = "Unknown exception";
    out.fullText = out.message;
  }
  return out;
}

// Both lists are searched as parts of a longer text: the first in the inner failure's full text,
// the second in the server's message.
NetworkResponseErrorHandler::NetworkResponseErrorHandler()
    : ResponseInternetConnectionDown{"NameResolutionFailure", "ConnectFailure",
                                     std::string(gs::HttpRequestException::kTypeName)},
      ResponseDataNeedsUpdate{"too much item", "craft already started", "not claimable"} {}

ResponseErrorType NetworkResponseErrorHandler::OnCatchException(const std::exception_ptr& exception,
                                                                const std::string& errorSource, eNetworkApi apiCode) {
  try {
    // Done before the classification, whose popups can lead to a restart. A save that fails is
    // only logged, so that the original failure is still classified.
    NetworkEnvironment::SavePlayedTime();
  } catch (const std::exception& error) {
    Debug::LogWarning(std::string("[NetworkResponseErrorHandler] The played-time save failed: ") +
                      error.what());
  }
  return Classify(exception, errorSource, apiCode);
}

ResponseErrorType NetworkResponseErrorHandler::OnCatchExceptionOfEarlierGame(const std::exception_ptr& exception,
                                                                             const std::string& errorSource,
                                                                             eNetworkApi apiCode) {
  // Set only around this one call. Classify does not suspend, so no other classification on the
  // same thread can see the flag, and it turns standard exceptions into Unknown, so the reset
  // below is still reached after them. The played time is not saved on this road.
  popupsWithheld_ = true;
  const ResponseErrorType type = Classify(exception, errorSource, apiCode);
  popupsWithheld_ = false;
  return type;
}

ResponseErrorType NetworkResponseErrorHandler::Classify(const std::exception_ptr& exception,
                                                        const std::string& errorSource, eNetworkApi apiCode) {
  try {
    // The enum becomes its number because the crash line and the restart popup print it;
    // SocketError appears there as 2022.
    return CheckAndLogError(FailureDescription::Of(exception), exception, errorSource,
                            static_cast<std::int32_t>(apiCode));
  } catch (const std::exception& error) {
    // A popup or a hook that fails must not let the failure escape the classification.
    Debug::LogError(NetworkEnvironment::Redact(
        std::string("[NetworkResponseErrorHandler] The classification failed: ") + error.what()));
    return ResponseErrorType::Unknown;
  }
}

bool NetworkResponseErrorHandler::IsAuthTokenRefused(const FailureDescription& exception) {
  // Needs the API type and the exact message, so another failure that merely quotes this text does
  // not tell the session holder that its token was refused.
  return exception.isApiResponseError && exception.message == ResponseAuthTokenInvalid;
}

bool NetworkResponseErrorHandler::ShowsPopups() const {
  // Ask this only where a popup is about to be shown, since a refusal writes a log line saying
  // that one was left out.
  if (!popupsWithheld_) return true;
  Debug::Log("[NetworkResponseErrorHandler] A request of the game before the restart failed; its popup is not shown");
  return false;
}

ResponseErrorType NetworkResponseErrorHandler::CheckAndLogError(
    const FailureDescription& exception, const std::exception_ptr& original,
    const std::string& errorSource, std::int32_t apiCode) {
  // 1. offline: every failure is the connection's
  if (!NetworkEnvironment::IsInternetReachable()) return ResponseErrorType::Internet;
  // 2. the gateway says the server is unavailable
  if (Contains(exception.innerText, ResponseServerUnavailable)) {
    // Read from the inner text and ahead of the message tests, so an unavailable server is named
    // as such even when the outer message is the one for spent retries.
    if (ShowsPopups()) ShowDeadErrorPopup(Text("server_unavailable"));
    return ResponseErrorType::ServerUnavailable;
  }
  // 3. the server's version check
  if (Contains(exception.innerText, ResponseVersionCheckFailed)) {
    return ResponseErrorType::ResponseVersionCheckFailed;
  }
  // 4. a cancelled call: ignored for the listed requests
  if (exception.message == ErrorExceptionMessage) {
    // Without a space find returns npos and the whole source is taken. A source of the form Name
    // details gives Name, which must equal a list entry; the keywords below may stand anywhere in
    // the source.
    const std::string firstWord = errorSource.substr(0, errorSource.find(' '));
    bool ignore = false;
    for (const auto& name : RpcConst::ErrorExceptionRpcList()) ignore = ignore || firstWord == name;
    for (const auto& word : RpcConst::ErrorExceptionContainKeywordsList()) {
      ignore = ignore || Contains(errorSource, word);
    }
    if (ignore) {
      Debug::LogWarning(NetworkEnvironment::Redact(std::string(kIgnoreWarningPrefix) + errorSource +
                                                   std::string(kIgnoreWarningSuffix)));
      // NetworkRequestExecute counts this type as success, so adding an entry to either list makes
      // that request's cancellation look successful to its caller.
      return ResponseErrorType::ExceptionIgnore;
    }
    return ResponseErrorType::TaskCanceled;
  }
  // 5. the client's automatic retries are spent
  if (exception.message == CommonResponseNetworkError) {
    // The raw message is the argument of the localized text here; no request code is added, unlike
    // in the popup at the end of CheckException.
    if (ShowsPopups()) ShowRestartGamePopup(TextFormat("error_network_message", CommonResponseNetworkError));
    return ResponseErrorType::ExceededMaxRetry;
  }
  // 6. banned
  if (exception.message == ResponseUserBanned) {
    if (ShowsPopups()) ShowDeadErrorPopup(Text("account_banned"));
    return ResponseErrorType::AccountBanned;
  }
  // 7. remote configuration
  if (exception.message == FirebaseFailedFetching || exception.message == FirebaseException) {
    // Only logged: no popup, and the return keeps it away from the crash reporter below.
    Debug::LogError(kFirebaseLog);
    return ResponseErrorType::Other;
  }
  // 8. realtime match
  if (exception.message == ResponseMatchNotFound) return ResponseErrorType::MatchNotFound;
  // 9. the client's API error, exactly
  if (exception.isApiResponseError) {
    // Compared as a whole, while the tests below look for a part of the message, because the
    // server may put more text around those.
    if (exception.message == ResponseRefreshTokenExpired) return ResponseErrorType::RefreshToken;
    if (Contains(exception.message, ResponseNameInUse)) {
      if (ShowsPopups()) ShowErrorPopup(Text("create_name_used_popup"));
      return ResponseErrorType::Other;
    }
    for (std::string_view refusal : ResponseUsernameRefused) {
      if (Contains(exception.message, refusal)) {
        // Shows the server's own wording, whereas the neighbouring cases use a localized text.
        if (ShowsPopups()) ShowErrorPopup(exception.message);
        return ResponseErrorType::Other;
      }
    }
    if (Contains(exception.message, ResponseUserIdUnknown)) {
      if (ShowsPopups()) ShowErrorPopup(Text("cannot_find_user_id"));
      return ResponseErrorType::Other;
    }
  }
  // 10. not recognised so far: to the crash reporter
  NetworkEnvironment::ReportLine(lv::Format(kCrashLineFormat, NetworkEnvironment::UserId(), apiCode,
                                            errorSource, exception.message, exception.innerText));
  // The reporter gets the original exception besides the line of text. Failures that
  // CheckException recognises afterwards have therefore been reported too.
  NetworkEnvironment::ReportException(original);
  // 11.
  return CheckException(exception, apiCode);
}

ResponseErrorType NetworkResponseErrorHandler::CheckException(const FailureDescription& exception,
                                                              std::int32_t apiCode) {
  if (exception.hasInner) {
    // Connection markers come before the server's message, so a broken connection is not searched
    // for a JSON answer.
    for (const auto& marker : ResponseInternetConnectionDown) {
      if (Contains(exception.innerText, marker)) return ResponseErrorType::HttpRequestError;
    }
    if (const std::optional<std::string> server = ServerMessage(exception)) {
      const std::string& message = *server;
      if (message == ResponseRedeemCode) {
        if (ShowsPopups()) ShowClosableMessage(Text("error_redeem"));
        return ResponseErrorType::Redeem;
      }
      // No popup here: the type alone tells the caller, as with the two recipe cases below.
      if (message == ErrorGroupNotFound) return ResponseErrorType::ClubNotFound;
      if (Contains(message, ResponseNameInUse)) {
        if (ShowsPopups()) ShowClosableMessage(Text("create_name_used_popup"));
        return ResponseErrorType::Other;
      }
      if (Contains(message, ResponseClubNameInUse)) {
        if (ShowsPopups()) ShowClosableMessage(Text("club_create_error_name"));
        return ResponseErrorType::Other;
      }
      if (Contains(message, ResponseInventoryFull)) {
        if (ShowsPopups()) ShowClosableMessage(Text("inventory_full"));
        return ResponseErrorType::Inventory;
      }
      if (Contains(message, ResponseNoUnlockableCraftRecipe)) {
        return ResponseErrorType::NoUnlockableCraftRecipe;
      }
      if (Contains(message, ResponseCraftUnlockExceeds)) {
        return ResponseErrorType::NotEnoughUnlockableCraftRecipe;
      }
      if (Contains(message, ResponseItemFail)) {
        // Leaves before the pattern match and the name lookup, which serve the popup only. The
        // type is the same as on the road below.
        if (!ShowsPopups()) return ResponseErrorType::Inventory;
        const lv::RegexMatch match = lv::Regex::Cached(kLockedItemPattern).Match(message);
        // Group 0 is the whole match and group 1 the item id, hence at least two groups. The size
        // test must come before the index, and the format test keeps text that is no item id out
        // of the name lookup.
        if (match.success && match.groups.size() >= 2 &&
            ItemUtils::IsInItemFormat(match.groups[1].value)) {
          // The stock popup ItemLockedFormat: its text with the item's name, no category.
          ShowClosableMessage(
              TextFormat("item_locked_specific", LocalizationSystem::GetItemName(match.groups[1].value)));
        } else {
          ShowClosableMessage(Text("error_inventory"));
        }
        return ResponseErrorType::Inventory;
      }
      if (Contains(message, ResponseWrongRewardIndex)) {
        if (ShowsPopups()) ShowClosableMessage(Text("error_inventory"));
        return ResponseErrorType::Inventory;
      }
      for (const auto& entry : ResponseDataNeedsUpdate) {
        // A server message that contains craft already started ends here: the player is told that
        // the data is out of date, and the caller gets ItemAmountExceedRequirement.
        if (Contains(message, entry)) {
          if (ShowsPopups()) ShowErrorPopup(Text("alert_panel_not_update"));
          return ResponseErrorType::ItemAmountExceedRequirement;
        }
      }
    }
  }
  // The test for an empty message keeps a failure without text out of this case, whatever the
  // constant holds.
  if (!exception.message.empty() && exception.message == ResponseChatOnSending) {
    return ResponseErrorType::ChatSendChannel;
  }
  // The last resort, also reached by a server message that none of the tests above knows: the
  // player is sent back to the title.
  if (ShowsPopups()) ShowRestartGamePopup(exception, apiCode);
  return ResponseErrorType::Unknown;
}

void NetworkResponseErrorHandler::ShowRestartGamePopup(const FailureDescription& exception,
                                                       std::int32_t apiCode) {
  // Redacted before it is shortened, because a cut could leave half of a sensitive value that the
  // redaction no longer recognises.
  std::string message = NetworkEnvironment::Redact(exception.message);
  // Counted in UTF-16 units, not bytes. A message one unit over the limit loses that unit and
  // gains two dots; one exactly at the limit stays whole.
  if (lv::Utf16Length(message) > static_cast<std::size_t>(MaxLengthMessage)) {
    message = lv::Utf16Truncate(message, static_cast<std::size_t>(MaxLengthMessage)) + "..";
  }
  // Code 2022 with the message timeout becomes (2022)timeout, which then fills the localized text.
  ShowRestartGamePopup(TextFormat("error_network_message", lv::Format("({0}){1}", apiCode, message)));
}

void NetworkResponseErrorHandler::ShowRestartGamePopup(std::string errorMessage) {
  // A popup raised now would offer a restart that is already under way.
  if (NavigationHooks::CurrentRestartProgress().restarting) {
    Debug::Log("[NetworkResponseErrorHandler] The game restarts already; no restart popup is shown");
    return;
  }
  CallExternalGameReadyForShowErrorPopup();
  UIAlertPopupData data;
  data.title = Text("title_error_popup");
  // Needed here as well, since callers can pass any text straight to this overload.
  data.message = NetworkEnvironment::Redact(std::move(errorMessage));
  data.confirm = Text("game_setting_return_to_title");
  // With closing off, confirming is the way on, and that restarts the game; play cannot continue
  // behind a lost connection.
  data.canClose = false;
  data.OnConfirm = [] { NavigationHooks::RestartGame(); };
  NavigatorState::ShowAlertPopup(std::move(data));
  SendErrorOnce();
}

void NetworkResponseErrorHandler::ShowGameDisconnectedPopup(const std::string& message) {
  if (NavigationHooks::CurrentRestartProgress().restarting) {
    Debug::Log("[NetworkResponseErrorHandler] The game restarts already; no disconnected popup is shown");
    return;
  }
  CallExternalGameReadyForShowErrorPopup();
  UIAlertPopupData data;
  data.title = Text("title_error_popup");
  // The text is filled first and redacted as a whole, so the inserted message is covered too.
  data.message = NetworkEnvironment::Redact(TextFormat("game_disconnected", message));
  data.confirm = Text("game_setting_return_to_title");
  data.canClose = false;
  data.OnConfirm = [] { NavigationHooks::RestartGame(); };
  NavigatorState::ShowAlertPopup(std::move(data));
  SendErrorOnce();
}

void NetworkResponseErrorHandler::ShowErrorPopup(std::string message, bool canClose,
                                                 std::function<void()> onClose) {
  // Runs before the popup is shown, as in the restart and disconnected popups. There is no check
  // for a running restart and no Error message here, so the game's state stays as it is.
  CallExternalGameReadyForShowErrorPopup();
  UIAlertPopupData data;
  data.title = Text("title_error_popup");
  data.message = NetworkEnvironment::Redact(std::move(message));
  data.canClose = canClose;
  data.OnClose = std::move(onClose);
  NavigatorState::ShowAlertPopup(std::move(data));
}

void NetworkResponseErrorHandler::ShowDeadErrorPopup(std::string message) {
  // Neither closable nor given a callback, for states such as a banned account in which a retry or
  // a restart is not offered.
  ShowErrorPopup(std::move(message), false, nullptr);
  SendErrorOnce();
}

void NetworkResponseErrorHandler::CallExternalGameReadyForShowErrorPopup() {
  NetworkEnvironment::PrepareExternalGameForErrorPopup();
}

}  // namespace Lumaville
