// The embedded world keeps its players' progress in its state file between runs.
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "protocol/data_storage_version_helper.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "server/board_media.hpp"
#include "server/local_world.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "tests/server/world_fixture.hpp"
#include "tests/support/temp_data_dir.hpp"

namespace Lumaville::Server::test {
namespace {

TEST(WorldState, ARestartedWorldKeepsThePlayersProgress) {
  lv::test::TempDataDir dataDir;
  LocalWorldSettings settings;
  settings.folder = dataDir.Path() / "world";
  std::string guest;
  std::string userId;
  {
    LocalWorld world(settings);
    EXPECT_FALSE(world.LoadedSavedState());
    guest = world.Identity().ServeSignInAnonymously().user.userId;
    const gs::Session session =
        world.Server().AuthenticateCustom(guest, std::nullopt, true, {}, world.Identity().ServeIdToken(guest));
    userId = session.UserId;
    ASSERT_TRUE(ReadReply(world.Server().CallRpc(session, "player_bind_account", "").Payload).ok);
  }
  // Written whole, beside its folder's other files, with no temporary file left over.
  for (const auto& entry : std::filesystem::directory_iterator(settings.folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
  LocalWorld world(settings);
  EXPECT_TRUE(world.LoadedSavedState());
  const gs::Session session =
      world.Server().AuthenticateCustom(guest, std::nullopt, true, {}, world.Identity().ServeIdToken(guest));
  EXPECT_FALSE(session.Created);
  EXPECT_EQ(session.UserId, userId);
  const Reply again = ReadReply(world.Server().CallRpc(session, "player_bind_account", "").Payload);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone));
  EXPECT_EQ(PlayerRecords(world.Server()).Wallet(userId).at("currency02").as_int64(), 120);
}

// A restarted world serves its content at the address of its last start while that port is free, so
// what its clients and its board records hold stays good; a taken port gives way to a free one.
TEST(WorldState, ARestartedWorldKeepsItsContentAddressWhileThePortIsFree) {
  lv::test::TempDataDir dataDir;
  LocalWorldSettings settings;
  settings.folder = dataDir.Path() / "world";
  std::string first;
  {
    LocalWorld world(settings);
    first = world.ContentUrl();
  }
  {
    LocalWorld world(settings);
    EXPECT_EQ(world.ContentUrl(), first);
    // While that world holds the port, another world on the same folder's kept port takes another.
    LocalWorldSettings other = settings;
    other.folder = dataDir.Path() / "other";
    std::filesystem::create_directories(other.folder);
    std::filesystem::copy_file(settings.folder / "content-port", other.folder / "content-port");
    LocalWorld second(other);
    EXPECT_NE(second.ContentUrl(), first);
  }
}

// A world behind a balancer of content hosts listens on the port it is given and hands out the
// balancer's address; a given port that is taken stops the start instead of moving elsewhere.
TEST(WorldState, AGivenContentPortAndAddressAreTheOnesTheWorldUses) {
  lv::test::TempDataDir dataDir;
  LocalWorldSettings settings;
  settings.folder = dataDir.Path() / "world";
  int port = 0;
  {
    LocalWorld world(settings);
    port = world.ContentHost().Port();
    LocalWorldSettings taken;
    taken.folder = dataDir.Path() / "taken";
    taken.contentPort = port;
    EXPECT_THROW(LocalWorld{taken}, std::runtime_error);
  }
  LocalWorldSettings given;
  given.folder = dataDir.Path() / "given";
  given.contentPort = port;
  given.contentUrl = "http://content.example:8080/";
  LocalWorld world(given);
  EXPECT_EQ(world.ContentHost().Port(), port);
  EXPECT_EQ(world.ContentUrl(), "http://content.example:8080");
  EXPECT_EQ(world.RemoteConfigUrl(), "http://content.example:8080/v2/rpc/game_configs");
}

// A start over a kept state writes only what differs from it: the shipped master data that the
// state already holds is not written again, nor the published bundle and content files; an object
// that differs from the shipped one is put back.
TEST(WorldState, ARestartWritesOnlyWhatDiffersFromTheKeptState) {
  lv::test::TempDataDir dataDir;
  LocalWorldSettings settings;
  settings.folder = dataDir.Path() / "world";
  const std::filesystem::path stateFile = settings.folder / std::string(LocalWorld::kStoreFileName);
  const std::filesystem::path content = settings.folder / std::string(LocalWorld::kContentFolderName);
  std::size_t shipped = 0;
  std::filesystem::path bundle;
  {
    LocalWorld world(settings);
    shipped = world.SeededObjects();
    bundle = MasterdataWorld::PublishedPath(content, settings.server, world.AppVersion(), world.MasterdataHash());
  }
  ASSERT_GT(shipped, 0u);
  ASSERT_TRUE(std::filesystem::exists(bundle));
  const auto stateTime = std::filesystem::last_write_time(stateFile);
  const auto bundleTime = std::filesystem::last_write_time(bundle);
  const auto catalogTime = std::filesystem::last_write_time(content / "catalog.json");
  const SubStorageData first = MasterdataBundle::ReadFolder(MasterdataBundle::SourceTreeFolder()).front();
  {
    LocalWorld world(settings);
    EXPECT_EQ(world.SeededObjects(), 0u);
    EXPECT_EQ(std::filesystem::last_write_time(stateFile), stateTime) << "nothing changed, nothing saved";
    EXPECT_EQ(std::filesystem::last_write_time(bundle), bundleTime);
    EXPECT_EQ(std::filesystem::last_write_time(content / "catalog.json"), catalogTime);
    gs::StorageObjectWrite changed;
    changed.Collection = first.collection;
    changed.Key = first.key;
    changed.Value = "{}";
    changed.PermissionRead = gs::kStoragePublicRead;
    changed.PermissionWrite = gs::kStorageNoWrite;
    world.Server().AdminWriteStorage("", {changed});
  }
  LocalWorld world(settings);
  EXPECT_EQ(world.SeededObjects(), 1u);
  const std::vector<gs::StorageObject> read =
      world.Server().AdminReadStorage({gs::StorageObjectId{first.collection, first.key, "", ""}});
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Value, first.value);
}

// A publication with its record is made again whenever what names the bundle changed since the
// record (the entries, the cipher) or its file is gone or cut, and always gives the hash the
// bundle made afresh has; the same inputs over an intact file give the recorded hash at once.
TEST(WorldState, APublicationRecordStandsOnlyForTheSameEntriesCipherAndFile) {
  lv::test::TempDataDir dataDir;
  const std::filesystem::path content = dataDir.Path() / "content";
  const std::filesystem::path record = dataDir.Path() / "masterdata-published";
  const std::vector<SubStorageData> shipped = MasterdataBundle::ReadFolder(MasterdataBundle::SourceTreeFolder());
  const auto place = [&](const std::string& hash) {
    return MasterdataWorld::PublishedPath(content, "production", "0.1.0", hash);
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<SubStorageData>&, const std::string& hash)> change;
    bool sameHash;
  };
  const Case cases[] = {
      {"nothing changed", [](auto&, const std::string&) {}, true},
      {"an entry's value changed", [](auto& entries, const std::string&) { entries.front().value = "{}"; }, false},
      {"the bundle's file removed", [&](auto&, const std::string& hash) { std::filesystem::remove(place(hash)); }, true},
      {"the bundle's file cut short",
       [&](auto&, const std::string& hash) { std::filesystem::resize_file(place(hash), 10); }, true},
      {"the record damaged", [&](auto&, const std::string&) { std::ofstream(record) << "not a record"; }, true},
      {"another cipher",
       [](auto&, const std::string&) { MasterdataCipherSettings::Configure(std::string(64, 'A'), std::string(32, 'B')); },
       false},
      {"another vector alone",
       [](auto&, const std::string&) {
         MasterdataCipherSettings::Configure(MasterdataCipherSettings::kDefaultKeyHex, std::string(32, 'B'));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MasterdataCipherSettings::Reset();
    std::filesystem::remove_all(content);
    std::filesystem::remove(record);
    std::vector<SubStorageData> entries = shipped;
    const std::string first = MasterdataWorld::Publish(entries, content, "production", "0.1.0", record);
    ASSERT_TRUE(std::filesystem::exists(record));
    c.change(entries, first);
    const std::string again = MasterdataWorld::Publish(entries, content, "production", "0.1.0", record);
    EXPECT_EQ(again == first, c.sameHash);
    const auto size = std::filesystem::file_size(place(again));
    EXPECT_EQ(MasterdataWorld::Publish(entries, dataDir.Path() / "fresh", "production", "0.1.0"), again)
        << "the hash of the bundle made afresh";
    EXPECT_EQ(std::filesystem::file_size(MasterdataWorld::PublishedPath(dataDir.Path() / "fresh", "production", "0.1.0", again)),
              size);
    std::filesystem::remove_all(dataDir.Path() / "fresh");
  }
  MasterdataCipherSettings::Reset();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

ino_t InodeOf(const std::filesystem::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The file system's clock moves past the two seconds within which a changed file is not recorded.
void LetTheFolderSettle() { ::usleep(2'100'000); }

// The master data read through its record is what a reading of the folder gives, whatever changed
// since the record: a value rewritten in place at the same size, a file added or removed, a new
// collection, the record damaged or cut short. A folder changed within two seconds of its reading
// is read again at the next start rather than recorded.
TEST(WorldState, TheMasterDataReadThroughItsRecordIsTheFoldersPresentContent) {
  lv::test::TempDataDir dataDir;
  const std::filesystem::path folder = dataDir.Path() / "masterdata";
  const std::filesystem::path record = dataDir.Path() / "masterdata-read";
  WriteText(folder / "Configs" / "Game.json", "{ \"a\": 1,\n  \"b\": [1, 2] }\n");
  WriteText(folder / "Static" / "Items.json", "[ {\"id\": \"x\"} ]");
  // Each reading also gives the digest of the entries it gives, from the record or made afresh.
  const auto readKept = [&] {
    std::string digest;
    std::vector<SubStorageData> entries = MasterdataWorld::ReadFolderKept(folder, record, &digest);
    EXPECT_EQ(digest, MasterdataWorld::EntriesDigest(entries));
    return entries;
  };
  EXPECT_EQ(readKept(), MasterdataBundle::ReadFolder(folder));
  EXPECT_FALSE(std::filesystem::exists(record)) << "files changed just now are not recorded";
  LetTheFolderSettle();
  EXPECT_EQ(readKept(), MasterdataBundle::ReadFolder(folder));
  ASSERT_TRUE(std::filesystem::exists(record));
  const ino_t written = InodeOf(record);
  const std::vector<SubStorageData> kept = readKept();
  EXPECT_EQ(kept, MasterdataBundle::ReadFolder(folder));
  EXPECT_EQ(kept.front().value, R"({"a":1,"b":[1,2]})");
  EXPECT_EQ(InodeOf(record), written) << "the entries come from the record, which is not written again";

  struct Damage {
    const char* name;
    std::function<void()> apply;
  };
  const Damage damages[] = {
      {"a byte of a value changed",
       [&] {
         std::string text = lv::engine::File::ReadAllText(record);
         const std::size_t at = text.find(R"("a":1)");
         ASSERT_NE(at, std::string::npos);
         text[at + 4] = '7';
         WriteText(record, text);
       }},
      {"cut short", [&] { std::filesystem::resize_file(record, std::filesystem::file_size(record) / 2); }},
      {"not a record", [&] { WriteText(record, "masterdata read 1\n"); }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    damage.apply();
    EXPECT_EQ(readKept(), MasterdataBundle::ReadFolder(folder));
    EXPECT_EQ(readKept().front().value, R"({"a":1,"b":[1,2]})")
        << "the record written again from the folder";
  }

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a value rewritten in place at the same size", [&] { WriteText(folder / "Configs" / "Game.json", "{ \"a\": 2,\n  \"b\": [1, 2] }\n"); }},
      {"a file added", [&] { WriteText(folder / "Static" / "More.json", "{\"n\": 1}"); }},
      {"a file removed", [&] { std::filesystem::remove(folder / "Static" / "Items.json"); }},
      {"a collection added", [&] { WriteText(folder / "Extra" / "One.json", "{}"); }},
  };
  // The first change finds a record of the folder as it was, the ones after it a record older still.
  LetTheFolderSettle();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const std::vector<SubStorageData> before = readKept();
    change.apply();
    const std::vector<SubStorageData> after = readKept();
    EXPECT_EQ(after, MasterdataBundle::ReadFolder(folder));
    EXPECT_NE(after, before);
    EXPECT_EQ(readKept(), after);
  }
}

// A world over a changed master-data source publishes a new bundle at its next start, with the
// hash a bundle made afresh of the changed folder has; an unchanged folder keeps its hash.
TEST(WorldState, AChangedMasterDataSourceGivesANewBundleAtTheNextStart) {
  lv::test::TempDataDir dataDir;
  const std::filesystem::path masterdata = dataDir.Path() / "masterdata";
  std::filesystem::copy(MasterdataBundle::SourceTreeFolder(), masterdata, std::filesystem::copy_options::recursive);
  LocalWorldSettings settings;
  settings.folder = dataDir.Path() / "world";
  settings.masterdataFolder = masterdata;
  LetTheFolderSettle();
  std::string first;
  {
    LocalWorld world(settings);
    first = world.MasterdataHash();
  }
  ASSERT_TRUE(std::filesystem::exists(settings.folder / "masterdata-read"));
  {
    LocalWorld world(settings);
    EXPECT_EQ(world.MasterdataHash(), first);
  }
  const std::filesystem::path source = masterdata / "Configs" / "ServerConfigs.json";
  boost::json::object configs = boost::json::parse(lv::engine::File::ReadAllText(source)).as_object();
  configs["system"].as_object()["cheatEnabled"] = true;
  WriteText(source, boost::json::serialize(configs));
  LocalWorld world(settings);
  EXPECT_NE(world.MasterdataHash(), first);
  std::vector<SubStorageData> changed = MasterdataBundle::ReadFolder(masterdata);
  BannerMedia::AddressBanners(changed, world.ContentUrl());
  EXPECT_EQ(world.MasterdataHash(),
            MasterdataWorld::Publish(changed, dataDir.Path() / "fresh", settings.server, world.AppVersion()))
      << "the hash of the changed folder's bundle made afresh";
  const std::vector<gs::StorageObject> seeded = world.Server().AdminReadStorage({{"Configs", "ServerConfigs", "", ""}});
  ASSERT_EQ(seeded.size(), 1u);
  EXPECT_NE(seeded.front().Value.find(R"("cheatEnabled":true)"), std::string::npos) << "the store seeded with the change";
}

// A start over the folder an earlier start left publishes the bundle again whenever what names it
// changed since: the banners' address on the content host, the server string, the version, the
// publication's record damaged, its file gone or cut short, the source folder. Each start gives
// the hash of its own entries' bundle made afresh, with that bundle's file at its place.
TEST(WorldState, AWarmStartPublishesAgainWhenWhatNamesTheBundleChanged) {
  lv::test::TempDataDir dataDir;
  const std::filesystem::path masterdata = dataDir.Path() / "masterdata";
  std::filesystem::copy(MasterdataBundle::SourceTreeFolder(), masterdata, std::filesystem::copy_options::recursive);
  LetTheFolderSettle();
  const auto bundleOf = [](const LocalWorldSettings& settings, const LocalWorld& world) {
    return MasterdataWorld::PublishedPath(settings.folder / std::string(LocalWorld::kContentFolderName), settings.server,
                                          world.AppVersion(), world.MasterdataHash());
  };
  struct Case {
    const char* name;
    // Changes what the next start sees; gives a world to keep running through that start.
    std::function<std::unique_ptr<LocalWorld>(LocalWorldSettings&, const std::filesystem::path& bundle)> change;
    bool newHash;
  };
  const Case cases[] = {
      {"nothing changed", [](auto&, const auto&) { return nullptr; }, false},
      {"the content host on another port",
       [&](LocalWorldSettings& settings, const auto&) {
         // A world on another folder holds the kept port: the next start takes another.
         LocalWorldSettings holder;
         holder.folder = settings.folder.parent_path() / (settings.folder.filename().string() + "-holder");
         std::filesystem::create_directories(holder.folder);
         std::filesystem::copy_file(settings.folder / "content-port", holder.folder / "content-port");
         return std::make_unique<LocalWorld>(holder);
       },
       true},
      {"another server string", [](LocalWorldSettings& settings, const auto&) { settings.server = "staging"; return nullptr; },
       false},
      {"another version", [](LocalWorldSettings& settings, const auto&) { settings.appVersion = "9.8.7"; return nullptr; },
       false},
      {"the publication's record cut short",
       [](LocalWorldSettings& settings, const auto&) {
         const std::filesystem::path record = settings.folder / "masterdata-published";
         std::filesystem::resize_file(record, std::filesystem::file_size(record) / 2);
         return nullptr;
       },
       false},
      {"the publication's record naming another bundle",
       [](LocalWorldSettings& settings, const auto&) {
         const std::filesystem::path record = settings.folder / "masterdata-published";
         std::string text = lv::engine::File::ReadAllText(record);
         text[text.find(' ') + 1] = text[text.find(' ') + 1] == 'A' ? 'B' : 'A';
         WriteText(record, text);
         return nullptr;
       },
       false},
      {"the bundle's file removed", [](auto&, const std::filesystem::path& bundle) { std::filesystem::remove(bundle); return nullptr; },
       false},
      {"the bundle's file cut short",
       [](auto&, const std::filesystem::path& bundle) { std::filesystem::resize_file(bundle, 10); return nullptr; }, false},
      // Last: the folder changed is not settled for the cases after it.
      {"the source folder changed",
       [&](auto&, const auto&) {
         const std::filesystem::path source = masterdata / "Configs" / "ServerConfigs.json";
         boost::json::object configs = boost::json::parse(lv::engine::File::ReadAllText(source)).as_object();
         configs["system"].as_object()["cheatEnabled"] = true;
         WriteText(source, boost::json::serialize(configs));
         return nullptr;
       },
       true},
  };
  int at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalWorldSettings settings;
    settings.folder = dataDir.Path() / ("world" + std::to_string(at++));
    settings.masterdataFolder = masterdata;
    std::string first;
    std::filesystem::path bundle;
    {
      LocalWorld world(settings);
      first = world.MasterdataHash();
      bundle = bundleOf(settings, world);
    }
    ASSERT_TRUE(std::filesystem::exists(settings.folder / "masterdata-read"));
    ASSERT_TRUE(std::filesystem::exists(settings.folder / "masterdata-published"));
    const std::unique_ptr<LocalWorld> holder = c.change(settings, bundle);
    LocalWorld world(settings);
    EXPECT_EQ(world.MasterdataHash() != first, c.newHash);
    std::vector<SubStorageData> entries = MasterdataBundle::ReadFolder(masterdata);
    BannerMedia::AddressBanners(entries, world.ContentUrl());
    const std::filesystem::path fresh = dataDir.Path() / "fresh";
    EXPECT_EQ(world.MasterdataHash(), MasterdataWorld::Publish(entries, fresh, settings.server, world.AppVersion()))
        << "the hash of the bundle made afresh";
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(bundleOf(settings, world), ec),
              std::filesystem::file_size(MasterdataWorld::PublishedPath(fresh, settings.server, world.AppVersion(),
                                                                        world.MasterdataHash())))
        << "the bundle at its place, whole";
    std::filesystem::remove_all(fresh);
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
