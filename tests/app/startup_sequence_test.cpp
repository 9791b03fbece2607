// The client's start-up against the embedded local world in a temp data folder: a first run signs
// a new guest in, connects the socket and loads every container; a second run of the client (a new
// world read back from the same folder) restores the saved session; a failing step prints its error
// and stops the run.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_database_app_hooks.hpp"
#include "app/local_world.hpp"
#include "app/startup_sequence.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/localization_hooks.hpp"
#include "core/navigation_hooks.hpp"
#include "core/time_utils.hpp"
#include "data/configuration_container.hpp"
#include "data/data_storage_version_helper.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/master_data_hooks.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/application.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/gameserver/server_api.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/scene_navigator.hpp"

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
    ConfigurationHooks::ResetForTests();
    MasterdataChecker::ResetForTests();
    MasterDataHooks::ResetForTests();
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
  }

  // One start of the client: a world read from the data folder, the hooks, the sequence.
  void Start(const std::string& folder = "world") {
    LocalWorldSettings settings;
    settings.folder = dataDir.Path() / folder;
    world = std::make_unique<LocalWorld>(settings);
    StartupSequence::Install(*world, &analytics);
    // The virtual clock runs far ahead of real time: no request may time out on it.
    NakamaService::client()->SetTimeout(std::chrono::hours(1));
    lines.clear();
    sequence = std::make_unique<StartupSequence>(*world, [this](const std::string& line) { lines.push_back(line); });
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
    StartupSequence::Uninstall();
    world.reset();
    GameDatabase::ResetForTests();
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

  lv::services::analytics::LocalAnalytics analytics;
  std::unique_ptr<LocalWorld> world;
  std::unique_ptr<StartupSequence> sequence;
  std::vector<std::string> lines;
};

TEST_F(StartupSequenceTest, AFirstRunSignsInANewGuestConnectsTheSocketAndInitialisesEveryContainer) {
  Start();
  lv::test::LogCapture log;
  ASSERT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
  const StartupSequence::Summary& summary = sequence->summary();
  EXPECT_TRUE(summary.completed);
  EXPECT_FALSE(summary.restoredSession);
  EXPECT_EQ(world->Server().RequestCount(op::AuthenticateCustom), 1);

  // Signed in, with the account loaded and the socket up.
  ASSERT_TRUE(NakamaService::session().has_value());
  EXPECT_FALSE(NetworkService::GetMainPlayerUserId().empty());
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
  EXPECT_FALSE(summary.playerLoaded);

  // One line per step, in order, then the summary; no credential in any of them.
  const std::vector<std::string> starts = {"Remote configuration:", "Sign-in: new guest account", "Socket: connected",
                                           "Master data:", "Game database: 31 containers of 7 load groups", "Server time:",
                                           "Server configuration: synced", "Player:", "Start-up complete:"};
  ASSERT_EQ(lines.size(), starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
  const gs::Session session = *NakamaService::session();
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(session.AuthToken), std::string::npos);
    EXPECT_EQ(line.find(session.RefreshToken), std::string::npos);
  }
}

TEST_F(StartupSequenceTest, ASecondRunRestoresTheSavedSessionInsteadOfMakingANewAccount) {
  Start();
  ASSERT_TRUE(RunSequence());
  const std::string userId = NetworkService::GetMainPlayerUserId();
  for (int i = 0; i < 3; ++i) Tick();  // the posted saves of the tokens
  Stop();

  Start();
  EXPECT_TRUE(world->LoadedSavedState());
  ASSERT_TRUE(RunSequence()) << (lines.empty() ? "" : lines.back());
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

TEST_F(StartupSequenceTest, AFailedStepPrintsItsErrorAndStopsTheRun) {
  struct Case {
    const char* what;
    std::function<void(LocalWorld&)> breakIt;
    StartupSequence::Step step;
    const char* errorPart;
  };
  const Case cases[] = {
      {"the remote configuration cannot be fetched",
       [](LocalWorld& w) { w.RemoteConfig().FailFetch("the configuration host is down"); },
       StartupSequence::Step::RemoteConfig, "the configuration host is down"},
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
  // Each case has its own world; none before the last saves a session.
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
