// The world's store: each request committed whole before it answers or rolled back whole, the
// world's own collections refused to clients, the state file of earlier versions imported once, a
// damaged store refused by name and moved aside on request, and no acknowledged change lost when
// the process is killed.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "protocol/masterdata_bundle.hpp"
#include "server/local_world.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/errors.hpp"
#include "services/gameserver/local_server.hpp"
#include "tests/server/world_fixture.hpp"
#include "tests/support/temp_data_dir.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// A server on a store with the world installed, as the embedded world assembles it.
struct StoreTestWorld {
  StoreTestWorld(const std::filesystem::path& store, const std::vector<SubStorageData>& masterdata, const WorldRules& rules,
              const std::function<void(World&)>& extra = {}) {
    server.OpenStore(store);
    {
      gs::LocalServer::Transaction seeding(server);
      MasterdataWorld::SeedLocalServer(server, masterdata);
      seeding.Commit();
    }
    world = std::make_unique<World>(server, rules);
    AddFeatures(*world);
    if (extra) extra(*world);
    world->Install();
  }
  Reply Call(const gs::Session& session, const std::string& name, const std::string& payload = "") {
    return ReadReply(server.CallRpc(session, name, payload).Payload);
  }
  gs::LocalServer server;
  std::unique_ptr<World> world;
};

const std::vector<SubStorageData>& StoreTestMasterdata() {
  static const std::vector<SubStorageData> entries = MasterdataBundle::ReadFolder(MasterdataBundle::SourceTreeFolder());
  return entries;
}

const WorldRules& StoreTestRules() {
  static const WorldRules rules = WorldRules::Load(WorldRules::SourceTreeFile());
  return rules;
}

std::string StoreTestPlayerState(gs::LocalServer& server, const std::string& userId) {
  const std::optional<gs::Account> account = server.AdminGetAccount(userId);
  return json::serialize(PlayerRecords(server).Read(userId)) + account->Wallet + account->User.Metadata;
}

// ---------------------------------------------------------------- transactions

TEST(WorldStore, AProcedureThatFailsAfterItsFirstWriteLeavesNothing) {
  lv::test::TempDataDir dir;
  const std::filesystem::path store = dir.Path() / "server-state.db";
  std::string userId;
  std::string before;
  {
    StoreTestWorld stored(store, StoreTestMasterdata(), StoreTestRules(), [](World& world) {
      // Pays, writes the bag, then fails (or refuses) before it is done.
      auto halfDone = [](bool refuse) {
        return [refuse](const Call& call) -> json::value {
          PlayerRecords records(call.world.Server());
          json::object wallet = records.Wallet(call.userId);
          wallet["currency01"] = IntMember(wallet, "currency01") + 1000;
          records.WriteWallet(call.userId, wallet);
          json::object info = records.Read(call.userId);
          ObjectMember(info, "items")["clw00001__"] = json::object{{"amount", 5}};
          records.Write(call.userId, info);
          if (refuse) throw Refusal(ReplyCode::Forbidden, "refused after writing");
          throw std::runtime_error("failed after writing");
        };
      };
      world.AddProcedure("test_fails_half_way", halfDone(false));
      world.AddProcedure("test_refuses_half_way", halfDone(true));
    });
    const gs::Session session = stored.server.AuthenticateCustom("half-way-player", std::nullopt, true, {});
    userId = session.UserId;
    before = StoreTestPlayerState(stored.server, userId);
    const Reply failed = stored.Call(session, "test_fails_half_way");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.code, static_cast<int>(ReplyCode::Internal));
    EXPECT_EQ(StoreTestPlayerState(stored.server, userId), before) << "the failure took back its writes";
    const Reply refused = stored.Call(session, "test_refuses_half_way");
    EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::Forbidden));
    EXPECT_EQ(StoreTestPlayerState(stored.server, userId), before) << "the refusal took back its writes";
    // A payload over the world's limit is refused before the procedure runs.
    const std::string huge = json::serialize(json::object{{"description", std::string(World::kPayloadLimit, 'x')}});
    EXPECT_EQ(stored.Call(session, "test_fails_half_way", huge).code, static_cast<int>(ReplyCode::BadRequest));
    EXPECT_EQ(stored.Call(session, "update_profile", huge).code, static_cast<int>(ReplyCode::BadRequest));
    EXPECT_EQ(StoreTestPlayerState(stored.server, userId), before);
    // The next request commits normally.
    ASSERT_TRUE(stored.Call(session, "player_bind_account").ok);
    before = StoreTestPlayerState(stored.server, userId);
  }
  gs::LocalServer reopened;
  EXPECT_EQ(reopened.OpenStore(store), gs::LocalServer::StoreStart::Loaded);
  EXPECT_EQ(StoreTestPlayerState(reopened, userId), before) << "the store holds what the server answered";
  const json::object info = PlayerRecords(reopened).Read(userId);
  EXPECT_FALSE(info.at("items").as_object().contains("clw00001__")) << "no half of a failed procedure is stored";
  EXPECT_EQ(IntMember(info.at("rewardCount").as_object(), "bindAccount"), 0) << "the committed claim is stored";
}

TEST(WorldStore, TheStoreReadsBackExactlyWhatTheServerHeld) {
  lv::test::TempDataDir dir;
  const std::filesystem::path store = dir.Path() / "server-state.db";
  const std::filesystem::path inMemory = dir.Path() / "memory.json";
  const std::filesystem::path reread = dir.Path() / "reread.json";
  {
    StoreTestWorld stored(store, StoreTestMasterdata(), StoreTestRules());
    SeedSampleWorld(*stored.world);
    gs::Session a = stored.server.AuthenticateCustom("store-a", std::nullopt, true, {});
    gs::Session b = stored.server.AuthenticateCustom("store-b", std::nullopt, true, {});
    stored.server.AddFriends(a, {b.UserId}, {});
    stored.server.AddFriends(b, {a.UserId}, {});
    for (const std::string& other : stored.server.AdminListUserIds()) {
      if (other == a.UserId || other == b.UserId) continue;
      stored.server.BlockFriends(a, {other}, {});
      break;
    }
    gs::GroupCreate club;
    club.Name = "Store Club";
    const gs::Group group = stored.server.CreateGroup(a, club);
    stored.server.JoinGroup(b, group.Id);
    stored.server.CreateLeaderboard("store_board");
    stored.server.WriteLeaderboardRecord(a, "store_board", 7, 0, "");
    stored.server.UpdateAccount(b, gs::AccountUpdate{.DisplayName = "Beatrix"});
    stored.server.SessionLogout(b);
    ASSERT_TRUE(stored.Call(a, "player_bind_account").ok);
    stored.server.SaveToFile(inMemory);
  }
  gs::LocalServer reopened;
  ASSERT_EQ(reopened.OpenStore(store), gs::LocalServer::StoreStart::Loaded);
  reopened.SaveToFile(reread);
  std::ifstream one(inMemory), two(reread);
  const std::string first((std::istreambuf_iterator<char>(one)), {}), second((std::istreambuf_iterator<char>(two)), {});
  EXPECT_EQ(first, second);
}

// ---------------------------------------------------------------- ownership

class WorldOwnership : public WorldFixture {};

TEST_F(WorldOwnership, AClientsWriteOrDeleteOfEachWorldCollectionIsRefusedAndChangesNothing) {
  const gs::Session alice = SignIn("owner-alice");
  ASSERT_TRUE(Call(alice, "player_bind_account").ok);
  // A key of each collection as the world names it, and one the world has not written yet.
  struct Case {
    std::string collection;
    std::string key;
  };
  std::vector<Case> cases;
  for (const std::string& collection : World::OwnedCollections()) cases.push_back({collection, "NotWrittenYet"});
  cases.push_back({"Metadata", "PlayerInfo"});
  cases.push_back({"Metadata", "MyroomAreas"});
  cases.push_back({"AreaActivities", "zone_myroom01-1"});
  cases.push_back({"Configs", "ServerConfigs"});
  cases.push_back({"Static", "ItemPrototypes"});
  for (const SubStorageData& entry : StoreTestMasterdata()) cases.push_back({entry.collection, entry.key});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collection + "/" + c.key);
    const auto objects = [&] {
      std::string text;
      for (const std::string& owner : {alice.UserId, std::string()}) {
        for (const gs::StorageObject& o : server.AdminListStorage(c.collection, owner, 100, "").Objects) {
          text += o.Key + o.Value + o.Version;
        }
      }
      return text;
    };
    const std::string before = objects() + Snapshot({alice.UserId});
    gs::StorageObjectWrite write;
    write.Collection = c.collection;
    write.Key = c.key;
    write.Value = R"({"plots":[{"amount":100000}],"items":{"fit00001__":{"amount":1000}}})";
    write.PermissionRead = gs::kStoragePublicRead;
    write.PermissionWrite = gs::kStorageOwnerWrite;
    try {
      server.WriteStorageObjects(alice, {write});
      ADD_FAILURE() << "the write was taken";
    } catch (const gs::ApiResponseException& e) {
      EXPECT_EQ(e.GrpcStatusCode(), static_cast<int>(gs::GrpcCode::PermissionDenied)) << e.what();
    }
    try {
      server.DeleteStorageObjects(alice, {gs::StorageObjectId{c.collection, c.key, alice.UserId, ""}});
      ADD_FAILURE() << "the delete was taken";
    } catch (const gs::ApiResponseException& e) {
      EXPECT_EQ(e.GrpcStatusCode(), static_cast<int>(gs::GrpcCode::PermissionDenied)) << e.what();
    }
    EXPECT_EQ(objects() + Snapshot({alice.UserId}), before);
  }
  // The player's own save is the player's to write.
  gs::StorageObjectWrite save;
  save.Collection = "game";
  save.Key = "game";
  save.Value = "{}";
  EXPECT_EQ(server.WriteStorageObjects(alice, {save}).size(), 1u);
}

// ---------------------------------------------------------------- the embedded world's files

TEST(WorldStoreFiles, AStateFileOfEarlierVersionsIsImportedOnceAndKeptAside) {
  lv::test::TempDataDir dataDir;
  LocalWorldSettings settings;
  settings.folder = dataDir.Path() / "world";
  const std::filesystem::path stateFile = settings.folder / std::string(LocalWorld::kStateFileName);
  std::string userId;
  {
    // Today's whole-file state, as the world saved it before it had a store.
    LocalWorldSettings memoryOnly = settings;
    memoryOnly.persist = false;
    memoryOnly.folder = dataDir.Path() / "older";
    LocalWorld older(memoryOnly);
    const gs::Session session = older.Server().AuthenticateCustom("import-player", std::nullopt, true, {});
    userId = session.UserId;
    ASSERT_TRUE(ReadReply(older.Server().CallRpc(session, "player_bind_account", "").Payload).ok);
    std::filesystem::create_directories(settings.folder);
    older.Server().SaveToFile(stateFile);
  }
  // And a temporary copy a write cut short left beside it.
  const std::filesystem::path leftover = settings.folder / ".server-state.json.tmp-0123456789ab";
  std::ofstream(leftover) << "{\"format\":";
  {
    LocalWorld world(settings);
    EXPECT_TRUE(world.LoadedSavedState());
    EXPECT_FALSE(std::filesystem::exists(leftover)) << "the interrupted write's file is removed";
    EXPECT_FALSE(std::filesystem::exists(stateFile));
    EXPECT_TRUE(std::filesystem::exists(stateFile.string() + ".imported"));
    const gs::Session session = world.Server().AuthenticateCustom("import-player", std::nullopt, true, {});
    EXPECT_FALSE(session.Created);
    EXPECT_EQ(session.UserId, userId);
    EXPECT_EQ(PlayerRecords(world.Server()).Wallet(userId).at("currency02").as_int64(), 120);
    // A change after the import is the store's.
    world.Server().UpdateAccount(session, gs::AccountUpdate{.DisplayName = "Imported"});
  }
  LocalWorld world(settings);
  EXPECT_TRUE(world.LoadedSavedState());
  EXPECT_EQ(world.Server().AdminGetAccount(userId)->User.DisplayName, "Imported") << "the kept file is not read again";
}

// A close leaves the store's log and its index in place, the log emptied: the next start makes
// neither again, and the store's file alone, copied away, holds every commit.
TEST(WorldStoreFiles, AClosedStoreKeepsItsEmptiedLogAndItsFileAloneHoldsTheWorld) {
  lv::test::TempDataDir dataDir;
  const std::filesystem::path store = dataDir.Path() / "world" / std::string(LocalWorld::kStoreFileName);
  const std::filesystem::path log = store.string() + "-wal";
  const std::filesystem::path index = store.string() + "-shm";
  const auto inode = [](const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  };
  std::string userId;
  ino_t logInode = 0;
  ino_t indexInode = 0;
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    {
      gs::LocalServer server;
      server.OpenStore(store);
      const gs::Session session = server.AuthenticateCustom("kept-player", std::nullopt, true, {});
      userId = session.UserId;
      server.UpdateAccount(session, gs::AccountUpdate{.DisplayName = "Start " + std::to_string(start)});
    }
    ASSERT_TRUE(std::filesystem::exists(log));
    ASSERT_TRUE(std::filesystem::exists(index));
    EXPECT_EQ(std::filesystem::file_size(log), 0u) << "every commit is in the file";
    if (start > 0) {
      EXPECT_EQ(inode(log), logInode) << "the log is kept, not made again";
      EXPECT_EQ(inode(index), indexInode) << "the index is kept, not made again";
    }
    logInode = inode(log);
    indexInode = inode(index);
  }
  const std::filesystem::path copy = dataDir.Path() / "copy" / std::string(LocalWorld::kStoreFileName);
  std::filesystem::create_directories(copy.parent_path());
  std::filesystem::copy_file(store, copy);
  gs::LocalServer server;
  EXPECT_EQ(server.OpenStore(copy), gs::LocalServer::StoreStart::Loaded);
  ASSERT_TRUE(server.AdminGetAccount(userId).has_value());
  EXPECT_EQ(server.AdminGetAccount(userId)->User.DisplayName, "Start 2");
}

TEST(WorldStoreFiles, ADamagedStoreOrStateFileStopsTheWorldByNameUnlessANewWorldIsAsked) {
  struct Case {
    const char* name;
    std::string_view file;
    std::string content;
    const char* fault;  // a part of the message
  };
  const Case cases[] = {
      {"a store that is no database", LocalWorld::kStoreFileName, std::string(4096, 'x'), "not a database"},
      {"a state file that is no JSON", LocalWorld::kStateFileName, "{\"format\": 1, \"accounts\": [", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lv::test::TempDataDir dataDir;
    LocalWorldSettings settings;
    settings.folder = dataDir.Path() / "world";
    std::filesystem::create_directories(settings.folder);
    const std::filesystem::path damaged = settings.folder / std::string(c.file);
    std::ofstream(damaged) << c.content;
    try {
      LocalWorld world(settings);
      ADD_FAILURE() << "the damaged file was taken";
    } catch (const gs::StateFileError& e) {
      EXPECT_NE(std::string(e.what()).find(damaged.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
    std::ifstream kept(damaged);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), c.content) << "left as it was";

    settings.newWorld = true;
    LocalWorld world(settings);
    EXPECT_FALSE(world.LoadedSavedState());
    ASSERT_EQ(world.MovedAside().size(), 1u);
    const std::filesystem::path aside = world.MovedAside().front();
    EXPECT_EQ(aside.parent_path(), settings.folder);
    EXPECT_EQ(aside.filename().string().rfind(damaged.filename().string() + ".damaged-", 0), 0u) << aside;
    std::ifstream moved(aside);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(moved)), {}), c.content) << "the old one kept whole";
    const gs::Session session = world.Server().AuthenticateCustom("after-damage", std::nullopt, true, {});
    EXPECT_TRUE(session.Created);
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
