// The master-data road as the client wires it: the game database loads through the installed hooks
// (the network facade's batch read of the in-process server, the checker's bundle from a loopback
// content host, the configuration sync, start-up progress, the navigator's popup, the restart and
// analytics), from one world folder that seeds both the server and the bundle.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/firebase_analytics_manager.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/localization_hooks.hpp"
#include "core/navigation_hooks.hpp"
#include "data/configuration_container.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/masterdata_checker.hpp"
#include "server/masterdata_world.hpp"
#include "engine/application.hpp"
#include "engine/file_io.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/network_service.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/local_content_host.hpp"
#include "services/gameserver/local_server.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::masterdata_load_test {
namespace {

namespace gs = lv::services::gameserver;
namespace content = lv::services::content;

constexpr const char* kAppVersion = "2.0.1";

class MasterdataLoadTest : public lv::test::EngineFixture {
 protected:
  MasterdataLoadTest() {
    ResetAll();
    lv::engine::Application::SetVersion(kAppVersion);

    service.Init("https", "game.example.test", 443, server);
    NakamaService::client()->SetTimeout(std::chrono::hours(1));
    NakamaService::client()->SetRandomSource(gs::SeededRandomSource(7));
    NetworkService::SetSession(server.AuthenticateCustom("custom-masterdata", std::nullopt, true, {}));

    // What main wires.
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    GameDatabaseAppHooks::Install([this] { ++restarts; });
    FirebaseAnalyticsManager::SetService(&analytics);
    SceneNavigator::InstallHooks();

    BuildWorld();
    seeded = MasterdataWorld::SeedLocalServer(server, World());
  }
  ~MasterdataLoadTest() override { ResetAll(); }

  void TearDown() override {
    host.reset();
    EngineFixture::TearDown();
  }

  void ResetAll() {
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    FirebaseAnalyticsManager::SetService(nullptr);
    MasterdataChecker::ResetForTests();
    SceneNavigator::ResetForTests();
    NavigationHooks::ResetForTests();
    LocalizationHooks::ResetForTests();
    lv::test::ResetTexts();
    MainGameController::ResetForTests();
    ConfigStorage::SetReader(nullptr);
    NetworkService::SetSession(std::nullopt);
    NakamaService::Reset();
    GameDatabase::NewMasterdataLoaded = false;
    Config::Reset();
    Config::SetSettings(ConfigSettings{});
    MasterdataCipherSettings::Reset();
  }

  std::filesystem::path World() const { return dataDir.Path() / "world"; }
  std::filesystem::path ContentRoot() const { return dataDir.Path() / "cdn"; }

  // The shipped world, and an empty object for every key the database asks for that it lacks yet,
  // so that the test follows whatever the shipped folder holds.
  void BuildWorld() {
    std::filesystem::copy(MasterdataBundle::SourceTreeFolder(), World(), std::filesystem::copy_options::recursive);
    StorageRequestList requests;
    GameDatabase::Instance().GetStorageObjectDatas(requests);
    for (const auto& request : requests) {
      const std::filesystem::path file = World() / request->collection() / (request->key() + ".json");
      if (!lv::engine::File::Exists(file)) {
        std::filesystem::create_directories(file.parent_path());
        lv::engine::File::WriteAllText(file, "{}");
      }
      requestedKeys.insert(request->key());
    }
  }

  template <class Done>
  bool TickUntilReal(Done done) {
    return lv::test::TickUntil(Loop(), done, 1.0 / 60, 20000, std::chrono::microseconds(500));
  }

  bool Load() {
    auto task = GameDatabase::Instance().LoadAllGameData();
    EXPECT_TRUE(TickUntilReal([&task] { return task.IsCompleted(); }));
    Tick();  // the failure popup is posted to the main thread
    return task.GetResult();
  }

  // Publishes the world on a loopback content host and runs the title scene's check to its end.
  std::shared_ptr<MasterdataChecker> CheckAgainstTheContentHost() {
    std::filesystem::create_directories(ContentRoot());
    const std::string hash = MasterdataWorld::Publish(World(), ContentRoot(), "production", kAppVersion);
    if (!host) host.emplace(ContentRoot());
    ConfigSettings settings;
    settings.commonFileStorageUrl = host->BaseUrl().substr(0, host->BaseUrl().size() - 1);
    Config::SetSettings(settings);
    MasterdataChecker::SetVersionLookup(
        [hash](const std::string& appVersion) -> std::optional<std::string> {
          if (appVersion == kAppVersion) return hash;
          return std::nullopt;
        });
    auto checker = MasterdataChecker::Create([] {}, [] {}, [](const std::string&) {});
    EXPECT_TRUE(TickUntilReal([&checker] { return checker->IsDone(); }));
    return checker;
  }

  // The feature record of the world's "TicketFeatures" file, as the container reads it.
  ConfigurationData WorldFeatures() const {
    return lv::json::Parse<ConfigurationData>(
        lv::engine::File::ReadAllText(World() / "Static" / "TicketFeatures.json"));
  }

  int BulkReads() const {
    // Every storage read of the load except the configuration sync's single read.
    return server.RequestCount(gs::operation::ReadStorage) - configReads;
  }

  gs::LocalServer server;
  NakamaService service;
  lv::services::analytics::LocalAnalytics analytics;
  std::optional<content::LocalContentHost> host;
  std::set<std::string> requestedKeys;
  std::size_t seeded = 0;
  int restarts = 0;
  int configReads = 1;
};

// The loaded state that does not depend on which containers exist: the feature record, the server
// configuration, progress at the end of the database step and the load-time event.
void ExpectLoaded(const MasterdataLoadTest& test, const ConfigurationData& features) {
  auto staticData = GameDatabase::Instance().ConfigurationContainer().staticData();
  ASSERT_NE(staticData, nullptr);
  EXPECT_EQ(lv::json::WriteText(*staticData), lv::json::WriteText(features));
  EXPECT_TRUE(GameDatabase::Instance().isInitialized());
  EXPECT_TRUE(GameDatabase::storageInit.empty());
  const float end = 2.0f / 15.0f + (31.0f / 34.0f) / 15.0f;
  EXPECT_FLOAT_EQ(MainGameController::initializePercent(), end);
  (void)test;
}

TEST_F(MasterdataLoadTest, WholeLoadFromTheLocalServerReadsSevenGroupsAndSyncsTheConfiguration) {
  EXPECT_GE(seeded, requestedKeys.size());
  lv::test::LogCapture log;
  ASSERT_TRUE(Load());
  EXPECT_EQ(BulkReads(), 7);
  EXPECT_EQ(log.Count("Convert Json storage successful: Static."), 34);
  EXPECT_EQ(log.Count("Couldn't find result storage"), 0);
  ExpectLoaded(*this, WorldFeatures());

  // The configuration document came from the world's Configs/ServerConfigs through the server.
  const ConfigData expected = lv::json::Parse<ConfigData>(
      lv::engine::File::ReadAllText(World() / "Configs" / "ServerConfigs.json"));
  EXPECT_EQ(lv::json::WriteText(Config::data()), lv::json::WriteText(expected));

  const auto events = analytics.EventsNamed("GameDataBaseInitializeTime");
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events[0].Parameters.size(), 1u);
  EXPECT_EQ(events[0].Parameters[0].Name, "time_sec");
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
}

TEST_F(MasterdataLoadTest, WholeLoadFromTheBundleMakesNoBulkRead) {
  auto checker = CheckAgainstTheContentHost();
  ASSERT_EQ(checker->LastDownload(), MasterdataChecker::DownloadOutcome::Downloaded);
  lv::test::LogCapture log;
  ASSERT_TRUE(Load());
  EXPECT_EQ(BulkReads(), 0);
  EXPECT_EQ(log.Count("Convert Json storage successful: Static."), 34);
  ExpectLoaded(*this, WorldFeatures());
  // The load cleared the checker's bundle and hash.
  EXPECT_FALSE(MasterdataChecker::GetVersion().has_value());
}

TEST_F(MasterdataLoadTest, ServerStorageAndTheBundleServeTheSameObjects) {
  // The shipped folder as it is, whatever files it holds.
  gs::LocalServer shipped;
  MasterdataWorld::SeedLocalServer(shipped, MasterdataBundle::SourceTreeFolder());
  const std::string bundleFile = (dataDir.Path() / "shipped-masterdata").string();
  MasterdataBundle::PackFolder(MasterdataBundle::SourceTreeFolder(), bundleFile);
  const auto plain = DataStorageVersionHelper(bundleFile).ReadLocalMasterdata();
  ASSERT_TRUE(plain.has_value());
  const auto entries = MasterdataBundle::FromBytes(*plain);
  ASSERT_TRUE(entries.has_value());
  ASSERT_FALSE(entries->empty());

  std::vector<gs::StorageObjectId> ids;
  for (const SubStorageData& entry : *entries) {
    gs::StorageObjectId id;
    id.Collection = entry.collection;
    id.Key = entry.key;
    ids.push_back(id);
  }
  const std::vector<gs::StorageObject> objects = shipped.AdminReadStorage(ids);
  ASSERT_EQ(objects.size(), entries->size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE((*entries)[i].collection + "/" + (*entries)[i].key);
    EXPECT_EQ(objects[i].Collection, (*entries)[i].collection);
    EXPECT_EQ(objects[i].Key, (*entries)[i].key);
    EXPECT_EQ(objects[i].Value, (*entries)[i].value);
    EXPECT_EQ(objects[i].PermissionRead, gs::kStoragePublicRead);
  }

  // And through the client's facade, as the database reads them from the fixture's server.
  const std::vector<SubStorageData> world = MasterdataBundle::ReadFolder(World());
  std::vector<StorageObjectId> wanted;
  for (const SubStorageData& entry : world) wanted.push_back(StorageObjectId{entry.collection, entry.key});
  auto read = GameDatabaseStorage::ReadStorageObjectsAsync(wanted);
  ASSERT_TRUE(TickUntilReal([&read] { return read.IsCompleted(); }));
  const auto viaFacade = read.GetResult();
  ASSERT_TRUE(viaFacade.has_value());
  ASSERT_EQ(viaFacade->size(), world.size());
  for (std::size_t i = 0; i < world.size(); ++i) {
    EXPECT_EQ((*viaFacade)[i].collection, world[i].collection);
    EXPECT_EQ((*viaFacade)[i].key, world[i].key);
    EXPECT_EQ((*viaFacade)[i].value, world[i].value);
    EXPECT_TRUE((*viaFacade)[i].version.has_value());
  }
}

TEST_F(MasterdataLoadTest, FailedGroupReadShowsTheRestartPopupAndTheRestartedLoadTakesEverything) {
  // The third group's object is missing: its read brings back fewer objects than asked.
  gs::StorageObjectId achievements;
  achievements.Collection = "Static";
  achievements.Key = "Achievements";
  const std::vector<gs::StorageObject> kept = server.AdminReadStorage({achievements});
  ASSERT_EQ(kept.size(), 1u);
  server.AdminDeleteStorage({achievements});
  lv::test::UseTexts(
      lv::test::MarkedTexts({"title_error_popup", "system_init_remote_data_error", "game_setting_return_to_title"}, "T:"));

  lv::test::LogCapture log;
  EXPECT_FALSE(Load());
  EXPECT_EQ(server.RequestCount(gs::operation::ReadStorage), 3);  // later groups are not read
  EXPECT_TRUE(log.Contains("Cannot read storage of these values: (Static, Achievements)"));
  EXPECT_FALSE(GameDatabase::Instance().isInitialized());
  EXPECT_TRUE(GameDatabase::storageInit.empty());  // the failed load kept no versions
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  const UIAlertPopupData& popup = NavigatorState::AlertPopup().alertPopupData();
  EXPECT_EQ(popup.title, "T:title_error_popup");
  EXPECT_EQ(popup.message, "T:system_init_remote_data_error");
  EXPECT_EQ(popup.confirm, "T:game_setting_return_to_title");
  EXPECT_FALSE(popup.canClose);
  EXPECT_FALSE(NavigatorState::DismissPopup());
  EXPECT_EQ(restarts, 0);
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_EQ(restarts, 1);

  // After the restart the object is back: the load reads all seven groups and converts every
  // object, also those whose version did not change since the failed attempt.
  gs::StorageObjectWrite restore;
  restore.Collection = "Static";
  restore.Key = "Achievements";
  restore.Value = kept[0].Value;
  restore.PermissionRead = gs::kStoragePublicRead;
  restore.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage("", {restore});
  server.ClearRequestLog();
  log.Clear();
  ASSERT_TRUE(Load());
  EXPECT_EQ(BulkReads(), 7);
  EXPECT_EQ(log.Count("Convert Json storage successful: Static."), 34);
  ExpectLoaded(*this, WorldFeatures());
}

// The configuration container is the 21st container: a server configuration that cannot be synced
// fails its initialisation, and the popup counts the twenty containers initialised before it.
TEST_F(MasterdataLoadTest, FailedInitialisationCountsTheContainersBeforeItInThePopup) {
  gs::StorageObjectWrite broken;
  broken.Collection = "Configs";
  broken.Key = "ServerConfigs";
  broken.Value = R"({"system":{"auctionReset":"0 20 * * *"}})";  // no "player" section
  broken.PermissionRead = gs::kStoragePublicRead;
  broken.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage("", {broken});
  lv::test::UseTexts({{"system_init_data_error", "Data error {0}"}});

  EXPECT_FALSE(Load());
  EXPECT_FALSE(GameDatabase::Instance().isInitialized());
  EXPECT_TRUE(GameDatabase::storageInit.empty());
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Data error 0020");
  // Progress went up to the failing container and stopped there.
  EXPECT_FLOAT_EQ(MainGameController::initializePercent(), 2.0f / 15.0f + (21.0f / 34.0f) / 15.0f);
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(analytics.EventsNamed("GameDataBaseInitializeTime").empty());
}

// A bundle read after its version was cleared carries no versions. A database that never completed
// a load must still convert and hand over every object, never succeed with empty containers; once
// it holds them, a versionless object counts as unchanged.
TEST_F(MasterdataLoadTest, VersionlessBundleIsTakenWholeByADatabaseThatHoldsNothing) {
  auto checker = CheckAgainstTheContentHost();
  checker->Clear();
  ASSERT_FALSE(MasterdataChecker::GetVersion().has_value());
  lv::test::LogCapture log;
  ASSERT_TRUE(Load());
  EXPECT_EQ(BulkReads(), 0);
  EXPECT_EQ(log.Count("Convert Json storage successful: Static."), 34);
  EXPECT_EQ(log.Count("Initialize storage successful: Static."), 34);
  ExpectLoaded(*this, WorldFeatures());

  // New master data came (a full load), the bundle is read again without versions: nothing is
  // converted again and the containers keep what they hold.
  GameDatabase::NewMasterdataLoaded = true;
  log.Clear();
  ASSERT_TRUE(Load());
  EXPECT_EQ(log.Count("Convert Json storage successful: Static."), 0);
  ExpectLoaded(*this, WorldFeatures());
}

}  // namespace
}  // namespace Lumaville::masterdata_load_test
