#pragma once
// The road's fixture: the embedded world in the test's data folder, the client's analytics, a
// wait that leaves the world's threads real time each tick, and the start-up events recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/client_environment.hpp"
#include "app/client_road.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/remote_config_manager.hpp"
#include "app/setting_manager.hpp"
#include "content/addressable_helper.hpp"
#include "content/addressable_update_dependency_cache.hpp"
#include "core/config.hpp"
#include "core/localization_hooks.hpp"
#include "core/main_game_message.hpp"
#include "minigame/selfie_area.hpp"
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
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "support/engine_fixture.hpp"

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
    MainGameMessageState::ResetForTests();
    NavigatorFeatures::ResetForTests();
    SelfieArea::ResetForTests();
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

}  // namespace Lumaville::test
