// The boards of the leaderboard prototypes (StorageDocuments::kStatic, MasterTables::kLeaderboardPrototypes): each made on the
// local server, written by the world alone (the latest score counts), so a board is there to read
// before its first record.
#include <string>

#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/storage_documents.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;

void AddLeaderboardsFeature(World& world) {
  world.AddAccountSetUp([](World& in, const std::string&, std::int64_t) {
    const auto prototypes =
        MasterTable<lv::OrderedMap<std::string, RawLeaderboardData>>(in.Server(), MasterTables::kLeaderboardPrototypes);
    for (const auto& [key, prototype] : prototypes) {
      const std::string& id = prototype.leaderboardId.empty() ? key : prototype.leaderboardId;
      in.Server().CreateLeaderboard(id, gs::LeaderboardSortOrder::Descending, gs::LeaderboardOperator::Set, true);
    }
  });
}

}  // namespace Lumaville::Server
