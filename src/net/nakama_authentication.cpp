#include "net/nakama_authentication.hpp"

#include <chrono>
#include <mutex>
#include <utility>

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "protocol/protocol_version.hpp"
#include "services/gameserver/client.hpp"
#include "services/identity/identity_service.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

namespace {

struct ClockSlot {
  std::mutex mutex;
  NakamaAuthentication::UnixClock clock;
};

ClockSlot& Clock() {
  static ClockSlot slot;
  return slot;
}

// The saving of one SaveTokenAndId, on the main thread.
struct PendingSave {
  NakamaAuthentication* owner;
  std::string authToken;
  std::string refreshToken;
  std::string firebaseUId;
};

}  // namespace

// ---- clock and session

void NakamaAuthentication::SetClock(UnixClock clock) {
  std::lock_guard lock(Clock().mutex);
  Clock().clock = std::move(clock);
}

std::int64_t NakamaAuthentication::Now() {
  UnixClock clock;
  {
    std::lock_guard lock(Clock().mutex);
    clock = Clock().clock;
  }
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

const std::optional<gs::Session>& NakamaAuthentication::CurrentSession() {
  return NetworkService::CurrentSession();
}

void NakamaAuthentication::SetCurrentSession(std::optional<Session> session) {
  NetworkService::SetSession(std::move(session));
}

// ---- saved values

void NakamaAuthentication::Init(std::shared_ptr<gs::Client> client, NakamaSocket* nakamaSocket,
                                NetworkRequestExecute* nakamaExecute) {
  this->client = std::move(client);
  this->nakamaSocket = nakamaSocket;
  this->nakamaExecute = nakamaExecute;
  GetLocalSaveRestoreKey();
  if (nakamaExecute != nullptr) nakamaExecute->SetSessionRefusedListener([this] { OnSessionRefused(); });
}

void NakamaAuthentication::GetLocalSaveRestoreKey() {
  LocalSaveManager& save = LocalSaveManager::Instance();
  if (!save.IsInitialized()) {
    lv::engine::Debug::LogWarning("The local save store is not open: no saved session to restore");
    authToken.clear();
    refreshToken.clear();
    firebaseUId.clear();
    savedSessionRefused = false;
    return;
  }
  std::string loaded = save.LoadString(NakamaAuthTokenSaveKey).value_or(std::string());
  if (loaded != authToken) savedSessionRefused = false;
  authToken = std::move(loaded);
  refreshToken = save.LoadString(NakamaRefreshTokenSaveKey).value_or(std::string());
  firebaseUId = save.LoadString(FirebaseUIdSaveKey).value_or(std::string());
}

bool NakamaAuthentication::CheckSaveToken() const {
  return !firebaseUId.empty() && !authToken.empty() && !refreshToken.empty();
}

bool NakamaAuthentication::CheckSessionExpired() const {
  const auto& session = CurrentSession();
  if (!session) return true;
  const std::int64_t now = Now();
  return session->HasExpired(now) || session->HasRefreshExpired(now);
}

void NakamaAuthentication::SaveTokenAndId(std::string authToken, std::string refreshToken,
                                          std::string firebaseUId) {
  auto pending = std::make_shared<PendingSave>(
      PendingSave{this, std::move(authToken), std::move(refreshToken), std::move(firebaseUId)});
  auto save = [pending] {
    LocalSaveManager& store = LocalSaveManager::Instance();
    NakamaAuthentication* owner = pending->owner;
    if (!pending->authToken.empty()) {
      store.Save(NakamaAuthTokenSaveKey, pending->authToken);
      if (owner->authToken != pending->authToken) owner->savedSessionRefused = false;
      owner->authToken = pending->authToken;
    }
    if (!pending->refreshToken.empty()) {
      store.Save(NakamaRefreshTokenSaveKey, pending->refreshToken);
      owner->refreshToken = pending->refreshToken;
    }
    if (!pending->firebaseUId.empty()) {
      store.Save(FirebaseUIdSaveKey, pending->firebaseUId);
      owner->firebaseUId = pending->firebaseUId;
    }
  };
  if (!lv::engine::MainThreadDispatcher::Enqueue(save)) {
    // No frame loop to post to (shutting down): the values would be lost, so save them here.
    lv::engine::Debug::LogWarning("SaveTokenAndId: no main-thread queue, saving at once");
    save();
  }
}

void NakamaAuthentication::DeleteTokenAndId() {
  LocalSaveManager& save = LocalSaveManager::Instance();
  save.DeleteKey(NakamaAuthTokenSaveKey);
  authToken.clear();
  save.DeleteKey(NakamaRefreshTokenSaveKey);
  refreshToken.clear();
  save.DeleteKey(FirebaseUIdSaveKey);
  firebaseUId.clear();
  savedSessionRefused = false;
  save.Save();
  SetCurrentSession(std::nullopt);
  lv::engine::Debug::Log("DeleteTokenAndId save");
}

void NakamaAuthentication::OnSessionRefused() {
  const std::optional<Session>& session = CurrentSession();
  if (!session || authToken.empty() || session->AuthToken != authToken || savedSessionRefused) return;
  savedSessionRefused = true;
  lv::engine::Debug::LogWarning("The game server refused the session: the next restore authenticates again");
}

// ---- requests

namespace {

// The proof of the identity user id the game server asks for: the id token of the identity
// service's signed-in user when it is that user, else none (a world then refuses the request).
lv::engine::Task<std::string> IdTokenOf(std::string userId) {
  lv::services::identity::IdentityService* identity = FirebasePlatform::Installed().identity;
  std::shared_ptr<lv::services::identity::IdentityUser> user = identity != nullptr ? identity->CurrentUser() : nullptr;
  if (!user || user->UserId() != userId) {
    lv::engine::Debug::LogWarning("The identity's signed-in user is not " + lv::services::identity::UserIdFingerprint(userId) +
                                  ": the game server is asked without its id token");
    co_return std::string();
  }
  std::string token;
  try {
    token = co_await user->GetIdTokenAsync();
  } catch (const lv::services::identity::AuthException& e) {
    lv::engine::Debug::LogWarning("The identity gave no id token for the game server: " + e.Message());
  }
  co_return token;
}

lv::engine::Task<gs::Session> AuthenticateRequest(std::shared_ptr<gs::Client> client,
                                                  std::string id, std::string credential,
                                                  gs::RetryConfigurationPtr retry) {
  // The protocol this build speaks: the world refuses a version it does not serve.
  gs::SessionVars vars{{ProtocolVersion::kSessionVar, ProtocolVersion::SessionValue()}};
  gs::Session session =
      co_await client->AuthenticateCustomAsync(std::move(id), std::nullopt, true, std::move(vars), std::move(credential), retry);
  co_return session;
}
}  // namespace

lv::engine::Task<bool> NakamaAuthentication::AuthenticateCustomIdAsyncAndSaveToken(
    std::string firebaseUId) {
  std::string id = firebaseUId.empty() ? this->firebaseUId : std::move(firebaseUId);
  if (!client || !nakamaExecute) throw std::logic_error("NakamaAuthentication.Init has not run");
  std::optional<Session> session;
  if (id.empty()) {
    // No identity user to sign in as: the server would only refuse it.
    lv::engine::Debug::LogWarning("AuthenticateCustomIdAsyncAndSaveToken: no identity user id");
  } else {
    std::string credential = co_await IdTokenOf(id);
    std::shared_ptr<gs::Client> requestClient = client;
    NetworkRequestExecute::RequestFunction<Session> request =
        [requestClient, id, credential](gs::RetryConfigurationPtr retry) {
          return AuthenticateRequest(requestClient, id, credential, std::move(retry));
        };
    NakamaService::ApiRequestConfig config =
        NakamaService::GetApiConfig(eNetworkApi::AuthenticateCustomAsync);
    session = co_await nakamaExecute->ExecuteSession(std::move(request), config, "NewAuthen");
  }
  SetCurrentSession(session);
  lv::engine::Debug::Log(lv::Format("AuthenticateCustomIdAsyncAndSaveToken -> Session:{0}",
                                    session.has_value()));
  if (!session) co_return false;
  SaveTokenAndId(session->AuthToken, session->RefreshToken, id);
  if (!nakamaSocket) co_return false;
  const bool connected = co_await nakamaSocket->ConnectSocketAsync(*session);
  co_return connected;
}

lv::engine::Task<bool> NakamaAuthentication::RestoreSessionWithAuthTokenAndRefreshToken() {
  if (!CheckSaveToken()) co_return false;
  std::optional<Session> restored = Session::Restore(authToken, refreshToken);
  if (!restored) {
    // Saved tokens that do not decode cannot be used: authenticate again with the saved id.
    lv::engine::Debug::LogWarning("The saved session does not decode");
    SetCurrentSession(std::nullopt);
    const bool renewed = co_await AuthenticateCustomIdAsyncAndSaveToken(std::string());
    co_return renewed;
  }
  SetCurrentSession(restored);
  SaveTokenAndId(restored->AuthToken, restored->RefreshToken, std::string());
  lv::engine::Debug::Log("Restore Session Complete : " + restored->UserId + " : " +
                         restored->Username);
  if (savedSessionRefused) {
    lv::engine::Debug::LogWarning("The game server refused the saved session: authenticating again with the saved id");
  } else if (!CheckSessionExpired()) {
    if (!nakamaSocket) co_return false;
    const bool connected = co_await nakamaSocket->ConnectSocketAsync(*restored);
    co_return connected;
  }
  const bool renewed = co_await AuthenticateCustomIdAsyncAndSaveToken(firebaseUId);
  co_return renewed;
}

namespace {
lv::engine::Task<gs::Session> RefreshRequest(std::shared_ptr<gs::Client> client, gs::Session session,
                                             gs::RetryConfigurationPtr retry) {
  gs::Session renewed = co_await client->SessionRefreshAsync(std::move(session), gs::SessionVars(), std::move(retry));
  co_return renewed;
}
}  // namespace

lv::engine::Task<bool> NakamaAuthentication::RestoreSessionWithTokensOnly() {
  if (!client || authToken.empty() || refreshToken.empty()) co_return false;
  std::optional<Session> restored = Session::Restore(authToken, refreshToken);
  if (!restored) {
    lv::engine::Debug::LogWarning("The saved session does not decode: it proves no account");
    co_return false;
  }
  if (restored->HasRefreshExpired(Now())) {
    lv::engine::Debug::LogWarning("The saved session has expired: it proves no account");
    co_return false;
  }
  std::optional<Session> session = restored;
  // A saved session the server has refused is not offered to it again, whatever its expiry times
  // say: like an expired one it is renewed with its refresh token.
  const bool refused = savedSessionRefused;
  if (refused)
    lv::engine::Debug::LogWarning("The game server refused the saved session: renewing it with the refresh token");
  if (refused || restored->HasExpired(Now())) {
    if (!nakamaExecute) throw std::logic_error("NakamaAuthentication.Init has not run");
    // Through the request road like every call (its overlay, classification and log line), as a
    // game-server client operation without a row of its own: no automatic retry and no manual one,
    // since this runs inside the session renewal of another request's manual retry, whose question
    // it must not ask again nor wait for.
    std::shared_ptr<gs::Client> requestClient = client;
    const Session saved = *restored;
    NetworkRequestExecute::RequestFunction<Session> request = [requestClient, saved](gs::RetryConfigurationPtr retry) {
      return RefreshRequest(requestClient, saved, std::move(retry));
    };
    NakamaService::ApiRequestConfig config;
    config.api = eNetworkApi::Nakama;
    session = co_await nakamaExecute->ExecuteSession(std::move(request), std::move(config), "SessionRefresh");
    if (!session) {
      lv::engine::Debug::LogWarning("The server refused to renew the saved session");
      co_return false;
    }
  }
  SetCurrentSession(session);
  SaveTokenAndId(session->AuthToken, session->RefreshToken, std::string());
  if (!nakamaSocket) co_return false;
  const bool connected = co_await nakamaSocket->ConnectSocketAsync(*session);
  if (!connected) SetCurrentSession(std::nullopt);
  co_return connected;
}

namespace {
lv::engine::Task<void> LinkRequest(std::shared_ptr<gs::Client> client,
                                   NakamaAuthentication* owner, std::string newId, std::string credential,
                                   gs::RetryConfigurationPtr retry) {
  const auto& current = NakamaAuthentication::CurrentSession();
  if (!current) throw std::logic_error("No game-server session to link to");
  gs::Session session = *current;
  co_await client->LinkCustomAsync(session, newId, credential, retry);
  owner->SaveTokenAndId(session.AuthToken, session.RefreshToken, newId);
}

lv::engine::Task<void> LogoutRequest(std::shared_ptr<gs::Client> client,
                                     gs::RetryConfigurationPtr retry) {
  const auto& current = NakamaAuthentication::CurrentSession();
  if (!current) throw std::logic_error("No game-server session to log out");
  gs::Session session = *current;
  co_await client->SessionLogoutAsync(session, retry);
}
}  // namespace

lv::engine::Task<bool> NakamaAuthentication::LinkWithNewCustomIdAsync(std::string newId) {
  if (!client || !nakamaExecute) throw std::logic_error("NakamaAuthentication.Init has not run");
  std::string credential = co_await IdTokenOf(newId);
  std::shared_ptr<gs::Client> requestClient = client;
  NakamaAuthentication* owner = this;
  NetworkRequestExecute::RequestFunction<void> request =
      [requestClient, owner, newId, credential](gs::RetryConfigurationPtr retry) {
        return LinkRequest(requestClient, owner, newId, credential, std::move(retry));
      };
  NakamaService::ApiRequestConfig config = NakamaService::GetApiConfig(eNetworkApi::LinkCustomAsync);
  const bool linked = co_await nakamaExecute->Execute(std::move(request), config, "LinkCustomId");
  co_return linked;
}

lv::engine::Task<bool> NakamaAuthentication::Logout() {
  if (!client || !nakamaExecute) throw std::logic_error("NakamaAuthentication.Init has not run");
  std::shared_ptr<gs::Client> requestClient = client;
  NetworkRequestExecute::RequestFunction<void> request =
      [requestClient](gs::RetryConfigurationPtr retry) {
        return LogoutRequest(requestClient, std::move(retry));
      };
  NakamaService::ApiRequestConfig config =
      NakamaService::GetApiConfig(eNetworkApi::SessionLogoutAsync);
  const bool loggedOut = co_await nakamaExecute->Execute(std::move(request), config, "Logout");
  co_return loggedOut;
}

}  // namespace Lumaville
