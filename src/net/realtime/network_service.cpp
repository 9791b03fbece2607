#include "net/realtime/network_service.hpp"

#include <exception>
#include <memory>
#include <stdexcept>

#include "base/date_time.hpp"
#include "core/config_storage.hpp"
#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "net/nakama_request_helpers.hpp"
#include "net/nakama_service.hpp"
#include "services/gameserver/client.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

std::optional<gs::Session>& SessionSlot() {
  static std::optional<gs::Session> session;
  return session;
}

gs::Session RequireSession() {
  const auto& session = SessionSlot();
  if (!session) throw std::logic_error("No game-server session: sign in first");
  return *session;
}

}  // namespace

const std::optional<gs::Session>& NetworkService::CurrentSession() { return SessionSlot(); }

void NetworkService::SetSession(std::optional<Session> session) {
  SessionSlot() = std::move(session);
}

lv::engine::Task<void> NetworkService::SyncServerTime() {
  auto client = RequireNakamaClient();
  gs::Session session = RequireSession();
  const NakamaService::ApiRequestConfig config = NakamaService::GetApiConfig(eNetworkApi::RpcNow);
  std::string rpcName = config.rpcName.value_or("now");
  gs::Rpc answer = co_await client->RpcAsync(session, rpcName, std::string(), config.retry);
  const std::optional<lv::DateTimeOffset> serverTime = lv::DateTimeOffset::TryParse(answer.Payload);
  if (!serverTime) {
    lv::engine::Debug::LogWarning("The server time answer is not a date-time: \"" +
                                  answer.Payload + "\"");
    co_return;
  }
  TimeUtils::SetServerTime(*serverTime);
}

lv::engine::Task<std::optional<std::string>> NetworkService::ReadStorageObjectValueAsync(
    std::string collectionId, std::string keyId, std::string userId) {
  auto client = RequireNakamaClient();
  gs::Session session = RequireSession();
  std::vector<gs::StorageObjectId> ids(1);
  ids[0].Collection = std::move(collectionId);
  ids[0].Key = std::move(keyId);
  ids[0].UserId = std::move(userId);
  auto objects = co_await client->ReadStorageObjectsAsync(session, std::move(ids));
  if (objects.empty()) co_return std::nullopt;
  co_return std::optional<std::string>(std::move(objects.front().Value));
}

lv::engine::Task<std::optional<std::vector<gs::StorageObject>>>
NetworkService::ReadStorageObjectsAsync(std::vector<CollectionKey> collectionKeys) {
  std::vector<gs::StorageObjectId> ids = MakeStorageObjectIds(std::move(collectionKeys));
  const std::size_t asked = ids.size();
  std::vector<gs::StorageObject> objects;
  bool failed = false;
  // A missing client or session is a set-up fault of the caller, not a failed read.
  auto client = RequireNakamaClient();
  gs::Session session = RequireSession();
  try {
    const auto config = NakamaService::GetApiConfig(eNetworkApi::ReadStorageObjectsAsync);
    objects = co_await client->ReadStorageObjectsAsync(session, std::move(ids), config.retry);
  } catch (const lv::engine::OperationCanceled&) {
    throw;
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("Bulk storage read failed: ") + error.what());
    failed = true;
  }
  if (failed || objects.size() != asked) {
    lv::engine::Debug::LogError(kBulkReadError);
    co_return std::nullopt;
  }
  co_return std::optional<std::vector<gs::StorageObject>>(std::move(objects));
}

void NetworkService::InstallStorageHooks() {
  // A plain function: the reader's task must not depend on a closure's lifetime.
  ConfigStorage::SetReader(&NetworkService::ReadStorageObjectValueAsync);
}

}  // namespace Lumaville
