// One wedding ceremony line in a wedding match of 50 players: on the requesting owner's client, the
// line's table written (the line and both spouses as JSON) and sent as one WeddingCeremony envelope
// to each of the 49 other players, each send awaited, through the in-process server until all 49
// are relayed; and, on a guest's client, the received line handled by the wedding controller (the
// envelope's State, the sender's right to send it, the line and spouses read, the text built from
// the wedding-dialog format). The machine's load average is printed with the figures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/socket.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/wedding_controller.hpp"

namespace {

namespace gs = lv::services::gameserver;
using namespace Lumaville;

constexpr int kPlayers = 50;
constexpr double kFrame = 1.0 / 60;
constexpr std::int64_t kWeddingCeremony = 19;

void PrintLoad(benchmark::State& state) {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) {
    state.counters["load 1m"] = load[0];
    state.counters["load 5m"] = load[1];
  }
}

// A system line: the benchmark's scene has no priest and no chat panel.
DialogueWeddingData Line() {
  DialogueWeddingData line;
  line.talkId = "wedding_talk_07";
  line.npcId = std::string(WeddingController::System_Key);
  line.mention = MentionType::order01_order02;
  line.duration = 3;
  return line;
}

MatchData LineTable() {
  const WeddingController::SpouseInfo first{"owner-1", "Albina"};
  const WeddingController::SpouseInfo second{"owner-2", "Bruno"};
  MatchData data;
  data.emplace(OperationHashKey::State, MatchValue::Of(static_cast<std::int64_t>(4)));
  data.emplace(OperationHashKey::Value1, MatchValue::Of(lv::json::WriteText(Line())));
  data.emplace(OperationHashKey::Value2, MatchValue::Of(lv::json::WriteText(first)));
  data.emplace(OperationHashKey::Value3, MatchValue::Of(lv::json::WriteText(second)));
  return data;
}

struct WeddingMatch {
  WeddingMatch() : loop(std::make_shared<lv::engine::VirtualClock>()), scheduler(loop) {
    for (int i = 0; i < kPlayers; ++i) {
      auto session = server.AuthenticateCustom("bench-guest-" + std::to_string(i), std::nullopt, true, {});
      ids.push_back(session.UserId);
      auto socket = gs::NewSocket(client, true);
      socket->ConnectAsync(session).GetResult();
      if (i > 0) subscriptions.push_back(socket->ReceivedMatchState().Add([this](const gs::IMatchState&) { ++delivered; }));
      sockets.push_back(std::move(socket));
    }
    matchId = sockets[0]->CreateMatchAsync(std::nullopt).GetResult().Id;
    for (std::size_t i = 1; i < sockets.size(); ++i) (void)sockets[i]->JoinMatchAsync(matchId).GetResult();
    loop.Tick(kFrame);
  }

  lv::engine::PlayerLoop loop;
  lv::engine::Scheduler scheduler;
  gs::LocalServer server;
  gs::Client client{"http", "127.0.0.1", 7350, "defaultkey", server};
  std::vector<std::shared_ptr<gs::ISocket>> sockets;
  std::vector<std::string> ids;
  std::vector<lv::ScopedConnection> subscriptions;
  std::string matchId;
  long delivered = 0;
};

// One iteration is one line: the table written once, then one envelope per guest, each addressed
// to that guest and sent in turn, and the frames that relay them.
void BM_OneCeremonyLineTo49Guests(benchmark::State& state) {
  WeddingMatch match;
  const std::string requester = match.ids[0];
  long lines = 0;
  for (auto _ : state) {
    const long before = match.delivered;
    const MatchData table = LineTable();
    for (int i = 1; i < kPlayers; ++i) {
      MatchData copy = table;
      std::string body = NetworkService::MatchMessageBody(requester, match.ids[static_cast<std::size_t>(i)], std::move(copy));
      match.sockets[0]->SendMatchStateAsync(match.matchId, kWeddingCeremony, body).GetResult();
    }
    while (match.delivered - before < kPlayers - 1) match.loop.Tick(kFrame);
    ++lines;
  }
  state.counters["guests"] = kPlayers - 1;
  state.counters["lines"] = static_cast<double>(lines);
  PrintLoad(state);
}
BENCHMARK(BM_OneCeremonyLineTo49Guests)->Unit(benchmark::kMillisecond);

// A guest's client: one received line handled by the wedding controller.
void BM_GuestHandlesOneCeremonyLine(benchmark::State& state) {
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  lv::engine::Scheduler scheduler(loop);
  PlayerData::UserId = "guest";
  WeddingMatchInfo info;
  info.id = "wedding";
  info.owners = {"owner-1", "owner-2"};
  info.creator = "owner-1";
  MarriageManager::Wedding().Init(info);
  MessageStateData message;
  message.SenderUserId = "owner-1";
  message.TargetToExecuteUserId = "owner-1";
  message.data = LineTable();
  for (auto _ : state) MarriageManager::Wedding().ExecuteWeddingCeremony(message);
  if (MarriageManager::Wedding().ShownLines().empty()) state.SkipWithError("the line was not shown");
  MarriageManager::ResetForTests();
  PrintLoad(state);
}
BENCHMARK(BM_GuestHandlesOneCeremonyLine)->Unit(benchmark::kMicrosecond);

}  // namespace
