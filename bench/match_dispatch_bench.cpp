// Match dispatch throughput: client-to-client envelopes decoded and routed to the acting players'
// receivers, and server pushes routed by code to the pass-on receivers, for a match of 50 players.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"

namespace {

using namespace Lumaville;

// Player 0 is the local user and the loops start at 1, so each pass handles 49 messages, one from
// each other player.
constexpr int kPlayers = 50;

class Counter final : public IMessageReceiver {
 public:
  Counter(std::string id, std::int64_t* count) : id_(std::move(id)), count_(count) {}
  const std::string& UserId() const override { return id_; }
  void SetUserId(std::string id) override { id_ = std::move(id); }
  void ReceiveMatchStateMessage(MatchOperationCode, const MessageStateData&) override { ++*count_; }

 private:
  std::string id_;
  // Borrowed, not owned: it points at Match::routed, which all the counters of one match share, so
  // the Match must outlive any delivery.
  std::int64_t* count_;
};

class CountingPassOn final : public IServerMessagePassOn {
 public:
  void OnServerResponse(std::int64_t, const std::string&) override { ++count; }
  void OnServerPush(std::int64_t, const std::string&, const std::string&) override { ++count; }
  std::int64_t count = 0;
};

struct Match {
  // Members are initialised in declaration order, so loop must stay declared above scheduler,
  // which is constructed from it.
  Match() : loop(std::make_shared<lv::engine::VirtualClock>()), scheduler(loop) {
    receiver = std::make_unique<MatchMessageReceiver>(
        MatchContext{[] { return std::string("player-0"); }, [](const std::string& id) { return id == "m"; }});
    for (int i = 1; i < kPlayers; ++i) {
      const std::string id = "player-" + std::to_string(i);
      // The counter keeps the address of routed, so a filled Match must stay where it was built;
      // moving it would leave the counters writing to the old place.
      receiver->GetOpCodeClientExecute().AddReceiver(std::make_shared<Counter>(id, &routed));
      MatchMessageData move;
      move.SenderUserId = id;
      move.Opcode = static_cast<std::int64_t>(MatchOperationCode::UnitMove);
      move.MatchId = "m";
      // Bodies are encoded here, during setup, so the timed loop pays for receiving and routing
      // but not for building messages.
      move.Data = NetworkService::MatchMessageBody(
          id, "", {{OperationHashKey::FacingDirection, MatchValue::Of(1.5)}, {OperationHashKey::State, MatchValue::Of(2)}});
      moves.push_back(std::move(move));
    }
  }
  lv::engine::PlayerLoop loop;
  lv::engine::Scheduler scheduler;
  std::unique_ptr<MatchMessageReceiver> receiver;
  std::vector<MatchMessageData> moves;
  std::int64_t routed = 0;
};

void BM_ClientToClientDispatch(benchmark::State& state) {
  Match match;
  for (auto _ : state) {
    for (const MatchMessageData& move : match.moves) match.receiver->ReceiveMatchStateMessage(move);
    // The tick is inside the timed loop, so the reported time includes one 1/60 s frame of the
    // player loop per batch of 49 messages.
    match.loop.Tick(1.0 / 60);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(match.moves.size()));
  // The total must match exactly: 1,000 iterations need 49,000 counted messages. A message
  // delivered twice fails the run just as a missing one does.
  if (match.routed != static_cast<std::int64_t>(state.iterations()) * (kPlayers - 1)) state.SkipWithError("lost messages");
}
BENCHMARK(BM_ClientToClientDispatch);

void BM_ServerPushDispatch(benchmark::State& state) {
  Match match;
  CountingPassOn passOn;
  // The registration is static and takes the address of a local, so it has to be undone before
  // this function returns.
  MatchDispatchTables::SetPassOn(PassOnKind::BoardGame, &passOn);
  std::vector<MatchMessageData> pushes;
  for (int i = 1; i < kPlayers; ++i) {
    MatchMessageData push;
    push.SenderUserId = "player-" + std::to_string(i);
    push.Opcode = MatchOpCode::Compose(OpCodeType::ServerPush, 650);
    push.MatchId = "m";
    push.Data = R"({"seat":3,"move":"e2e4"})";
    pushes.push_back(std::move(push));
  }
  for (auto _ : state) {
    for (const MatchMessageData& push : pushes) match.receiver->ReceiveMatchStateMessage(push);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pushes.size()));
  // Clears the registration while passOn is still alive, so no later benchmark in the process can
  // reach a destroyed object.
  MatchDispatchTables::SetPassOn(PassOnKind::BoardGame, nullptr);
}
BENCHMARK(BM_ServerPushDispatch);

}  // namespace
