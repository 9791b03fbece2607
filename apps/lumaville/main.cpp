// The Lumaville client. Starts the engine, runs the frame loop and exits.
#include <cstdio>
#include <cstring>
#include <exception>

#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/paths.hpp"
#include "app/setting_manager.hpp"
#include "data/data_storage_version_helper.hpp"
#include "data/json_conventions.hpp"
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
    // Settings and the process-wide JSON rules come first: everything after reads through them.
    Lumaville::MasterdataCipherSettings::LoadFromEnvironment();
    Lumaville::InitializeJsonConverter();
    Lumaville::SettingManager::Instance();
    Lumaville::LocalizationSystem::InstallHooks();
    Lumaville::SceneNavigator::InstallHooks();
    engine.Tick();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaville: %s\n", e.what());
    return 1;
  }
  std::printf("Lumaville %s\n", LV_VERSION);
  return 0;
}
