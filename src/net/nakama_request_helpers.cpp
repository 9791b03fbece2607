/*
 * Turns a missing client or session into an exception, so callers can handle it together with a
 * failed request, and converts key pairs to storage ids.
 */
#include "net/nakama_request_helpers.hpp"

#include <stdexcept>

#include "net/nakama_service.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

std::shared_ptr<gs::Client> RequireNakamaClient() {
  auto client = NakamaService::client();
  if (!client) throw std::logic_error("The game-server client is not set up");
  return client;
}

gs::Session RequireNakamaSession() {
  auto session = NakamaService::session();
  if (!session) throw std::logic_error("No game-server session: sign in first");
  // The optional is already a local copy, so moving out of it leaves NakamaService's session
  // untouched.
  return std::move(*session);
}

std::vector<gs::StorageObjectId> MakeStorageObjectIds(std::vector<std::pair<std::string, std::string>> collectionKeys) {
  std::vector<gs::StorageObjectId> ids;
  ids.reserve(collectionKeys.size());
  // Binds by reference to the by-value parameter, so its strings are moved, not copied.
  for (auto& [collection, key] : collectionKeys) {
    gs::StorageObjectId id;
    id.Collection = std::move(collection);
    id.Key = std::move(key);
    ids.push_back(std::move(id));
  }
  return ids;
}

}  // namespace Lumaville
