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
//
// BM_WarmStartOfTheClientProgram: the client's own program (apps/lumaville, "--frames 0": to the
// HUD with every question taking its default, then its teardown) started as a player starts it,
// in a data folder an earlier start left: the loader, the static initialisers, the embedded world
// and every thread count. Its reference in the same run, "version_cpu_ms", is the same program
// printing its version: the floor of a process start.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "driver/client_road.hpp"
#include "base/base64.hpp"
#include "driver/client_text_view.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "client_process.hpp"
#include "engine/frame_pacer.hpp"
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
  lv::bench::ClientProcess client({folder});
  lv::engine::EngineHost& engine = client.engine;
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
    client.LeaveScenes();
  }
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

#ifdef LV_CLIENT_PROGRAM
extern "C" char** environ;

// The CPU seconds of the client's program run with the arguments, its output dropped; below 0
// when it could not start or did not end well.
double ProgramCpuSeconds(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{LV_CLIENT_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return PacingCpuSeconds(usage);
}

// The embedded world's voice server, named as scripts/run names it when the caller did not.
void NameTheVoiceServer() {
  ::setenv("LUMAVILLE_VOICE_ISSUER", "lumaville-local", 0);
  ::setenv("LUMAVILLE_VOICE_SERVER", "https://voice.lumaville.local/api/lumaville-local", 0);
  ::setenv("LUMAVILLE_VOICE_DOMAIN", "voice.lumaville.local", 0);
  if (std::getenv("LUMAVILLE_VOICE_KEY") == nullptr) {
    // Its signing key is made for this run: 32 random bytes in base64.
    std::random_device random;
    std::string bytes;
    for (int i = 0; i < 32; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
    ::setenv("LUMAVILLE_VOICE_KEY", lv::Base64Encode(std::string_view(bytes)).c_str(), 0);
  }
}

void BM_WarmStartOfTheClientProgram(benchmark::State& state) {
  NameTheVoiceServer();
  const std::filesystem::path folder = PacingFreshFolder();
  const std::vector<std::string> start{"--frames", "0", "--data-dir", folder.string()};
  if (ProgramCpuSeconds(start) < 0) {
    state.SkipWithError("the first start of the client's program did not reach the HUD");
    return;
  }
  std::vector<double> starts;
  std::vector<double> versions;
  for (auto _ : state) {
    const double warm = ProgramCpuSeconds(start);
    const double version = ProgramCpuSeconds({"--version"});
    if (warm < 0 || version < 0) {
      state.SkipWithError("a warm start of the client's program did not reach the HUD");
      break;
    }
    starts.push_back(warm);
    versions.push_back(version);
    state.SetIterationTime(warm);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  SpreadCounters(state, "cpu_ms", starts, 1e3);
  SpreadCounters(state, "version_cpu_ms", versions, 1e3);
}
BENCHMARK(BM_WarmStartOfTheClientProgram)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
