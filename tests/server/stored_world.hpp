#pragma once
// The world as a start of the embedded world assembles it (the shipped master data seeded in one
// transaction, every feature installed), on a store: an SQLite file or a PostgreSQL database.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/postgresql/postgres_store.hpp"

namespace Lumaville::Server::test {

namespace gs = lv::services::gameserver;

// Where the world is kept: an SQLite file, or a PostgreSQL database (its address).
struct StoredWorldStore {
  std::filesystem::path file;
  std::string address;
  gs::LocalServer::StoreStart Open(gs::LocalServer& server) const {
    return address.empty() ? server.OpenStore(file) : gs::postgresql::OpenPostgresStore(server, address);
  }
};

inline const std::vector<SubStorageData>& StoredWorldMasterdata() {
  static const std::vector<SubStorageData> entries = MasterdataBundle::ReadFolder(MasterdataBundle::SourceTreeFolder());
  return entries;
}

inline const WorldRules& StoredWorldRules() {
  static const WorldRules rules = WorldRules::Load(WorldRules::SourceTreeFile());
  return rules;
}

struct StoredWorld {
  explicit StoredWorld(const StoredWorldStore& store) {
    store.Open(server);
    {
      gs::LocalServer::Transaction seeding(server);
      MasterdataWorld::SeedLocalServer(server, StoredWorldMasterdata());
      seeding.Commit();
    }
    world = std::make_unique<World>(server, StoredWorldRules());
    AddFeatures(*world);
    world->Install();
  }
  gs::LocalServer server;
  std::unique_ptr<World> world;
};

}  // namespace Lumaville::Server::test
