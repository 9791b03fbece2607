// The client's start from the splash to the end of the main scene's start-up prompts, headless on
// the embedded world in a fresh data folder, every question taking its default (a first run:
// language, terms, guest sign-in, character name, the prompts' screens). The engine runs on a
// virtual clock, so the splash's logos, the checks' pauses and the frame waits cost no real time;
// the world answers on its own threads. The figure is the process's CPU time of one start (the
// world's threads included), from the splash's load to the end of the prompts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/client_road.hpp"
#include "driver/client_text_view.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "client_process.hpp"
#include "engine/application.hpp"
#include "raw_parse.hpp"

namespace {

std::filesystem::path FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumaville-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// One start; false when it did not reach the end of the prompts.
// The timed part runs from the splash's load to the end of the prompts: `mark(true)` is called at
// its start and `mark(false)` at its end; making the engine and the world before it and taking
// them down after it are not timed. Without `fewIterations` the save store derives its key with
// the client's own PBKDF2 count.
bool StartOnce(const std::function<void(bool)>& mark, const std::filesystem::path& folder,
               std::vector<std::string>& lines, bool fewIterations = true) {
  lv::bench::ClientProcess process({folder, true, fewIterations});
  lv::engine::EngineHost& engine = process.engine;
  bool ended = false;
  {
    Lumaville::ScriptReader reader;
    const auto print = [&lines](const std::string& line) { lines.push_back(line); };
    Lumaville::ClientTextView view(engine.Scenes(), print);
    Lumaville::ClientRoad road(print);
    mark(true);
    engine.Scenes().LoadScene(Lumaville::GameDatabaseAppHooks::kSplashScene);
    for (int tick = 0; tick < 200000 && !Lumaville::MainGameController::StartupOutcome(); ++tick) {
      engine.Tick(1.0 / 60);
      view.Poll();
      if (!view.AnswerPopup(reader)) road.AnswerQuestion(reader);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ended = Lumaville::MainGameController::StartupOutcome() == true;
    mark(false);
    process.LeaveScenes();
  }
  return ended;
}

void BM_StartupToTheEndOfThePrompts(benchmark::State& state) {
  lv::engine::Debug::SetConsoleEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path folder = FreshFolder();
    std::vector<std::string> lines;
    const auto mark = [&state](bool start) {
      if (start) {
        state.ResumeTiming();
      } else {
        state.PauseTiming();
      }
    };
    const bool ended = StartOnce(mark, folder, lines);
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

// The user and system CPU seconds of a usage.
double CpuSeconds(const rusage& usage) {
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds of the whole process (every thread) so far.
double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return CpuSeconds(usage);
}

// The CPU seconds of one start in a child process: from the splash's load to the end of the
// prompts, from the child's beginning to the end of the prompts (the engine's and the world's
// start included, their teardown not), and the child's whole life.
struct ChildCpu {
  double road = -1;
  double throughRoad = -1;
  double whole = -1;
};

// One start with the client's own settings in a child process of its own, as a start of the
// client is; `road` is negative when the start did not reach the end of the prompts.
ChildCpu StartInChild(const std::filesystem::path& folder) {
  ChildCpu cpu;
  int fds[2];
  if (::pipe(fds) != 0) return cpu;
  const pid_t child = ::fork();
  if (child < 0) return cpu;
  if (child == 0) {
    ::close(fds[0]);
    // A child's usage starts at zero.
    double began = 0;
    ChildCpu figures;
    std::vector<std::string> lines;
    const auto mark = [&](bool start) {
      if (start) {
        began = ProcessCpuSeconds();
      } else {
        figures.throughRoad = ProcessCpuSeconds();
        figures.road = figures.throughRoad - began;
      }
    };
    if (!StartOnce(mark, folder, lines, false)) {
      for (const auto& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
      figures.road = -1;
    }
    const bool written = ::write(fds[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    ::_exit(written ? 0 : 1);
  }
  ::close(fds[1]);
  if (::read(fds[0], &cpu, sizeof cpu) != static_cast<ssize_t>(sizeof cpu)) cpu.road = -1;
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) cpu.road = -1;
  cpu.whole = CpuSeconds(usage);
  return cpu;
}

// A warm start: a process that starts the client in the data folder an earlier start (in a process
// of its own, not timed) has left behind, so the save store's key is kept, the master data cached
// and the world's state saved. The counters are the median CPU milliseconds of the start (from the
// splash's load to the end of the prompts), of the process up to the end of the prompts (the
// engine's and the embedded world's start included) and of the whole process (their teardown
// too); the goal is a process under 100 ms to the end of the prompts. Runs before any other benchmark of this program, while the process has no threads to
// lose in its children.
void BM_WarmStartupInAProcessOfItsOwn(benchmark::State& state) {
  lv::engine::Debug::SetConsoleEnabled(false);
  std::vector<double> starts;
  std::vector<double> throughRoads;
  std::vector<double> wholes;
  const std::filesystem::path folder = FreshFolder();
  if (StartInChild(folder).road < 0) {
    state.SkipWithError("the first start did not reach the end of the prompts");
    return;
  }
  for (auto _ : state) {
    const ChildCpu cpu = StartInChild(folder);
    if (cpu.road < 0) {
      state.SkipWithError("a warm start did not reach the end of the prompts");
      break;
    }
    starts.push_back(cpu.road);
    throughRoads.push_back(cpu.throughRoad);
    wholes.push_back(cpu.whole);
    state.SetIterationTime(cpu.road);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (starts.empty()) return;
  state.counters["start_cpu_ms"] = lv::bench::Median(starts) * 1e3;
  state.counters["through_road_cpu_ms"] = lv::bench::Median(throughRoads) * 1e3;
  state.counters["process_cpu_ms"] = lv::bench::Median(wholes) * 1e3;
}

// The warm start first: its children are forked while this process has no threads.
BENCHMARK(BM_WarmStartupInAProcessOfItsOwn)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToTheEndOfThePrompts)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
