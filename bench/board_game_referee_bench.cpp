// The world's board-game referee: eight players of a Spyfall match in its vote, each sending one
// chat envelope a round; the world reads every envelope, checks it against the game and relays it
// to the seven others. Items are envelopes checked and relayed.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
using namespace Lumaville;

// The deal below gives the value 1 to players 0 and 1, and the final check expects kPlayers - 1
// receivers for each envelope.
constexpr int kPlayers = 8;

struct CountingSink final : gs::RealtimeSink {
  void Deliver(gs::RealtimeEvent event) override {
    // Other realtime events, such as presences, are left out, so the total can be compared with
    // the envelopes sent.
    if (std::holds_alternative<gs::SharedMatchState>(event)) ++received;
  }
  std::atomic<std::int64_t> received{0};
};

// Values are named by position, Value1 first, and names without a value are left out. The caller
// passes at most four, one for each entry in keys.
std::string Envelope(int kind, std::vector<json::value> values) {
  json::object data{{"BoardGameSmg", kind}};
  const char* keys[] = {"Value1", "Value2", "Value3", "Value4"};
  for (std::size_t i = 0; i < values.size(); ++i) data[keys[i]] = values[i];
  return json::serialize(json::object{{"timeStamp", "0"},
                                      {"data", std::move(data)},
                                      {"SenderUserId", nullptr},
                                      {"TargetToExecuteUserId", nullptr},
                                      {"ClientToReceiveUserId", nullptr}});
}

void BM_BoardGameRefereeDuringAVote(benchmark::State& state) {
  gs::LocalServer server;
  MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
  Server::World world(server, Server::WorldRules::Load(Server::WorldRules::SourceTreeFile()));
  Server::AddFeatures(world);
  world.Install();
  std::vector<gs::Session> sessions;
  std::vector<gs::UserPresence> presences;
  // One sink serves all eight sockets, so received is the total over every player.
  auto sink = std::make_shared<CountingSink>();
  for (int i = 0; i < kPlayers; ++i) {
    sessions.push_back(server.AuthenticateCustom("custom-referee-" + std::to_string(i), std::nullopt, true, {}));
    world.SetUpAccount(sessions.back().UserId);
    presences.push_back(server.SocketConnect(sessions.back(), false, "en", sink));
  }
  const std::string created =
      server.CallRpc(sessions[0], "create_boardgame_match", R"({"meta":{"GameType":"SpyfallTextMode"}})").Payload;
  // The id is copied into a string because the parsed reply is a temporary that ends with this
  // statement.
  const std::string matchId(json::parse(created).at("data").at("id").as_string());
  for (const gs::UserPresence& p : presences) server.SocketJoinMatch(p.SessionId, matchId, {});
  json::object deal;
  for (int i = 0; i < kPlayers; ++i) deal[sessions[static_cast<std::size_t>(i)].UserId] = i < 2 ? 1 : 0;
  // This reference stays valid because presences no longer grows after the loop above.
  const std::string& host = presences[0].SessionId;
  // The deal is serialized on its own first, so Value1 carries it as a string of JSON, not as a
  // nested object.
  server.SocketSendMatchState(host, matchId, 16, Envelope(8, {json::value(json::serialize(deal)), 2}), {});
  server.SocketSendMatchState(
      host, matchId, 16,
      Envelope(9, {json::value("Apple"), json::value("Banana"), json::value(R"(["Mango","Apple"])"), json::value("Word")}), {});
  // Value1 follows from the kind: 10 sends 4, 11 sends 5 and 12 sends 6.
  for (int kind : {10, 11, 12}) server.SocketSendMatchState(host, matchId, 16, Envelope(kind, {kind - 6}), {});
  // Built once before the timed loop, so that its serialization is not measured.
  const std::string chat = Envelope(25, {json::value("Who is it?")});
  // Drops what the joins and the setup envelopes delivered, leaving the timed rounds alone in the
  // count.
  sink->received = 0;
  for (auto _ : state) {
    for (const gs::UserPresence& p : presences) server.SocketSendMatchState(p.SessionId, matchId, 16, chat, {});
  }
  const std::int64_t sent = static_cast<std::int64_t>(state.iterations()) * kPlayers;
  state.SetItemsProcessed(sent);
  // One round of 8 envelopes must give 8 * 7 = 56 deliveries; an echo to the sender would make it
  // 64 and fail too. The count is read right after the last send with no wait, so it relies on the
  // relays being delivered by then.
  if (sink->received != sent * (kPlayers - 1)) state.SkipWithError("lost envelopes");
}
BENCHMARK(BM_BoardGameRefereeDuringAVote);

}  // namespace
