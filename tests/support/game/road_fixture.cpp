// The road's fixtures (tests/app/road_fixture.hpp), built once for every suite that uses them.
#include "app/road_fixture.hpp"

#include <chrono>
#include <optional>
#include <variant>

#include "app/client_environment.hpp"
#include "app/client_player_load_steps.hpp"
#include "driver/client_road.hpp"
#include "driver/client_text_view.hpp"
#include "app/client_wiring.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/remote_config_manager.hpp"
#include "app/remote_world.hpp"
#include "app/setting_manager.hpp"
#include "content/addressable_helper.hpp"
#include "content/addressable_update_dependency_cache.hpp"
#include "core/config.hpp"
#include "core/localization_hooks.hpp"
#include "core/main_game_message.hpp"
#include "world/match/match_player_manager.hpp"
#include "minigame/selfie_area.hpp"
#include "social/club/club_manager.hpp"
#include "world/travel_controller.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "core/navigation_hooks.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "dialog/tutorial_controller.hpp"
#include "dialog/ui_guide_popup.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "services/net/world_gateway.hpp"
#include "app/device_environment.hpp"
#include "net/social_sign_in_managers.hpp"

namespace Lumaville::test {

// The statics are cleared before SetUpRoad, because clearing them afterwards would also drop the
// save settings it makes.
RoadFixture::RoadFixture() {
  ResetRoadState();
  SetUpRoad();
}

RoadFixture::~RoadFixture() { ResetRoadState(); }

// Stop comes first, while the engine and the world still exist, because ending a client run loads
// a scene and ticks the loop. The device goes before the world whose services it was built from.
void RoadFixture::TearDown() {
  Stop();
  device.reset();
  world.reset();
  EngineFixture::TearDown();
}

// Touches only static state and none of the fixture's members, so it can run before the world is
// made, between two client runs and after TearDown.
void RoadFixture::ResetRoadState() {
  lv::engine::Debug::SetLogEnabled(true);
  GameDatabase::ResetForTests();
  MasterdataChecker::ResetForTests();
  SceneNavigator::ResetForTests();
  NavigationHooks::ResetForTests();
  NavigatorState::ResetForTests();
  // The device-account sign-in configures the sign-in it is handed once a process: an earlier
  // suite's sign-in is not this client's.
  GoogleSigninManager::ResetForTests();
  LocalizationHooks::ResetForTests();
  LocalizationSystem::ResetForTests();
  AddressableHelper::ResetForTests();
  AddressableUpdateDependencyCache::ResetForTests();
  NetworkEnvironment::ResetForTests();
  NetworkService::ResetRequestHooksForTests();
  NetworkService::SetSession(std::nullopt);
  NakamaService::Reset();
  FirebasePlatform::ResetForTests();
  RemoteConfigManager::Instance().Reset();
  Config::Reset();
  Config::SetSettings(ConfigSettings{});
  TimeUtils::ResetForTests();
  MainGameController::ResetForTests();
  PlayerHub::ResetForTests();
  PlayerData::ResetForTests();
  ClientPlayerLoadSteps::ResetForTests();
  MainGameMessageState::ResetForTests();
  NavigatorFeatures::Install(nullptr);
  SelfieArea::ResetForTests();
  TravelController::ResetForTests();
  ClubManager::ResetForTests();
  // A plain static without a reset of its own, so it is assigned directly.
  MatchPlayerManager::gameMode = GameMode::MainGame;
  RestartEvent::ResetForTests();
  LocalSaveManager::ResetSettings();
  SettingManager::ResetForTests();
  TutorialPanel::ResetForTests();
  UiGuidePopup::ResetForTests();
}

void RoadFixture::SetUpRoad(const std::string& folder) {
  lv::engine::Application::SetVersion(kAppVersion);
  LocalSaveSettings save;
  // A low count keeps the key derivation quick.
  save.iterations = 1000;
  LocalSaveManager::SetSettings(save);
  MakeWorld(folder);
}

// Can be called again within a test to change worlds. The old device and world are gone before the
// new world is built, so two worlds never have the same folder open through this fixture.
void RoadFixture::MakeWorld(const std::string& folder, bool newWorld) {
  device.reset();
  world.reset();
  LocalWorldSettings settings;
  settings.folder = dataDir.Path() / folder;
  settings.newWorld = newWorld;
  // The sign-in providers' key the world and a device over the network share.
  settings.providerKey = kProviderKey;
  world = std::make_unique<LocalWorld>(settings);
  device = std::make_unique<DeviceEnvironment>(world->Services());
}

// Gives up after 60000 ticks: 1000 s on the virtual clock, and about 30 s of real pauses at 500
// microseconds each. Observe runs before done() on each check, so a popup or question is dealt
// with first and done() sees the state after the answer.
bool RoadFixture::WaitFor(const std::function<bool()>& done) {
  return lv::test::TickUntil(
      Loop(),
      [this, &done] {
        Observe();
        return done();
      },
      1.0 / 60, 60000, std::chrono::microseconds(500));
}

// Collects the values without their names, in the order of the events and their parameters. A
// parameter that does not hold a string is skipped, since get_if answers null for it.
std::vector<std::string> RoadFixture::InitializeValues() const {
  std::vector<std::string> values;
  for (const auto& event : analytics.EventsNamed("Initialize")) {
    for (const auto& parameter : event.Parameters) {
      if (const auto* text = std::get_if<std::string>(&parameter.Value)) values.push_back(*text);
    }
  }
  return values;
}

ClientRunFixture::ClientRunFixture() = default;

// Defined here, where the includes make the client's types complete, as a unique_ptr needs in
// order to destroy what it holds.
ClientRunFixture::~ClientRunFixture() = default;

// Starts a client on the world already made, either directly or through a gateway, and ends by
// loading the splash scene. Only the services behind the environment differ between the two ways;
// the wiring after that is shared. RunRoad then ticks the loop until the start-up ends.
void ClientRunFixture::Start() {
  lines.clear();
  if (overNetwork) {
    // A remote world from an earlier start goes before the gateway it was connected to.
    remote.reset();
    gateway.reset();
    gateway = std::make_unique<lv::services::net::WorldGateway>(lv::services::net::GatewayOptions(), world->Server(),
                                                                world->Server(), world->Routes());
    // The gateway is running before its address is read and the remote world is built on it.
    gateway->Start();
    RemoteWorldSettings settings;
    settings.url = gateway->Url();
    settings.deviceFolder = dataDir.Path() / "device";
    // The device's voice settings are the world's, as the application reads the same four
    // variables on both sides; a suite may give the device another key.
    settings.voice = world->Services().voiceSettings;
    settings.providerKey = kProviderKey;
    if (!remoteVoiceKey.empty()) settings.voice.key = remoteVoiceKey;
    remote = std::make_unique<RemoteWorld>(settings);
    // Replaces the device MakeWorld built, so that the client's device also uses the services that
    // go over the network.
    device = std::make_unique<DeviceEnvironment>(remote->Services());
    environment = EnvironmentOf(remote->Services(), *device, &analytics);
  } else {
    environment = EnvironmentOf(world->Services(), *device, &analytics);
  }
  WireClient(environment);
  lv::services::content::ContentSettings contentSettings;
  contentSettings.remoteUrl = environment.contentUrl + "/";
  contentSettings.inProcessHost = environment.contentHost;
  // Stop leaves this folder alone, so a second start in the same test finds what the first one
  // cached.
  contentSettings.cacheFolder = dataDir.Path() / "content-cache";
  contentSystem = std::make_unique<lv::services::content::ContentSystem>(contentSettings, Loop());
  // The road and the view write to the same list, so their lines stand in the order they were
  // produced. The list is cleared by Start and not by Stop, so it can still be read after the run.
  road = std::make_unique<ClientRoad>([this](const std::string& line) { lines.push_back(line); });
  view = std::make_unique<ClientTextView>(Scenes(), [this](const std::string& line) { lines.push_back(line); });
  Scenes().LoadScene(GameDatabaseAppHooks::kSplashScene);
}

// True means that one of three ends was reached: a start-up outcome, an alert with no button, or a
// request to quit. The caller has to check which one it was.
bool ClientRunFixture::RunRoad() {
  return WaitFor([] {
    // An alert without a confirm, cancel or close button cannot be answered, so the road would
    // wait on it until the ticks ran out. An alert with even one of them does not count as an end.
    const AlertPopupState& alert = NavigatorState::AlertPopup();
    const bool stopped =
        alert.IsShowing() && !alert.IsConfirmVisible() && !alert.IsCancelVisible() && !alert.IsCloseVisible();
    return MainGameController::StartupOutcome().has_value() || stopped || lv::engine::Application::IsQuitRequested();
  });
}

void ClientRunFixture::Observe() {
  // There is no view before Start or after Stop, and waiting then only ticks the loop.
  if (!view) return;
  view->Poll();
  // The popup has precedence: the road's question is tried only when no popup was answered, so one
  // call never answers both.
  if (!view->AnswerPopup(reader)) road->AnswerQuestion(reader);
}

void ClientRunFixture::Stop() {
  // The content system exists only between Start and Stop, so a second Stop, or the one from
  // TearDown when no client was started, does nothing.
  if (!contentSystem) return;
  MainGameController::ResetForTests();
  // The scenes go, as when the client exits.
  Scenes().RegisterScene("Exit", [](lv::engine::Scene&) {});
  Scenes().LoadScene("Exit");
  // Lets the scene change run while the view, the content system and the wiring are still there
  // for the scenes being left.
  Ticks(3);
  // With the view gone, Observe does nothing from here on.
  view.reset();
  road.reset();
  contentSystem.reset();
  UnwireClient();
  // The network forms go before their world's gateway, and the gateway before the world.
  remote.reset();
  // There is a gateway only if the run went over the network.
  if (gateway) gateway->Stop();
  gateway.reset();
  ResetRoadState();
  LocalSaveManager::ResetForTests();
  lv::engine::Application::ResetForTests();
  // The reset above clears the application's state, so the version and the save settings are given
  // again as SetUpRoad does. The world is kept, so another Start runs a fresh client against the
  // same world.
  lv::engine::Application::SetVersion(kAppVersion);
  LocalSaveSettings save;
  save.iterations = 1000;
  LocalSaveManager::SetSettings(save);
}

}  // namespace Lumaville::test
