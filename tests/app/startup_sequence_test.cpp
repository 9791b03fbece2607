// The client's start-up against the embedded local world in a temp data folder, wired as the
// application wires it: a first run signs a new guest in, connects the socket, syncs the clock and
// loads every container; a second run of the client (a new world read back from the same folder)
// restores the saved session and loads the player; a saved session whose identity is gone leads
// to a new sign-in; a failing step prints its error and stops the run.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/client_player_load_steps.hpp"
#include "app/client_wiring.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/setting_manager.hpp"
#include "server/local_world.hpp"
#include "app/startup_sequence.hpp"
#include "content/addressable_helper.hpp"
#include "content/in_game_color_const.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/localization_hooks.hpp"
#include "core/navigation_hooks.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "data/data_storage_version_helper.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/records/level_records.hpp"
#include "data/stamina_and_exp_data_container.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/application.hpp"
#include "engine/encrypted_prefs.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_server.hpp"
#include "player/social_services.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "services/gameserver/server_api.hpp"
#include "ui/sound/sound_manager.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "../../apps/lumaville/world_environment.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"

namespace Lumaville::startup_sequence_test {
namespace {

namespace gs = lv::services::gameserver;
namespace op = lv::services::gameserver::operation;

constexpr const char* kAppVersion = "0.1.0";

class StartupSequenceTest : public lv::test::EngineFixture {
 protected:
  StartupSequenceTest() {
    ResetAll();
    lv::engine::Application::SetVersion(kAppVersion);
    LocalSaveSettings save;
    save.iterations = 1000;
    LocalSaveManager::SetSettings(save);
  }
  ~StartupSequenceTest() override { ResetAll(); }

  void TearDown() override {
    Stop();
    EngineFixture::TearDown();
  }

  static void ResetAll() {
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    MasterdataChecker::ResetForTests();
    SceneNavigator::ResetForTests();
    NavigationHooks::ResetForTests();
    LocalizationHooks::ResetForTests();
    NetworkEnvironment::ResetForTests();
    NetworkService::ResetRequestHooksForTests();
    StartupProgress::ResetForTests();
    ConfigStorage::SetReader(nullptr);
    NetworkService::SetSession(std::nullopt);
    NakamaService::Reset();
    FirebasePlatform::ResetForTests();
    GameDatabase::NewMasterdataLoaded = false;
    Config::Reset();
    Config::SetSettings(ConfigSettings{});
    TimeUtils::ResetForTests();
    MasterdataCipherSettings::Reset();
    LocalSaveManager::ResetSettings();
    StartupSequence::SetPlayerLoader(nullptr);
    ClientPlayerLoadSteps::ResetForTests();
    RestartEvent::ResetForTests();
    PlayerHub::ResetForTests();
    PlayerServer::ResetForTests();
    PlayerData::ResetForTests();
    SettingManager::ResetForTests();
  }

  // One start of the client: a world read from the data folder, the hooks, the sequence.
  void Start(const std::string& folder = "world") {
    LocalWorldSettings settings;
    settings.folder = dataDir.Path() / folder;
    world = std::make_unique<LocalWorld>(settings);
    environment = EnvironmentOf(*world, &analytics);
    WireClient(environment);
    // The virtual clock runs far ahead of real time: no request may time out on it.
    NakamaService::client()->SetTimeout(std::chrono::hours(1));
    lines.clear();
    sequence = std::make_unique<StartupSequence>(environment, [this](const std::string& line) { lines.push_back(line); });
  }
  bool RunSequence() {
    auto task = sequence->Run();
    EXPECT_TRUE(lv::test::TickUntil(Loop(), [&task] { return task.IsCompleted(); }, 1.0 / 60, 60000,
                                    std::chrono::microseconds(500)));
    EXPECT_FALSE(task.IsFaulted());
    return task.GetResult();
  }
  // The client exits: its links into the world go, then the world, and every process-wide record
  // is read again on the next start (as a new process would).
  void Stop() {
    if (!world) return;
    sequence.reset();
    UnwireClient();
    world.reset();
    GameDatabase::ResetForTests();
    PlayerHub::ResetForTests();
    PlayerData::ResetForTests();
    // The process ends: its save store is closed and its settings forgotten.
    LocalSaveManager::ResetForTests();
    SettingManager::ResetForTests();
    MasterdataChecker::ResetForTests();
    NetworkService::ResetRequestHooksForTests();
    TimeUtils::ResetForTests();
  }

  bool Printed(const std::string& start) const {
    for (const auto& line : lines) {
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  }

  // Writes the records the player load reads ("Metadata"/"PlayerInfo") for the user, as the
  // server's set-up of an account does.
  void SeedPlayerRecords(const std::string& userId, std::string_view record) {
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = std::string(PlayerData::playerInfoCollectionId);
    writes[0].Key = std::string(PlayerData::playerInfoKeyId);
    writes[0].Value = std::string(record);
    world->Server().AdminWriteStorage(userId, writes);
  }

  // A first run that signs a new guest in and loads the player the server set up for the new
  // account; gives the account's user id with the session saved.
  std::string FirstRunOfANewAccount() {
    Start();
    EXPECT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
    EXPECT_TRUE(sequence->summary().playerLoaded);
    const std::string userId = NetworkService::GetMainPlayerUserId();
    for (int i = 0; i < 3; ++i) Tick();  // the posted saves of the tokens
    return userId;
  }

  lv::services::analytics::LocalAnalytics analytics;
  std::unique_ptr<LocalWorld> world;
  ClientEnvironment environment;
  std::unique_ptr<StartupSequence> sequence;
  std::vector<std::string> lines;
};

TEST_F(StartupSequenceTest, AFirstRunSignsInANewGuestConnectsTheSocketAndInitialisesEveryContainer) {
  Start();
  lv::test::LogCapture log;
  // The server sets the new account up; the player loads from its records.
  ASSERT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
  const StartupSequence::Summary& summary = sequence->summary();
  EXPECT_TRUE(summary.completed);
  EXPECT_FALSE(summary.failedStep.has_value());
  EXPECT_FALSE(summary.restoredSession);
  EXPECT_TRUE(summary.newAccount);
  EXPECT_EQ(world->Server().RequestCount(op::AuthenticateCustom), 1);

  // Signed in, with the account loaded and the socket up.
  ASSERT_TRUE(NakamaService::session().has_value());
  EXPECT_FALSE(NetworkService::GetMainPlayerUserId().empty());
  EXPECT_EQ(analytics.UserId(), NetworkService::GetMainPlayerUserId()) << "the sign-in sets analytics up";
  EXPECT_EQ(world->CrashReporter()->UserId(), NetworkService::GetMainPlayerUserId());
  EXPECT_EQ(summary.userName, NetworkService::GetMainPlayerUserName());
  EXPECT_TRUE(NetworkService::IsSocketConnected());
  EXPECT_TRUE(summary.socketConnected);

  // The bundle came from the content host, and every container took its objects.
  EXPECT_EQ(summary.masterdataDownload, MasterdataChecker::DownloadOutcome::Downloaded);
  EXPECT_TRUE(GameDatabase::Instance().isInitialized());
  // The load groups hold 31 of the 32 containers (character creation reads its own file).
  EXPECT_EQ(summary.containers, 31u);
  EXPECT_GT(summary.masterdataObjects, 0);
  // Every object asked for was handed to its container, or is named as missing from the world.
  EXPECT_EQ(log.Count("Initialize storage successful: Static.") + static_cast<int>(summary.missingObjects.size()),
            summary.masterdataObjects);
  EXPECT_EQ(log.Count("Couldn't find result storage"), static_cast<int>(summary.missingObjects.size()));
  EXPECT_EQ(log.Count("Something is wrong with InitializeContainers"), 0);
  EXPECT_NE(GameDatabase::Instance().ConfigurationContainer().staticData(), nullptr);

  EXPECT_TRUE(summary.serverTime.has_value());
  EXPECT_TRUE(summary.configurationSynced);
  EXPECT_TRUE(summary.playerLoaded);
  EXPECT_TRUE(PlayerData::IsInitialized);
  // The clock was synced before anything read it.
  EXPECT_EQ(log.Count("serverSyncedTime is not init!!!"), 0);

  // One line per step, in order (the clock before the master data), then the summary; no
  // credential in any of them.
  EXPECT_TRUE(sequence->summary().firstRun) << "nothing was stored on this device";
  const std::vector<std::string> starts = {"Content: no content system", "Settings: first run", "Remote configuration:", "Sign-in: new guest account", "Socket: connected",
                                           "Server time:", "Master data:", "Game database: 31 containers of 7 load groups",
                                           "Server configuration: synced", "Player: loaded", "Start-up complete: "};
  ASSERT_EQ(lines.size(), starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
  const gs::Session session = *NakamaService::session();
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(session.AuthToken), std::string::npos);
    EXPECT_EQ(line.find(session.RefreshToken), std::string::npos);
  }
}

TEST_F(StartupSequenceTest, WithTheWorldsContentTheColoursAndTheMixerAreReadyAfterTheStart) {
  Start();
  // The game's content from the world's host, as the client runs it.
  lv::services::content::ContentSettings contentSettings;
  contentSettings.remoteUrl = environment.contentUrl + "/";
  lv::services::content::ContentSystem content(contentSettings, Loop());
  lv::engine::Application::SetSystemMemorySizeOverride(4096);
  ASSERT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
  lv::engine::Application::SetSystemMemorySizeOverride(std::nullopt);

  EXPECT_TRUE(sequence->summary().contentReady);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Content: catalog lumaville-content ready");
  EXPECT_EQ(lines[1].rfind("Settings: first run, defaults; quality level 1, 60 fps, language 36", 0), 0u)
      << "a small device runs Medium: " << lines[1];
  EXPECT_TRUE(InGameColor::InGameColorConst::isInitailize()) << "the database's player tables awaited the colours";
  EXPECT_NE(InGameColor::InGameColorConst::Active(), lv::engine::Color::clear());
  ASSERT_NE(SoundManager::Instance()->mainMixer(), nullptr);
  EXPECT_NEAR(*SoundManager::Instance()->mainMixer()->GetFloat("bgmVol"), -6.0206f, 1e-3f) << "the default volume";
  Stop();
  InGameColor::InGameColorConst::ResetForTests();
  AddressableHelper::ResetForTests();
}

TEST_F(StartupSequenceTest, ASecondRunRestoresTheSavedSessionAndLoadsThePlayer) {
  const std::string userId = FirstRunOfANewAccount();
  ASSERT_FALSE(userId.empty());
  SeedPlayerRecords(userId, R"({"profile": {"gender": 2, "description": "hello"}})");
  Stop();

  Start();
  EXPECT_TRUE(world->LoadedSavedState());
  ASSERT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
  EXPECT_TRUE(sequence->summary().playerLoaded);
  EXPECT_TRUE(Printed("Player: loaded"));
  EXPECT_FALSE(sequence->summary().firstRun) << "the first run stored the settings";
  EXPECT_TRUE(Printed("Settings: stored"));
  EXPECT_TRUE(PlayerData::IsInitialized);
  EXPECT_EQ(PlayerData::UserId, userId);
  EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "hello");
  // The load subscribed the player's reset to the restart.
  EXPECT_EQ(ClientPlayerLoadSteps::PendingRestartResets(), 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("(restored session)"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("player loaded"), std::string::npos) << lines.back();
}

// The client's restart against the world: from the title's end (signed in, socket up, player
// loaded) back to the splash scene with the socket closed and the loaded player reset, although
// a later subscriber throws.
TEST_F(StartupSequenceTest, TheRestartClosesTheSocketResetsThePlayerAndEndsAtTheSplash) {
  FirstRunOfANewAccount();
  ASSERT_TRUE(NetworkService::IsSocketConnected());
  ASSERT_TRUE(PlayerData::IsInitialized);
  Scenes().RegisterScene("Splash", [](lv::engine::Scene&) {});
  RestartEvent::Add([] { throw std::runtime_error("a module that is gone"); });
  NavigationHooks::RestartGame();
  ASSERT_TRUE(lv::test::TickUntil(Loop(), [] { return !SceneNavigator::Instance()->IsRestarting(); }, 1.0 / 60,
                                  60000, std::chrono::microseconds(500)));
  EXPECT_EQ(Scenes().GetActiveScene()->name(), "Splash");
  EXPECT_FALSE(NetworkService::IsSocketConnected());
  EXPECT_FALSE(PlayerData::IsInitialized) << "the player's reset ran before the throwing subscriber";
  EXPECT_EQ(ClientPlayerLoadSteps::PendingRestartResets(), 0);
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "the can't-restart popup of the throwing subscriber";
  EXPECT_TRUE(SceneNavigator::GetNodeStack().empty());
}

TEST_F(StartupSequenceTest, TheLevelRatioOfALoadedPlayerComesFromTheShippedLevelTable) {
  const std::string userId = FirstRunOfANewAccount();
  SeedPlayerRecords(userId, R"({"profile": {"gender": 2}, "baseLevel": {"level": 3, "exp": 200}})");
  Stop();
  Start();
  ASSERT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());

  // Level 3 with 200 experience, against the requirement the shipped table gives level 3.
  const LevelData* level = GameDatabase::Instance().StaminaAndExpDataContainer().GetBaseLevelData(3);
  ASSERT_NE(level, nullptr);
  ASSERT_GT(level->expRequirment, 0u);
  EXPECT_EQ(PlayerData::LevelAndExp.Level(), 3);
  EXPECT_FLOAT_EQ(PlayerData::LevelAndExp.GetRatioExpToNextLevel(), 200.0f / static_cast<float>(level->expRequirment));
  EXPECT_TRUE(sequence->summary().restoredSession);
  EXPECT_EQ(world->Server().RequestCount(op::AuthenticateCustom), 0);
  EXPECT_EQ(NetworkService::GetMainPlayerUserId(), userId);
  EXPECT_TRUE(NetworkService::IsSocketConnected());
  EXPECT_TRUE(Printed("Sign-in: restored the saved session of "));
  // The cached bundle is the published one: nothing is downloaded again.
  EXPECT_FALSE(sequence->summary().masterdataDownload.has_value());
  EXPECT_EQ(sequence->summary().containers, 31u);
  EXPECT_TRUE(GameDatabase::Instance().isInitialized());
}

TEST_F(StartupSequenceTest, ASavedSessionWhoseIdentityIsGoneLeadsToANewSignIn) {
  const std::string firstUserId = FirstRunOfANewAccount();
  Stop();
  // The identity service's store is damaged: it is moved aside and the service starts empty.
  lv::engine::File::WriteAllText(dataDir.Path() / "world" / "identity" / "users.json", "{ not json");

  Start();
  EXPECT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
  const StartupSequence::Summary& summary = sequence->summary();
  // A new guest signed in, as the title does when the restore fails this way, and loaded.
  EXPECT_FALSE(summary.failedStep.has_value()) << summary.error;
  EXPECT_FALSE(summary.restoredSession);
  EXPECT_EQ(summary.abandonedRestore, "FirebaseCurrentUserNotFound");
  EXPECT_TRUE(Printed("Sign-in: the saved session could not be restored (FirebaseCurrentUserNotFound); signing in anew"));
  EXPECT_TRUE(summary.newAccount);
  const std::string secondUserId = NetworkService::GetMainPlayerUserId();
  EXPECT_FALSE(secondUserId.empty());
  EXPECT_NE(secondUserId, firstUserId);
  for (int i = 0; i < 3; ++i) Tick();
  Stop();

  // The next start restores the new session: the client never stays stuck on the lost identity.
  Start();
  EXPECT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
  EXPECT_TRUE(sequence->summary().restoredSession);
  EXPECT_EQ(NetworkService::GetMainPlayerUserId(), secondUserId);
}

TEST_F(StartupSequenceTest, AfterADamagedSaveStoreTheGuestSignsInToItsExistingAccountAndSaysSo) {
  const std::string userId = FirstRunOfANewAccount();
  SeedPlayerRecords(userId, R"({"profile": {"gender": 1, "description": "kept"}})");
  Stop();
  // The save store holds the session's tokens: damaged, it is moved aside and starts empty.
  const std::filesystem::path store = lv::engine::EncryptedPrefs::DefaultFile();
  ASSERT_TRUE(std::filesystem::exists(store)) << store;
  lv::engine::File::WriteAllText(store, "damaged");

  Start();
  ASSERT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
  const StartupSequence::Summary& summary = sequence->summary();
  EXPECT_FALSE(summary.restoredSession);
  EXPECT_FALSE(summary.newAccount);
  EXPECT_EQ(NetworkService::GetMainPlayerUserId(), userId);
  EXPECT_TRUE(Printed("Sign-in: guest signed in to its account "));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("(existing account)"), std::string::npos) << lines.back();
  EXPECT_EQ(lines.back().find("(new account)"), std::string::npos) << lines.back();
  EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "kept");
}

TEST_F(StartupSequenceTest, AGraphicBoardShippedActiveKeepsItsCachedMedia) {
  // The shipped boards: gb_town_square runs until 2099, gb_fishing_2406 ended in 2024.
  const std::filesystem::path cache = lv::engine::DataDirectory() / "cache";
  std::filesystem::create_directories(cache);
  lv::engine::File::WriteAllText(cache / "gb_town_square.png", "picture");
  lv::engine::File::WriteAllText(cache / "gb_fishing_2406.mp4", "video");
  Start();
  lv::test::LogCapture log;
  EXPECT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
  ASSERT_TRUE(GameDatabase::Instance().isInitialized());
  EXPECT_EQ(log.Count("serverSyncedTime is not init!!!"), 0);
  EXPECT_TRUE(std::filesystem::exists(cache / "gb_town_square.png"));
  EXPECT_FALSE(std::filesystem::exists(cache / "gb_fishing_2406.mp4"));
  GraphicBoardData board;
  EXPECT_TRUE(GameDatabase::Instance().InteractableObjectDataContainer().TryGetGraphicBoardDataByItemId("board_town_01", board));
  EXPECT_EQ(board.id, "gb_town_square");
}

TEST_F(StartupSequenceTest, AFailedStepPrintsItsErrorAndStopsTheRun) {
  struct Case {
    const char* what;
    std::function<void(LocalWorld&)> breakIt;
    StartupSequence::Step step;
    const char* errorPart;
  };
  const Case cases[] = {
      {"the remote configuration cannot be fetched",
       [](LocalWorld& w) { w.SetRemoteConfigUnreachable(true); },
       StartupSequence::Step::RemoteConfig, "(02:FetchDataFailed)"},
      {"the device services are missing",
       [](LocalWorld& w) {
         w.RemoteConfig().SetDependencyStatus(lv::services::remoteconfig::DependencyStatus::UnavailableMissing);
       },
       StartupSequence::Step::RemoteConfig, "(01:UnavailableMissing)"},
      {"the server is closed",
       [](LocalWorld& w) {
         WorldServerStatus closed;
         closed.open = false;
         closed.messageEn = "Back at noon";
         closed.messageTh = "Back at noon";
         w.SetServerStatus(closed);
       },
       StartupSequence::Step::RemoteConfig, "the server is closed: Back at noon"},
      {"the client is older than the server allows",
       [](LocalWorld& w) { w.SetMinimumClientVersion("0.2.0"); },
       StartupSequence::Step::RemoteConfig, "older than the server allows"},
      {"the identity service refuses the guest",
       [](LocalWorld& w) {
         w.Identity().FailNext(lv::services::identity::IdentityOperation::SignInAnonymously,
                               lv::services::identity::AuthError::Failure);
       },
       StartupSequence::Step::SignIn, "guest sign-in"},
      {"the server's clock fails",
       [](LocalWorld& w) {
         gs::Fault fault;
         fault.message = "clock broken";
         fault.code = 3;  // not retried
         w.Server().InjectFault(gs::RpcOperation("now"), fault);
       },
       StartupSequence::Step::ServerTime, "the server's clock did not answer with a time"},
  };
  // Each case has its own world; none saves a session.
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start("world-" + std::to_string(index++));
    c.breakIt(*world);
    EXPECT_FALSE(RunSequence());
    const StartupSequence::Summary& summary = sequence->summary();
    EXPECT_FALSE(summary.completed);
    EXPECT_EQ(summary.failedStep, c.step);
    EXPECT_NE(summary.error.find(c.errorPart), std::string::npos) << summary.error;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Start-up failed at the " + StartupSequence::StepName(c.step) + " step: " + summary.error);
    EXPECT_FALSE(Printed("Start-up complete"));
    Stop();
  }
}

}  // namespace
}  // namespace Lumaville::startup_sequence_test
