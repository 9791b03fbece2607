// The game server in process and over loopback (WorldGateway and RemoteGameServer), side by side:
// a remote procedure's round trip (p50 and p99, with 1 and 50 clients calling at once) and the
// match relay among 50 sockets (messages delivered a second). LV_GW_THREADS sets the gateway's
// threads (4 by default), to see whether the calls queue for them. Each result carries the
// machine's load average over the last minute when it ended (load_1m), since the figures of a
// shared machine say little without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "services/gameserver/local_server.hpp"
#include "services/net/remote_game_server.hpp"
#include "services/net/world_gateway.hpp"

namespace {

namespace gs = lv::services::gameserver;
namespace net = lv::services::net;
using Clock = std::chrono::steady_clock;

struct BenchWorld {
  gs::LocalServer server;
  std::unique_ptr<net::WorldGateway> gateway;
  BenchWorld() {
    server.RegisterRpc("echo", [](const gs::RpcContext&, const std::string& p) { return p; });
    net::GatewayOptions o;
    o.maxConnectionsPerAddress = 10000;
    if (const char* t = std::getenv("LV_GW_THREADS")) o.threads = std::atoi(t);
    gateway = std::make_unique<net::WorldGateway>(o, server, server);
    gateway->Start();
  }
  std::unique_ptr<net::RemoteGameServer> Remote() {
    return std::make_unique<net::RemoteGameServer>(net::RemoteServerOptions{gateway->Url()});
  }
};

// The load average over the last minute; -1 when the system does not say.
double LoadAverage() {
  double load[1] = {-1};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

BenchWorld& World() {
  static BenchWorld world;
  return world;
}

// clients threads call the echo procedure at once; the latencies of every call.
void RpcRoundTrip(benchmark::State& state, bool remote) {
  const int clients = static_cast<int>(state.range(0));
  constexpr int kCallsPerClient = 400;
  BenchWorld& w = World();
  std::vector<std::unique_ptr<net::RemoteGameServer>> remotes;
  std::vector<gs::Session> sessions;
  for (int i = 0; i < clients; ++i) {
    sessions.push_back(w.server.AuthenticateCustom("bench-rpc-" + std::to_string(i), std::nullopt, true, {}));
    if (remote) remotes.push_back(w.Remote());
  }
  std::vector<double> all;
  double seconds = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> latencies(clients);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
      threads.emplace_back([&, i] {
        gs::GameServerApi& api = remote ? static_cast<gs::GameServerApi&>(*remotes[i]) : w.server;
        latencies[i].reserve(kCallsPerClient);
        for (int k = 0; k < kCallsPerClient; ++k) {
          const auto t0 = Clock::now();
          benchmark::DoNotOptimize(api.CallRpc(sessions[i], "echo", "{\"n\":1}"));
          latencies[i].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
      });
    }
    for (auto& t : threads) t.join();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  }
  std::sort(all.begin(), all.end());
  state.counters["p50_us"] = all[all.size() / 2];
  state.counters["p99_us"] = all[all.size() * 99 / 100];
  state.counters["calls_per_s"] = static_cast<double>(all.size()) / seconds;
  state.counters["load_1m"] = LoadAverage();
}

void BM_RpcInProcess(benchmark::State& state) { RpcRoundTrip(state, false); }
void BM_RpcRemote(benchmark::State& state) { RpcRoundTrip(state, true); }
BENCHMARK(BM_RpcInProcess)->Arg(1)->Arg(50)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RpcRemote)->Arg(1)->Arg(50)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

class CountingSink final : public gs::RealtimeSink {
 public:
  explicit CountingSink(std::atomic<std::int64_t>& count) : count_(count) {}
  void Deliver(gs::RealtimeEvent event) override {
    if (std::holds_alternative<gs::SharedMatchState>(event)) count_.fetch_add(1, std::memory_order_relaxed);
  }

 private:
  std::atomic<std::int64_t>& count_;
};

// 50 sockets in one match, each sending kMessages messages to all: deliveries a second.
void MatchRelay(benchmark::State& state, bool remote) {
  constexpr int kSockets = 50;
  constexpr int kMessages = 100;
  BenchWorld& w = World();
  std::unique_ptr<net::RemoteGameServer> client = remote ? w.Remote() : nullptr;
  gs::RealtimeServerApi& rt = remote ? static_cast<gs::RealtimeServerApi&>(*client) : w.server;
  std::atomic<std::int64_t> received{0};
  std::vector<std::string> sids;
  for (int i = 0; i < kSockets; ++i) {
    auto session = w.server.AuthenticateCustom("bench-relay-" + std::to_string(i), std::nullopt, true, {});
    sids.push_back(rt.SocketConnect(session, true, "en", std::make_shared<CountingSink>(received)).SessionId);
  }
  const std::string matchId = rt.SocketCreateMatch(sids[0], std::nullopt).Id;
  for (int i = 1; i < kSockets; ++i) (void)rt.SocketJoinMatch(sids[i], matchId, {});
  const std::string payload(64, 'p');
  double seconds = 0;
  std::int64_t delivered = 0;
  for (auto _ : state) {
    received = 0;
    const std::int64_t expected = std::int64_t{kSockets} * kMessages * kSockets;
    const auto start = Clock::now();
    std::vector<std::thread> senders;
    for (int i = 0; i < kSockets; ++i) {
      senders.emplace_back([&, i] {
        for (int k = 0; k < kMessages; ++k) rt.SocketSendMatchState(sids[i], matchId, 1, payload, {});
      });
    }
    for (auto& t : senders) t.join();
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (received.load() < expected && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    delivered += received.load();
  }
  state.counters["messages_per_s"] = static_cast<double>(delivered) / seconds;
  state.counters["load_1m"] = LoadAverage();
  for (const auto& sid : sids) rt.SocketDisconnect(sid);
}

void BM_RelayInProcess(benchmark::State& state) { MatchRelay(state, false); }
void BM_RelayRemote(benchmark::State& state) { MatchRelay(state, true); }
BENCHMARK(BM_RelayInProcess)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayRemote)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
