#pragma once
// LocalIdentityService: the identity service in process, keeping its users in a file under the data
// folder, checking the local providers' tokens, and failing or cancelling on demand for tests.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/identity/identity_service.hpp"
#include "services/identity/provider_tokens.hpp"

namespace lv::services::identity {

struct LocalIdentitySettings {
  // The store's file (SQLite, IdentityStore); empty: "identity/users.db" in the data folder
  // (engine::PersistentDataPath). The store file of earlier versions, read once into a new store,
  // is the same name with ".json".
  std::filesystem::path storeFile;
  bool persist = true;  // false: memory only
  // The issuer whose tokens are accepted; null: a new issuer with a random key. Give the same
  // issuer to the local sign-in providers (TokenIssuer()).
  std::shared_ptr<ProviderTokenIssuer> tokenIssuer;
  // When set, device-account id tokens must have been issued to this web client id.
  std::string deviceAccountClientId;
  // The signer of the users' id tokens (its key is a secret the world keeps); null: a random key of
  // this run.
  std::shared_ptr<ProviderTokenIssuer> idTokenIssuer;
  // The store's commits synced to the disk (they survive a power loss), not to its log only.
  bool durable = false;
};

// The store could not be opened or read: the message names the file at fault (File(): the store,
// or the store file of earlier versions it was to import) and what is wrong.
class IdentityStoreError : public std::runtime_error {
 public:
  IdentityStoreError(std::filesystem::path file, const std::string& message)
      : std::runtime_error(message), file_(std::move(file)) {}
  const std::filesystem::path& File() const noexcept { return file_; }

 private:
  std::filesystem::path file_;
};

// The operations a fault can be aimed at; Any matches the next operation of any kind.
enum class IdentityOperation {
  Any,
  SignInAnonymously,
  SignInWithCredential,
  Reload,
  Delete,
  Link,
  Unlink,
  IdToken
};

// The service's own record of a user (the operators' view).
struct LocalUserRecord {
  std::string userId;
  bool anonymous = true;  // made by an anonymous sign-in and never linked since
  bool disabled = false;
  std::int64_t createdAt = 0;  // Unix seconds
  std::vector<UserInfo> providers;
};

// Operations complete on the main thread; with no latency set they have finished when the call
// returns. Every method is safe from any thread; StateChanged is raised on the calling thread.
// Nothing is logged with a user id, a token or a nonce in it.
//
// The store (IdentityStore): every change writes the rows it changes in one transaction, readable
// by the owner only. The constructor reads it whole; a store that cannot be opened or read (a
// damaged one, a folder that cannot be made) throws IdentityStoreError and touches nothing: the
// world decides whether it stops or moves the file aside. A change that cannot be written fails its
// operation with AuthError::Failure and is not made, except SignOut, which signs out in memory and
// logs the error.
//
// Id tokens: the service signs a token for each of its users (GetIdTokenAsync on the device,
// ServeIdToken for the world's devices over the network), the proof of the user the world's other
// services ask for; UserOfIdToken checks one.
class LocalIdentityService final : public IdentityService {
 public:
  explicit LocalIdentityService(LocalIdentitySettings settings = {});
  ~LocalIdentityService() override;
  LocalIdentityService(const LocalIdentityService&) = delete;
  LocalIdentityService& operator=(const LocalIdentityService&) = delete;

  // ---- IdentityService
  std::shared_ptr<IdentityUser> CurrentUser() const override;
  engine::Task<AuthResult> SignInAnonymouslyAsync() override;
  engine::Task<AuthResult> SignInWithCredentialAsync(Credential credential) override;
  void SignOut() override;
  Event<>& StateChanged() override;

  const std::shared_ptr<ProviderTokenIssuer>& TokenIssuer() const;
  // The store's file (empty when not persisting).
  const std::filesystem::path& StoreFile() const;
  // A store's file and the side files SQLite keeps beside it ("-wal", "-shm", "-journal").
  static std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& file);

  // The user an id token names when this service's key signed it, it has not expired and the user
  // exists and is enabled (`orUnknown`: or this service does not know the user, whom the identity
  // of another process on the same key keeps).
  std::optional<std::string> UserOfIdToken(std::string_view token, bool orUnknown = false) const;
  // How long an id token serves, in seconds.
  std::int64_t IdTokenLifetimeSec() const;

  // ---- fault injection: the next operation of that kind fails with the code (and the message,
  // else the code's standard text) or is cancelled, before it changes anything. Faults are used
  // in the order they were added.
  void FailNext(IdentityOperation operation, AuthError code,
                std::optional<std::string> message = std::nullopt);
  void CancelNext(IdentityOperation operation);
  void ClearFaults();
  // Operations complete this many frames after the call (0: at once). Needs the task scheduler.
  void SetLatencyFrames(int frames);

  // ---- the operators' side
  std::vector<LocalUserRecord> Users() const;
  std::optional<LocalUserRecord> FindUser(std::string_view userId) const;
  // The user linked with that provider account.
  std::optional<std::string> FindUserIdByProvider(std::string_view providerId,
                                                  std::string_view providerUserId) const;
  // Deletes a user's record as the operators would: a device where it is signed in keeps it as
  // its current user until a reload finds it gone. False when there is no such user.
  bool DeleteUserRemotely(std::string_view userId);
  bool SetUserDisabled(std::string_view userId, bool disabled);

  // ---- the world's side: the operations of devices that reach this service over the network,
  // by user id, on the calling thread; this service's own signed-in user is left alone. The
  // faults apply as to the device's operations; each throws AuthException.
  struct ServedSignIn {
    LocalUserRecord user;
    bool isNewUser = false;
  };
  ServedSignIn ServeSignInAnonymously();
  ServedSignIn ServeSignInWithCredential(const Credential& credential);
  // The record of an existing, enabled user (UserNotFound, UserDisabled).
  LocalUserRecord ServeReload(std::string_view userId);
  void ServeDelete(std::string_view userId);
  LocalUserRecord ServeLink(std::string_view userId, const Credential& credential);
  LocalUserRecord ServeUnlink(std::string_view userId, std::string_view providerId);
  // A new id token of an existing, enabled user (UserNotFound, UserDisabled).
  std::string ServeIdToken(std::string_view userId);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace lv::services::identity
