// The world's players in one match: twenty clients holding their joysticks (each sends a movement
// record every 0.05 s) relayed by the in-process server; on one client, the cost per frame of
// decoding the other 19 players' records and replaying them on their online characters; and a join
// batch of 19 newcomers built from warm pools (each reads its player's record from the server).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/content_hooks.hpp"
#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/socket.hpp"
#include "world/handle_join_leave_match.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/managers/character_pool.hpp"
#include "world/player_character.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"
#include "world/characters/character_state_receiver.hpp"
#include "world/characters/online_character_control.hpp"

namespace {

namespace gs = lv::services::gameserver;
using namespace Lumaville;

constexpr int kClients = 20;
constexpr double kFrame = 1.0 / 60;
// The joystick runs in the fixed step of 0.02 s and sends once more than 0.05 s gathered: every
// third step, 0.06 s apart.
constexpr double kFixedStep = 0.02;
constexpr double kSendInterval = 0.05;

// A movement record as the joystick sends it: the facing and the position of a walking character.
std::string MoveRecord(const std::string& userId, int step) {
  const std::string unitMove = "{\"posX\":" + std::to_string(step * 0.1) +
                               ",\"posY\":0,\"posZ\":1.5,\"animationData\":{\"moveForward\":\"walk_f\","
                               "\"moveBackward\":\"walk_b\",\"idleFront\":\"idle_f\",\"idleBack\":\"idle_b\"},"
                               "\"moveType\":1,\"isVisible\":true,\"facingDirection\":2,\"workId\":null,"
                               "\"animationId\":null,\"state\":0,\"hasAnimationState\":false}";
  return NetworkService::MatchMessageBody(userId, "",
                                          {{OperationHashKey::Value1, MatchValue::FromJson(unitMove)},
                                           {OperationHashKey::FacingDirection, MatchValue::Of(2)}});
}

// The main game's player templates, without avatars: the benchmarks build no skins.
std::string OnlineTemplateAddress() { return std::string(CharacterTemplates::kPrefabPath) + CharacterTemplates::kOnlinePlayer; }
void RegisterPlayerTemplates() {
  CharacterPools::ResetForTests();
  ContentHooks::ResetForTests();
  PlayerCharacterBuilder::Register(std::string(CharacterTemplates::kPrefabPath) + CharacterTemplates::kLocalPlayer, false,
                                   nullptr, nullptr, false);
  PlayerCharacterBuilder::Register(OnlineTemplateAddress(), true, nullptr, nullptr, false);
}

// Each client's joystick cadence: a record when more than 0.05 s gathered since its last one.
struct Cadence {
  double gathered = 0;
  bool Due(double dt) {
    gathered += dt;
    if (gathered <= kSendInterval) return false;
    gathered = 0;
    return true;
  }
};

struct RelayWorld {
  RelayWorld() : loop(std::make_shared<lv::engine::VirtualClock>()), scheduler(loop) {
    for (int i = 0; i < kClients; ++i) {
      auto session = server.AuthenticateCustom("bench-walker-" + std::to_string(i), std::nullopt, true, {});
      ids.push_back(session.UserId);
      auto socket = gs::NewSocket(client, true);
      socket->ConnectAsync(session).GetResult();
      subscriptions.push_back(socket->ReceivedMatchState().Add([this](const gs::IMatchState&) { ++delivered; }));
      sockets.push_back(std::move(socket));
    }
    matchId = sockets[0]->CreateMatchAsync(std::nullopt).GetResult().Id;
    for (std::size_t i = 1; i < sockets.size(); ++i) (void)sockets[i]->JoinMatchAsync(matchId).GetResult();
    loop.Tick(kFrame);
    cadences.resize(kClients);
    // Staggered presses, as players never press on the same frame.
    for (int i = 0; i < kClients; ++i) cadences[static_cast<std::size_t>(i)].gathered = kSendInterval * i / kClients;
  }

  lv::engine::PlayerLoop loop;
  lv::engine::Scheduler scheduler;
  gs::LocalServer server;
  gs::Client client{"http", "127.0.0.1", 7350, "defaultkey", server};
  std::vector<std::shared_ptr<gs::ISocket>> sockets;
  std::vector<std::string> ids;
  std::vector<lv::ScopedConnection> subscriptions;
  std::vector<Cadence> cadences;
  std::string matchId;
  long delivered = 0;
};

// One iteration is one fixed step of 0.02 s: every client whose cadence is due sends its record.
void BM_TwentyClientsJoystickHeld(benchmark::State& state) {
  RelayWorld world;
  long sent = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    for (int i = 0; i < kClients; ++i) {
      if (!world.cadences[static_cast<std::size_t>(i)].Due(kFixedStep)) continue;
      const std::string record = MoveRecord(world.ids[static_cast<std::size_t>(i)], step);
      world.sockets[static_cast<std::size_t>(i)]->SendMatchStateAsync(world.matchId, 0, record).GetResult();
      ++sent;
    }
    world.loop.Tick(kFixedStep);
  }
  state.counters["records sent"] = static_cast<double>(sent);
  state.counters["relayed/s"] = benchmark::Counter(static_cast<double>(world.delivered), benchmark::Counter::kIsRate);
  // What the match carries in play: 20 senders at about 16.7 records a second, each relayed to the
  // 20 clients of the match (the sender's own socket included).
  state.counters["relayed per game second"] =
      static_cast<double>(world.delivered) / (static_cast<double>(state.iterations()) * kFixedStep);
}
BENCHMARK(BM_TwentyClientsJoystickHeld);

// One client of the match: the other 19 players' records of one frame decoded and replayed on
// their online characters (the envelope read, the routing by sender, the control's apply).
void BM_OneClientDecodeAndReplayPerFrame(benchmark::State& state) {
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  lv::engine::Scheduler scheduler(loop);
  lv::engine::SceneManager scenes(loop);
  RegisterPlayerTemplates();
  MatchMessageReceiver receiver(
      MatchContext{[] { return std::string("me"); }, [](const std::string& id) { return id == "m"; }});
  std::vector<PlayerCharacter*> others;
  for (int i = 1; i < kClients; ++i) {
    const std::string id = "walker-" + std::to_string(i);
    lv::engine::GameObject* root = lv::engine::PrefabRegistry::Instantiate(OnlineTemplateAddress());
    auto* character = root->GetComponent<PlayerCharacter>();
    character->UserId = id;
    character->CharacterName = id;
    character->Control()->SetUserId(id);
    character->Control()->InitCharacter(character);
    receiver.GetOpCodeClientExecute().AddReceiver(character->Control()->Receiver());
    others.push_back(character);
  }
  std::vector<Cadence> cadences(kClients - 1);
  for (std::size_t i = 0; i < cadences.size(); ++i) cadences[i].gathered = kSendInterval * static_cast<double>(i) / kClients;
  std::vector<MatchMessageData> records;
  for (int i = 1; i < kClients; ++i) {
    MatchMessageData move;
    move.SenderUserId = "walker-" + std::to_string(i);
    move.Opcode = static_cast<std::int64_t>(MatchOperationCode::UnitMove);
    move.MatchId = "m";
    move.Data = MoveRecord(*move.SenderUserId, i);
    records.push_back(std::move(move));
  }
  long replayed = 0;
  std::vector<bool> reached(records.size(), false);
  double gathered = 0;
  for (auto _ : state) {
    // The senders' fixed steps that fell within this frame.
    gathered += kFrame;
    while (gathered >= kFixedStep) {
      gathered -= kFixedStep;
      for (std::size_t i = 0; i < records.size(); ++i) {
        if (!cadences[i].Due(kFixedStep)) continue;
        receiver.ReceiveMatchStateMessage(records[i]);
        reached[i] = true;
        ++replayed;
      }
    }
    loop.Tick(kFrame);
  }
  // Every character sent a record took its position.
  for (std::size_t i = 0; i < others.size(); ++i) {
    if (reached[i] && others[i]->Control()->StateReceiver().LastSyncPosition().z != 1.5f) {
      state.SkipWithError("a record was not replayed");
    }
  }
  state.counters["records per frame"] = static_cast<double>(replayed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneClientDecodeAndReplayPerFrame);

// A join batch of 19 newcomers while the 19 idle online characters wait in their pool: presence,
// the character from the pool, its player's record from the server, the receiver; then the leave
// batch (not timed) gives them back.
void BM_JoinBatchOf19WithWarmPools(benchmark::State& state) {
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  lv::engine::Scheduler scheduler(loop);
  gs::LocalServer server;
  NakamaService::SetSettings(NakamaSettings{"game.example.test", "benchkeys"});
  NetworkService::nakamaService().Init("https", "game.example.test", 443, server);
  NakamaService::client()->SetTimeout(std::chrono::hours(1));
  const gs::Session me = server.AuthenticateCustom("bench-me", std::string("me"), true, {});
  NetworkService::SetSession(me);
  PlayerData::UserId = me.UserId;
  PlayerData::Name = "me";
  HandleJoinLeaveMatch::Presences newcomers;
  std::vector<std::string> leaving;
  for (int i = 1; i < kClients; ++i) {
    const gs::Session other = server.AuthenticateCustom("bench-newcomer-" + std::to_string(i),
                                                        "newcomer" + std::to_string(i), true, {});
    server.AdminSetMetadata(other.UserId, R"({"avatar":{"skin":"shd00001_f2d3b3_"}})");
    newcomers[other.UserId] = "newcomer" + std::to_string(i);
    leaving.push_back(other.UserId);
  }
  lv::engine::SceneManager scenes(loop);
  RegisterPlayerTemplates();
  MainGameCharacterManager characters;
  MatchMessageManager messages(MatchContext{[&me] { return me.UserId; }, [](const std::string&) { return true; }});
  HandleJoinLeaveMatch presence;
  presence.SetupComponents([&characters] { return &characters; }, &messages);
  {
    lv::engine::Task<void> made = characters.OnCreateAndInitlocalCharater();
    while (!made.IsCompleted()) loop.Tick(kFrame);
    made.GetResult();
  }
  int joined = 0;
  lv::ScopedConnection onJoin(presence.OnUserJoin.Add([&joined](const HandleJoinLeaveMatch::Presences&) { ++joined; }));
  int left = 0;
  lv::ScopedConnection onLeave(presence.OnUserLeave.Add([&left](const std::vector<std::string>&) { ++left; }));
  for (auto _ : state) {
    const int before = joined;
    presence.EnqueueHandleUsersJoinMatch(newcomers);
    // The user reads complete on the client's worker: the loop is ticked until the batch ends.
    while (joined == before) loop.Tick(kFrame);
    state.PauseTiming();
    const int leftBefore = left;
    presence.EnqueueHandleUsersLeaveMatch(leaving);
    while (left == leftBefore) loop.Tick(kFrame);
    if (CharacterPools::IdleCount("OnlinePlayerV2") != 19) state.SkipWithError("the pool was not warm");
    state.ResumeTiming();
  }
  state.counters["copies made"] = CharacterPools::MadeCount("OnlinePlayerV2");
  HandleJoinLeaveMatch::SetPlayerPresences({});
  NetworkService::SetSession(std::nullopt);
  NakamaService::Reset();
  NakamaService::SetSettings(NakamaSettings());
}
BENCHMARK(BM_JoinBatchOf19WithWarmPools);

}  // namespace
