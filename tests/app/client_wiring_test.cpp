// The client wired as the application wires it: every slot and registry of the layers is filled,
// each by the filler the composition root names; a slot left at its default fails here.
#include "app/client_wiring.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/client_player_load_steps.hpp"
#include "server/local_world.hpp"
#include "app/setting_manager.hpp"
#include "app/startup_sequence.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/content_hooks.hpp"
#include "core/localization_hooks.hpp"
#include "core/navigation_hooks.hpp"
#include "core/ui_framework_hooks.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database_hooks.hpp"
#include "data/masterdata_checker.hpp"
#include "data/player_state_hooks.hpp"
#include "engine/application.hpp"
#include "engine/graphics.hpp"
#include "engine/prefab_registry.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "player/mail.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_server.hpp"
#include "player/player_social.hpp"
#include "player/social_services.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/remoteconfig/remote_config.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/effects/vfx_const.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"
#include "../../apps/lumaville/world_environment.hpp"

namespace Lumaville::client_wiring_test {
namespace {

class ClientWiringTest : public lv::test::EngineFixture {
 protected:
  ClientWiringTest() {
    ResetAll();
    lv::engine::Application::SetVersion("0.1.0");
    LocalSaveSettings save;
    save.iterations = 1000;
    LocalSaveManager::SetSettings(save);
    LocalWorldSettings settings;
    settings.folder = dataDir.Path() / "world";
    settings.persist = false;
    world = std::make_unique<LocalWorld>(settings);
    environment = EnvironmentOf(*world, &analytics);
  }
  ~ClientWiringTest() override {
    UnwireClient();
    world.reset();
    ResetAll();
  }

  static void ResetAll() {
    LocalizationHooks::ResetForTests();
    LocalizationSystem::ResetForTests();
    SceneNavigator::ResetForTests();
    NavigationHooks::ResetForTests();
    ContentHooks::ResetForTests();
    UiFrameworkHooks::ResetForTests();
    ParticleFactory::ResetForTests();
    NetworkEnvironment::ResetForTests();
    NetworkService::ResetRequestHooksForTests();
    NetworkService::SetSession(std::nullopt);
    NakamaService::Reset();
    FirebasePlatform::ResetForTests();
    ConfigStorage::SetReader(nullptr);
    Config::Reset();
    Config::SetSettings(ConfigSettings{});
    MasterdataChecker::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerServer::ResetForTests();
    PlayerStateHooks::ResetForTests();
    PlayerHub::ResetForTests();
    PlayerSocial::ResetForTests();
    PlayerData::ResetForTests();
    Mail::ResetForTests();
    StartupSequence::SetPlayerLoader(nullptr);
    ClientPlayerLoadSteps::ResetForTests();
    SettingManager::ResetForTests();
    LocalSaveManager::ResetSettings();
  }

  lv::services::analytics::LocalAnalytics analytics;
  std::unique_ptr<LocalWorld> world;
  ClientEnvironment environment;
};

TEST_F(ClientWiringTest, EverySlotIsFilledByItsFiller) {
  // The defaults that a filled slot replaces.
  const IPlayerServer* defaultPlayerServer = &PlayerServer::Get();
  const ISocialServer* defaultSocialServer = &SocialServices::Server();
  const ICommunityParts* defaultCommunityParts = &SocialServices::CommunityParts();
  const IMailServer* defaultMailServer = &MailServer::Get();

  WireClient(environment);

  // Texts and the language: the localization system and the settings.
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, {{"wiring_probe", "probe"}});
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, {{"wiring_probe", "probe"}});
  EXPECT_EQ(LocalizationHooks::GetText("wiring_probe"), "probe") << "LocalizationHooks text lookup";
  EXPECT_EQ(LocalizationHooks::GetLanguage(), lv::engine::SystemLanguage::Thai) << "LocalizationHooks language getter";
  EXPECT_TRUE(LocalizationHooks::StoreLanguage(lv::engine::SystemLanguage::Thai)) << "LocalizationHooks language setter";

  // The navigator closes nodes and shows the alerts; the restart goes to the splash scene.
  SceneNavigator::OpenNode("wiring_probe");
  NavigationHooks::CloseCurrentNode();
  EXPECT_TRUE(SceneNavigator::Nodes().empty()) << "NavigationHooks node closer";
  UIAlertPopupData alert;
  alert.message = "probe";
  NavigationHooks::ShowMessagePopup(alert);
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "NavigationHooks message popup";
  {
    lv::test::LogCapture log;
    SceneNavigator::RestartGame();
    EXPECT_TRUE(log.Contains("The game cannot restart: there is no splash scene to return to"))
        << "SceneNavigator game restarter";
  }

  // The NPC names of the master data's skins.
  EXPECT_TRUE(LocalizationSystem::HasNpcSkinNameLookup()) << "LocalizationSystem NPC skin name";

  // Content: the content system loads and releases the templates.
  EXPECT_TRUE(ContentHooks::HasPrefabLoader());
  EXPECT_TRUE(ContentHooks::HasHandleReleaser());
  EXPECT_TRUE(UiFrameworkHooks::HasParticleReturner()) << "UiFrameworkHooks particle returner";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(std::string(ParticleFactory::ParticlePath) + VfxConst::LevelupVfxId))
      << "the effect templates";
  EXPECT_TRUE(lv::engine::Graphics::HasShader(Orvenic::Hollowmere::Avatar::MaskPartAvatar::kBlitShaderName))
      << "Graphics avatar part blit shader";

  // The platform services of the environment.
  const FirebasePlatform platform = FirebasePlatform::Installed();
  EXPECT_EQ(platform.identity, environment.identity);
  EXPECT_EQ(platform.functions, environment.functions);
  EXPECT_EQ(platform.crashReporter, environment.crashReporter.get());
  EXPECT_EQ(platform.deviceInfo, environment.deviceInfo);
  world->Reachability()->Set(lv::services::device::NetworkReachability::NotReachable);
  EXPECT_FALSE(NetworkEnvironment::IsInternetReachable()) << "NetworkEnvironment reachability";
  NetworkEnvironment::ReportLine("wiring probe");
  bool reported = false;
  for (const auto& line : world->CrashReporter()->Lines()) reported = reported || line == "wiring probe";
  EXPECT_TRUE(reported) << "NetworkEnvironment crash reporter";

  // The game server's client, the session restore and the configuration reader.
  EXPECT_NE(NakamaService::client(), nullptr);
  {
    lv::test::LogCapture log;
    auto restore = NetworkService::RestoreSession();
    ASSERT_TRUE(TickUntil([&restore] { return restore.IsCompleted(); }));
    EXPECT_FALSE(log.Contains("No session restore is installed")) << "NetworkService session restorer";
  }
  EXPECT_TRUE(ConfigStorage::HasReader());

  // The master data: the content host, the published version (once the remote configuration is
  // fetched), the database's hooks.
  EXPECT_EQ(Config::CommonFileStorageUrl(), environment.contentUrl);
  {
    auto check = environment.remoteConfig->CheckAndFixDependenciesAsync();
    ASSERT_TRUE(TickUntil([&check] { return check.IsCompleted(); }));
    auto fetch = environment.remoteConfig->FetchAndActivateAsync();
    ASSERT_TRUE(TickUntil([&fetch] { return fetch.IsCompleted(); }));
  }
  EXPECT_TRUE(MasterdataChecker::GetMasterdataVersion(Config::ApplicationVersion(), Config::ServerString()).hash)
      << "MasterdataChecker version lookup";
  const GameDatabaseHooks::Installed database = GameDatabaseHooks::InstalledHooks();
  EXPECT_TRUE(database.storageReader);
  EXPECT_TRUE(database.progressReporter);
  EXPECT_TRUE(database.gameRestarter);
  EXPECT_TRUE(database.timeEventLogger);

  // The player: its servers, its state for the data layer, its social parts and its load.
  EXPECT_NE(&PlayerServer::Get(), defaultPlayerServer) << "PlayerServer";
  EXPECT_NE(&SocialServices::Server(), defaultSocialServer) << "SocialServices::Server";
  EXPECT_NE(&SocialServices::CommunityParts(), defaultCommunityParts) << "SocialServices::CommunityParts";
  EXPECT_NE(&MailServer::Get(), defaultMailServer) << "MailServer";
  EXPECT_NO_THROW(PlayerSocial::Community()) << "the player's social components";
  EXPECT_TRUE(PlayerHub::HasLoadStep("SubscribeRestart")) << "PlayerHub load step";
  PlayerData::Metadata.IsGameMaster = true;
  PlayerData::PlayerInfo.IsGameMaster = true;
  EXPECT_TRUE(PlayerStateHooks::IsDeveloper()) << "PlayerStateHooks";
  EXPECT_TRUE(StartupSequence::HasPlayerLoader());
}

TEST_F(ClientWiringTest, UnwiringDropsTheLinksIntoTheEnvironment) {
  WireClient(environment);
  UnwireClient();
  EXPECT_EQ(NakamaService::client(), nullptr);
  EXPECT_EQ(FirebasePlatform::Installed().identity, nullptr);
  EXPECT_FALSE(MasterdataChecker::GetMasterdataVersion(Config::ApplicationVersion(), Config::ServerString()).hash);
}

}  // namespace
}  // namespace Lumaville::client_wiring_test
