#include "player/player_server.hpp"

#include "core/slot_list.hpp"

#include <stdexcept>
#include <utility>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "player/player_records.hpp"
#include "player/record_fallback.hpp"

namespace Lumaville {

// Empty and unreadable text both give the default record; only the second is logged.
Metadata IPlayerServer::MainPlayerMetadata() {
  const std::string text = Account().MetadataJson;
  if (text.empty()) return Metadata();
  try {
    // A value the record cannot hold keeps its default; only a text that is no record fails.
    return ReadKeepingDefaults<Metadata>(text, "The account's metadata");
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The account's metadata does not read: ") + error.what());
    return Metadata();
  }
}

namespace {

class NoServer : public IPlayerServer {
 public:
  Task<std::optional<std::string>> ReadStorageValue(std::string, std::string, std::string) override {
    throw std::logic_error("No game server is installed for the player state");
    // Never reached, but co_return makes this a coroutine, so the exception goes into the task
    // instead of leaving the call.
    co_return std::nullopt;
  }
  Task<bool> WriteStorageValue(std::string, std::string, std::string, std::int32_t, std::int32_t) override {
    // Answers false, the interface's sign for a failed write, where reads fault.
    co_return false;
  }
  PlayerAccountView Account() override { return {}; }
  Task<void> ReloadAccount() override {
    throw std::logic_error("No game server is installed for the player state");
    co_return;
  }
  Task<std::string> ReadMetadata(std::string) override {
    throw std::logic_error("No game server is installed for the player state");
    co_return std::string();
  }
  Task<bool> ClaimAccountBindingGift() override { co_return false; }
  bool IsAccountLinked() override { return false; }
  bool IsSocketConnected() override { return false; }
};

// A local static exists from its first use, whatever the start-up order of other files.
std::shared_ptr<IPlayerServer>& Slot() {
  static std::shared_ptr<IPlayerServer> slot;
  return slot;
}

}  // namespace

IPlayerServer& PlayerServer::Get() {
  static NoServer none;
  // The reference does not own the server: fetch it anew after a Set.
  auto& slot = Slot();
  return slot ? *slot : none;
}

void PlayerServer::Set(std::shared_ptr<IPlayerServer> server) { Slot() = std::move(server); }

void PlayerServer::AddSlots(SlotList& list) {
  list.Add("`PlayerServer`", "player", "`PlayerServer::Set(std::make_shared<NetworkPlayerServer>());`",
           [] { return Slot() != nullptr; }, [] { Set(nullptr); });
}

}  // namespace Lumaville
