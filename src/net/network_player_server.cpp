/*
 * Answers the player code's storage, account and connection questions by forwarding them to the
 * network facade and its Nakama service. It holds no state: Account reads what the facade has at
 * that moment and sends no request, while the storage, metadata, reload and gift calls are
 * awaited. Failures surface in different forms, so callers must handle each: a missing owner or a
 * failed reload throws, while a failed write or claim gives false.
 */
#include "net/network_player_server.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include "net/nakama_service.hpp"
#include "net/network_api.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_records.hpp"

namespace Lumaville {

lv::engine::Task<std::optional<std::string>> NetworkPlayerServer::ReadStorageValue(std::string collectionId,
                                                                                   std::string keyId,
                                                                                   std::string userId) {
  // An empty owner would read a system object of the same name: a player's object needs its owner.
  if (userId.empty()) throw std::invalid_argument("The player's storage object " + collectionId + "/" + keyId + " was read without its owner");
  // The strings are moved away only here, after the owner check, whose message still needs the
  // collection and key.
  std::optional<std::string> value = co_await NetworkService::ReadStorageObjectValueAsync(
      std::move(collectionId), std::move(keyId), std::move(userId));
  co_return value;
}

lv::engine::Task<bool> NetworkPlayerServer::WriteStorageValue(std::string collectionId, std::string keyId,
                                                              std::string value, std::int32_t permissionRead,
                                                              std::int32_t permissionWrite) {
  // A failed save comes back as false and is not turned into an exception here, so the caller has
  // to look at the result. Both permission numbers are passed on unchecked.
  const bool saved = co_await NetworkService::nakamaService().SaveStorageDataAsync(
      std::move(collectionId), std::move(keyId), std::move(value), permissionRead, permissionWrite);
  co_return saved;
}

PlayerAccountView NetworkPlayerServer::Account() {
  PlayerAccountView view;
  // Without a main account the view keeps its default values, and none of the getters below is
  // called.
  if (!NetworkService::HasMainPlayerAccount()) return view;
  view.UserName = NetworkService::GetMainPlayerUserName();
  view.DisplayName = NetworkService::GetMainPlayerDisplayName();
  view.UserId = NetworkService::GetMainPlayerUserId();
  view.CreateTime = NetworkService::GetMainPlayerCreateTime();
  view.WalletJson = NetworkService::GetMainPlayerWallet();
  const auto& account = NetworkService::nakamaService().Account();
  // The metadata is taken as the account's own text, unlike MainPlayerMetadata, which returns the
  // facade's Metadata object. The account is tested again because it is read from the service
  // directly.
  if (account) view.MetadataJson = account->User.Metadata;
  return view;
}

lv::engine::Task<void> NetworkPlayerServer::ReloadAccount() {
  const bool loaded = co_await NetworkService::nakamaService().LoadAccoutAsync();
  // The task carries no value, so an exception is the only way for the caller to learn that the
  // reload failed.
  if (!loaded) throw std::runtime_error("The account could not be reloaded");
}

lv::engine::Task<std::string> NetworkPlayerServer::ReadMetadata(std::string userId) {
  std::string metadata = co_await NetworkService::nakamaService().GetMetadata(std::move(userId));
  co_return metadata;
}

lv::engine::Task<bool> NetworkPlayerServer::ClaimAccountBindingGift() {
  // The row is named directly by its enum member, so no lookup by procedure name is needed, and no
  // payload is given.
  const bool claimed = co_await NetworkService::SendRpcAsync(eNetworkApi::RpcGetGivawayMoon);
  co_return claimed;
}

bool NetworkPlayerServer::IsAccountLinked() { return NetworkService::IsAccountLinked(); }

Metadata NetworkPlayerServer::MainPlayerMetadata() { return NetworkService::GetMainPlayerMetadata(); }

// Holds only for the moment of the call; the connection can drop before a request that follows.
bool NetworkPlayerServer::IsSocketConnected() { return NetworkService::nakamaService().nakamaSocket().IsConnected(); }

}  // namespace Lumaville
