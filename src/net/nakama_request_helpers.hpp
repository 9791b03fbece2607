#pragma once
// What the request operations of NakamaService and the network facade share before they call the
// client: the set-up client and session of NakamaService, and storage object ids from pairs.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/gameserver/client.hpp"
#include "services/gameserver/records.hpp"

namespace Lumaville {

// NakamaService's client; std::logic_error "The game-server client is not set up" without one.
std::shared_ptr<lv::services::gameserver::Client> RequireNakamaClient();

// A copy of NakamaService's session; std::logic_error "No game-server session: sign in first"
// without one.
lv::services::gameserver::Session RequireNakamaSession();

// One storage object id per (collection, key) pair, in order, with no user id.
std::vector<lv::services::gameserver::StorageObjectId> MakeStorageObjectIds(
    std::vector<std::pair<std::string, std::string>> collectionKeys);

}  // namespace Lumaville
