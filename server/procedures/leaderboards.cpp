// The boards of the leaderboard prototypes ("Static", "LeaderboardPrototypes"): each made on the
// local server, written by the world alone (the latest score counts), so a board is there to read
// before its first record.
#include <string>

#include <boost/json.hpp>

#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;

void AddLeaderboardsFeature(World& world) {
  world.AddAccountSetUp([](World& in, const std::string&, std::int64_t) {
    const boost::json::object prototypes = SystemObject(in.Server(), "Static", "LeaderboardPrototypes");
    for (const auto& [key, prototype] : prototypes) {
      if (!prototype.is_object()) continue;
      std::string id = TextMember(prototype.as_object(), "leaderboardId");
      if (id.empty()) id = std::string(key);
      in.Server().CreateLeaderboard(id, gs::LeaderboardSortOrder::Descending, gs::LeaderboardOperator::Set, true);
    }
  });
}

}  // namespace Lumaville::Server
