/*
 * Holds the process's game-server session and reads the server clock and storage objects through
 * the shared service object. The readers report trouble differently: SyncServerTime logs and
 * returns, ReadStorageObjectValueAsync throws, and ReadStorageObjectsAsync logs and yields
 * nothing. InstallStorageHooks hands the single-object reader to ConfigStorage.
 */
#include "net/realtime/network_service.hpp"

#include <exception>
#include <memory>
#include <stdexcept>

#include "base/date_time.hpp"
#include "core/config_storage.hpp"
#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "net/nakama_service.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

std::optional<gs::Session>& SessionSlot() {
  static std::optional<gs::Session> session;
  return session;
}

}  // namespace

// The reference is to the slot itself, so a later SetSession changes what a holder sees; copy the
// session to keep it across a co_await.
const std::optional<gs::Session>& NetworkService::CurrentSession() { return SessionSlot(); }

void NetworkService::SetSession(std::optional<Session> session) {
  SessionSlot() = std::move(session);
}

lv::engine::Task<void> NetworkService::SyncServerTime() {
  RpcOutcome<std::string> answer =
      co_await _SendRpcAsyncCommon<std::string, NoPayload>(eNetworkApi::RpcNow, NoPayload(), true);
  if (!answer.success) {
    lv::engine::Debug::LogWarning("The server time was not read (" + ResponseErrorTypeName(answer.error) +
                                  "); the clock is left as it was");
    co_return;
  }
  // An accepted reply can still lack a usable text: a "data" of 5 does not read as a string, which
  // gives success with Other and an empty result.
  if (answer.error != ResponseErrorType::None || answer.result.empty()) {
    lv::engine::Debug::LogError(
        "The server time answer carries no date-time text in its \"data\"; the clock is left as it was");
    co_return;
  }
  const std::optional<lv::DateTimeOffset> serverTime = lv::DateTimeOffset::TryParse(answer.result);
  if (!serverTime) {
    lv::engine::Debug::LogError("The server time answer is not a date-time: \"" + answer.result +
                                "\"; the clock is left as it was");
    co_return;
  }
  TimeUtils::SetServerTime(*serverTime);
}

lv::engine::Task<std::optional<std::string>> NetworkService::ReadStorageObjectValueAsync(
    std::string collectionId, std::string keyId, std::string userId) {
  const std::string what = collectionId + "/" + keyId;
  std::optional<std::vector<gs::StorageObject>> objects =
      co_await nakamaService().GetStorageObjectByCollectionIdAndKeyIdAsync(
          std::move(collectionId), std::move(keyId), std::move(userId));
  // No list means the read failed, an empty list that no object exists; keeping them apart stops a
  // failure from passing as a missing object.
  if (!objects) throw StorageReadError("The storage object " + what + " could not be read");
  if (objects->empty()) co_return std::nullopt;
  co_return std::optional<std::string>(std::move(objects->front().Value));
}

lv::engine::Task<std::optional<std::vector<gs::StorageObject>>>
NetworkService::ReadStorageObjectsAsync(std::vector<CollectionKey> collectionKeys) {
  const std::size_t asked = collectionKeys.size();
  std::optional<std::vector<gs::StorageObject>> objects =
      co_await nakamaService().GetStorageObjectByCollectionIdAndKeyIdAsync(std::move(collectionKeys));
  // Three pairs answered by two objects fail the whole batch; only the count is compared, not
  // which objects came.
  if (!objects || objects->size() != asked) {
    lv::engine::Debug::LogError(kBulkReadError);
    co_return std::nullopt;
  }
  co_return objects;
}

void NetworkService::InstallStorageHooks() {
  // A plain function: the reader's task must not depend on a closure's lifetime.
  ConfigStorage::SetReader(&NetworkService::ReadStorageObjectValueAsync);
}

}  // namespace Lumaville
