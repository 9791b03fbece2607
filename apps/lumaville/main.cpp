// The Lumaville client. Starts the engine and the embedded local world in process, runs the
// start-up sequence against it, runs the frame loop for a while and exits (0 once the start-up
// completed, 1 when a step failed or the client could not start).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <thread>

#include "app/client_wiring.hpp"
#include "core/config.hpp"
#include "server/local_world.hpp"
#include "app/startup_sequence.hpp"
#include "base/culture.hpp"
#include "data/data_storage_version_helper.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/paths.hpp"
#include "player/local_save_manager.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "world_environment.hpp"

#ifndef LV_VERSION
#define LV_VERSION "0.0.0"
#endif

namespace {

constexpr int kDefaultFrames = 60;
// The longest the start-up may take before the client gives up (real time).
constexpr std::chrono::seconds kStartupLimit{120};

struct Options {
  int frames = kDefaultFrames;
  bool verbose = false;
};

// "--frames N" / "--frames=N" (a whole number from 0), "--verbose" (the log on the console).
Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> value;
    if (arg == "--frames") {
      if (i + 1 >= argc) throw std::invalid_argument("--frames needs a number of frames");
      value = argv[++i];
    } else if (arg.rfind("--frames=", 0) == 0) {
      value = arg.substr(9);
    } else if (arg == "--verbose") {
      options.verbose = true;
    }
    if (value) {
      const std::optional<std::int32_t> frames = lv::TryParseInt32(*value);
      if (!frames || *frames < 0) {
        throw std::invalid_argument("--frames needs a whole number from 0, not \"" + *value + "\"");
      }
      options.frames = *frames;
    }
  }
  return options;
}

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Lumaville %s\n", LV_VERSION);
      return 0;
    }
  }
  std::printf("Lumaville %s\n", LV_VERSION);
  std::fflush(stdout);
  int exitCode = 0;
  try {
    const Options cli = ReadOptions(argc, argv);
    lv::engine::Debug::SetConsoleEnabled(cli.verbose);
    lv::engine::EngineOptions options;
    options.dataDir = lv::engine::DataDirectoryArgument(argc, argv);
    options.version = LV_VERSION;
    lv::engine::EngineHost engine(options);
    lv::services::analytics::LocalAnalytics analytics;
    // The settings the environment gives (the store's and the bundle's keys) come first.
    Lumaville::MasterdataCipherSettings::LoadFromEnvironment();
    Lumaville::LocalSaveManager::LoadFromEnvironment();
    {
      Lumaville::LocalWorldSettings worldSettings;
      worldSettings.server = Lumaville::Config::ServerString();
      Lumaville::LocalWorld world(worldSettings);
      PrintLine("World: " + std::to_string(world.SeededObjects()) + " master-data objects seeded, " +
                (world.LoadedSavedState() ? "saved server state loaded" : "new server state") + " (" +
                world.Folder().string() + ")");
      const Lumaville::ClientEnvironment environment = Lumaville::EnvironmentOf(world, &analytics);
      // The game's content from the world's host, cached in the data folder.
      lv::services::content::ContentSettings contentSettings;
      contentSettings.remoteUrl = environment.contentUrl + "/";
      lv::services::content::ContentSystem content(contentSettings, engine.Loop());
      Lumaville::WireClient(environment);
      {
        Lumaville::StartupSequence sequence(environment, PrintLine);
        auto task = sequence.Run();
        const auto deadline = std::chrono::steady_clock::now() + kStartupLimit;
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
          engine.Tick();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!task.IsCompleted()) {
          // The run's task still refers to the sequence and the world: leave without unwinding them.
          PrintLine("Start-up failed: no answer within " + std::to_string(kStartupLimit.count()) + " seconds");
          std::fflush(stdout);
          std::_Exit(1);
        } else if (!task.GetResult()) {
          exitCode = 1;
        } else {
          for (int frame = 0; frame < cli.frames; ++frame) {
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
          }
          PrintLine("Ran " + std::to_string(cli.frames) + " frames; exiting");
        }
      }
      Lumaville::UnwireClient();
      engine.Tick();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaville: %s\n", e.what());
    return 1;
  }
  return exitCode;
}
