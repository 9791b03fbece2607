// The embedded world's share of a warm start of the client: the world made over the folder an
// earlier start left (its store holding a player, its content published), its clock and matches
// stepped as the client's frames step them, and taken down. The figures are the whole process's
// CPU (every thread the world runs, user and system) of each of the three, in milliseconds, with
// the spread of the runs (`_low`, `_high`); `frames` is the number of frames stepped, about the
// frames of a warm start to the HUD at the client's 60 frames a second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/debug.hpp"
#include "process_cpu.hpp"
#include "raw_parse.hpp"
#include "server/local_world.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace {

constexpr int kFrames = 450;

std::filesystem::path BenchFolder() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lv_world_start_bench_" + std::to_string(::getpid()));
  return dir;
}

Lumaville::LocalWorldSettings Settings() {
  Lumaville::LocalWorldSettings settings;
  settings.folder = BenchFolder() / "world";
  settings.appVersion = "0.1.0";
  return settings;
}

void Step(Lumaville::LocalWorld& world, int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    world.Server().AdvanceMatches(frame * 16);
    world.Game().AdvanceClock();
  }
}

void BM_WarmWorldStart(benchmark::State& state) {
  lv::engine::Debug::SetConsoleEnabled(false);
  std::filesystem::remove_all(BenchFolder());
  std::string guest;  // the identity user the player signs in as
  {
    // The first start: the world's state made, a player signed in with their records set up.
    Lumaville::LocalWorld world(Settings());
    guest = world.Identity().ServeSignInAnonymously().user.userId;
    world.Server().AuthenticateCustom(guest, std::nullopt, true, {}, world.Identity().ServeIdToken(guest));
    Step(world, 10);
  }
  std::vector<double> starts, frames, ends, wholes;
  for (auto _ : state) {
    const double before = lv::bench::ProcessCpuSeconds();
    std::optional<Lumaville::LocalWorld> world(std::in_place, Settings());
    const double started = lv::bench::ProcessCpuSeconds();
    // The client's sign-in on this start.
    world->Server().AuthenticateCustom(guest, std::nullopt, true, {}, world->Identity().ServeIdToken(guest));
    Step(*world, kFrames);
    const double stepped = lv::bench::ProcessCpuSeconds();
    world.reset();
    const double ended = lv::bench::ProcessCpuSeconds();
    starts.push_back(started - before);
    frames.push_back(stepped - started);
    ends.push_back(ended - stepped);
    wholes.push_back(ended - before);
    state.SetIterationTime(ended - before);
  }
  std::filesystem::remove_all(BenchFolder());
  const auto put = [&state](const std::string& name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    state.counters[name] = lv::bench::Median(values) * 1e3;
    state.counters[name + "_low"] = values.front() * 1e3;
    state.counters[name + "_high"] = values.back() * 1e3;
  };
  put("start_cpu_ms", starts);
  put("frames_cpu_ms", frames);
  put("teardown_cpu_ms", ends);
  put("world_cpu_ms", wholes);
  state.counters["frames"] = kFrames;
}
BENCHMARK(BM_WarmWorldStart)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
