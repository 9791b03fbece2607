// Twenty clients moving in one party match: each of them builds its game-level peer envelope a
// frame, the match relays it to the nineteen others, and every receiver parses the body and hands
// it to the sender's online control by its level. Items are envelopes received and dispatched.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/party_game/party_game_peer_records.hpp"
#include "games/party/party_game_character_control.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"

namespace {

using namespace Lumaville;

constexpr int kClients = 20;

class CountingControl final : public PartyGameOnlineCharacterControl {
 public:
  void ExecuteGameCommand(const PartyGameMessage&, const std::optional<MatchValue>& data) override {
    if (data) ++games;
  }
  void ExecuteLobbyCommand(const PartyGameMessage&, const std::optional<MatchValue>&) override { ++lobbies; }
  std::int64_t games = 0;
  std::int64_t lobbies = 0;
};

void BM_PartyMatchPeerMoves(benchmark::State& state) {
  // Each receiving client keeps one online control per other player; one control stands for all.
  CountingControl control;
  std::vector<std::string> senders;
  for (int i = 0; i < kClients; ++i) senders.push_back("player-" + std::to_string(i));
  std::vector<std::string> relayed;
  relayed.reserve(kClients * (kClients - 1));
  float x = 0;
  for (auto _ : state) {
    relayed.clear();
    for (int i = 0; i < kClients; ++i) {
      const PartyGameWarpToPositionMessage move{senders[static_cast<std::size_t>(i)], x, 0.0f, x * 0.5f};
      PartyGameMessage envelope =
          CreatePartyGameMessage(PartyGameOpCodeState::Game, 7, MatchValue::Of(lv::json::WriteText(move)));
      const std::string body = NetworkService::MatchMessageBody(senders[static_cast<std::size_t>(i)], "", std::move(envelope));
      for (int receiver = 0; receiver < kClients; ++receiver) {
        if (receiver != i) relayed.push_back(body);
      }
    }
    for (const std::string& body : relayed) {
      const MessageStateData parsed = MessageStateData::Parse(body);
      control.ExecuteMessage(parsed.data);
    }
    x += 0.1f;
  }
  const std::int64_t expected = static_cast<std::int64_t>(state.iterations()) * kClients * (kClients - 1);
  state.SetItemsProcessed(expected);
  if (control.games != expected) state.SkipWithError("lost envelopes");
}
BENCHMARK(BM_PartyMatchPeerMoves);

}  // namespace
