/*
 * Puts the network facade's static state behind the interface the player code calls. Install
 * places one shared NetworkPlayerServer in PlayerServer; the object has no fields, so a call works
 * with the client, session, account and socket that are current at that moment. Failures take two
 * routes: a storage write and the gift claim log a warning and answer false, while a storage read,
 * a metadata read and an account reload fault their task for the awaiting caller to handle.
 */
#include "net/player_server_installer.hpp"

#include <boost/json.hpp>

#include <memory>
#include <stdexcept>

#include "engine/debug.hpp"
#include "net/nakama_service.hpp"
#include "services/gameserver/client.hpp"
#include "net/network_api.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/realtime/network_service.hpp"
#include "net/sign_in_providers.hpp"
#include "player/player_server.hpp"
#include "services/identity/identity_service.hpp"

namespace Lumaville {

namespace {

namespace gs = lv::services::gameserver;

// Turns a null client into an exception, so callers can dereference the result unchecked. The
// shared pointer they hold keeps the client alive while their request is suspended.
std::shared_ptr<gs::Client> RequireClient() {
  auto client = NakamaService::client();
  if (!client) throw std::logic_error("The game-server client is not set up");
  return client;
}

// Returns a copy, so a suspended request is unaffected if the service replaces its session
// meanwhile.
gs::Session RequireSession() {
  const auto& session = NakamaService::session();
  if (!session) throw std::logic_error("There is no game-server session");
  return *session;
}

// The reply of a remote procedure counts as success when it is a JSON object whose "ok" is true.
bool ReplyOk(const std::string& payload) {
  // The error_code overload reports malformed text without throwing. Empty text, [] and
  // {"ok":"true"} all give false, as "ok" must be a JSON boolean.
  boost::system::error_code error;
  const boost::json::value value = boost::json::parse(payload, error);
  if (error || !value.is_object()) return false;
  const boost::json::value* ok = value.as_object().if_contains("ok");
  return ok && ok->is_bool() && ok->as_bool();
}

class NetworkPlayerServer : public IPlayerServer {
 public:
  // The strings are taken by value so that the coroutine owns them; a reference could dangle once
  // the task suspends.
  Task<std::optional<std::string>> ReadStorageValue(std::string collectionId, std::string keyId,
                                                    std::string userId) override {
    // A failed read faults this task; only an answer without the object gives nothing.
    std::optional<std::string> value =
        co_await NetworkService::ReadStorageObjectValueAsync(std::move(collectionId), std::move(keyId),
                                                             std::move(userId));
    co_return value;
  }

  Task<bool> WriteStorageValue(std::string collectionId, std::string keyId, std::string value,
                               std::int32_t permissionRead, std::int32_t permissionWrite) override {
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = std::move(collectionId);
    writes[0].Key = std::move(keyId);
    writes[0].Value = std::move(value);
    writes[0].PermissionRead = permissionRead;
    writes[0].PermissionWrite = permissionWrite;
    bool ok = true;
    // Both Require calls sit inside the try, so a missing client or session gives false just as a
    // failed request does.
    try {
      auto client = RequireClient();
      gs::Session session = RequireSession();
      auto acks = co_await client->WriteStorageObjectsAsync(std::move(session), std::move(writes));
      // One object is sent, so an answer without any acknowledgement counts as a failure even
      // though nothing was thrown.
      ok = !acks.empty();
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning(std::string("Storage write failed: ") + error.what());
      ok = false;
    }
    co_return ok;
  }

  PlayerAccountView Account() override {
    PlayerAccountView view;
    view.UserName = NetworkService::GetMainPlayerUserName();
    view.DisplayName = NetworkService::GetMainPlayerDisplayName();
    view.UserId = NetworkService::GetMainPlayerUserId();
    view.CreateTime = NetworkService::GetMainPlayerCreateTime();
    view.WalletJson = NetworkService::GetMainPlayerWallet();
    const auto& account = NetworkService::nakamaService().Account();
    // Without a loaded account MetadataJson keeps its default.
    if (account) view.MetadataJson = account->User.Metadata;
    return view;
  }

  Task<void> ReloadAccount() override {
    const bool loaded = co_await NetworkService::nakamaService().LoadAccoutAsync();
    // Task<void> has no result to carry the false, so the failure becomes an exception.
    if (!loaded) throw std::runtime_error("The account could not be reloaded");
  }

  Task<std::string> ReadMetadata(std::string userId) override {
    auto client = RequireClient();
    gs::Session session = RequireSession();
    std::vector<std::string> ids(1, std::move(userId));
    std::vector<gs::User> users = co_await client->GetUsersAsync(std::move(session), std::move(ids));
    // An unknown user gives empty text, which the caller cannot tell from a user whose metadata is
    // empty.
    if (users.empty()) co_return std::string();
    co_return users.front().Metadata;
  }

  Task<bool> ClaimAccountBindingGift() override {
    bool ok = false;
    try {
      auto client = RequireClient();
      gs::Session session = RequireSession();
      // The fallback name applies when the configuration has no rpcName; a name that is present
      // but empty is sent as it is.
      std::string id = NakamaService::GetApiConfig(eNetworkApi::RpcGetGivawayMoon).rpcName.value_or("player_bind_account");
      gs::Rpc reply = co_await client->RpcAsync(std::move(session), std::move(id));
      ok = ReplyOk(reply.Payload);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning(std::string("The account-binding gift failed: ") + error.what());
      ok = false;
    }
    co_return ok;
  }

  bool IsAccountLinked() override {
    auto user = NetworkService::GetCurrentFirebaseUser();
    if (!user) return false;
    std::vector<std::string> providers;
    for (const auto& info : user->ProviderData()) providers.push_back(info.ProviderId);
    return AuthProvider::IsMatchAnyProviderId(&providers);
  }

  bool IsSocketConnected() override { return NetworkService::nakamaService().nakamaSocket().IsConnected(); }
};

}  // namespace

void PlayerServerInstaller::Install() { PlayerServer::Set(std::make_shared<NetworkPlayerServer>()); }

}  // namespace Lumaville
