/*
 * Gives identity error codes their texts: a name, a standard message, and an exception that
 * carries the code with either that message or one supplied by the caller.
 */
#include "services/identity/auth_error.hpp"

namespace lv::services::identity {

std::string AuthErrorName(AuthError code) { return lv::EnumToString(code); }

// The switch has no default, so a compiler that checks switches over enums can point out a newly
// added code without a text. The views refer to constant text and stay valid for the whole run.
std::string_view DefaultAuthErrorMessage(AuthError code) {
  switch (code) {
    case AuthError::None:
      return "The identity service could not complete the request.";
    case AuthError::Failure:
      return "An internal error has occurred in the identity service.";
    case AuthError::InvalidCredential:
      return "The supplied credential is malformed, has expired or was not issued for this "
             "application.";
    case AuthError::CredentialAlreadyInUse:
      // Uses the class's constant so that the text compared by the game exists in one place.
      return AuthException::kCredentialAlreadyInUse;
    case AuthError::ProviderAlreadyLinked:
      return "This user is already linked to an account of this provider.";
    case AuthError::UserDisabled:
      return "This user account has been disabled.";
    case AuthError::NoSuchProvider:
      return "This user is not linked to an account of the given provider.";
    case AuthError::NetworkRequestFailed:
      return "A network error has occurred; the identity service could not be reached.";
    case AuthError::OperationNotAllowed:
      return "This sign-in provider is not enabled for this application.";
    case AuthError::RequiresRecentLogin:
      return "This operation needs a recent sign-in; sign in again and retry.";
    case AuthError::UserNotFound:
      return "No user record matches this user; it may have been deleted.";
    case AuthError::InvalidUserToken:
      return "This user's sign-in is no longer valid; sign in again.";
    case AuthError::UserTokenExpired:
      return "This user's sign-in has expired; sign in again.";
    case AuthError::TooManyRequests:
      return "Too many requests of this kind came from this device; try again later.";
  }
  // Reached by a number without a member, such as 10 cast to AuthError.
  return "The identity service failed.";
}

// The standard text is copied into the exception, which then owns what what() points to.
AuthException::AuthException(AuthError code)
    : AuthException(code, std::string(DefaultAuthErrorMessage(code))) {}

AuthException::AuthException(AuthError code, std::string message)
    : code_(code), message_(std::move(message)) {}

}  // namespace lv::services::identity
