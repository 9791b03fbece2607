#pragma once
// The identity service the game signs its players in with: anonymous users, users of the three
// outside sign-in providers, the signed-in user, and linking and unlinking providers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "engine/tasks/task.hpp"
#include "services/identity/auth_error.hpp"
#include "services/identity/credential.hpp"

// The identity user id names the game-server account (its custom id); the world signs it in only
// with the user's id token (IdentityUser::GetIdTokenAsync). Treat both as secrets: log the id's
// fingerprint (UserIdFingerprint), never the id or a token.
namespace lv::services::identity {

// One provider account linked to a user.
struct UserInfo {
  std::string ProviderId;   // one of ProviderIds
  std::string UserId;       // the account's id at the provider (not the identity user id)
  std::string DisplayName;  // as the provider gave it; may be empty
  std::string Email;        // as the provider gave it; may be empty

  bool operator==(const UserInfo&) const = default;
};

class IdentityUser;

// The outcome of a sign-in or link.
struct AuthResult {
  std::shared_ptr<IdentityUser> User;
  bool IsNewUser = false;  // the sign-in made a new user
};

// A user as this device knows it: the signed-in user (IdentityService::CurrentUser) or the user of
// an AuthResult. The provider list is this device's copy: it changes with this object's own links
// and unlinks and with ReloadAsync, not when the user's record changes elsewhere.
//
// Every operation fails with AuthException (UserNotFound when the user's record is gone,
// UserDisabled, ...); an operation the service cancelled ends with engine::OperationCanceled.
class IdentityUser {
 public:
  virtual ~IdentityUser() = default;

  virtual std::string UserId() const = 0;
  virtual bool IsAnonymous() const = 0;
  virtual std::vector<UserInfo> ProviderData() const = 0;

  // Reads the user's record again: fails when the user was deleted or disabled meanwhile.
  virtual engine::Task<void> ReloadAsync() = 0;
  // Deletes the user's record; when it is the signed-in user, nobody is signed in afterwards.
  virtual engine::Task<void> DeleteAsync() = 0;
  // Adds the credential's provider account to this user. Fails with CredentialAlreadyInUse
  // (message AuthException::kCredentialAlreadyInUse) when that account belongs to another user,
  // ProviderAlreadyLinked when this user already has an account of that provider.
  virtual engine::Task<AuthResult> LinkWithCredentialAsync(Credential credential) = 0;
  // Removes the provider's account from this user; NoSuchProvider when it has none.
  virtual engine::Task<AuthResult> UnlinkAsync(std::string providerId) = 0;
  // The identity's signed proof that this device holds the user (an id token, good for about an
  // hour), which the world's other services ask for: the game server signs in or links the
  // account whose custom id is this user's id only with it. Fails as ReloadAsync does.
  virtual engine::Task<std::string> GetIdTokenAsync() = 0;
};

// Completion: the real services answer on their own threads; an awaiting coroutine continues on
// the main thread either way (see docs/tasks.md). The local implementation completes on the main
// thread. The service must outlive the tasks it returns.
class IdentityService {
 public:
  virtual ~IdentityService() = default;

  // The signed-in user, or null. The same object while the same user stays signed in; kept
  // between runs of the application.
  virtual std::shared_ptr<IdentityUser> CurrentUser() const = 0;

  // Signs in as an anonymous user: the signed-in anonymous user when its record still exists and
  // is enabled, otherwise a new one.
  virtual engine::Task<AuthResult> SignInAnonymouslyAsync() = 0;
  // Signs in as the user linked with the credential's provider account, making that user when
  // there is none. The credential is checked first (InvalidCredential, OperationNotAllowed).
  virtual engine::Task<AuthResult> SignInWithCredentialAsync(Credential credential) = 0;
  // Nobody is signed in afterwards (nothing happens when nobody was).
  virtual void SignOut() = 0;

  // Raised on the main thread whenever the signed-in user changes (sign-in, sign-out, deletion).
  virtual Event<>& StateChanged() = 0;
};

// A short, stable stand-in for a user id in logs: "uid#" and the first 8 hex digits of its
// SHA-256 ("uid#none" for an empty id). It tells log lines of one user apart without revealing
// the id.
std::string UserIdFingerprint(std::string_view userId);

}  // namespace lv::services::identity
