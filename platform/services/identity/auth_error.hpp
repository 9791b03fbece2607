#pragma once
// The identity service's failures: an error code and a message. The game's error screens and
// analytics key on the codes' numbers and names, so those are fixed here once.
#include <exception>
#include <string>
#include <string_view>

#include "base/json/describe.hpp"
#include "base/json/enum_names.hpp"

namespace lv::services::identity {

// The numbers of UserDisabled (5), RequiresRecentLogin (9), UserNotFound (14), InvalidUserToken
// (17) and UserTokenExpired (18) are what the game's messages expect; keep them.
enum class AuthError : int {
  None = 0,                    // no code: the service could not say what went wrong
  Failure = 1,                 // an internal fault of the service (its store could not be written)
  InvalidCredential = 2,       // malformed, forged, expired, for another client, or a wrong nonce
  CredentialAlreadyInUse = 3,  // the provider account is linked to a different user
  ProviderAlreadyLinked = 4,   // the user already has an account of that provider
  UserDisabled = 5,
  NoSuchProvider = 6,  // unlink of a provider the user is not linked with
  NetworkRequestFailed = 7,
  OperationNotAllowed = 8,  // a provider this service does not accept
  RequiresRecentLogin = 9,
  UserNotFound = 14,  // the user's record is gone (deleted here or by the operators)
  InvalidUserToken = 17,
  UserTokenExpired = 18,
  TooManyRequests = 19,  // the world refuses more of these requests from this address for now
};
LV_JSON_ENUM(AuthError, None, Failure, InvalidCredential, CredentialAlreadyInUse,
             ProviderAlreadyLinked, UserDisabled, NoSuchProvider, NetworkRequestFailed,
             OperationNotAllowed, RequiresRecentLogin, UserNotFound, InvalidUserToken,
             UserTokenExpired, TooManyRequests)

// The member's name ("UserNotFound"); the number as text for a code without a member.
std::string AuthErrorName(AuthError code);
// The service's standard text for a code.
std::string_view DefaultAuthErrorMessage(AuthError code);

// Raised (stored in the task) by every failed identity operation. The message never carries a
// token, a nonce or a user id.
class AuthException : public std::exception {
 public:
  explicit AuthException(AuthError code);  // with the code's standard text
  AuthException(AuthError code, std::string message);

  AuthError ErrorCode() const noexcept { return code_; }
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // The text of CredentialAlreadyInUse, which the game compares word for word.
  static constexpr std::string_view kCredentialAlreadyInUse =
      "This credential is already associated with a different user account.";

 private:
  AuthError code_;
  std::string message_;
};

}  // namespace lv::services::identity
