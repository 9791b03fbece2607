/*
 * Lets player code run against an in-process game server with no network. The constructor signs in
 * and keeps the session, which the later calls use to read and write storage, reload the account
 * or claim the gift. Account data is a snapshot taken at sign-in and renewed only by
 * ReloadAccount. A separate in-memory store stands in for the played-time records on the device.
 */
#pragma once
// The player state's game server for the tests: the in-process LocalServer behind the hook, signed
// in as one custom-id account. Faults are injected on the LocalServer itself.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "player/game_data.hpp"
#include "player/player_server.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::test {

class LocalPlayerServer : public IPlayerServer {
 public:
  // The server is shared, so a test can keep its own pointer to inject faults or look at the data.
  // The session has to come first, since the account is fetched with it.
  explicit LocalPlayerServer(std::shared_ptr<lv::services::gameserver::LocalServer> server,
                             std::string customId = "device-0001")
      : server_(std::move(server)) {
    session_ = server_->AuthenticateCustom(customId, std::string("luma"), true, {});
    account_ = server_->GetAccount(session_);
  }

  // Counts the read before the server is asked, so failed reads count too. A missing object gives
  // nullopt, which callers can tell apart from a fault. The strings are taken by value because
  // they then live in the coroutine itself.
  Task<std::optional<std::string>> ReadStorageValue(std::string collectionId, std::string keyId,
                                                    std::string userId) override {
    ++reads;
    std::vector<lv::services::gameserver::StorageObjectId> ids(1);
    ids[0].Collection = std::move(collectionId);
    ids[0].Key = std::move(keyId);
    ids[0].UserId = std::move(userId);
    // A fault of the server throws here and faults the task.
    auto objects = server_->ReadStorageObjects(session_, ids);
    if (objects.empty()) co_return std::nullopt;
    co_return objects.front().Value;
  }

  // Unlike a read, a failing write does not fault the task: the exception is turned into false.
  // The attempt is still counted.
  Task<bool> WriteStorageValue(std::string collectionId, std::string keyId, std::string value,
                               std::int32_t permissionRead, std::int32_t permissionWrite) override {
    ++writes;
    std::vector<lv::services::gameserver::StorageObjectWrite> batch(1);
    batch[0].Collection = std::move(collectionId);
    batch[0].Key = std::move(keyId);
    batch[0].Value = std::move(value);
    batch[0].PermissionRead = permissionRead;
    batch[0].PermissionWrite = permissionWrite;
    try {
      server_->WriteStorageObjects(session_, batch);
    } catch (const std::exception&) {
      co_return false;
    }
    co_return true;
  }

  // Built from the snapshot without asking the server, so a wallet changed there shows only after
  // ReloadAccount.
  PlayerAccountView Account() override {
    PlayerAccountView view;
    view.UserName = account_.User.Username;
    view.DisplayName = account_.User.DisplayName;
    view.UserId = account_.User.Id;
    view.WalletJson = account_.Wallet;
    view.MetadataJson = account_.User.Metadata;
    return view;
  }

  Task<void> ReloadAccount() override {
    // If the server throws here, the earlier snapshot stays and the task faults.
    account_ = server_->GetAccount(session_);
    co_return;
  }

  Task<std::string> ReadMetadata(std::string userId) override {
    auto users = server_->GetUsers(session_, {userId}, {}, {});
    // An unknown user gives an empty text and not an error.
    co_return users.empty() ? std::string() : users.front().Metadata;
  }

  Task<bool> ClaimAccountBindingGift() override {
    ++giftClaims;
    try {
      auto reply = server_->CallRpc(session_, "player_bind_account", "");
      // Searches the raw reply for this exact text, so a reply with a space after the colon would
      // count as refused.
      co_return reply.Payload.find("\"ok\":true") != std::string::npos;
    } catch (const std::exception&) {
      co_return false;
    }
  }

  bool IsAccountLinked() override { return linked; }
  bool IsSocketConnected() override { return connected; }

  const std::string& UserId() const { return session_.UserId; }
  // The save object as stored ("" when there is none).
  std::string StoredValue(const std::string& collection, const std::string& key) const {
    // Uses the server's admin read, so looking at the save does not raise `reads`.
    std::vector<lv::services::gameserver::StorageObjectId> ids(1);
    ids[0].Collection = collection;
    ids[0].Key = key;
    ids[0].UserId = session_.UserId;
    auto objects = server_->AdminReadStorage(ids);
    return objects.empty() ? std::string() : objects.front().Value;
  }

  // Public so that tests can switch the account and connection states and read the counters
  // directly.
  bool linked = false;
  bool connected = true;
  int reads = 0;
  int writes = 0;
  int giftClaims = 0;

 private:
  std::shared_ptr<lv::services::gameserver::LocalServer> server_;
  lv::services::gameserver::Session session_;
  lv::services::gameserver::Account account_;
};

// The played-time record of earlier runs, held in memory.
class MemoryStore : public IPlayedTimeLocalStore {
 public:
  // Returns a copy, so a later Save or Delete does not change a text already loaded.
  std::optional<std::string> Load(const std::string& key) override {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  // Replaces any earlier text under the key; deleting a key that is not there does nothing.
  void Save(const std::string& key, const std::string& text) override { values[key] = text; }
  void Delete(const std::string& key) override { values.erase(key); }
  // Open to tests, which can plant a record from an earlier run or read what was saved.
  std::map<std::string, std::string> values;
};

}  // namespace Lumaville::test
