// The world's store: requests a second that change the state (a purchase) and that only read it
// (the player's account), with the store's commits synced to its log (NORMAL, the default) or to
// the disk (FULL, durable), against a whole-file save of the state after each change (the state
// file of earlier versions); then the same purchase with 10,000 players' records in the store, the
// store's size and a request's time ("bytes": the store with its log, "file_bytes": the whole
// state as one file).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
using Lumaville::MasterdataBundle;
using Lumaville::SubStorageData;
using Lumaville::MasterdataWorld;
using Lumaville::Server::PlayerRecords;
using Lumaville::Server::World;
using Lumaville::Server::WorldRules;

const std::string kPurchase = R"({"shopId":"shop_cos_00","items":[{"itemId":"clw00001__","amount":1}]})";

enum class Keeping { Normal, Full, WholeFile };

std::filesystem::path BenchFolder() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lv_world_store_bench_" + std::to_string(::getpid()));
  return dir;
}

std::uintmax_t SizeOf(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

struct BenchWorld {
  BenchWorld(Keeping keeping, int players) : server(Settings(keeping)) {
    std::filesystem::remove_all(BenchFolder());
    std::filesystem::create_directories(BenchFolder());
    store = BenchFolder() / "server-state.db";
    file = BenchFolder() / "server-state.json";
    if (keeping != Keeping::WholeFile) server.OpenStore(store);
    static const std::vector<SubStorageData> masterdata = MasterdataBundle::ReadFolder(MasterdataBundle::SourceTreeFolder());
    {
      gs::LocalServer::Transaction seeding(server);
      MasterdataWorld::SeedLocalServer(server, masterdata);
      seeding.Commit();
    }
    world = std::make_unique<World>(server, WorldRules::Load(WorldRules::SourceTreeFile()));
    Lumaville::Server::AddFeatures(*world);
    world->Install();
    // The others first, each with its player record (the set-ups of a new account).
    for (int i = 1; i < players; ++i) server.AuthenticateCustom("bench-player-" + std::to_string(i), std::nullopt, true, {});
    player = server.AuthenticateCustom("bench-buyer", std::nullopt, true, {});
    json::object wallet = PlayerRecords(server).Wallet(player.UserId);
    wallet["currency01"] = 1'000'000'000'000LL;
    PlayerRecords(server).WriteWallet(player.UserId, wallet);
  }
  ~BenchWorld() {
    world.reset();
    std::filesystem::remove_all(BenchFolder());
  }
  static gs::LocalServerSettings Settings(Keeping keeping) {
    gs::LocalServerSettings settings;
    settings.durable = keeping == Keeping::Full;
    return settings;
  }
  void Saved(Keeping keeping) {
    if (keeping == Keeping::WholeFile) server.SaveToFile(file);
  }

  gs::LocalServer server;
  std::unique_ptr<World> world;
  gs::Session player;
  std::filesystem::path store;
  std::filesystem::path file;
};

void BM_Purchase(benchmark::State& state) {
  const auto keeping = static_cast<Keeping>(state.range(0));
  BenchWorld bench(keeping, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.server.CallRpc(bench.player, "purchase", kPurchase));
    bench.Saved(keeping);
  }
  state.SetItemsProcessed(state.iterations());
  if (keeping != Keeping::WholeFile) {
    state.counters["bytes"] = static_cast<double>(SizeOf(bench.store) + SizeOf(bench.store.string() + "-wal"));
  }
  bench.server.SaveToFile(bench.file);
  state.counters["file_bytes"] = static_cast<double>(SizeOf(bench.file));
}
// range(0): 0 NORMAL, 1 FULL, 2 the whole file after each change; range(1): players.
BENCHMARK(BM_Purchase)
    ->ArgNames({"keeping", "players"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({0, 10000})
    ->Args({2, 10000})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_ReadAccount(benchmark::State& state) {
  const auto keeping = static_cast<Keeping>(state.range(0));
  BenchWorld bench(keeping, 1);
  const std::string payload = json::serialize(json::object{{"targetId", bench.player.UserId}});
  for (auto _ : state) benchmark::DoNotOptimize(bench.server.CallRpc(bench.player, "get_account", payload));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAccount)->ArgNames({"keeping"})->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
