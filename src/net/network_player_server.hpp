#pragma once
// NetworkPlayerServer: the game server of the player state (IPlayerServer) on the network facade:
// storage reads and writes, the signed-in account, the account-binding gift and the socket's
// state. Every server call runs through the request executor under its request-table row.
#include <cstdint>
#include <optional>
#include <string>

#include "player/player_server.hpp"

namespace Lumaville {

class NetworkPlayerServer : public IPlayerServer {
 public:
  // NetworkService::ReadStorageObjectValueAsync: a failed read faults the task, and so does an
  // empty owner id (it would read a system object of that name).
  Task<std::optional<std::string>> ReadStorageValue(std::string collectionId, std::string keyId,
                                                    std::string userId) override;
  // NakamaService::SaveStorageDataAsync: its success flag.
  Task<bool> WriteStorageValue(std::string collectionId, std::string keyId, std::string value,
                               std::int32_t permissionRead, std::int32_t permissionWrite) override;
  // Empty fields before the account is loaded.
  PlayerAccountView Account() override;
  // NetworkService::GetMainPlayerMetadata.
  ::Lumaville::Metadata MainPlayerMetadata() override;
  Task<void> ReloadAccount() override;
  // NakamaService::GetMetadata: "" when the user is not found or the read failed.
  Task<std::string> ReadMetadata(std::string userId) override;
  // The remote procedure RpcGetGivawayMoon (NetworkService::SendRpcAsync): the reply's "ok".
  Task<bool> ClaimAccountBindingGift() override;
  // NetworkService::IsAccountLinked.
  bool IsAccountLinked() override;
  bool IsSocketConnected() override;
};

}  // namespace Lumaville
