// MasterdataChecker against a real HTTP content host on loopback: the cache hit, the downloads, the
// bodies that must not be used or cached, HTTP error statuses, a host that is down, progress, and
// the bundle handed to the database.
#include "data/masterdata_checker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/crypto.hpp"
#include "core/config.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "engine/application.hpp"
#include "engine/file_io.hpp"
#include "services/content/local_content_host.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::masterdata_checker_test {
namespace {

namespace content = lv::services::content;
using Outcome = MasterdataChecker::DownloadOutcome;

constexpr const char* kAppVersion = "1.4.0";

std::string HashOfText(const std::string& text) { return lv::ToHexUpper(lv::Sha256(text)); }

class MasterdataCheckerTest : public lv::test::EngineFixture {
 protected:
  MasterdataCheckerTest() {
    MasterdataCipherSettings::Reset();
    MasterdataChecker::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    GameDatabase::NewMasterdataLoaded = false;
    lv::engine::Application::SetVersion(kAppVersion);
    std::filesystem::create_directories(ContentRoot());
    host.emplace(ContentRoot());
    ConfigSettings settings;
    std::string base = host->BaseUrl();
    base.pop_back();  // the host's address without the trailing "/"
    settings.commonFileStorageUrl = base;
    Config::SetSettings(settings);

    Write(World() / "Static" / "TicketFeatures.json", R"({"features":{}})");
    Write(World() / "Static" / "Npcs.json", R"([{"id":"npc01"},{"id":"npc02"}])");
    Write(World() / "Configs" / "ServerConfigs.json", R"({"minigame":{"maxSelfie":3}})");
  }
  ~MasterdataCheckerTest() override {
    MasterdataChecker::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    GameDatabase::NewMasterdataLoaded = false;
    Config::SetSettings(ConfigSettings{});
  }

  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    lv::engine::File::WriteAllText(file, text);
  }
  std::filesystem::path ContentRoot() const { return dataDir.Path() / "cdn"; }
  std::filesystem::path World() const { return dataDir.Path() / "world"; }
  std::filesystem::path CacheFile() const { return dataDir.Path() / "masterdata"; }
  std::string Published(const std::string& hash) const {
    return MasterdataWorld::PublishedPath(ContentRoot(), "production", kAppVersion, hash).string();
  }
  static std::string RequestPath(const std::string& hash) {
    return "Masterdata/production/" + std::string(kAppVersion) + "/" + hash + "/masterdata";
  }

  // Publishes the world and makes the remote configuration give its hash.
  std::string PublishWorld() {
    const std::string hash = MasterdataWorld::Publish(World(), ContentRoot(), "production", kAppVersion);
    PublishHash(hash);
    return hash;
  }
  static void PublishHash(std::optional<std::string> hash) {
    MasterdataChecker::SetVersionLookup([hash](const std::string& appVersion) -> std::optional<std::string> {
      if (appVersion != kAppVersion) return std::nullopt;
      return hash;
    });
  }

  struct Run {
    std::shared_ptr<MasterdataChecker> checker;
    int initialized = 0;
    int failed = 0;
    std::vector<std::string> labels;
  };

  // Creates a checker and ticks (with real pauses: the download runs on its own thread) until it
  // has called back.
  Run Check() {
    auto run = std::make_shared<Run>();
    Run* r = run.get();
    run->checker = MasterdataChecker::Create([r] { ++r->initialized; }, [r] { ++r->failed; },
                                             [r](const std::string& percent) { r->labels.push_back(percent); });
    EXPECT_TRUE(lv::test::TickUntil(
        Loop(), [r] { return r->checker->IsDone(); }, 1.0 / 60, 20000, std::chrono::microseconds(500)));
    return *run;
  }

  std::optional<content::LocalContentHost> host;
};

TEST_F(MasterdataCheckerTest, NoCacheDownloadsCachesAndOffersTheBundle) {
  const std::string hash = PublishWorld();
  ASSERT_EQ(hash.size(), 64u);
  EXPECT_EQ(MasterdataChecker::StorageFileUrl(), Config::CommonFileStorageUrl() + "/Masterdata/{0}/masterdata");

  const Run run = Check();
  EXPECT_EQ(run.initialized, 1);
  EXPECT_EQ(run.failed, 0);
  EXPECT_EQ(run.checker->LastDownload(), Outcome::Downloaded);
  EXPECT_TRUE(GameDatabase::NewMasterdataLoaded);
  EXPECT_TRUE(MasterdataChecker::IsLocalMasterdataMode());
  EXPECT_EQ(MasterdataChecker::Instance(), run.checker);
  EXPECT_EQ(host->RequestCount(RequestPath(hash)), 1);
  // The body is stored byte for byte: the cache file is the published file.
  EXPECT_EQ(run.checker->MasterdataPath(), CacheFile().string());
  EXPECT_EQ(lv::engine::File::ReadAllText(CacheFile()), lv::engine::File::ReadAllText(Published(hash)));

  // The database receives every entry of the world, each with the published hash as its version.
  ASSERT_TRUE(MasterdataChecker::IsLocalMasterdataMode());
  const auto objects = MasterdataChecker::LocalMasterdataObjects();
  ASSERT_TRUE(objects.has_value());
  const std::vector<SubStorageData> world = MasterdataBundle::ReadFolder(World());
  ASSERT_EQ(objects->size(), world.size());
  for (std::size_t i = 0; i < world.size(); ++i) {
    EXPECT_EQ((*objects)[i].collection, world[i].collection);
    EXPECT_EQ((*objects)[i].key, world[i].key);
    EXPECT_EQ((*objects)[i].value, world[i].value);
    EXPECT_EQ((*objects)[i].version, hash);
  }

  // After the database's Clear the version is gone; the bundle is read again from the file and its
  // entries carry no version.
  MasterdataChecker::ClearLocalMasterdata();
  EXPECT_FALSE(MasterdataChecker::GetVersion().has_value());
  const auto again = MasterdataChecker::LocalMasterdataObjects();
  ASSERT_TRUE(again.has_value());
  ASSERT_EQ(again->size(), world.size());
  for (const auto& object : *again) EXPECT_FALSE(object.version.has_value());
}

TEST_F(MasterdataCheckerTest, CacheWithThePublishedHashIsUsedWithoutARequest) {
  const std::string hash = PublishWorld();
  std::filesystem::copy_file(Published(hash), CacheFile());
  lv::test::LogCapture log;

  const Run run = Check();
  EXPECT_EQ(run.initialized, 1);
  EXPECT_FALSE(run.checker->LastDownload().has_value());
  EXPECT_FALSE(GameDatabase::NewMasterdataLoaded);
  EXPECT_TRUE(host->Requests().empty());
  EXPECT_TRUE(log.Contains(" (local) vs (remote), isEqual: True"));
  const auto entries = run.checker->GetBulkStorage();
  ASSERT_TRUE(entries.has_value());
  EXPECT_EQ(*entries, MasterdataBundle::ReadFolder(World()));
  EXPECT_EQ(MasterdataChecker::GetVersion(), hash);
}

// The check reads a matching cache's entries as it decrypts it; the first take gets them, a later
// one reads the held bytes again, and a matching cache that holds no bundle still fails its take
// with the error line.
TEST_F(MasterdataCheckerTest, EntriesReadAtTheCheckAreTakenOnceAndTheHeldBundleReadsTheSameAfter) {
  const std::string hash = PublishWorld();
  std::filesystem::copy_file(Published(hash), CacheFile());
  const Run run = Check();
  ASSERT_FALSE(run.checker->LastDownload().has_value());
  const std::vector<SubStorageData> world = MasterdataBundle::ReadFolder(World());
  for (int take = 0; take < 2; ++take) {
    SCOPED_TRACE(take);
    const auto entries = run.checker->GetBulkStorage();
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(*entries, world);
  }

  const std::string notJson = DataStorageVersionHelper::EncryptData(lv::AsBytes(std::string_view("not json")));
  Write(CacheFile(), notJson);
  PublishHash(HashOfText(notJson));
  host->ClearRequests();
  const Run again = Check();
  EXPECT_FALSE(again.checker->LastDownload().has_value());
  EXPECT_TRUE(host->Requests().empty());
  lv::test::LogCapture log;
  EXPECT_FALSE(again.checker->GetBulkStorage().has_value());
  EXPECT_TRUE(log.Contains("error! no bulkData ..."));
}

TEST_F(MasterdataCheckerTest, CacheThatDiffersFromThePublishedHashIsReplaced) {
  struct Case {
    const char* name;
    std::string cache;
  };
  const std::vector<Case> cases = {
      {"an older bundle", DataStorageVersionHelper::EncryptData(lv::AsBytes(std::string_view("[]")))},
      {"a corrupt file", "this is not base64 at all"},
      {"an empty file", ""},
  };
  const std::string hash = PublishWorld();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(CacheFile(), c.cache);
    host->ClearRequests();
    const Run run = Check();
    EXPECT_EQ(run.initialized, 1);
    EXPECT_EQ(run.checker->LastDownload(), Outcome::Downloaded);
    EXPECT_TRUE(GameDatabase::NewMasterdataLoaded);
    EXPECT_EQ(host->RequestCount(RequestPath(hash)), 1);
    EXPECT_EQ(DataStorageVersionHelper::GetHashOf(CacheFile()), hash);
    const auto entries = run.checker->GetBulkStorage();
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->size(), MasterdataBundle::ReadFolder(World()).size());
  }
}

// A body that is not the published bundle, and an HTTP error status, leave no cache and no bundle:
// the check still succeeds and the database reads server storage (every load a full one).
TEST_F(MasterdataCheckerTest, BodiesThatAreNotThePublishedBundleAreNeitherUsedNorCached) {
  const std::string good = MasterdataWorld::Publish(World(), ContentRoot(), "production", kAppVersion);
  const std::string goodBody = lv::engine::File::ReadAllText(Published(good));
  const std::string notJson = DataStorageVersionHelper::EncryptData(lv::AsBytes(std::string_view("not json")));
  const std::string garbage = "Zm9vYmFy";  // Base64, but not whole cipher blocks

  struct Case {
    const char* name;
    std::optional<std::string> published;  // the hash the remote configuration gives
    std::optional<std::string> body;       // stored at the published hash's path; none: nothing there
    std::optional<content::HostFault> fault;
    Outcome outcome;
  };
  content::HostFault serverError;
  serverError.kind = content::HostFault::Kind::Status;
  serverError.status = 503;
  content::HostFault corrupt;
  corrupt.kind = content::HostFault::Kind::Corrupt;
  const std::string otherHash = std::string(64, 'A');
  std::vector<Case> cases = {
      {"a body whose hash is not the published one", otherHash, goodBody, std::nullopt, Outcome::Rejected},
      {"a body corrupted on the way", good, std::nullopt, corrupt, Outcome::Rejected},
      {"a body that does not decrypt", HashOfText(garbage), garbage, std::nullopt, Outcome::Rejected},
      {"a body that decrypts to no bundle", HashOfText(notJson), notJson, std::nullopt, Outcome::Rejected},
      {"a published hash in lowercase", "", std::nullopt, std::nullopt, Outcome::Rejected},
      {"nothing published at the path (404)", std::string(64, 'B'), std::nullopt, std::nullopt, Outcome::NotPublished},
      {"a server error status", good, std::nullopt, serverError, Outcome::NotPublished},
  };
  // The lowercase form of the good hash: the host serves the good body at that path.
  std::string lower = good;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  cases[4].published = lower;
  cases[4].body = goodBody;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDatabase::NewMasterdataLoaded = false;
    Write(CacheFile(), "stale");
    if (c.body) Write(Published(*c.published), *c.body);
    host->ClearFaults();
    host->ClearRequests();
    if (c.fault) host->AddFault(RequestPath(*c.published), *c.fault);
    PublishHash(c.published);
    lv::test::LogCapture log;

    const Run run = Check();
    EXPECT_EQ(run.initialized, 1);
    EXPECT_EQ(run.failed, 0);
    EXPECT_EQ(run.checker->LastDownload(), c.outcome);
    EXPECT_TRUE(GameDatabase::NewMasterdataLoaded);
    EXPECT_FALSE(lv::engine::File::Exists(CacheFile()));
    EXPECT_FALSE(run.checker->GetBulkStorage().has_value());
    EXPECT_EQ(host->RequestCount(RequestPath(*c.published)), 1);
  }
}

// No entry, or an entry that is no hash (it would become a segment of the address): the download
// is tried with an empty last segment and the database falls back to server storage.
TEST_F(MasterdataCheckerTest, NoUsableEntryForTheVersionTriesAnEmptyHashAndFallsBackToServerStorage) {
  (void)MasterdataWorld::Publish(World(), ContentRoot(), "production", kAppVersion);
  for (const std::optional<std::string>& published :
       {std::optional<std::string>(), std::optional<std::string>("../../../Static/Npcs.json")}) {
    SCOPED_TRACE(published.value_or("(none)"));
    PublishHash(published);
    Write(CacheFile(), "stale");
    lv::test::LogCapture log;

    const Run run = Check();
    EXPECT_TRUE(log.Contains("NO masterdata version defined for 1.4.0!"));
    EXPECT_EQ(run.initialized, 1);
    ASSERT_TRUE(run.checker->LastDownload().has_value());
    EXPECT_NE(*run.checker->LastDownload(), Outcome::Downloaded);
    EXPECT_NE(*run.checker->LastDownload(), Outcome::Failed);
    EXPECT_FALSE(lv::engine::File::Exists(CacheFile()));
    EXPECT_FALSE(MasterdataChecker::GetVersion().has_value());
    EXPECT_EQ(MasterdataChecker::GetMasterdataVersion(kAppVersion, "production").path, "production/1.4.0/");
    for (const std::string& path : host->Requests()) EXPECT_EQ(path.find(".."), std::string::npos) << path;
  }
}

TEST_F(MasterdataCheckerTest, NoAnswerOrABrokenTransferFailsTheCheck) {
  for (const bool down : {false, true}) {
    SCOPED_TRACE(down ? "host down" : "connection cut");
    const std::string hash = PublishWorld();
    Write(CacheFile(), "stale");
    host->ClearFaults();
    if (down) {
      host->Stop();
    } else {
      content::HostFault cut;
      cut.kind = content::HostFault::Kind::CutConnection;
      cut.cutAfterBytes = 10;
      host->AddFault(RequestPath(hash), cut);
    }
    GameDatabase::NewMasterdataLoaded = true;
    const Run run = Check();
    EXPECT_EQ(run.initialized, 0);
    EXPECT_EQ(run.failed, 1);
    EXPECT_EQ(run.checker->LastDownload(), Outcome::Failed);
    EXPECT_FALSE(GameDatabase::NewMasterdataLoaded);  // false from the start of each check
    EXPECT_FALSE(lv::engine::File::Exists(CacheFile()));
  }
}

TEST_F(MasterdataCheckerTest, AnErrorInsideTheCheckCallsOnInitializeFailed) {
  (void)PublishWorld();
  // A folder where the cache file belongs: the verified download cannot be written there.
  std::filesystem::create_directories(CacheFile() / "inside");
  lv::test::LogCapture log;
  const Run run = Check();
  EXPECT_EQ(run.initialized, 0);
  EXPECT_EQ(run.failed, 1);
  EXPECT_TRUE(log.Contains("The master-data check failed: "));
  EXPECT_EQ(host->Requests().size(), 1u);
  EXPECT_FALSE(run.checker->GetBulkStorage().has_value());
}

TEST_F(MasterdataCheckerTest, ProgressIsReportedWithOneDecimalOnceTheLengthIsKnown) {
  // A bundle big enough to take several polls when sent slowly.
  std::string big = "[";
  for (int i = 0; i < 400; ++i) big += std::string(i ? "," : "") + "{\"n\":" + std::to_string(i) + "}";
  big += "]";
  Write(World() / "Static" / "Plants.json", big);
  const std::string hash = PublishWorld();
  host->SetThrottle(2048, std::chrono::milliseconds(60));

  const Run run = Check();
  EXPECT_EQ(run.initialized, 1);
  EXPECT_EQ(run.checker->LastDownload(), Outcome::Downloaded);
  ASSERT_FALSE(run.labels.empty());
  const std::regex oneDecimal("^[0-9]+\\.[0-9]$");
  float previous = -1.0f;
  for (const std::string& label : run.labels) {
    EXPECT_TRUE(std::regex_match(label, oneDecimal)) << label;
    const float value = std::stof(label);
    EXPECT_GE(value, previous);
    EXPECT_LE(value, 100.0f);
    previous = value;
  }
}

}  // namespace
}  // namespace Lumaville::masterdata_checker_test
