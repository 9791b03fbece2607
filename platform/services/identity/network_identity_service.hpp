#pragma once
// NetworkIdentityService: the identity service of a device whose world runs elsewhere, over the
// world's identity endpoints (identity_routes.hpp). It keeps the signed-in user and its refresh
// token in an owner-only file of the data folder between runs, and the short-lived id token in
// memory, refreshed when it is about to expire (or refused). Operations fail with AuthException as
// the local service's do; a world that cannot be reached is NetworkRequestFailed. Nothing is logged
// with a user id or a token in it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "services/identity/identity_service.hpp"
#include "services/web/json_call.hpp"

namespace lv::services::identity {

struct NetworkIdentitySettings {
  std::string baseUrl;  // the world's address ("http://127.0.0.1:PORT")
  // Where the signed-in user is kept; empty: memory only.
  std::filesystem::path stateFile;
  web::JsonCallOptions call;
};

class NetworkIdentityService final : public IdentityService {
 public:
  explicit NetworkIdentityService(NetworkIdentitySettings settings);
  ~NetworkIdentityService() override;
  NetworkIdentityService(const NetworkIdentityService&) = delete;
  NetworkIdentityService& operator=(const NetworkIdentityService&) = delete;

  std::shared_ptr<IdentityUser> CurrentUser() const override;
  // The kept anonymous user when the world still has it (its refresh token still serves), else a
  // new one.
  engine::Task<AuthResult> SignInAnonymouslyAsync() override;
  engine::Task<AuthResult> SignInWithCredentialAsync(Credential credential) override;
  void SignOut() override;
  Event<>& StateChanged() override;

  // The signed-in user's id token, refreshed first when it is about to expire; "" when nobody is
  // signed in or the refresh failed. Blocks: call it on a worker thread (the cloud functions'
  // calls do).
  std::string IdToken();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace lv::services::identity
