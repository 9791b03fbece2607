// The client's start from the splash to the end of the main scene's start-up prompts, headless on
// the embedded world in a fresh data folder, every question taking its default (a first run:
// language, terms, guest sign-in, character name, the prompts' screens). The engine runs on a
// virtual clock, so the splash's logos, the checks' pauses and the frame waits cost no real time;
// the world answers on its own threads. The figure is the process's CPU time of one start (the
// world's threads included), from the splash's load to the end of the prompts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <cstdio>

#include <unistd.h>

#include "app/client_environment.hpp"
#include "app/client_road.hpp"
#include "app/client_text_view.hpp"
#include "app/client_wiring.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "engine/application.hpp"
#include "engine/clock.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/paths.hpp"
#include "engine/prefs.hpp"
#include "player/local_save_manager.hpp"
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "../apps/lumaville/world_environment.hpp"

namespace {

std::filesystem::path FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumaville-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// One start; false when it did not reach the end of the prompts.
// The timed part runs from the splash's load to the end of the prompts; making the engine and
// the world before it and taking them down after it are not timed.
bool StartOnce(benchmark::State& state, const std::filesystem::path& folder, std::vector<std::string>& lines) {
  lv::engine::PlayerPrefs::Close();
  lv::engine::SetDataDirectory(folder);
  lv::engine::EngineOptions options;
  options.clock = std::make_shared<lv::engine::VirtualClock>();
  options.dataDir = folder;
  options.version = "0.1.0";
  lv::engine::EngineHost engine(options);
  lv::services::analytics::LocalAnalytics analytics;
  Lumaville::LocalSaveSettings save;
  save.iterations = 1000;
  Lumaville::LocalSaveManager::SetSettings(save);
  Lumaville::LocalWorldSettings worldSettings;
  worldSettings.folder = folder / "world";
  Lumaville::LocalWorld world(worldSettings);
  const Lumaville::ClientEnvironment environment = Lumaville::EnvironmentOf(world, &analytics);
  lv::services::content::ContentSettings contentSettings;
  contentSettings.remoteUrl = environment.contentUrl + "/";
  lv::services::content::ContentSystem content(contentSettings, engine.Loop());
  Lumaville::WireClient(environment);
  bool ended = false;
  {
    Lumaville::ScriptReader reader;
    const auto print = [&lines](const std::string& line) { lines.push_back(line); };
    Lumaville::ClientTextView view(engine.Scenes(), print);
    Lumaville::ClientRoad road(print);
    state.ResumeTiming();
    engine.Scenes().LoadScene(Lumaville::GameDatabaseAppHooks::kSplashScene);
    for (int tick = 0; tick < 200000 && !Lumaville::MainGameController::StartupOutcome(); ++tick) {
      engine.Tick(1.0 / 60);
      view.Poll();
      if (!view.AnswerPopup(reader)) road.AnswerQuestion(reader);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ended = Lumaville::MainGameController::StartupOutcome() == true;
    state.PauseTiming();
    engine.Scenes().RegisterScene("Exit", [](lv::engine::Scene&) {});
    engine.Scenes().LoadScene("Exit");
    for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 60);
  }
  Lumaville::UnwireClient();
  engine.Tick(1.0 / 60);
  return ended;
}

void BM_StartupToTheEndOfThePrompts(benchmark::State& state) {
  lv::engine::Debug::SetConsoleEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path folder = FreshFolder();
    std::vector<std::string> lines;
    const bool ended = StartOnce(state, folder, lines);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    state.ResumeTiming();
    if (!ended) {
      for (const auto& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
      state.SkipWithError("the start did not reach the end of the prompts");
      break;
    }
  }
}
BENCHMARK(BM_StartupToTheEndOfThePrompts)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
