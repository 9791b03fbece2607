#pragma once
// The road's fixture: the embedded world in the test's data folder, the client's analytics, a
// wait that leaves the world's threads real time each tick, and the start-up events recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/client_environment.hpp"
#include "engine/application.hpp"
#include "player/local_save_manager.hpp"
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville::test {

class RoadFixture : public lv::test::EngineFixture {
 protected:
  static constexpr const char* kAppVersion = "0.1.0";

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
