// The Lumaville client. Starts the engine, runs the frame loop and exits.
#include <cstdio>
#include <cstring>
#include <exception>

#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/paths.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/setting_manager.hpp"
#include "data/configuration_hooks_install.hpp"
#include "data/data_storage_version_helper.hpp"
#include "data/json_conventions.hpp"
#include "data/masterdata_checker.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/network_service.hpp"
#include "services/analytics/local_analytics.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

#ifndef LV_VERSION
#define LV_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Lumaville %s\n", LV_VERSION);
      return 0;
    }
  }
  try {
    lv::engine::EngineOptions options;
    options.dataDir = lv::engine::DataDirectoryArgument(argc, argv);
    options.version = LV_VERSION;
    lv::engine::EngineHost engine(options);
    lv::services::analytics::LocalAnalytics analytics;
    // Settings and the process-wide JSON rules come first: everything after reads through them.
    Lumaville::MasterdataCipherSettings::LoadFromEnvironment();
    Lumaville::InitializeJsonConverter();
    Lumaville::SettingManager::Instance();
    Lumaville::LocalizationSystem::InstallHooks();
    Lumaville::SceneNavigator::InstallHooks();
    // The game database's load: server storage through the network facade, the bundle through the
    // master-data checker, the configuration sync, and progress, popup, restart and analytics.
    Lumaville::NetworkService::InstallStorageHooks();
    Lumaville::GameDatabaseStorage::InstallHooks();
    Lumaville::MasterdataChecker::InstallHooks();
    Lumaville::InstallConfigurationHooks();
    Lumaville::GameDatabaseAppHooks::Install(&analytics);
    engine.Tick();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaville: %s\n", e.what());
    return 1;
  }
  std::printf("Lumaville %s\n", LV_VERSION);
  return 0;
}
