#pragma once
// NetworkResponseErrorHandler: turns the exception of a failed game-server request into one
// ResponseErrorType by an ordered chain of exact texts, shows the popup the failure calls for, and
// reports the failures it does not recognise to the crash reporter. It also owns the error, restart
// and disconnected popups.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/network_api.hpp"
#include "net/response_error_type.hpp"

namespace Lumaville {

// What the classification reads of an exception: its type's name, its message, its full text
// (type, message, inner failures) and its inner failure's full text and message.
struct FailureDescription {
  std::string typeName;
  std::string message;
  std::string fullText;
  bool hasInner = false;
  std::string innerText;     // "" without an inner failure
  std::string innerMessage;  // the inner failure's own message (a server failure's body JSON)
  bool isApiResponseError = false;  // exactly the game-server client's API error
  bool isTaskCanceled = false;

  static FailureDescription Of(const std::exception_ptr& error);
};

class NetworkResponseErrorHandler {
 public:
  static constexpr std::int32_t MaxLengthMessage = 36;
  static constexpr std::string_view ResponseRefreshTokenExpired = "Refresh token invalid or expired";
  // The game server's refusal of a session's auth token (message of a client API error, equals):
  // the session is of no more use, whatever its expiry says.
  static constexpr std::string_view ResponseAuthTokenInvalid = "Auth token invalid";
  static constexpr std::string_view ResponseNameInUse = "name is already in use";
  static constexpr std::string_view ResponseClubNameInUse = "club name already exists";
  // The world's refusals of the names an account update asks for: its rule of length and
  // characters for the user name, its byte limit, and its rules for the display name. Shown as
  // they stand in a closable error popup; the screen that asked stays, so the player can type
  // another name.
  static constexpr std::array<std::string_view, 5> ResponseUsernameRefused = {
      "Name has to be longer than 4 letters", "Name has to be at most", "Name has to be a-z,0-9", "Username invalid",
      "Display name invalid"};
  static constexpr std::string_view ResponseItemFail = "failed to apply";
  static constexpr std::string_view ResponseInventoryFull = "not enough storage";
  static constexpr std::string_view ResponseItemLock = "is locked";
  static constexpr std::string_view ResponseRedeemCode = "code not found";
  static constexpr std::string_view ResponseChatOnSending = "Must join channel before sending messages";
  static constexpr std::string_view ErrorExceptionMessage = "A task was canceled.";
  static constexpr std::string_view ErrorGroupNotFound = "group not found";
  static constexpr std::string_view FirebaseException = "FirebaseException";
  static constexpr std::string_view FirebaseFailedFetching = "fetching failure: http code 503";
  static constexpr std::string_view ResponseUserBanned = "User account banned.";
  static constexpr std::string_view ResponseMatchNotFound = "Match not found";
  static constexpr std::string_view ResponseServerUnavailable = "503 Service Temporarily Unavailable";
  static constexpr std::string_view ResponseUserIdUnknown = "is not a valid system ID";
  static constexpr std::string_view ResponseVersionCheckFailed = "version check failed";
  static constexpr std::string_view CommonResponseNetworkError = "Exceeded max retry attempts";
  static constexpr std::string_view ResponseNoUnlockableCraftRecipe = "no unlockable craft";
  static constexpr std::string_view ResponseCraftUnlockExceeds = "not enough unlockable craft";
  static constexpr std::string_view ResponseWrongRewardIndex = "invalid reward number";

  static constexpr std::string_view kLockedItemPattern = "([a-z]{3}[0-9]{5}__) is locked";
  static constexpr std::string_view kCrashLineFormat = "userId:{0} / ({1}){2} - {3} >> {4}";
  static constexpr std::string_view kIgnoreWarningPrefix = "rpc falls into error exception list: ";
  static constexpr std::string_view kIgnoreWarningSuffix = " -> ignore error!";
  static constexpr std::string_view kFirebaseLog = "Couldn't connect firebase remote config!";

  NetworkResponseErrorHandler();

  // Texts of the platform's HTTP stack that mean the connection could not be made, matched against
  // the inner failure's full text.
  const std::vector<std::string> ResponseInternetConnectionDown;
  // Server messages that mean the client's data is out of date.
  const std::vector<std::string> ResponseDataNeedsUpdate;

  // Starts saving the played time (not awaited), then classifies. Main thread; never throws.
  ResponseErrorType OnCatchException(const std::exception_ptr& exception, const std::string& errorSource,
                                     eNetworkApi apiCode);
  // The same classification for a failure of a request begun before the game was last sent back
  // to the title, or while it is being sent: the same type and log lines, but no popup (the player
  // has seen the one that sent the game back, and the restart hides every popup) and no save of
  // the played time (the restart saves it). Main thread; never throws.
  ResponseErrorType OnCatchExceptionOfEarlierGame(const std::exception_ptr& exception, const std::string& errorSource,
                                                  eNetworkApi apiCode);
  // Whether the failure is the game server refusing the session's auth token.
  static bool IsAuthTokenRefused(const FailureDescription& exception);

  // The restart popup for an unrecognised failure: "({0}){1}" with the code and the message cut to
  // MaxLengthMessage characters plus "..", inside the "error_network_message" text.
  void ShowRestartGamePopup(const FailureDescription& exception, std::int32_t apiCode);
  // The restart popup: title "title_error_popup", the message, one button
  // "game_setting_return_to_title" that restarts the game; cannot be closed; then the main game's
  // Error message (unless it is already current). Nothing but a log line while the game restarts
  // already.
  static void ShowRestartGamePopup(std::string errorMessage);
  // Like the restart popup, with the "game_disconnected" text around the message.
  static void ShowGameDisconnectedPopup(const std::string& message = std::string());
  // Title "title_error_popup", the message, no buttons, closable as given.
  static void ShowErrorPopup(std::string message, bool canClose = true,
                             std::function<void()> onClose = nullptr);

 private:
  ResponseErrorType CheckAndLogError(const FailureDescription& exception,
                                     const std::exception_ptr& original,
                                     const std::string& errorSource, std::int32_t apiCode);
  ResponseErrorType CheckException(const FailureDescription& exception, std::int32_t apiCode);
  // CheckAndLogError, whose own failure (a popup or a hook that throws) is logged as Unknown.
  ResponseErrorType Classify(const std::exception_ptr& exception, const std::string& errorSource, eNetworkApi apiCode);
  static void ShowDeadErrorPopup(std::string message);
  static void CallExternalGameReadyForShowErrorPopup();
  // False, with a log line, while the popups of an earlier game's failure are withheld.
  bool ShowsPopups() const;

  bool popupsWithheld_ = false;
};

}  // namespace Lumaville
