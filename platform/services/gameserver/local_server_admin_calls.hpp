#pragma once
// The server side's calls that make, in one look under the server's lock, what two calls made:
// for a world that makes them on every player's write.
#include <cstdint>
#include <string>

#include "services/gameserver/local_server_versions.hpp"
#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {

class LocalServer;

// The object named, as AdminReadStoredText reads it, when its owner (id.UserId) has an account:
// AdminHasAccount and then AdminReadStoredText as one read. No account: nothing read, the name
// not checked. InvalidArgument, as a read, for a bad collection or key of an account's object.
StoredText AdminReadAccountStoredText(LocalServer& server, const StorageObjectId& id);

// AdminWriteLeaderboardRecord's write, the board made first as CreateLeaderboard makes it when it
// is missing (with the order, operator and authority given): a board there takes the record in
// one transaction, a missing one is made and then written as the two calls would.
LeaderboardRecord AdminWriteBoardRecord(LocalServer& server, const std::string& boardId, LeaderboardSortOrder order,
                                        LeaderboardOperator op, bool authoritative, const std::string& ownerId,
                                        std::int64_t score, std::int64_t subscore, const std::string& metadata);

}  // namespace lv::services::gameserver
