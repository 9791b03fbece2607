// The town match's relay with the duel's rules in its handler: twenty players each send a move a
// round; beside it, the same round while two of them duel (an invitation, its acceptance and both
// answers a round, each read and checked). Items are client-to-client messages checked and passed.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/match_requests.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
using namespace Lumaville;

// Sets up a local server with the game's world rules and one town match of twenty connected
// players, then times rounds of messages sent through it. Town does the setup and offers the two
// kinds of traffic, Moves and Duel; a single CountingSink shared by all presences adds up what the
// server delivers. Each benchmark clears that count after setup and compares it with the exact
// expected total once the loop ends, so the deliveries must be finished by then.
constexpr int kPlayers = 20;

// Counts match-state events and ignores every other kind, so the totals hold relayed messages
// only. The counter is atomic, which keeps it exact even if deliveries come from several threads.
struct CountingSink final : gs::RealtimeSink {
  void Deliver(gs::RealtimeEvent event) override {
    if (std::holds_alternative<gs::SharedMatchState>(event)) ++received;
  }
  std::atomic<std::int64_t> received{0};
};

std::string Message(const std::string& actor, json::object data) {
  return json::serialize(json::object{{"timeStamp", "0"},
                                      {"data", std::move(data)},
                                      {"SenderUserId", nullptr},
                                      {"TargetToExecuteUserId", actor},
                                      {"ClientToReceiveUserId", nullptr}});
}

struct Town {
  Town() : world(server, Server::WorldRules::Load(Server::WorldRules::SourceTreeFile())) {
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    Server::AddFeatures(world);
    world.Install();
    matchId = Server::CreateSegmentMatch(server, R"({"zoneId":"zone_town01"})");
    for (int i = 0; i < kPlayers; ++i) {
      // The steps for a player depend on each other: the account and connection need the session
      // from signing in, and joining needs the session id of the connection. Sessions, presences
      // and moves are filled together, so one index means the same player in all three.
      sessions.push_back(server.AuthenticateCustom("custom-duel-" + std::to_string(i), "duel" + std::to_string(i), true, {}));
      world.SetUpAccount(sessions.back().UserId);
      presences.push_back(server.SocketConnect(sessions.back(), false, "en", sink));
      server.SocketJoinMatch(presences.back().SessionId, matchId, {});
      // Value1 is itself JSON text inside a string. The message is built here once, so serializing
      // moves is not part of the timing, while Duel builds its messages on every call.
      moves.push_back(Message(sessions.back().UserId,
                              json::object{{"Value1", R"({"PosX":1.5,"PosY":0,"PosZ":2.5,"MoveType":1})"}}));
    }
  }
  void Moves() {
    for (int i = 0; i < kPlayers; ++i) {
      server.SocketSendMatchState(presences[static_cast<std::size_t>(i)].SessionId, matchId, 0,
                                  moves[static_cast<std::size_t>(i)], {});
    }
  }
  // One whole duel between the first two players.
  void Duel() {
    const std::string& a = sessions[0].UserId;
    const std::string& b = sessions[1].UserId;
    // In the invitation and the acceptance Value1 is the other player and Value2 the sender. The
    // answers put the choice in Value1 and move these two to Value2 and Value3.
    server.SocketSendMatchState(presences[0].SessionId, matchId, 21,
                                Message(a, {{"State", "rps"}, {"Value1", b}, {"Value2", a}, {"Value3", "duel0"}}), {});
    server.SocketSendMatchState(presences[1].SessionId, matchId, 22, Message(b, {{"State", "rps"}, {"Value1", a}, {"Value2", b}}), {});
    server.SocketSendMatchState(presences[0].SessionId, matchId, 23,
                                Message(a, {{"State", "showAnswer"}, {"Value1", "rock"}, {"Value2", b}, {"Value3", a}}), {});
    server.SocketSendMatchState(presences[1].SessionId, matchId, 23,
                                Message(b, {{"State", "showAnswer"}, {"Value1", "paper"}, {"Value2", a}, {"Value3", b}}), {});
  }

  // The server is declared before the world because members are built in this order and the
  // world's constructor takes the server.
  gs::LocalServer server;
  Server::World world;
  std::string matchId;
  std::vector<gs::Session> sessions;
  std::vector<gs::UserPresence> presences;
  std::vector<std::string> moves;
  std::shared_ptr<CountingSink> sink = std::make_shared<CountingSink>();
};

void BM_TownRelayTwentyMoving(benchmark::State& state) {
  Town town;
  town.sink->received = 0;
  for (auto _ : state) town.Moves();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPlayers);
  // A sender gets its own move back as well, so a round is 20 * 20 = 400 deliveries, not 20 * 19.
  if (town.sink->received != static_cast<std::int64_t>(state.iterations()) * kPlayers * kPlayers) {
    state.SkipWithError("lost moves");
  }
}
BENCHMARK(BM_TownRelayTwentyMoving);

void BM_TownRelayTwentyMovingWithADuel(benchmark::State& state) {
  Town town;
  town.sink->received = 0;
  for (auto _ : state) {
    town.Moves();
    town.Duel();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * (kPlayers + 4));
  // Each round: every move to every presence, and the duel's four messages to one player each.
  if (town.sink->received != static_cast<std::int64_t>(state.iterations()) * (kPlayers * kPlayers + 4)) {
    state.SkipWithError("lost or misrouted messages");
  }
}
BENCHMARK(BM_TownRelayTwentyMovingWithADuel);

}  // namespace
