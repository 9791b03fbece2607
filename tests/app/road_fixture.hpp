#pragma once
// The road's fixture: the embedded world in the test's data folder, the client's analytics, a
// wait that leaves the world's threads real time each tick, and the start-up events recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/client_environment.hpp"
#include "app/client_player_load_steps.hpp"
#include "app/client_road.hpp"
#include "app/client_text_view.hpp"
#include "app/client_wiring.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/remote_config_manager.hpp"
#include "app/setting_manager.hpp"
#include "content/addressable_helper.hpp"
#include "content/addressable_update_dependency_cache.hpp"
#include "core/config.hpp"
#include "core/localization_hooks.hpp"
#include "core/main_game_message.hpp"
#include "app/match/match_player_manager.hpp"
#include "minigame/selfie_area.hpp"
#include "world/travel_controller.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "core/navigation_hooks.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "support/engine_fixture.hpp"
#include "../../apps/lumaville/world_environment.hpp"

namespace Lumaville::test {

class RoadFixture : public lv::test::EngineFixture {
 protected:
  static constexpr const char* kAppVersion = "0.1.0";

  // Each test starts and ends with nothing left of an earlier client, with the road set up.
  RoadFixture() {
    ResetRoadState();
    SetUpRoad();
  }
  ~RoadFixture() override { ResetRoadState(); }

  void TearDown() override {
    Stop();
    world.reset();
    EngineFixture::TearDown();
  }
  // The client exits (a suite's own stop).
  virtual void Stop() {}

  // Forgets what a start of the client left in the process: the log switch the splash turns off,
  // the database, the navigator, the texts, content, the facade, the settings and the clock.
  static void ResetRoadState() {
    lv::engine::Debug::SetLogEnabled(true);
    GameDatabase::ResetForTests();
    MasterdataChecker::ResetForTests();
    SceneNavigator::ResetForTests();
    NavigationHooks::ResetForTests();
    NavigatorState::ResetForTests();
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
    NavigatorFeatures::ResetForTests();
    SelfieArea::ResetForTests();
    TravelController::ResetForTests();
    MatchPlayerManager::gameMode = GameMode::MainGame;
    RestartEvent::ResetForTests();
    LocalSaveManager::ResetSettings();
    SettingManager::ResetForTests();
  }

  // The client's version and a quick save store, then the world in <data folder>/<folder> (after
  // the suite's resets, which forget both).
  void SetUpRoad(const std::string& folder = "world") {
    lv::engine::Application::SetVersion(kAppVersion);
    LocalSaveSettings save;
    save.iterations = 1000;
    LocalSaveManager::SetSettings(save);
    MakeWorld(folder);
  }
  void MakeWorld(const std::string& folder) {
    world.reset();
    LocalWorldSettings settings;
    settings.folder = dataDir.Path() / folder;
    world = std::make_unique<LocalWorld>(settings);
  }

  // Ticks until done; the identity, game server and content host answer on their own threads.
  bool WaitFor(const std::function<bool()>& done) {
    return lv::test::TickUntil(
        Loop(),
        [this, &done] {
          Observe();
          return done();
        },
        1.0 / 60, 60000, std::chrono::microseconds(500));
  }
  // Runs once a tick of WaitFor (a suite keeps what the screen showed).
  virtual void Observe() {}

  // The values of the "Initialize" events in their order.
  std::vector<std::string> InitializeValues() const {
    std::vector<std::string> values;
    for (const auto& event : analytics.EventsNamed("Initialize")) {
      for (const auto& parameter : event.Parameters) {
        if (const auto* text = std::get_if<std::string>(&parameter.Value)) values.push_back(*text);
      }
    }
    return values;
  }

  lv::services::analytics::LocalAnalytics analytics;
  std::unique_ptr<LocalWorld> world;
  ClientEnvironment environment;
};

// One client against the fixture's world as the application runs it: the wiring, the content over
// the world's host, the road and the text view, every question answered by the script reader.
class ClientRunFixture : public RoadFixture {
 protected:
  // One start of the client: the wiring, the content over the world's host, the splash loaded.
  void Start() {
    lines.clear();
    environment = EnvironmentOf(*world, &analytics);
    WireClient(environment);
    lv::services::content::ContentSettings contentSettings;
    contentSettings.remoteUrl = environment.contentUrl + "/";
    contentSettings.cacheFolder = dataDir.Path() / "content-cache";
    contentSystem = std::make_unique<lv::services::content::ContentSystem>(contentSettings, Loop());
    road = std::make_unique<ClientRoad>([this](const std::string& line) { lines.push_back(line); });
    view = std::make_unique<ClientTextView>(Scenes(), [this](const std::string& line) { lines.push_back(line); });
    Scenes().LoadScene(GameDatabaseAppHooks::kSplashScene);
  }
  // Runs the road with every default until the main scene's start ends or a stopping alert shows.
  bool RunRoad() {
    return WaitFor([this] {
      const AlertPopupState& alert = NavigatorState::AlertPopup();
      const bool stopped =
          alert.IsShowing() && !alert.IsConfirmVisible() && !alert.IsCancelVisible() && !alert.IsCloseVisible();
      return MainGameController::StartupOutcome().has_value() || stopped || lv::engine::Application::IsQuitRequested();
    });
  }
  void Observe() override {
    if (!view) return;
    view->Poll();
    if (!view->AnswerPopup(reader)) road->AnswerQuestion(reader);
  }
  void Stop() override {
    if (!contentSystem) return;
    MainGameController::ResetForTests();
    // The scenes go, as when the client exits.
    Scenes().RegisterScene("Exit", [](lv::engine::Scene&) {});
    Scenes().LoadScene("Exit");
    Ticks(3);
    view.reset();
    road.reset();
    contentSystem.reset();
    UnwireClient();
    ResetRoadState();
    LocalSaveManager::ResetForTests();
    lv::engine::Application::ResetForTests();
    lv::engine::Application::SetVersion(kAppVersion);
    LocalSaveSettings save;
    save.iterations = 1000;
    LocalSaveManager::SetSettings(save);
  }
  bool Printed(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  bool PrintedStart(const std::string& start) const {
    return std::any_of(lines.begin(), lines.end(), [&start](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
  std::string Lines() const {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }

  std::unique_ptr<lv::services::content::ContentSystem> contentSystem;
  std::unique_ptr<ClientRoad> road;
  std::unique_ptr<ClientTextView> view;
  ScriptReader reader;
  std::vector<std::string> lines;
};

}  // namespace Lumaville::test
