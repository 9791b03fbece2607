// What the frame loop's pace costs a player's process, on the real clock: the splash's logos, the
// checks' pauses and the voice chat's wait pass in real time, as in the client. Each start runs in
// a process of its own (the engine, the embedded world, the client's road to the HUD with every
// question taking its default, then its teardown), in a data folder an earlier start left behind
// (a warm start). "paced" runs the frames at the target frame rate as the client does (60 a second
// until the settings set theirs); its reference in the same run, "1ms", sleeps 1 ms after each
// frame as the loop did before. The figures are CPU milliseconds of the whole child process (every
// thread, user and system), medians of the iterations with their lowest and highest.
//
// BM_IdleInTheTown: the same start, then the client standing in the town for a few seconds of
// real time; "cpu_percent" is the CPU of the process over that time, in percent of one core. Its
// reference, "16ms", sleeps 16 ms after each frame as the loop did before.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/client_environment.hpp"
#include "app/client_road.hpp"
#include "app/client_text_view.hpp"
#include "app/client_wiring.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "core/config.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/frame_pacer.hpp"
#include "engine/paths.hpp"
#include "player/local_save_manager.hpp"
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "app/device_environment.hpp"
#include "raw_parse.hpp"

namespace {

// How the loop waits between frames: at the target frame rate, or a fixed sleep after each frame.
enum class Pace { Paced, Sleep1ms, Sleep16ms };

double PacingCpuSeconds(const rusage& usage) {
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PacingProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return PacingCpuSeconds(usage);
}

// What a child reports: whether it reached the HUD, and the CPU and real seconds of its idle time.
struct PacingChildReport {
  bool reached = false;
  double idleCpu = 0;
  double idleReal = 0;
};

// The client as apps/lumaville runs it, to the HUD, then `idleSeconds` standing in the town.
PacingChildReport RunClient(const std::filesystem::path& folder, Pace startPace, Pace idlePace, double idleSeconds) {
  PacingChildReport report;
  lv::engine::Debug::SetConsoleEnabled(false);
  lv::engine::SetDataDirectory(folder);
  lv::engine::EngineOptions options;
  options.dataDir = folder;
  options.version = "0.1.0";  // the world publishes its content for the running version
  lv::engine::EngineHost engine(options);
  lv::services::analytics::LocalAnalytics analytics;
  Lumaville::MasterdataCipherSettings::LoadFromEnvironment();
  Lumaville::LocalSaveManager::LoadFromEnvironment();
  Lumaville::LocalWorldSettings worldSettings;
  worldSettings.server = Lumaville::Config::ServerString();
  worldSettings.folder = folder / "world";
  Lumaville::LocalWorld world(worldSettings);
  const lv::services::WorldServices worldServices = world.Services();
  Lumaville::DeviceEnvironment device(worldServices);
  const Lumaville::ClientEnvironment environment = Lumaville::EnvironmentOf(worldServices, device, &analytics);
  lv::services::content::ContentSettings contentSettings;
  contentSettings.remoteUrl = environment.contentUrl + "/";
  lv::services::content::ContentSystem content(contentSettings, engine.Loop());
  Lumaville::WireClient(environment);
  {
    Lumaville::ScriptReader defaults;
    Lumaville::ClientTextView view(engine.Scenes(), [](const std::string&) {});
    Lumaville::ClientRoad road([](const std::string&) {});
    lv::engine::FramePacer pacer;
    const auto frame = [&](Pace pace) {
      engine.Tick();
      view.Poll();
      if (!view.AnswerPopup(defaults)) road.AnswerQuestion(defaults);
      switch (pace) {
        case Pace::Paced: pacer.WaitForNextFrame(); break;
        case Pace::Sleep1ms: std::this_thread::sleep_for(std::chrono::milliseconds(1)); break;
        case Pace::Sleep16ms: std::this_thread::sleep_for(std::chrono::milliseconds(16)); break;
      }
    };
    engine.Scenes().LoadScene(Lumaville::GameDatabaseAppHooks::kSplashScene);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!Lumaville::MainGameController::StartupOutcome() && std::chrono::steady_clock::now() < deadline) {
      frame(startPace);
    }
    road.ShowMainScene();
    report.reached = Lumaville::MainGameController::StartupOutcome().value_or(false);
    if (report.reached && idleSeconds > 0) {
      const double cpuBefore = PacingProcessCpuSeconds();
      const auto before = std::chrono::steady_clock::now();
      const auto end = before + std::chrono::duration<double>(idleSeconds);
      while (std::chrono::steady_clock::now() < end) frame(idlePace);
      report.idleReal = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
      report.idleCpu = PacingProcessCpuSeconds() - cpuBefore;
    }
    engine.Scenes().RegisterScene("Exit", [](lv::engine::Scene&) {});
    engine.Scenes().LoadScene("Exit");
    for (int i = 0; i < 3; ++i) engine.Tick();
  }
  Lumaville::UnwireClient();
  engine.Tick();
  return report;
}

// One client in a child process; `wholeCpu` gets the child's CPU seconds (negative on a failure).
PacingChildReport RunClientInChild(const std::filesystem::path& folder, Pace startPace, Pace idlePace,
                                   double idleSeconds, double& wholeCpu) {
  PacingChildReport report;
  wholeCpu = -1;
  int fds[2];
  if (::pipe(fds) != 0) return report;
  const pid_t child = ::fork();
  if (child < 0) return report;
  if (child == 0) {
    ::close(fds[0]);
    const PacingChildReport mine = RunClient(folder, startPace, idlePace, idleSeconds);
    const bool written = ::write(fds[1], &mine, sizeof mine) == static_cast<ssize_t>(sizeof mine);
    ::_exit(written ? 0 : 1);
  }
  ::close(fds[1]);
  if (::read(fds[0], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) report.reached = false;
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    report.reached = false;
  }
  if (report.reached) wholeCpu = PacingCpuSeconds(usage);
  return report;
}

std::filesystem::path PacingFreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumaville-pacing-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void SpreadCounters(benchmark::State& state, const std::string& name, const std::vector<double>& values, double scale) {
  if (values.empty()) return;
  state.counters[name] = lv::bench::Median(values) * scale;
  state.counters[name + "_low"] = *std::min_element(values.begin(), values.end()) * scale;
  state.counters[name + "_high"] = *std::max_element(values.begin(), values.end()) * scale;
}

// The two paces alternate in the same run, so both see the same machine.
void BM_WarmStartToTheHudWholeProcess(benchmark::State& state) {
  const std::filesystem::path folder = PacingFreshFolder();
  double whole = 0;
  if (!RunClientInChild(folder, Pace::Sleep1ms, Pace::Paced, 0, whole).reached) {
    state.SkipWithError("the first start did not reach the HUD");
    return;
  }
  std::vector<double> paced;
  std::vector<double> before;
  for (auto _ : state) {
    for (const Pace pace : {Pace::Paced, Pace::Sleep1ms}) {
      if (!RunClientInChild(folder, pace, Pace::Paced, 0, whole).reached) {
        state.SkipWithError("a warm start did not reach the HUD");
        break;
      }
      (pace == Pace::Paced ? paced : before).push_back(whole);
    }
    state.SetIterationTime(paced.empty() ? 0 : paced.back());
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  SpreadCounters(state, "paced_cpu_ms", paced, 1e3);
  SpreadCounters(state, "1ms_cpu_ms", before, 1e3);
}
BENCHMARK(BM_WarmStartToTheHudWholeProcess)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr double kIdleSeconds = 5;

void BM_IdleInTheTown(benchmark::State& state) {
  const std::filesystem::path folder = PacingFreshFolder();
  double whole = 0;
  if (!RunClientInChild(folder, Pace::Sleep1ms, Pace::Paced, 0, whole).reached) {
    state.SkipWithError("the first start did not reach the HUD");
    return;
  }
  std::vector<double> paced;
  std::vector<double> before;
  for (auto _ : state) {
    for (const Pace pace : {Pace::Paced, Pace::Sleep16ms}) {
      const PacingChildReport report = RunClientInChild(folder, Pace::Paced, pace, kIdleSeconds, whole);
      if (!report.reached || report.idleReal <= 0) {
        state.SkipWithError("a start did not reach the HUD");
        break;
      }
      (pace == Pace::Paced ? paced : before).push_back(report.idleCpu / report.idleReal);
    }
    state.SetIterationTime(paced.empty() ? 0 : paced.back());
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  SpreadCounters(state, "cpu_percent", paced, 100);
  SpreadCounters(state, "16ms_cpu_percent", before, 100);
}
BENCHMARK(BM_IdleInTheTown)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
