// NakamaService's session operations: each successful sign-in step is followed by the account
// load; the account update renews the session.
#include <stdexcept>
#include <utility>

#include "engine/debug.hpp"
#include "net/nakama_authentication.hpp"
#include "net/nakama_service.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/nakama_socket.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

namespace {

// A lost connection logs the session out; its outcome is not used.
lv::engine::Task<void> LogoutAfterLostConnection(NakamaAuthentication* authentication) {
  const bool loggedOut = co_await authentication->Logout();
  static_cast<void>(loggedOut);
}

}  // namespace

// Hands the current client to the authentication and then to the socket. The authentication is set
// up even when there is no client, so it does not go on holding an earlier one.
void NakamaService::InitSession() {
  std::shared_ptr<gs::Client> built = client();
  nakamaAuthentication_->Init(built, nakamaSocket_.get(), requestExecute_.get());
  // The socket's Init takes the client by reference, so a null client has to stop here, before it
  // is dereferenced.
  if (!built) {
    NakamaSocket::ResetSocket();
    return;
  }
  // The handler captures this, so the service must outlive any use the socket makes of it.
  // socketLogout_ is read when the handler runs, so one assigned after InitSession still takes
  // effect; without one, the authentication's own logout is used.
  nakamaSocket_->Init(*built, *requestExecute_, [this]() -> lv::engine::Task<void> {
    if (socketLogout_) return socketLogout_();
    return LogoutAfterLostConnection(nakamaAuthentication_.get());
  });
}

void NakamaService::ResetSession() {
  NakamaSocket::ResetSocket();
  nakamaAuthentication_->Init(nullptr, nakamaSocket_.get(), requestExecute_.get());
}

// True needs both steps. If sign-in succeeds but the account load fails, the result is false
// although the authentication step has already been carried out.
lv::engine::Task<bool> NakamaService::AuthenticateCustomIdAsyncAndSaveToken(
    std::string firebaseUId) {
  const bool authenticated =
      co_await nakamaAuthentication_->AuthenticateCustomIdAsyncAndSaveToken(std::move(firebaseUId));
  if (!authenticated) co_return false;
  const bool loaded = co_await LoadAccoutAsync();
  co_return loaded;
}

lv::engine::Task<bool> NakamaService::RestoreSessionWithAuthTokenAndRefreshToken() {
  const bool restored = co_await nakamaAuthentication_->RestoreSessionWithAuthTokenAndRefreshToken();
  // Without a restored session there is nothing to load an account for, and LoadAccountRequest
  // would throw.
  if (!restored) co_return false;
  const bool loaded = co_await LoadAccoutAsync();
  co_return loaded;
}

lv::engine::Task<bool> NakamaService::RestoreSessionWithTokensOnly() {
  const bool restored = co_await nakamaAuthentication_->RestoreSessionWithTokensOnly();
  if (!restored) co_return false;
  const bool loaded = co_await LoadAccoutAsync();
  co_return loaded;
}

lv::engine::Task<bool> NakamaService::LinkWithNewCustomIdAsyncAndSaveToken(
    std::string newFirebaseUId) {
  const bool linked = co_await nakamaAuthentication_->LinkWithNewCustomIdAsync(std::move(newFirebaseUId));
  if (!linked) co_return false;
  const bool loaded = co_await LoadAccoutAsync();
  co_return loaded;
}

namespace {

// A free coroutine that keeps its own copies of client and retry while suspended. The owner is a
// raw pointer, so the service has to stay alive until the request has finished.
lv::engine::Task<bool> LoadAccountRequest(std::shared_ptr<gs::Client> client, NakamaService* owner,
                                          gs::RetryConfigurationPtr retry) {
  // The session is read on each call, so a repeat picks up a renewed one. A missing session throws
  // inside the coroutine and shows up when the task is awaited.
  const std::optional<gs::Session> current = NakamaService::session();
  if (!current) throw std::logic_error("No game-server session to load the account of");
  gs::Session session = *current;
  gs::Account account = co_await client->GetAccountAsync(session, retry);
  // Reached only after the fetch has succeeded, so a failed load leaves the account held by the
  // service as it was.
  owner->SetAccount(std::move(account));
  co_return true;
}

// The values of one account update, shared read-only by every call of the request. A field without
// a value is handed to the client as nullopt.
struct AccountChange {
  std::optional<std::string> username;
  std::optional<std::string> avatarUrl;
  std::optional<std::string> langTag;
  std::optional<std::string> location;
  std::optional<std::string> timezone;
};

lv::engine::Task<void> UpdateAccountRequest(std::shared_ptr<gs::Client> client,
                                            std::shared_ptr<const AccountChange> change,
                                            gs::RetryConfigurationPtr retry) {
  const std::optional<gs::Session> current = NakamaService::session();
  if (!current) throw std::logic_error("No game-server session to update the account of");
  gs::Session session = *current;
  // The one username fills two arguments in a row, so both account fields always change together.
  co_await client->UpdateAccountAsync(session, change->username, change->username,
                                      change->avatarUrl, change->langTag, change->location,
                                      change->timezone, retry);
}

}  // namespace

lv::engine::Task<bool> NakamaService::LoadAccoutAsync() {
  std::shared_ptr<gs::Client> requestClient = client();
  // A missing client is an exception, not a false result. Callers that test only the bool must
  // make sure that the client is set up first.
  if (!requestClient) throw std::logic_error("The game-server client is not set up");
  NakamaService* owner = this;
  NetworkRequestExecute::RequestFunction<bool> request =
      [requestClient, owner](gs::RetryConfigurationPtr retry) {
        return LoadAccountRequest(requestClient, owner, std::move(retry));
      };
  ApiRequestConfig config = GetApiConfig(eNetworkApi::GetAccountAsync);
  ResponseData<bool> data =
      co_await requestExecute_->ExecuteWithResult<bool>(std::move(request), config, "LoadAccount");
  // Success is the outcome that counts. LoadAccountRequest returns only true and reports trouble
  // by throwing, so its value carries nothing more.
  co_return data.Success;
}

lv::engine::Task<bool> NakamaService::UpdateAccount(std::optional<std::string> username,
                                                    std::optional<std::string> avatarUrl,
                                                    std::optional<std::string> langTag,
                                                    std::optional<std::string> location,
                                                    std::optional<std::string> timezone) {
  std::shared_ptr<gs::Client> requestClient = client();
  if (!requestClient) throw std::logic_error("The game-server client is not set up");
  auto change = std::make_shared<const AccountChange>(
      AccountChange{std::move(username), std::move(avatarUrl), std::move(langTag),
                    std::move(location), std::move(timezone)});
  NetworkRequestExecute::RequestFunction<void> request =
      [requestClient, change](gs::RetryConfigurationPtr retry) {
        return UpdateAccountRequest(requestClient, change, std::move(retry));
      };
  // The update runs under the account load's entry (and so offers its manual retry).
  ApiRequestConfig config = GetApiConfig(eNetworkApi::GetAccountAsync);
  const bool updated = co_await requestExecute_->Execute(std::move(request), config, "UpdateAccount");
  // A failed update leaves the session alone. After a successful one the result is that of the
  // renewal, so false can also mean that the change was saved but the new sign-in failed.
  if (!updated) co_return false;
  const bool renewed = co_await RefreshAccountAndConnection();
  co_return renewed;
}

// The order matters: log out, drop the socket, then sign in again, which also reloads the account.
// A failed logout stops before the socket is touched.
lv::engine::Task<bool> NakamaService::RefreshAccountAndConnection() {
  const bool loggedOut = co_await nakamaAuthentication_->Logout();
  if (!loggedOut) co_return false;
  // The disconnect is started but not awaited, so signing in does not wait for it and its outcome
  // is not seen here.
  nakamaSocket_->DisconnectSocket().Forget();
  const bool renewed = co_await AuthenticateCustomIdAsyncAndSaveToken(std::string());
  co_return renewed;
}

// Only forwards to the authentication; this method itself neither logs out nor touches the socket.
void NakamaService::DeleteAuthenToken() { nakamaAuthentication_->DeleteTokenAndId(); }

}  // namespace Lumaville
