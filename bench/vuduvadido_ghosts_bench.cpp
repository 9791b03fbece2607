// VuduvAdido's ghosts, both sides. The world's round ticked on its match clock (a quarter second a
// tick) over a house with the boss, up to ten baby ghosts and four players: the babies come and
// go, every ghost roams or chases, strikes, and the boss casts; items are ticks. One client's ghost
// manager taking the moves of eleven ghosts a tick and easing their bodies every frame, each
// settling in the room its probe finds; items are frames.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "games/vuduvadido/kkr_ghosts.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/party_game_round.hpp"
#include "server/player_records.hpp"
#include "services/gameserver/local_server.hpp"

namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
using namespace Lumaville;

constexpr int kBabies = 10;
constexpr int kPlayers = 4;
constexpr std::int64_t kTickMs = 250;

// The round's pushes, counted by their code.
class CountingDispatcher final : public gs::MatchDispatcher {
 public:
  const std::string& MatchId() const override { return id_; }
  std::vector<gs::UserPresence> Presences() const override { return {}; }
  void BroadcastMessage(std::int64_t opCode, const std::string&, const std::vector<gs::UserPresence>&,
                        const std::optional<gs::UserPresence>&) override {
    ++pushes;
    if (opCode == 5652) ++babiesSpawned;
  }
  void SetLabel(const std::string&) override {}
  void Terminate() override {}
  std::int64_t pushes = 0;
  std::int64_t babiesSpawned = 0;

 private:
  std::string id_ = "bench-match";
};

// The game's data with ten babies at a time, each respawning a second after the last.
void TenBabies(gs::LocalServer& server) {
  json::object data = Server::SystemObject(server, "Static", "MinigameVuduvAdido");
  if (json::value* stages = data.if_contains("stageDatas"); stages != nullptr && stages->is_array()) {
    for (json::value& stage : stages->as_array()) {
      if (stage.is_object()) stage.as_object()["babyGhostSpawn"] = kBabies;
    }
  }
  if (json::value* ghosts = data.if_contains("ghostDatas"); ghosts != nullptr && ghosts->is_array()) {
    for (json::value& ghost : ghosts->as_array()) {
      if (ghost.is_object()) Server::ObjectMember(ghost.as_object(), "ai")["respawnTime"] = 1;
    }
  }
  // The players stand their ground all round long: the ghosts chase and strike them without end.
  if (json::value* stat = data.if_contains("playerStat"); stat != nullptr && stat->is_object()) {
    stat->as_object()["hp"] = 1'000'000'000;
  }
  Server::WriteSystemObject(server, "Static", "MinigameVuduvAdido", data);
}

// A round begun and ticked until the house is full of babies; false when it did not fill.
bool BeginFullHouse(gs::LocalServer& server, const Server::VuduvAdidoStart& start, CountingDispatcher& d,
                    std::unique_ptr<Server::PartyGameRound>& round, std::int64_t& now) {
  Server::VuduvAdidoStart begun = start;
  begun.nowMs = now;
  round = Server::MakeVuduvAdidoRound(server, begun);
  round->Begin(d);
  const std::int64_t spawned = d.babiesSpawned;
  // The babies' first spawn is ten seconds in, one a second after it.
  const std::int64_t until = now + 30'000;
  while (now < until) round->Tick(d, now += kTickMs);
  return d.babiesSpawned - spawned >= kBabies;
}

void BM_WorldTicksTheGhostsOfAHouse(benchmark::State& state) {
  gs::LocalServer server;
  MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
  TenBabies(server);
  Server::VuduvAdidoStart start;
  for (int i = 0; i < kPlayers; ++i) start.players.push_back("player-" + std::to_string(i));
  start.difficulty = 3;
  start.ghostId = "ghost_022";
  start.seed = 79;
  std::unique_ptr<Server::PartyGameRound> round;
  CountingDispatcher d;
  std::int64_t now = 0;
  if (!BeginFullHouse(server, start, d, round, now)) state.SkipWithError("the house did not fill with babies");
  d.pushes = 0;
  std::int64_t pushesAside = 0;
  for (auto _ : state) {
    round->Tick(d, now += kTickMs);
    // A round whose time ran out is begun again (untimed), so that every tick has ghosts to move.
    if (round->Over()) {
      state.PauseTiming();
      const std::int64_t before = d.pushes;
      BeginFullHouse(server, start, d, round, now);
      pushesAside += d.pushes - before;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["pushes/tick"] =
      benchmark::Counter(static_cast<double>(d.pushes - pushesAside), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorldTicksTheGhostsOfAHouse);

void BM_ClientEasesElevenGhostsAFrame(benchmark::State& state) {
  KKRGhostManager ghosts;
  KKRGhostManager::Hooks hooks;
  hooks.localId = [] { return std::string("player-0"); };
  hooks.localRoomId = [] { return std::string("1"); };
  hooks.nameOf = [](const std::string& id) { return id; };
  hooks.placeOf = [](const std::string&) -> std::optional<KKRPoint> { return KKRPoint{0, 0}; };
  // Six rooms of 16 in a row, as the house's probe finds them.
  hooks.roomAt = [](KKRPoint at) {
    const int zone = static_cast<int>((at.x + 8) / 16);
    return zone < 0 || zone > 5 ? std::string() : std::to_string(zone + 1);
  };
  hooks.isNearRoom = [](const std::string& a, const std::string& b) { return std::abs(std::stoi(a) - std::stoi(b)) == 1; };
  std::int64_t lines = 0;
  hooks.line = [&lines](std::string) { ++lines; };
  ghosts.SetHooks(hooks);
  GhostSpawnMessage boss;
  boss.bossId = "ghost_030";
  ghosts.ExecuteSpawnGhostServerPushMsg(boss, true);
  for (int i = 1; i <= kBabies; ++i) {
    GhostSpawnMessage baby;
    baby.babyId = i;
    baby.babyAvatarId = i % 2 == 0 ? "ghost_001" : "ghost_021";
    baby.posX = static_cast<float>(i * 8);
    ghosts.ExecuteSpawnGhostServerPushMsg(baby, false);
  }
  if (ghosts.Count() != kBabies + 1) state.SkipWithError("the ghosts were not spawned");
  // Four frames a tick at 60 frames a second (the world's quarter-second tick is 15 frames; its
  // moves come about as often as the frames here, so that every frame has work).
  std::int64_t frame = 0;
  float x = 0;
  for (auto _ : state) {
    if (frame % 4 == 0) {
      x = x > 80 ? 0 : x + 1.5f;
      for (int i = 0; i <= kBabies; ++i) {
        GhostMoveMessage move;
        move.ghostId = i;
        move.posX = x + static_cast<float>(i);
        move.posY = static_cast<float>(i % 3);
        ghosts.ExecuteGhostMoveServerPushMsg(move);
      }
    }
    ghosts.Update(1.0f / 60);
    ++frame;
  }
  benchmark::DoNotOptimize(lines);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ClientEasesElevenGhostsAFrame);

}  // namespace
