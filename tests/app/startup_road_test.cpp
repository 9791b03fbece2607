// The client's start on its road against the embedded world in a temp data folder, as the
// application runs it: a first run signs a new guest in, connects the socket, syncs the clock and
// loads every container before the main scene's prompts end; a second run of the client (a new
// world read back from the same folder) restores the saved session and loads the player; a lost
// identity store is recovered with the saved session, and a damaged save store leads to a new sign-in; the restart goes
// back to the splash with the socket closed and the player reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/client_player_load_steps.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/resume_handle.hpp"
#include "content/in_game_color_const.hpp"
#include "core/navigation_hooks.hpp"
#include "core/restart_event.hpp"
#include "data/game_database.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/records/level_records.hpp"
#include "data/stamina_and_exp_data_container.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/encrypted_prefs.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "net/nakama_authentication.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "road_fixture.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/server_api.hpp"
#include "services/identity/local_identity_service.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui_state/navigator_state.hpp"
#include "server/local_world.hpp"
#include "app/device_environment.hpp"
#include "services/crash/local_crash_reporter.hpp"

namespace Lumaville::startup_road_test {
namespace {

namespace gs = lv::services::gameserver;
namespace op = lv::services::gameserver::operation;

// Each case runs twice: against the world in the process and against the same world served on a
// loopback gateway, so that the two transports cannot differ unnoticed.
class StartupRoadTest : public test::ClientRunFixture, public testing::WithParamInterface<bool> {
 protected:
  StartupRoadTest() { overNetwork = GetParam(); }
  // Writes the record the player load reads ("Metadata"/"PlayerInfo") for the user, as the
  // server's set-up of an account does.
  void SeedPlayerRecords(const std::string& userId, std::string_view record) {
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = std::string(PlayerData::playerInfoCollectionId);
    writes[0].Key = std::string(PlayerData::playerInfoKeyId);
    writes[0].Value = std::string(record);
    world->Server().AdminWriteStorage(userId, writes);
  }
  // A completed start that signed a new guest in; the account's user id, with the session saved.
  std::string FirstRunOfANewAccount() {
    Start();
    EXPECT_TRUE(RunRoad()) << Lines();
    EXPECT_EQ(MainGameController::StartupOutcome(), true) << Lines();
    const std::string userId = NetworkService::GetMainPlayerUserId();
    for (int i = 0; i < 3; ++i) Tick();  // the posted saves of the tokens
    return userId;
  }
  // The client exits and the world goes; the next start reads the data folder again.
  void Restart() {
    Stop();
    MakeWorld("world");
  }
  static std::size_t Containers() {
    std::size_t containers = 0;
    for (const auto& group : GameDatabase::Instance().containerList()) containers += group.size();
    return containers;
  }
};

TEST_P(StartupRoadTest, AFirstRunSignsInANewGuestConnectsTheSocketAndInitialisesEveryContainer) {
  lv::test::LogCapture log;
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  // Signed in, with the account loaded and the socket up.
  ASSERT_TRUE(NakamaService::session().has_value());
  EXPECT_FALSE(NetworkService::GetMainPlayerUserId().empty());
  EXPECT_EQ(analytics.UserId(), NetworkService::GetMainPlayerUserId()) << "the sign-in sets analytics up";
  EXPECT_EQ(device->CrashReporter()->UserId(), NetworkService::GetMainPlayerUserId());
  EXPECT_TRUE(NetworkService::IsSocketConnected());

  // Every container took its objects; the clock was synced before anything read it.
  EXPECT_TRUE(GameDatabase::Instance().isInitialized());
  // The load groups hold 31 of the 32 containers (character creation reads its own file).
  EXPECT_EQ(Containers(), 31u);
  EXPECT_EQ(log.Count("Something is wrong with InitializeContainers"), 0);
  EXPECT_NE(GameDatabase::Instance().ConfigurationContainer().staticData(), nullptr);
  EXPECT_EQ(log.Count("serverSyncedTime is not init!!!"), 0);
  EXPECT_TRUE(PlayerData::IsInitialized);

  // No credential in anything the client printed.
  const gs::Session session = *NakamaService::session();
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(session.AuthToken), std::string::npos);
    EXPECT_EQ(line.find(session.RefreshToken), std::string::npos);
  }
}

TEST_P(StartupRoadTest, WithTheWorldsContentTheColoursAndTheMixerAreReadyAfterTheStart) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  EXPECT_TRUE(InGameColor::InGameColorConst::isInitailize()) << "the database's player tables awaited the colours";
  EXPECT_NE(InGameColor::InGameColorConst::Active(), lv::engine::Color::clear());
  ASSERT_NE(SoundManager::Instance()->mainMixer(), nullptr);
  EXPECT_NEAR(*SoundManager::Instance()->mainMixer()->GetFloat("bgmVol"), -6.0206f, 1e-3f) << "the default volume";
  Stop();
  InGameColor::InGameColorConst::ResetForTests();
}

TEST_P(StartupRoadTest, ASecondRunRestoresTheSavedSessionAndLoadsThePlayer) {
  const std::string userId = FirstRunOfANewAccount();
  ASSERT_FALSE(userId.empty());
  SeedPlayerRecords(userId, R"({"profile": {"gender": 2, "description": "hello"}})");
  Restart();

  Start();
  EXPECT_TRUE(world->LoadedSavedState());
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  EXPECT_TRUE(Printed("> Start")) << "the title's start button of a restored session: " << Lines();
  EXPECT_EQ(world->Server().RequestCount(op::AuthenticateCustom), 0);
  EXPECT_TRUE(PlayerData::IsInitialized);
  EXPECT_EQ(PlayerData::UserId, userId);
  EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "hello");
  // The load subscribed the player's reset to the restart.
  EXPECT_EQ(ClientPlayerLoadSteps::PendingRestartResets(), 1);
}

// A returning guest whose saved session has expired signs in again to its own account: the world
// takes its identity user's id only with the id token the client asks its identity for.
TEST_P(StartupRoadTest, ASecondRunAfterTheSessionExpiredSignsInAgainWithTheIdentitysToken) {
  const std::string userId = FirstRunOfANewAccount();
  ASSERT_FALSE(userId.empty());
  Restart();
  // Two hours on, on the client's clock: past the session token's hour, within the refresh token's
  // thirty days.
  const std::int64_t later = NakamaAuthentication::Now() + 2 * 3600;
  NakamaAuthentication::SetClock([later] { return later; });
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  NakamaAuthentication::SetClock({});
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  EXPECT_TRUE(Printed("> Start")) << Lines();
  EXPECT_EQ(world->Server().RequestCount(op::AuthenticateCustom), 1);
  EXPECT_EQ(NetworkService::GetMainPlayerUserId(), userId);
}

// The client's restart against the world: from the end of the prompts (signed in, socket up,
// player loaded) back to the splash scene with the socket closed and the loaded player reset,
// although a later subscriber throws.
TEST_P(StartupRoadTest, TheRestartClosesTheSocketResetsThePlayerAndEndsAtTheSplash) {
  FirstRunOfANewAccount();
  ASSERT_TRUE(NetworkService::IsSocketConnected());
  ASSERT_TRUE(PlayerData::IsInitialized);
  ASSERT_NE(MainGameController::Instance(), nullptr);
  RestartEvent::Add([] { throw std::runtime_error("a module that is gone"); });
  NavigationHooks::RestartGame();
  ASSERT_TRUE(WaitFor([] { return !SceneNavigator::Instance()->IsRestarting(); }));
  EXPECT_EQ(Scenes().GetActiveScene()->name(), "Splash");
  EXPECT_EQ(MainGameController::Instance(), nullptr) << "the main scene is gone";
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Unknown) << "the next main scene starts there";
  EXPECT_FALSE(ResumeHandle::IsResumeOnMaingamePrompt());
  EXPECT_FALSE(NetworkService::IsSocketConnected());
  EXPECT_FALSE(PlayerData::IsInitialized) << "the player's reset ran before the throwing subscriber";
  EXPECT_EQ(ClientPlayerLoadSteps::PendingRestartResets(), 0);
  EXPECT_TRUE(PrintedStart("Popup: Error | The game could not restart: a module that is gone"))
      << "the can't-restart popup of the throwing subscriber: " << Lines();
}

TEST_P(StartupRoadTest, TheLevelRatioOfALoadedPlayerComesFromTheShippedLevelTable) {
  const std::string userId = FirstRunOfANewAccount();
  SeedPlayerRecords(userId, R"({"profile": {"gender": 2}, "baseLevel": {"level": 3, "exp": 200}})");
  Restart();
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();

  // Level 3 with 200 experience, against the requirement the shipped table gives level 3.
  const LevelData* level = GameDatabase::Instance().StaminaAndExpDataContainer().GetBaseLevelData(3);
  ASSERT_NE(level, nullptr);
  ASSERT_GT(level->expRequirment, 0u);
  EXPECT_EQ(PlayerData::LevelAndExp.Level(), 3);
  EXPECT_FLOAT_EQ(PlayerData::LevelAndExp.GetRatioExpToNextLevel(), 200.0f / static_cast<float>(level->expRequirment));
  EXPECT_EQ(NetworkService::GetMainPlayerUserId(), userId);
  EXPECT_EQ(Containers(), 31u);
}

// The identity service's store lost between two starts of a device that was signed in: missing, or
// damaged (which stops the world until it is started with --new-world, which moves it aside): the
// saved session, which the game server verifies, brings the account back under a new guest
// identity; a saved session that proves nothing (here expired) leaves a new guest. Each start says
// what it found and did, in the log and in a toast.
TEST_P(StartupRoadTest, ALostIdentityStoreRecoversTheAccountOnlyWithAValidSavedSession) {
  // Over the network the device keeps its signed-in user itself: the world's lost store neither
  // reaches the client's recovery nor refuses an expired session's user yet.
  if (overNetwork) GTEST_SKIP() << "differs over the network: the world's lost identity store is not seen by the client";
  struct Case {
    const char* name;
    bool damaged;         // else missing
    bool sessionExpired;  // the saved session proves nothing
  };
  const Case cases[] = {
      {"damaged", true, false},
      {"missing", false, false},
      {"damaged, expired session", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string firstUserId = FirstRunOfANewAccount();
    SeedPlayerRecords(firstUserId, R"({"profile": {"gender": 1, "description": "kept"}})");
    Stop();
    const std::filesystem::path store = dataDir.Path() / "world" / "identity" / "users.db";
    device.reset();
    world.reset();
    for (const std::filesystem::path& file : lv::services::identity::LocalIdentityService::StoreFiles(store)) {
      std::filesystem::remove(file);
    }
    if (c.damaged) {
      lv::engine::File::WriteAllText(store, "{ not a store");
      EXPECT_THROW(MakeWorld("world"), lv::services::gameserver::StateFileError);
    }
    // The world's own line, before the client's splash switches the players' log off.
    lv::engine::Debug::SetLogEnabled(true);
    lv::test::LogCapture worldLog;
    MakeWorld("world", c.damaged);
    if (c.damaged) {
      ASSERT_EQ(world->MovedAside().size(), 1u);
      EXPECT_EQ(world->MovedAside().front().filename().string().rfind("users.db.damaged-", 0), 0u);
      EXPECT_EQ(worldLog.Count("the old store is kept as " + world->MovedAside().front().string()), 1);
    }
    // Past the refresh token's thirty days, on the client's clock.
    if (c.sessionExpired) NakamaAuthentication::SetClock([] { return std::int64_t{4102444800}; });

    Start();
    ASSERT_TRUE(RunRoad()) << Lines();
    NakamaAuthentication::SetClock({});
    ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
    const std::string secondUserId = NetworkService::GetMainPlayerUserId();
    if (c.sessionExpired) {
      EXPECT_TRUE(Printed("Toast: " + std::string(NetworkService::kLostIdentityNotRecovered))) << Lines();
      EXPECT_TRUE(Printed("> Guest")) << "a new guest through the login button: " << Lines();
      EXPECT_NE(secondUserId, firstUserId);
    } else {
      EXPECT_TRUE(Printed("Toast: " + std::string(NetworkService::kLostIdentityRecovered))) << Lines();
      EXPECT_TRUE(Printed("> Start")) << "the recovered session's start button: " << Lines();
      EXPECT_EQ(secondUserId, firstUserId);
      EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "kept");
    }
    for (int i = 0; i < 3; ++i) Tick();
    Restart();

    // The next start restores the session it left, with no word of a lost sign-in.
    Start();
    ASSERT_TRUE(RunRoad()) << Lines();
    EXPECT_TRUE(Printed("> Start")) << Lines();
    EXPECT_EQ(NetworkService::GetMainPlayerUserId(), secondUserId);
    EXPECT_FALSE(PrintedStart("Toast: The sign-in of this device was lost")) << Lines();
    Restart();
  }
}

TEST_P(StartupRoadTest, AfterADamagedSaveStoreTheGuestSignsInToItsExistingAccount) {
  const std::string userId = FirstRunOfANewAccount();
  SeedPlayerRecords(userId, R"({"profile": {"gender": 1, "description": "kept"}})");
  Stop();
  // The save store holds the session's tokens: damaged, it is moved aside and starts empty.
  const std::filesystem::path store = lv::engine::EncryptedPrefs::DefaultFile();
  ASSERT_TRUE(std::filesystem::exists(store)) << store;
  lv::engine::File::WriteAllText(store, "damaged");
  MakeWorld("world");

  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  EXPECT_TRUE(Printed("> Guest")) << Lines();
  EXPECT_EQ(NetworkService::GetMainPlayerUserId(), userId);
  EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "kept");
}

TEST_P(StartupRoadTest, AGraphicBoardShippedActiveKeepsItsCachedMedia) {
  // The shipped boards: gb_town_square runs until 2099, gb_fishing_2406 ended in 2024.
  const std::filesystem::path cache = GraphicBoardConst::GetPath("gb_town_square", GraphicBoardType::image)->folder;
  std::filesystem::create_directories(cache);
  lv::engine::File::WriteAllText(cache / "gb_town_square.png", "picture");
  lv::engine::File::WriteAllText(cache / "gb_fishing_2406.mp4", "video");
  lv::test::LogCapture log;
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_TRUE(GameDatabase::Instance().isInitialized());
  EXPECT_EQ(log.Count("serverSyncedTime is not init!!!"), 0);
  EXPECT_TRUE(std::filesystem::exists(cache / "gb_town_square.png"));
  EXPECT_FALSE(std::filesystem::exists(cache / "gb_fishing_2406.mp4"));
  GraphicBoardData board;
  EXPECT_TRUE(GameDatabase::Instance().InteractableObjectDataContainer().TryGetGraphicBoardDataByItemId("board_town_01", board));
  EXPECT_EQ(board.id, "gb_town_square");
}

// The checks' failures the fault switches do not cover stop the road at their alert, short of
// the title: missing device services show their reason without a button.
TEST_P(StartupRoadTest, MissingDeviceServicesStopTheRoadAtTheirAlert) {
  // The network form of the remote configuration does not carry the dependency status yet.
  if (overNetwork) GTEST_SKIP() << "differs over the network: the dependency status does not cross the wire";
  world->RemoteConfig().SetDependencyStatus(lv::services::remoteconfig::DependencyStatus::UnavailableMissing);
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  EXPECT_FALSE(MainGameController::StartupOutcome().has_value()) << Lines();
  EXPECT_FALSE(Printed("Scene: StartGame")) << Lines();
  bool reason = false;
  for (const auto& line : lines) reason = reason || line.find("01:UnavailableMissing") != std::string::npos;
  EXPECT_TRUE(reason) << Lines();
}

INSTANTIATE_TEST_SUITE_P(Transports, StartupRoadTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OverTheNetwork" : "InProcess");
                         });

}  // namespace
}  // namespace Lumaville::startup_road_test
