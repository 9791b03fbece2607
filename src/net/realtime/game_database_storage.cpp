/*
 * Adapts the game database's storage reads to the network service. Once InstallHooks has
 * registered the reader, a batch of ids is turned into key pairs, awaited through NetworkService,
 * and converted object by object, in the order received.
 */
#include "net/realtime/game_database_storage.hpp"

#include <utility>

#include "data/game_database_hooks.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

void GameDatabaseStorage::InstallHooks() {
  // A plain function: the reader's task must not depend on a closure's lifetime.
  GameDatabaseHooks::SetStorageReader(&GameDatabaseStorage::ReadStorageObjectsAsync);
}

lv::engine::Task<std::optional<std::vector<StorageObject>>> GameDatabaseStorage::ReadStorageObjectsAsync(
    std::vector<StorageObjectId> ids) {
  std::vector<NetworkService::CollectionKey> pairs;
  pairs.reserve(ids.size());
  // ids is this coroutine's own copy, so its strings can be moved out; collection goes before key.
  for (StorageObjectId& id : ids) pairs.emplace_back(std::move(id.collection), std::move(id.key));
  auto objects = co_await NetworkService::ReadStorageObjectsAsync(std::move(pairs));
  // A failed read stays distinct from a successful one without objects, which gives an empty
  // vector.
  if (!objects) co_return std::nullopt;
  std::vector<StorageObject> converted;
  converted.reserve(objects->size());
  for (auto& object : *objects) {
    StorageObject item;
    item.collection = std::move(object.Collection);
    item.key = std::move(object.Key);
    item.value = std::move(object.Value);
    if (!object.Version.empty()) item.version = std::move(object.Version);
    converted.push_back(std::move(item));
  }
  co_return std::optional<std::vector<StorageObject>>(std::move(converted));
}

}  // namespace Lumaville
