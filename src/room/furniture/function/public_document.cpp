/*
 * Reads one stored document over the current session, turning a missing session or a storage read
 * error into a logged, unread result.
 */
#include "room/furniture/function/public_document.hpp"

#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

lv::engine::Task<PublicDocumentRead> ReadPublicDocumentAsync(std::string collection, std::string key, std::string what) {
  PublicDocumentRead read;
  if (!NetworkService::CurrentSession()) {
    lv::engine::Debug::LogWarning("No game-server session: " + what + " is not read");
    co_return read;
  }
  try {
    read.text = co_await NetworkService::ReadStorageObjectValueAsync(collection, key, "");
    // Reached only if the await did not throw, so an absent document counts as read.
    read.isRead = true;
  } catch (const StorageReadError& error) {
    lv::engine::Debug::LogWarning(what + " is not read: " + error.what());
  }
  co_return read;
}

}  // namespace Lumaville
