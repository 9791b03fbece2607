#pragma once
// Inside LocalIdentityService: the state (the users' records and this device's signed-in user), the
// JSON of its records, one change of it, and the shared core the service, its user objects and its
// tasks hold.
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/identity/local_identity_service.hpp"

namespace lv::services::identity::detail {

// This device's copy of the signed-in user.
struct ClientUser {
  std::string userId;
  bool anonymous = true;
  std::vector<UserInfo> providers;

  bool operator==(const ClientUser&) const = default;
};

struct IdentityState {
  std::map<std::string, LocalUserRecord, std::less<>> users;
  std::optional<ClientUser> current;
};

// One change of the state: the users written (new or changed), the users removed, and, when
// `current` is set, this device's signed-in user from now on (an empty inner value: nobody).
struct IdentityChange {
  std::vector<LocalUserRecord> put;
  std::vector<std::string> erase;
  std::optional<std::optional<ClientUser>> current;

  bool Empty() const { return put.empty() && erase.empty() && !current; }
};

// The JSON text of one user's record and of this device's signed-in user (the rows of the store),
// and back. Reading checks every member and throws std::runtime_error naming the first fault
// (`where` and the member, never a value).
std::string UserToJson(const LocalUserRecord& user);
LocalUserRecord UserFromJson(std::string_view text, const std::string& where);
std::string ClientUserToJson(const ClientUser& user);
ClientUser ClientUserFromJson(std::string_view text, const std::string& where);
// The store file of earlier versions (one JSON document of the whole state), read as strictly.
IdentityState StateFromJson(std::string_view text);
// Throws std::runtime_error when two users are linked with one provider account (a sign-in would
// be ambiguous).
void CheckProviderAccounts(const IdentityState& state);
// Replaces the file atomically (temporary file, sync, rename), owner-only. Throws
// std::runtime_error with the system's reason.
void WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text);

class IdentityStore;
class LocalUser;

struct Fault {
  IdentityOperation operation = IdentityOperation::Any;
  bool cancel = false;
  AuthError code = AuthError::None;
  std::optional<std::string> message;
};

}  // namespace lv::services::identity::detail

namespace lv::services::identity {

struct LocalIdentityService::Core : std::enable_shared_from_this<LocalIdentityService::Core> {
  Core();
  ~Core();

  mutable std::mutex mutex;
  detail::IdentityState state;
  std::unique_ptr<detail::IdentityStore> store;  // null: memory only
  std::shared_ptr<ProviderTokenIssuer> issuer;
  // The signer of the users' id tokens.
  std::shared_ptr<ProviderTokenIssuer> idTokens;
  std::string deviceClientId;
  std::deque<detail::Fault> faults;
  int latencyFrames = 0;
  // The object CurrentUser() gives while state.current names the same user.
  mutable std::shared_ptr<detail::LocalUser> currentHandle;
  Event<> stateChanged;

  // All below are called with the mutex held.
  void TakeFault(IdentityOperation operation);
  // Writes the change (when persisting), then makes it in the state. A write failure logs and
  // throws AuthException(Failure), leaving the state as it was.
  void Commit(detail::IdentityChange change);
  // Makes the change in the state only.
  void Apply(detail::IdentityChange change);
  ProviderTokenClaims VerifyCredential(const Credential& credential) const;
  std::string NewUserId() const;
  std::string IssueIdToken(const std::string& userId) const;
  std::shared_ptr<detail::LocalUser> CurrentHandle() const;
};

}  // namespace lv::services::identity
