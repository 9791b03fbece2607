// The world's store: each request committed whole before it answers or rolled back whole (those
// that only read beside each other), the world's own collections refused to clients, the state
// file of earlier versions imported once, a damaged or emptied store refused by name and moved
// aside on request, one world on a folder at a time, a full disk named to the player and the
// operator.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "protocol/masterdata_bundle.hpp"
#include "server/club_memberships.hpp"
#include "server/local_world.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/errors.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_groups.hpp"
#include "tests/server/world_fixture.hpp"
#include "tests/support/full_disk.hpp"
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

// A procedure that only reads answers while another one that reads is open; one that changes the
// world runs first beside them, is taken back at its first change and runs again, once, in the
// turn (after the reads open), and in the turn at once while its runs change something; a run of
// it that changes nothing puts it beside the reads again.
TEST(WorldStore, ProceduresThatReadAnswerBesideEachOtherAndOneThatChangesRunsAgainInTheTurn) {
  lv::test::TempDataDir dir;
  // What the held read tells and waits for, one pair a call.
  struct Hold {
    std::promise<void> opened;
    std::promise<void> go;
  };
  std::atomic<Hold*> hold{nullptr};
  std::atomic<int> payRuns{0};
  StoreTestWorld stored(dir.Path() / "server-state.db", StoreTestMasterdata(), StoreTestRules(), [&](World& world) {
    world.AddProcedure("test_reads_held", [&](const Call& call) -> json::value {
      PlayerRecords(call.world.Server()).Read(call.userId);
      Hold* held = hold.load();
      held->opened.set_value();
      held->go.get_future().wait();
      return json::object{};
    });
    // Pays one coin unless the payload says not to.
    world.AddProcedure("test_reads_then_pays", [&](const Call& call) -> json::value {
      ++payRuns;
      PlayerRecords records(call.world.Server());
      json::object wallet = records.Wallet(call.userId);
      if (call.payload.empty()) {
        wallet["currency01"] = IntMember(wallet, "currency01") + 1;
        records.WriteWallet(call.userId, wallet);
      }
      return json::object{};
    });
  });
  const gs::Session session = stored.server.AuthenticateCustom("side-by-side-player", std::nullopt, true, {});
  const std::int64_t before = IntMember(PlayerRecords(stored.server).Wallet(session.UserId), "currency01");
  // Runs `call` while the held read is open: whether it answered before the read ended.
  const auto whileAReadIsOpen = [&](const std::string& name, const std::string& payload) {
    Hold held;
    hold = &held;
    std::future<Reply> reading =
        std::async(std::launch::async, [&] { return stored.Call(session, "test_reads_held"); });
    held.opened.get_future().wait();
    std::future<Reply> called = std::async(std::launch::async, [&] { return stored.Call(session, name, payload); });
    const bool beside =
        called.wait_for(std::chrono::milliseconds(name == "now" ? 10'000 : 100)) == std::future_status::ready;
    held.go.set_value();
    EXPECT_TRUE(reading.get().ok);
    EXPECT_TRUE(called.get().ok) << name;
    return beside;
  };
  EXPECT_TRUE(whileAReadIsOpen("now", "")) << "a read waited for another read's end";
  EXPECT_FALSE(whileAReadIsOpen("test_reads_then_pays", "")) << "a change ran beside an open read";
  EXPECT_EQ(payRuns.load(), 2) << "run beside the reads, then again in the turn";
  EXPECT_TRUE(stored.Call(session, "test_reads_then_pays").ok);
  EXPECT_EQ(payRuns.load(), 3) << "a procedure that changed the world runs in the turn at once";
  EXPECT_TRUE(stored.Call(session, "test_reads_then_pays", "{\"pay\":false}").ok);
  EXPECT_EQ(payRuns.load(), 4);
  EXPECT_TRUE(whileAReadIsOpen("test_reads_then_pays", "{\"pay\":false}"))
      << "a procedure whose last run changed nothing waited for an open read";
  EXPECT_EQ(payRuns.load(), 5);
  EXPECT_EQ(IntMember(PlayerRecords(stored.server).Wallet(session.UserId), "currency01"), before + 2)
      << "each call that pays paid once";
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

// On a full disk a procedure is answered that the world's disk is full (not kept, and nothing of it
// in memory either), and the world takes the next one once there is room; a first start on a full
// disk stops naming the store and the full disk.
TEST(WorldStore, AFullDiskIsNamedToThePlayerAndTheWorldGoesOnOnceThereIsRoom) {
  lv::test::TempDataDir dir;
  lv::test::FullDisk disk;
  {
    StoreTestWorld stored(dir.Path() / "server-state.db", StoreTestMasterdata(), StoreTestRules());
    const gs::Session session = stored.server.AuthenticateCustom("full-disk-player", std::nullopt, true, {});
    const std::string before = StoreTestPlayerState(stored.server, session.UserId);
    disk.Fill();
    const Reply refused = stored.Call(session, "player_bind_account");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::Internal));
    EXPECT_NE(refused.message.find("The world's disk is full"), std::string::npos) << refused.message;
    EXPECT_EQ(StoreTestPlayerState(stored.server, session.UserId), before);
    disk.Free();
    EXPECT_TRUE(stored.Call(session, "player_bind_account").ok);
  }
  LocalWorldSettings settings;
  settings.folder = dir.Path() / "world";
  disk.Fill();
  try {
    LocalWorld world(settings);
    ADD_FAILURE() << "a world started on a full disk";
  } catch (const std::exception& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(std::string(LocalWorld::kStoreFileName)), std::string::npos) << message;
    EXPECT_NE(message.find("its disk is full (SQLITE_FULL"), std::string::npos) << message;
  }
}

// The clubs and couples of an earlier store (made by their procedures when the world kept no kind
// of a group) get their kind once at the world's start, kept in the store from then on; groups of
// such names the procedures did not make stay plain and are no club and no couple.
TEST(WorldStore, TheClubsAndCouplesOfAnEarlierStoreGetTheirKindAndForgedOnesStayPlain) {
  lv::test::TempDataDir dir;
  const std::filesystem::path store = dir.Path() / "server-state.db";
  std::string club, forgedClub, couple, forgedCouple, garden;
  gs::Session ann, bob;
  {
    gs::LocalServer earlier;
    earlier.OpenStore(store);
    ann = earlier.AuthenticateCustom("store-ann", std::nullopt, true, {});
    bob = earlier.AuthenticateCustom("store-bob", std::nullopt, true, {});
    const auto make = [&](const gs::Session& owner, const std::string& name) {
      gs::GroupCreate create;
      create.Name = name;
      return earlier.CreateGroup(owner, create).Id;
    };
    // The club's creation wrote its record with the creator; a forged club's floor save and gacha
    // wrote a record without one.
    club = make(ann, "Club:Lotus");
    WriteSystemObject(earlier, "ClubMetadata", club + ":ClubInfo", json::object{{"clubLevel", 1}, {"creatorName", "ann"}});
    forgedClub = make(bob, "Club:Forged");
    WriteSystemObject(earlier, "ClubMetadata", forgedClub + ":ClubInfo", json::object{{"name", "Forged"}, {"items", json::object()}});
    // The engagement's group, named by its creator's record.
    couple = make(ann, "Couple:ann:bob");
    earlier.AddGroupUsers(ann, couple, {bob.UserId});
    PlayerRecords(earlier).Write(ann.UserId, json::object{{"marry", json::object{{"State", 1}, {"marryUid", couple}}}});
    forgedCouple = make(bob, "Couple:Forged");
    garden = make(bob, "Garden");
  }
  const auto kinds = [&](gs::LocalServer& server) {
    std::vector<std::string> out;
    for (const std::string& id : {club, forgedClub, couple, forgedCouple, garden}) out.push_back(gs::AdminGetGroup(server, id)->Kind);
    return out;
  };
  const std::vector<std::string> expected{kClubKind, "", kCoupleKind, "", ""};
  {
    StoreTestWorld started(store, StoreTestMasterdata(), StoreTestRules());
    EXPECT_EQ(kinds(started.server), expected);
    EXPECT_EQ(InstallGroupKinds(started.server), 0) << "given once";
    EXPECT_TRUE(started.Call(ann, "club_checkin", json::serialize(json::object{{"groupId", club}})).ok);
    EXPECT_FALSE(started.Call(bob, "club_checkin", json::serialize(json::object{{"groupId", forgedClub}})).ok);
    EXPECT_THROW(started.server.CallRpc(bob, "marry_get_or_create_marry",
                                        json::serialize(json::object{{"groupId", forgedCouple}, {"areaId", "zone_coupleroom01"}})),
                 gs::ApiResponseException);
    EXPECT_THROW(started.server.JoinGroup(bob, club), gs::ApiResponseException) << "a club of the earlier store is the world's";
  }
  gs::LocalServer reopened;
  ASSERT_EQ(reopened.OpenStore(store), gs::LocalServer::StoreStart::Loaded);
  EXPECT_EQ(kinds(reopened), expected) << "kept in the store";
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
    older.Server().SetIdCheck(nullptr);  // the test's player signs in by its custom id alone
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
    world.Server().SetIdCheck(nullptr);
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
    world.Server().SetIdCheck(nullptr);
    const gs::Session session = world.Server().AuthenticateCustom("after-damage", std::nullopt, true, {});
    EXPECT_TRUE(session.Created);
  }
}

// A store cut to nothing where a world was (the identity's folder beside it, with or without the
// store's own side files) stops the world by its name, the file left as it is; a new world starts
// when asked, the empty store moved aside.
TEST(WorldStoreFiles, AnEmptyStoreWhereAWorldWasStopsTheWorldByNameUnlessANewWorldIsAsked) {
  struct Case {
    const char* name;
    bool sideFilesKept;
  };
  for (const Case c : {Case{"with the store's side files", true}, Case{"with only the identity's folder", false}}) {
    SCOPED_TRACE(c.name);
    lv::test::TempDataDir dataDir;
    LocalWorldSettings settings;
    settings.folder = dataDir.Path() / "world";
    const std::filesystem::path store = settings.folder / std::string(LocalWorld::kStoreFileName);
    {
      LocalWorld world(settings);
      world.Server().SetIdCheck(nullptr);  // a player of the store, not of the identity
      world.Server().AuthenticateCustom("lost-player", std::nullopt, true, {});
    }
    std::filesystem::resize_file(store, 0);
    if (!c.sideFilesKept) {
      for (const std::filesystem::path& side : gs::LocalServer::StoreFiles(store)) {
        if (side != store) std::filesystem::remove(side);
      }
    }
    try {
      LocalWorld world(settings);
      ADD_FAILURE() << "the empty store was taken for a new world";
    } catch (const gs::StateFileError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("store " + store.string() + " is empty, though a world was kept in it", 0), 0u) << message;
    }
    ASSERT_TRUE(std::filesystem::exists(store));
    EXPECT_EQ(std::filesystem::file_size(store), 0u);

    settings.newWorld = true;
    LocalWorld world(settings);
    EXPECT_FALSE(world.LoadedSavedState());
    ASSERT_EQ(world.MovedAside().size(), 1u);
    EXPECT_EQ(world.MovedAside().front().filename().string().rfind(store.filename().string() + ".damaged-", 0), 0u);
    EXPECT_EQ(std::filesystem::file_size(world.MovedAside().front()), 0u);
    world.Server().SetIdCheck(nullptr);
    EXPECT_TRUE(world.Server().AuthenticateCustom("lost-player", std::nullopt, true, {}).Created);
  }
}

// A world holds its folder while it runs: a second world on it, in another process or in the
// same, is refused naming the folder and the process that holds it, before it reads anything; the
// lock goes with the world, killed too.
TEST(WorldStoreFiles, ASecondWorldOnAFolderInUseIsRefusedNamingTheFolderAndTheProcessThatHoldsIt) {
  lv::test::TempDataDir dataDir;
  LocalWorldSettings settings;
  settings.folder = dataDir.Path() / "world";
  const auto refusedBy = [&](pid_t holder) {
    try {
      LocalWorld second(settings);
      ADD_FAILURE() << "a second world started on the folder";
    } catch (const WorldFolderInUse& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("the world's folder " + settings.folder.string() + " is in use by another world"),
                std::string::npos)
          << message;
      EXPECT_NE(message.find("process " + std::to_string(holder)), std::string::npos) << message;
    }
  };
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    try {
      LocalWorld world(settings);
      world.Server().SetIdCheck(nullptr);  // a player of the store, not of the identity
      world.Server().AuthenticateCustom("first-world-player", std::nullopt, true, {});
      if (::write(fds[1], "R", 1) != 1) ::_exit(3);
      while (true) ::pause();
    } catch (...) {
      ::_exit(2);
    }
  }
  ::close(fds[1]);
  pollfd ready{fds[0], POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 60'000), 1) << "the first world did not start";
  char c = 0;
  ASSERT_EQ(::read(fds[0], &c, 1), 1);
  ::close(fds[0]);
  const std::filesystem::path store = settings.folder / std::string(LocalWorld::kStoreFileName);
  const auto storeSize = std::filesystem::file_size(store.string() + "-wal");
  refusedBy(child);
  EXPECT_EQ(std::filesystem::file_size(store.string() + "-wal"), storeSize) << "the second world wrote nothing";
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  {
    LocalWorld world(settings);
    EXPECT_TRUE(world.LoadedSavedState()) << "the killed world's folder is free again, its world kept";
    world.Server().SetIdCheck(nullptr);
    EXPECT_FALSE(world.Server().AuthenticateCustom("first-world-player", std::nullopt, true, {}).Created);
    refusedBy(::getpid());
  }
  LocalWorld again(settings);
  EXPECT_TRUE(again.LoadedSavedState());
}

}  // namespace
}  // namespace Lumaville::Server::test
