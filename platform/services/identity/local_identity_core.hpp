#pragma once
// Inside LocalIdentityService: the state (the users' records and this device's signed-in user), its
// file format, and the shared core the service, its user objects and its tasks hold.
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
};

struct IdentityState {
  std::map<std::string, LocalUserRecord, std::less<>> users;
  std::optional<ClientUser> current;
};

// The file's text of a state, and back. Reading checks every member and throws
// std::runtime_error naming the first fault (never quoting a value).
std::string StateToJson(const IdentityState& state);
IdentityState StateFromJson(std::string_view text);
// Replaces the file atomically (temporary file, sync, rename), owner-only. Throws
// std::runtime_error with the system's reason.
void WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text);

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
  mutable std::mutex mutex;
  detail::IdentityState state;
  std::filesystem::path file;  // empty: memory only
  std::shared_ptr<ProviderTokenIssuer> issuer;
  std::string deviceClientId;
  std::deque<detail::Fault> faults;
  int latencyFrames = 0;
  // The object CurrentUser() gives while state.current names the same user.
  mutable std::shared_ptr<detail::LocalUser> currentHandle;
  Event<> stateChanged;

  // All below are called with the mutex held.
  void TakeFault(IdentityOperation operation);
  // Writes the next state (when persisting), then makes it the state. A write failure logs and
  // throws AuthException(Failure), leaving the state as it was.
  void Commit(detail::IdentityState next);
  ProviderTokenClaims VerifyCredential(const Credential& credential) const;
  std::string NewUserId() const;
  std::shared_ptr<detail::LocalUser> CurrentHandle() const;
};

}  // namespace lv::services::identity
