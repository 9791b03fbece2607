#pragma once
// The platform's id sign-in as the game uses it: a login with options, a nonce and a state, whose
// answer (a credential or an error) is delivered by Update, which the game calls every frame.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.hpp"

// The nonce: the game makes a raw nonce, gives its SHA-256 (lowercase hex, identity::NonceHash) to
// Login, and builds the identity credential with the raw nonce
// (identity::PlatformIdAuthProvider::GetCredential). The identity token carries the nonce it was
// given, and the identity service refuses a credential whose raw nonce does not hash to it.
namespace lv::services::social {

enum class LoginOptions : unsigned { None = 0, IncludeFullName = 1, IncludeEmail = 2 };
constexpr LoginOptions operator|(LoginOptions a, LoginOptions b) {
  return static_cast<LoginOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasOption(LoginOptions options, LoginOptions option) {
  return (static_cast<unsigned>(options) & static_cast<unsigned>(option)) != 0;
}

struct LoginArgs {
  LoginOptions Options = LoginOptions::None;
  std::string Nonce;  // put in the identity token as given ("" for none)
  std::string State;  // returned in the credential as given
};

struct PersonName {
  std::string GivenName;
  std::string FamilyName;
};

// The platform's id credential.
struct PlatformIdCredential {
  std::string User;         // the account's id at the platform
  Bytes IdentityToken;      // UTF-8 bytes of the signed token; a secret: never log it
  Bytes AuthorizationCode;  // a secret as well
  std::string State;
  std::optional<PersonName> FullName;  // only when asked for
  std::string Email;                   // only when asked for
};

// What a successful login gives: an id credential, or another kind (a saved password), which
// cannot sign in to the identity service.
struct SignInCredential {
  std::optional<PlatformIdCredential> PlatformId;
  std::string PasswordUser;  // the other kind's user name
};

enum class AuthorizationErrorCode {
  Unknown = 0,
  Canceled = 1,
  InvalidResponse = 2,
  NotHandled = 3,
  Failed = 4,
  NotSupported = 5
};
// The member's name ("Canceled").
std::string_view AuthorizationErrorCodeName(AuthorizationErrorCode code);

struct AuthorizationError {
  AuthorizationErrorCode Code = AuthorizationErrorCode::Unknown;
  std::string Text;
};

using PlatformLoginSuccess = std::function<void(const SignInCredential&)>;
using PlatformLoginError = std::function<void(const AuthorizationError&)>;

class PlatformIdSignIn {
 public:
  virtual ~PlatformIdSignIn() = default;

  virtual bool IsSupported() const = 0;
  // Starts a login; exactly one of the two callbacks is called, from a later Update.
  virtual void Login(LoginArgs args, PlatformLoginSuccess onSuccess,
                     PlatformLoginError onError) = 0;
  // Delivers the answers that have arrived, in order, on the calling thread.
  virtual void Update() = 0;
};

}  // namespace lv::services::social
