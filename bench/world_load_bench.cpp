// The world under load over loopback HTTP, as the world process serves it: 1, 10 and 50 clients
// signed in (each its own guest, its own connection), each calling a cheap read ("now") or a write
// that changes one document of its player record ("update_profile" with a new self-introduction)
// as fast as the answers come, with the store kept in its log (NORMAL) or synced to the disk
// (`--durable`, FULL), the gateway serving with 4 threads and 64 workers (the world process's own
// with a shared store), with 4 threads doing the work themselves (its own on the file in its log),
// with 64 threads doing it, with 4 threads and 16 workers, or with 8 threads doing it (its own on
// the file synced). Side by side in one run:
//   world_us_per_call  the world's CPU a call (every thread of the process but the clients', user
//                      and system: the gateway, the world, the store), in microseconds;
//   p50_us, p99_us     a call's round trip as the client sees it;
//   calls_per_s        the calls answered a second (at 50 clients, the world's saturation);
//   load_1m            the machine's load average when it ended (the machine may be shared).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/debug.hpp"
#include "process_cpu.hpp"
#include "protocol/protocol_version.hpp"
#include "server/local_world.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/identity/local_identity_service.hpp"
#include "services/net/remote_game_server.hpp"
#include "services/net/world_gateway.hpp"

namespace {

namespace gs = lv::services::gameserver;
namespace net = lv::services::net;
using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double LoadAverage() {
  double load[1] = {-1};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() / ("lv_world_load_bench_" + std::to_string(::getpid()));
}

// A world with its store in a fresh folder and its gateway on loopback.
struct LoadedWorld {
  LoadedWorld(bool durable, int threads, int workers) : world(SettingsOf(durable)) {
    net::GatewayOptions options;
    options.threads = threads;
    options.workers = workers;
    options.maxConnectionsPerAddress = 10000;
    options.maxSocketsPerAddress = 10000;
    gateway = std::make_unique<net::WorldGateway>(options, world.Server(), world.Server());
    gateway->Start();
  }
  ~LoadedWorld() { gateway->Stop(); }

  static Lumaville::LocalWorldSettings SettingsOf(bool durable) {
    std::filesystem::remove_all(BenchFolder());
    Lumaville::LocalWorldSettings settings;
    settings.folder = BenchFolder() / "world";
    settings.appVersion = "0.1.0";
    settings.durable = durable;
    return settings;
  }

  // A new guest signed in over the network, its records set up.
  std::pair<std::unique_ptr<net::RemoteGameServer>, gs::Session> SignIn() {
    const std::string guest = world.Identity().ServeSignInAnonymously().user.userId;
    auto remote = std::make_unique<net::RemoteGameServer>(net::RemoteServerOptions{gateway->Url()});
    const gs::SessionVars vars{
        {Lumaville::ProtocolVersion::kSessionVar, std::to_string(Lumaville::ProtocolVersion::kCurrent)}};
    gs::Session session =
        remote->AuthenticateCustom(guest, std::nullopt, true, vars, world.Identity().ServeIdToken(guest));
    return {std::move(remote), std::move(session)};
  }

  Lumaville::LocalWorld world;
  std::unique_ptr<net::WorldGateway> gateway;
};

// The gateway's threads and workers, by range(3).
constexpr std::pair<int, int> kGateways[] = {{4, 64}, {4, 0}, {64, 0}, {4, 16}, {8, 0}};

// range(0): clients; range(1): 1 for the durable store; range(2): 1 for the write; range(3): the
// gateway (kGateways).
void BM_WorldUnderLoad(benchmark::State& state) {
  lv::engine::Debug::SetConsoleEnabled(false);
  const int clients = static_cast<int>(state.range(0));
  const bool durable = state.range(1) != 0;
  const bool write = state.range(2) != 0;
  const int callsPerClient = std::max(write ? 3000 / clients : 8000 / clients, 40);
  const auto [threads, workers] = kGateways[state.range(3)];
  std::optional<LoadedWorld> loaded(std::in_place, durable, threads, workers);
  std::vector<std::pair<std::unique_ptr<net::RemoteGameServer>, gs::Session>> players;
  for (int i = 0; i < clients; ++i) players.push_back(loaded->SignIn());
  const std::string procedure = write ? "update_profile" : "now";
  std::vector<double> latencies;
  double worldCpu = 0;
  double seconds = 0;
  std::size_t calls = 0;
  std::size_t failed = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> each(clients);
    std::vector<double> clientCpu(clients, 0);
    std::vector<std::size_t> refused(clients, 0);
    const double cpuBefore = lv::bench::ProcessCpuSeconds();
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
      threads.emplace_back([&, i] {
        const double mine = ThreadCpuSeconds();
        auto& [remote, session] = players[i];
        each[i].reserve(callsPerClient);
        for (int k = 0; k < callsPerClient; ++k) {
          const std::string payload =
              write ? "{\"description\":\"Out fishing, back at " + std::to_string(k) + "\"}" : "";
          const auto t0 = Clock::now();
          const gs::Rpc answer = remote->CallRpc(session, procedure, payload);
          each[i].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
          if (answer.Payload.find("\"ok\":true") == std::string::npos) ++refused[i];
        }
        clientCpu[i] = ThreadCpuSeconds() - mine;
      });
    }
    for (auto& t : threads) t.join();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    double clientsCpu = 0;
    for (const double c : clientCpu) clientsCpu += c;
    worldCpu += lv::bench::ProcessCpuSeconds() - cpuBefore - clientsCpu;
    for (auto& l : each) latencies.insert(latencies.end(), l.begin(), l.end());
    for (const std::size_t r : refused) failed += r;
    calls += static_cast<std::size_t>(clients) * callsPerClient;
  }
  players.clear();
  loaded.reset();
  std::filesystem::remove_all(BenchFolder());
  std::sort(latencies.begin(), latencies.end());
  state.counters["world_us_per_call"] = worldCpu / static_cast<double>(calls) * 1e6;
  state.counters["p50_us"] = latencies[latencies.size() / 2];
  state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
  state.counters["calls_per_s"] = static_cast<double>(calls) / seconds;
  state.counters["refused"] = static_cast<double>(failed);
  state.counters["load_1m"] = LoadAverage();
}

void LoadArgs(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"clients", "durable", "write", "gateway"});
  for (const int write : {0, 1}) {
    for (const int durable : {0, 1}) {
      for (const int clients : {1, 10, 50}) {
        for (int gateway = 0; gateway < static_cast<int>(std::size(kGateways)); ++gateway) {
          bench->Args({clients, durable, write, gateway});
        }
      }
    }
  }
}
BENCHMARK(BM_WorldUnderLoad)->Apply(LoadArgs)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
