#pragma once
// The client's process as apps/lumaville builds it, for the benchmarks that run the client: the
// engine (on the real clock, or on a virtual one where time passes only by the ticks), the embedded
// world in the data folder, the device, the client's environment and its content from the world's
// host, wired as the composition root wires them. Taken down in the reverse order: the client
// unwired, one more tick, then the content, the device, the world and the engine.
#include <filesystem>
#include <memory>
#include <string>

#include "app/client_environment.hpp"
#include "app/client_wiring.hpp"
#include "app/device_environment.hpp"
#include "core/config.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "engine/clock.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/paths.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_manager.hpp"
#include "player/local_save_manager.hpp"
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"

namespace lv::bench {

struct ClientProcessOptions {
  // The data folder; the world keeps its store in "world" below it.
  std::filesystem::path folder;
  // The engine on a virtual clock (a tick's time is the one given to Tick).
  bool virtualClock = false;
  // The save store's key derived with 1,000 iterations (a fresh folder a start); otherwise the
  // store's and the bundle's settings come from the environment, as in the client.
  bool fewKeyIterations = false;
};

class ClientProcess {
 public:
  explicit ClientProcess(const ClientProcessOptions& options)
      : virtualClock_(options.virtualClock),
        prepared_(Prepare(options)),
        engine(EngineOptionsOf(options)),
        world(WorldSettingsOf(options)),
        worldServices(world.Services()),
        device(worldServices),
        environment(Lumaville::EnvironmentOf(worldServices, device, &analytics)),
        content(ContentSettingsOf(environment), engine.Loop()) {
    Lumaville::WireClient(environment);
  }
  ~ClientProcess() {
    Lumaville::UnwireClient();
    Tick();
  }
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;

  // Leaves the client's scenes for an empty one and runs three frames, so that what the scenes
  // hold goes before the client is unwired.
  void LeaveScenes() {
    engine.Scenes().RegisterScene("Exit", [](lv::engine::Scene&) {});
    engine.Scenes().LoadScene("Exit");
    for (int i = 0; i < 3; ++i) Tick();
  }

  // One frame: on the virtual clock one 60th of a second, on the real clock the time since the last.
  void Tick() {
    if (virtualClock_) {
      engine.Tick(kFrame);
    } else {
      engine.Tick();
    }
  }

  static constexpr double kFrame = 1.0 / 60;

 private:
  static bool Prepare(const ClientProcessOptions& options) {
    lv::engine::Debug::SetConsoleEnabled(false);
    lv::engine::PlayerPrefs::Close();
    lv::engine::SetDataDirectory(options.folder);
    if (options.fewKeyIterations) {
      Lumaville::LocalSaveSettings save;
      save.iterations = 1000;
      Lumaville::LocalSaveManager::SetSettings(save);
    } else {
      Lumaville::LocalSaveManager::ResetSettings();
      Lumaville::MasterdataCipherSettings::LoadFromEnvironment();
      Lumaville::LocalSaveManager::LoadFromEnvironment();
    }
    return true;
  }
  static lv::engine::EngineOptions EngineOptionsOf(const ClientProcessOptions& options) {
    lv::engine::EngineOptions engineOptions;
    if (options.virtualClock) engineOptions.clock = std::make_shared<lv::engine::VirtualClock>();
    engineOptions.dataDir = options.folder;
    engineOptions.version = "0.1.0";  // the world publishes its content for the running version
    return engineOptions;
  }
  static Lumaville::LocalWorldSettings WorldSettingsOf(const ClientProcessOptions& options) {
    Lumaville::LocalWorldSettings settings;
    settings.server = Lumaville::Config::ServerString();
    settings.folder = options.folder / "world";
    return settings;
  }
  static lv::services::content::ContentSettings ContentSettingsOf(const Lumaville::ClientEnvironment& environment) {
    lv::services::content::ContentSettings settings;
    settings.remoteUrl = environment.contentUrl + "/";
    settings.inProcessHost = environment.contentHost;
    return settings;
  }

  bool virtualClock_;
  bool prepared_;

 public:
  lv::engine::EngineHost engine;
  lv::services::analytics::LocalAnalytics analytics;
  Lumaville::LocalWorld world;
  const lv::services::WorldServices worldServices;
  Lumaville::DeviceEnvironment device;
  const Lumaville::ClientEnvironment environment;
  lv::services::content::ContentSystem content;
};

}  // namespace lv::bench
