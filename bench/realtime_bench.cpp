// Realtime relay through the in-process server: match-state messages delivered per second to 10, 50
// and 200 clients in one match (raised at once; and 50 raised on the main thread over a tick), and
// the latency of one relay between two clients. A message is one record shared by its receivers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/socket.hpp"

namespace {

namespace gs = lv::services::gameserver;

struct World {
  explicit World(int players, bool useMainThread)
      : loop(std::make_shared<lv::engine::VirtualClock>()), scheduler(loop) {
    for (int i = 0; i < players; ++i) {
      auto session = server.AuthenticateCustom("bench-player-" + std::to_string(i), std::nullopt,
                                               true, {});
      auto socket = gs::NewSocket(client, useMainThread);
      socket->ConnectAsync(session).GetResult();
      subscriptions.push_back(
          socket->ReceivedMatchState().Add([this](const gs::IMatchState&) { ++delivered; }));
      sockets.push_back(std::move(socket));
    }
    matchId = sockets[0]->CreateMatchAsync(std::nullopt).GetResult().Id;
    for (std::size_t i = 1; i < sockets.size(); ++i) {
      (void)sockets[i]->JoinMatchAsync(matchId).GetResult();
    }
    loop.Tick(1.0 / 60);
  }

  lv::engine::PlayerLoop loop;
  lv::engine::Scheduler scheduler;
  gs::LocalServer server;
  gs::Client client{"http", "127.0.0.1", 7350, "defaultkey", server};
  std::vector<std::shared_ptr<gs::ISocket>> sockets;
  std::vector<lv::ScopedConnection> subscriptions;
  std::string matchId;
  long delivered = 0;
};

void BM_RelayToClients(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)), false);
  const std::string payload(64, 'x');
  for (auto _ : state) {
    world.sockets[0]->SendMatchStateAsync(world.matchId, 0, payload).GetResult();
  }
  state.SetItemsProcessed(world.delivered);
  state.counters["delivered/s"] =
      benchmark::Counter(static_cast<double>(world.delivered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RelayToClients)->Arg(10)->Arg(50)->Arg(200);

// 10 messages per frame, raised on the main thread by the tick.
void BM_RelayTo50ClientsOnTheMainThread(benchmark::State& state) {
  World world(50, true);
  const std::string payload(64, 'x');
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      world.sockets[i % 50]->SendMatchStateAsync(world.matchId, 0, payload).GetResult();
    }
    world.loop.Tick(1.0 / 60);
  }
  state.SetItemsProcessed(world.delivered);
  state.counters["delivered/s"] =
      benchmark::Counter(static_cast<double>(world.delivered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RelayTo50ClientsOnTheMainThread);

// One send from one client until the other client's handler has it.
void BM_OneRelayLatency(benchmark::State& state) {
  World world(2, false);
  const std::string payload(64, 'x');
  for (auto _ : state) {
    const long before = world.delivered;
    world.sockets[0]->SendMatchStateAsync(world.matchId, 0, payload).GetResult();
    if (world.delivered != before + 2) state.SkipWithError("a relay was lost");
  }
}
BENCHMARK(BM_OneRelayLatency);

}  // namespace
