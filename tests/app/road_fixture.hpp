#pragma once
// The road's fixture: the embedded world in the test's data folder, the client's analytics, a
// wait that leaves the world's threads real time each tick, and the start-up events recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/client_environment.hpp"
#include "driver/client_text_view.hpp"
#include "services/analytics/local_analytics.hpp"
#include "support/engine_fixture.hpp"

namespace lv::services::content {
class ContentSystem;
}  // namespace lv::services::content

namespace lv::services::net {
class WorldGateway;
}  // namespace lv::services::net

namespace Lumaville {
class ClientRoad;
class DeviceEnvironment;
class LocalWorld;
class RemoteWorld;
}  // namespace Lumaville

namespace Lumaville::test {

class RoadFixture : public lv::test::EngineFixture {
 protected:
  static constexpr const char* kAppVersion = "0.1.0";
  static constexpr const char* kProviderKey = "road-fixture-provider-key";

  // The bodies are in tests/support/game/road_fixture.cpp (the suites of several folders use it),
  // which alone includes the client, the world and the services they reset.
  // Each test starts and ends with nothing left of an earlier client, with the road set up.
  RoadFixture();
  ~RoadFixture() override;

  void TearDown() override;
  // The client exits (a suite's own stop).
  virtual void Stop() {}

  // Forgets what a start of the client left in the process: the log switch the splash turns off,
  // the database, the navigator, the texts, content, the facade, the settings and the clock.
  static void ResetRoadState();

  // The client's version and a quick save store, then the world in <data folder>/<folder> (after
  // the suite's resets, which forget both).
  void SetUpRoad(const std::string& folder = "world");
  // The world and a device beside it; newWorld: a damaged file of the world is moved aside.
  void MakeWorld(const std::string& folder, bool newWorld = false);

  // Ticks until done; the identity, game server and content host answer on their own threads.
  bool WaitFor(const std::function<bool()>& done);
  // Runs once a tick of WaitFor (a suite keeps what the screen showed).
  virtual void Observe() {}

  // The values of the "Initialize" events in their order.
  std::vector<std::string> InitializeValues() const;

  lv::services::analytics::LocalAnalytics analytics;
  std::unique_ptr<LocalWorld> world;
  // This client's device, beside the world (it goes first).
  std::unique_ptr<DeviceEnvironment> device;
  ClientEnvironment environment;
};

// One client against the fixture's world as the application runs it: the wiring, the content over
// the world's host, the road and the text view, every question answered by the script reader.
// Over the network (`overNetwork`), each start serves the world on a loopback gateway and fills the
// client's environment from a RemoteWorld against it, with a device of its own, as
// `lumaville --server` does.
class ClientRunFixture : public RoadFixture {
 protected:
  ClientRunFixture();
  ~ClientRunFixture() override;

  // One start of the client: the wiring, the content over the world's host, the splash loaded.
  void Start();
  // Runs the road with every default until the main scene's start ends or a stopping alert shows.
  bool RunRoad();
  void Observe() override;
  void Stop() override;
  bool Printed(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  bool PrintedStart(const std::string& start) const {
    return std::any_of(lines.begin(), lines.end(), [&start](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
  std::string Lines() const {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }
  // Ticks until done or `frames` frames have passed, without the script's answers (a popup stays
  // open to be looked at).
  bool Frames(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Tick();
    return done();
  }

  bool overNetwork = false;
  // Over the network, the key the device signs its voice log-in with (empty: the world's).
  std::string remoteVoiceKey;
  std::unique_ptr<lv::services::net::WorldGateway> gateway;
  std::unique_ptr<RemoteWorld> remote;
  std::unique_ptr<lv::services::content::ContentSystem> contentSystem;
  std::unique_ptr<ClientRoad> road;
  std::unique_ptr<ClientTextView> view;
  ScriptReader reader;
  std::vector<std::string> lines;
};

}  // namespace Lumaville::test
