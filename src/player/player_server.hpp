#pragma once
// What the player state asks of the game server (its storage, the account, remote procedures).
// The network layer installs the real one at start-up; until then every request fails clearly.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class SlotList;

struct Metadata;

// The signed-in game-server account as the player state sees it.
struct PlayerAccountView {
  std::string UserName;
  std::string DisplayName;
  std::string UserId;
  std::optional<lv::DateTimeOffset> CreateTime;
  std::string WalletJson = "{}";   // the account's wallet text
  std::string MetadataJson;        // the account's public metadata text ("" when none)
};

class IPlayerServer {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;

  virtual ~IPlayerServer() = default;
  // The JSON text of the owner's storage object, or nothing when the object does not exist. A
  // failed read faults the task: it is never reported as a missing object.
  virtual Task<std::optional<std::string>> ReadStorageValue(std::string collectionId, std::string keyId,
                                                            std::string userId) = 0;
  // One write of the owner's object; false when the server refused it or the request failed.
  virtual Task<bool> WriteStorageValue(std::string collectionId, std::string keyId, std::string value,
                                       std::int32_t permissionRead, std::int32_t permissionWrite) = 0;
  // The account loaded at sign-in (empty fields before it is loaded).
  virtual PlayerAccountView Account() = 0;
  // The account's metadata as a record (every member at its default without an account or for
  // metadata that does not read). The default reads Account().MetadataJson.
  virtual ::Lumaville::Metadata MainPlayerMetadata();
  // Reloads the signed-in account from the server.
  virtual Task<void> ReloadAccount() = 0;
  // The public metadata text of a user, read from the server.
  virtual Task<std::string> ReadMetadata(std::string userId) = 0;
  // The one-time account-binding gift ("player_bind_account"); the reply's success flag.
  virtual Task<bool> ClaimAccountBindingGift() = 0;
  // Whether the identity user has a social sign-in provider.
  virtual bool IsAccountLinked() = 0;
  // Whether the realtime socket is connected.
  virtual bool IsSocketConnected() = 0;
};

// The registry of the server the player state uses. Main thread.
class PlayerServer {
 public:
  // Never null: before an install, a server whose requests fault with std::logic_error, whose
  // account is empty and which is neither linked nor connected.
  static IPlayerServer& Get();
  // Null restores the default.
  static void Set(std::shared_ptr<IPlayerServer> server);
  static void ResetForTests() { Set(nullptr); }
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
