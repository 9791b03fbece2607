// RuDiruDivove, both sides. The radar: the local seeker walks a loop through the large set of 16
// bushes and its bush radar runs one physics step each fixed step (the sphere overlap and the
// nearest bush kept while in reach); items are radar steps. The role update of twenty players:
// the game starts (push 671), the world deals the roles of twenty (673) and the bushes (674), and
// the frames run until the ranking shows all twenty rows, one new tile a frame; then the game goes
// back to its lobby. Items are role updates; "frames" counts the frames one took. The world's
// tick of one match of twenty: the world with its features, twenty connections in one party-game
// match playing whole games; each tick (100 ms of the match clock) every player's requests of that
// tick (a move of each walking player, the hides of the hiders that reached their bush, a seeker's
// attack) and then the match's tick, every push delivered to the twenty connections. Items are
// ticks; in a program of its own "allocations_per_tick" counts the heap allocations of one.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <boost/json.hpp>

#include "world/match/match_player_manager.hpp"
#include "core/time_utils.hpp"
#include "data/item_utils.hpp"
#include "data/records/rudirudivove/mtf_messages.hpp"
#include "engine/clock.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/transform.hpp"
#include "games/rudirudivove/mtf_bushes.hpp"
#include "games/rudirudivove/mtf_characters.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_panels.hpp"
#include "games/rudirudivove/mtf_scene.hpp"
#include "player/player_data.hpp"
#include "world/handle_join_leave_match.hpp"
#include "engine/file_io.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/realtime.hpp"

#include "allocation_count.hpp"

namespace {

using namespace Lumaville;
using lv::engine::GameObject;
using lv::engine::Vector3;
using PartyGame::RuDiruDivove::MTFBushManager;
using PartyGame::RuDiruDivove::MTFInteractionSystem;

constexpr int kPlayers = 20;

void BM_MTFRadarStepBeside16Bushes(benchmark::State& state) {
  lv::engine::PlayerLoop loop{std::make_shared<lv::engine::VirtualClock>()};
  lv::engine::SceneManager scenes{loop};
  MTFGameSettings settings;
  std::vector<MTFBushPoint> sixteen;
  for (int i = 0; i < 16; ++i) sixteen.push_back({static_cast<float>(i % 4) * 4 - 6, static_cast<float>(i / 4) * 4 - 6});
  settings.bushSets.Set("16", sixteen);
  auto* bushes = GameObject::Create("Bushes")->AddComponent<MTFBushManager>();
  bushes->BuildFromSettings(settings);
  bushes->ActiveBush(16);
  GameObject* seeker = GameObject::Create("Seeker");
  auto* radar = seeker->AddComponent<MTFInteractionSystem>();
  radar->layerMask = 1u << MTFBushManager::kBushLayer;
  radar->radius = 1.5f;
  radar->EnableRadar();
  float angle = 0;
  std::int64_t highlighted = 0;
  for (auto _ : state) {
    // A loop of radius 6 passes by the outer bushes at walking pace (one fixed step of 0.02 s).
    seeker->transform()->SetPosition(Vector3(6 * std::cos(angle), 0, 6 * std::sin(angle)));
    radar->Step();
    if (radar->highlightingBush() != nullptr) ++highlighted;
    angle += 0.005f;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["highlighted_share"] =
      state.iterations() > 0 ? static_cast<double>(highlighted) / static_cast<double>(state.iterations()) : 0;
  if (highlighted == 0) state.SkipWithError("the radar never found a bush");
}
BENCHMARK(BM_MTFRadarStepBeside16Bushes);

void BM_MTFRoleUpdateOfTwentyWithItsPanels(benchmark::State& state) {
  // The game's lines (each push, each clip missing without a content system) reach no listener.
  lv::engine::Debug::SetLogEnabled(false);
  lv::engine::PlayerLoop loop{std::make_shared<lv::engine::VirtualClock>()};
  std::optional<lv::engine::Scheduler> scheduler(std::in_place, loop);
  std::optional<lv::engine::SceneManager> scenes(std::in_place, loop);
  ItemUtils::InitValues();
  TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-30T12:00:00+07:00"));
  PlayerData::UserId = "p0";
  PlayerData::Name = "Player 0";
  std::map<std::string, std::string> presences;
  std::string roles = "{\"roles\":{";
  for (int i = 0; i < kPlayers; ++i) {
    const std::string id = "p" + std::to_string(i);
    if (i > 0) presences[id] = "Player " + std::to_string(i);
    roles += (i > 0 ? ",\"" : "\"") + id + "\":" + (i % 4 == 0 ? "2" : "1");
  }
  roles += "}}";
  HandleJoinLeaveMatch::SetPlayerPresences(presences);
  MatchPlayerManager::gameMode = GameMode::ExternalGame;
  PartyGame::RuDiruDivove::MTFScene::RegisterTemplates();
  MTFGameRoot* root = MTFGameRoot::BuildSceneObjects();
  PartyGameMatchData match;
  match.matchId = "m1";
  match.meta.hostUserId = "p0";
  root->SetMatchData(match);
  root->sender = [](std::int64_t, const std::string&) {};
  root->gameManager->OnJoinMatchSuccess("m1");
  MTFUIManager* ui = MTFUIManager::Of(*root);
  IExternalMessageReceiverServerPush* receiver = root->ExternalMessageServerPush();
  const auto tick = [&loop] { loop.Tick(1.0 / 60); };
  std::int64_t frames = 0;
  bool complete = true;
  for (auto _ : state) {
    receiver->OnServerPush(671, "3", "");
    tick();
    receiver->OnServerPush(673, roles, "");
    receiver->OnServerPush(674, R"({"parameter":{"jar":16}})", "");
    int waited = 0;
    while (ui->playerRankingPanel->m_createdSlots.size() < static_cast<std::size_t>(kPlayers) && waited < 600) {
      tick();
      ++waited;
    }
    if (ui->playerRankingPanel->m_createdSlots.size() < static_cast<std::size_t>(kPlayers)) complete = false;
    frames += waited;
    state.PauseTiming();
    receiver->OnServerPush(671, "2", "");
    for (int i = 0; i < 3; ++i) tick();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames"] = state.iterations() > 0 ? static_cast<double>(frames) / static_cast<double>(state.iterations()) : 0;
  if (!complete) state.SkipWithError("the ranking never showed all twenty");
  scenes.reset();
  scheduler.reset();
  HandleJoinLeaveMatch::SetPlayerPresences({});
  MatchPlayerManager::gameMode = GameMode::MainGame;
  PlayerData::UserId.clear();
  PlayerData::Name.clear();
  lv::engine::Debug::SetLogEnabled(true);
}
BENCHMARK(BM_MTFRoleUpdateOfTwentyWithItsPanels)->Unit(benchmark::kMillisecond);

// ---- the world's tick of one match of twenty

namespace gs = lv::services::gameserver;
namespace bjson = boost::json;

constexpr std::int64_t kMatchTickMs = 100;
// Walking pace: 4 units a second, 0.4 a tick.
constexpr double kWalkStep = 0.4;

// One connection's inbox: every match message counted; the host's keeps the few that drive the
// players (the state, the phases, the roles and the bush count).
struct MtfTickSink final : gs::RealtimeSink {
  void Deliver(gs::RealtimeEvent event) override {
    const auto* state = std::get_if<gs::SharedMatchState>(&event);
    if (state == nullptr) return;
    ++messages;
    if (!watch) return;
    const std::int64_t code = (*state)->OpCode;
    if (code >= 5671 && code <= 5674) kept.push_back(*state);
  }
  bool watch = false;
  std::int64_t messages = 0;
  std::vector<gs::SharedMatchState> kept;
};

struct MtfTickPlayer {
  gs::Session session;
  gs::UserPresence self;
  std::shared_ptr<MtfTickSink> sink = std::make_shared<MtfTickSink>();
  eMTFPlayerRole role = eMTFPlayerRole::RoleUnassign;
  double x = 0;
  double z = 0;
  std::int32_t target = 1;  // the bush walked to, from 1
  std::int32_t hiddenTicks = -1;  // ticks since the hide was asked, -1 while walking
  bool attacked = false;
  bool reported = false;
};

struct MtfBushPoint2 {
  double x = 0;
  double z = 0;
};

std::map<std::int32_t, std::vector<MtfBushPoint2>> MtfWorldBushSets() {
  const std::filesystem::path file = MasterdataBundle::SourceTreeFolder().parent_path() / "resources" / "Data" /
                                     "GameData" / "RuDiruDivove" / "Bushes.json";
  std::map<std::int32_t, std::vector<MtfBushPoint2>> sets;
  const bjson::value asset = bjson::parse(lv::engine::File::ReadAllText(file));
  for (const auto& set : asset.at("bushSets").as_object()) {
    std::vector<MtfBushPoint2>& points = sets[std::stoi(std::string(set.key()))];
    for (const bjson::value& p : set.value().as_array()) {
      points.push_back({p.at("x").to_number<double>(), p.at("z").to_number<double>()});
    }
  }
  return sets;
}

class MtfWorldMatch {
 public:
  MtfWorldMatch() : bushSets_(MtfWorldBushSets()) {
    server_.SetClock([this] { return clock_; });
    MasterdataWorld::SeedLocalServer(server_, MasterdataBundle::SourceTreeFolder());
    world_ = std::make_unique<Server::World>(server_, Server::WorldRules::Load(Server::WorldRules::SourceTreeFile()));
    Server::AddFeatures(*world_);
    world_->Install();
    for (int i = 0; i < kPlayers; ++i) {
      MtfTickPlayer p;
      p.session = server_.AuthenticateCustom("custom-mtf-bench-" + std::to_string(i), std::nullopt, true, {});
      world_->SetUpAccount(p.session.UserId);
      p.self = server_.SocketConnect(p.session, false, "en", p.sink);
      players_.push_back(std::move(p));
    }
    players_[0].sink->watch = true;
    const std::string made =
        server_.CallRpc(players_[0].session, "party_game_create_hideandseek",
                        R"({"ghostType":"ghost_002","difficulty":1,"matchName":"Bench","maxPlayer":20})")
            .Payload;
    const bjson::value reply = bjson::parse(made);
    if (!reply.at("ok").as_bool()) throw std::runtime_error("the match was not made: " + made);
    matchId_ = std::string(reply.at("data").at("matchId").as_string());
    server_.AdvanceMatches(nowMs_);
    for (MtfTickPlayer& p : players_) server_.SocketJoinMatch(p.self.SessionId, matchId_, {});
  }

  // A new game from the lobby: the others ready, the host's start (a new day for its free play).
  bool StartGame() {
    clock_ += 86'400;
    for (std::size_t i = 1; i < players_.size(); ++i) Send(players_[i], 611, "null");
    Send(players_[0], 617, "null");
    for (MtfTickPlayer& p : players_) {
      p.role = eMTFPlayerRole::RoleUnassign;
      p.reported = false;
      p.hiddenTicks = -1;
      p.attacked = false;
    }
    Read();
    return playing_;
  }

  // The players' requests of one tick, then the tick.
  void Tick() {
    for (std::size_t i = 0; i < players_.size(); ++i) Act(players_[i], static_cast<std::int32_t>(i));
    nowMs_ += kMatchTickMs;
    server_.AdvanceMatches(nowMs_);
    Read();
  }

  bool Playing() const { return playing_; }
  eMTFParseStateType Phase() const { return phase_; }
  std::int64_t Messages() const {
    std::int64_t n = 0;
    for (const MtfTickPlayer& p : players_) n += p.sink->messages;
    return n;
  }
  std::int64_t hides = 0;
  std::int64_t attacks = 0;
  std::int64_t games = 0;

 private:
  void Send(const MtfTickPlayer& p, std::int64_t code, const std::string& payload) {
    server_.SocketSendMatchState(p.self.SessionId, matchId_, 1000 + code, payload, {});
  }

  void Walk(MtfTickPlayer& p, const MtfBushPoint2& to) {
    const double dx = to.x - p.x;
    const double dz = to.z - p.z;
    const double d = std::hypot(dx, dz);
    if (d > kWalkStep) {
      p.x += dx / d * kWalkStep;
      p.z += dz / d * kWalkStep;
    } else {
      p.x = to.x;
      p.z = to.z;
    }
    move_.clear();
    move_ += R"({"playerId":")";
    move_ += p.session.UserId;
    move_ += R"(","posX":)";
    move_ += std::to_string(p.x);
    move_ += R"(,"posY":)";
    move_ += std::to_string(p.z);
    move_ += '}';
    Send(p, 633, move_);
  }

  void Act(MtfTickPlayer& p, std::int32_t index) {
    if (phase_ == eMTFParseStateType::ParseWaiting) {
      if (!p.reported) Send(p, 682, "null");
      p.reported = true;
      return;
    }
    const auto set = bushSets_.find(bushCount_);
    if (set == bushSets_.end() || set->second.empty()) return;
    const std::vector<MtfBushPoint2>& bushes = set->second;
    const auto count = static_cast<std::int32_t>(bushes.size());
    if (p.target < 1 || p.target > count) p.target = 1 + index % count;
    const MtfBushPoint2& bush = bushes[static_cast<std::size_t>(p.target - 1)];
    const bool near = std::hypot(bush.x - p.x, bush.z - p.z) < 1.5;
    if (p.role == eMTFPlayerRole::RoleHider && phase_ == eMTFParseStateType::ParseHide) {
      // Walk to the bush, hide, stay two seconds, then walk on to another (the move leaves it).
      if (p.hiddenTicks >= 0) {
        if (++p.hiddenTicks < 20) return;
        p.hiddenTicks = -1;
        p.target = 1 + (p.target + 4) % count;
      }
      if (!near) {
        Walk(p, bushes[static_cast<std::size_t>(p.target - 1)]);
        return;
      }
      hide_.clear();
      hide_ += R"({"isHide":true,"index":)";
      hide_ += std::to_string(p.target);
      hide_ += '}';
      Send(p, 640, hide_);
      ++hides;
      p.hiddenTicks = 0;
      return;
    }
    if (p.role == eMTFPlayerRole::RoleHider && phase_ == eMTFParseStateType::ParseSeek) return;  // hidden
    if (p.role == eMTFPlayerRole::RoleSeeker && phase_ == eMTFParseStateType::ParseSeek && !p.attacked && near) {
      hide_.clear();
      hide_ += R"({"index":)";
      hide_ += std::to_string(p.target);
      hide_ += '}';
      Send(p, 641, hide_);
      ++attacks;
      p.attacked = true;
      return;
    }
    if (near) p.target = 1 + (p.target + 5) % count;
    Walk(p, bushes[static_cast<std::size_t>(p.target - 1)]);
  }

  // What the host's connection was told since the last read.
  void Read() {
    std::vector<gs::SharedMatchState>& kept = players_[0].sink->kept;
    for (const gs::SharedMatchState& message : kept) {
      if (message->OpCode == 5671) {
        // Playing from "3" until the lobby's "2" (the end state "4" keeps the match playing).
        if (message->State == "3" && !playing_) ++games;
        if (message->State == "3") playing_ = true;
        if (message->State == "2") playing_ = false;
        continue;
      }
      const bjson::value value = bjson::parse(message->State);
      if (message->OpCode == 5672) {
        const auto next = static_cast<eMTFParseStateType>(value.at("parseId").to_number<std::int32_t>());
        if (next != phase_ && next == eMTFParseStateType::ParseSeek) {
          for (MtfTickPlayer& p : players_) p.attacked = false;
        }
        if (next == eMTFParseStateType::ParseHide) {
          for (MtfTickPlayer& p : players_) p.hiddenTicks = -1;
        }
        phase_ = next;
        continue;
      }
      if (message->OpCode == 5674) {
        bushCount_ = value.at("parameter").at("jar").to_number<std::int32_t>();
        continue;
      }
      for (const auto& role : value.at("roles").as_object()) {
        for (MtfTickPlayer& p : players_) {
          if (p.session.UserId == role.key()) p.role = static_cast<eMTFPlayerRole>(role.value().to_number<std::int32_t>());
        }
      }
    }
    kept.clear();
  }

  gs::LocalServer server_;
  std::unique_ptr<Server::World> world_;
  std::map<std::int32_t, std::vector<MtfBushPoint2>> bushSets_;
  std::vector<MtfTickPlayer> players_;
  std::string matchId_;
  std::int64_t clock_ = 1'798'347'600;  // 2026-12-27 12:00 +07:00
  std::int64_t nowMs_ = 1'000'000;
  eMTFParseStateType phase_ = eMTFParseStateType::ParseGameInit;
  std::int32_t bushCount_ = 0;
  bool playing_ = false;
  std::string move_;
  std::string hide_;
};

void BM_MTFWorldTickOfTwentyHidingAndMoving(benchmark::State& state) {
  lv::engine::Debug::SetLogEnabled(false);
  std::optional<MtfWorldMatch> match;
  try {
    match.emplace();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    lv::engine::Debug::SetLogEnabled(true);
    return;
  }
  // Into the first seek phase: the roles dealt and the hiders hidden once, before the figures.
  bool started = match->StartGame();
  for (int i = 0; started && i < 1000 && match->Phase() != eMTFParseStateType::ParseSeek; ++i) match->Tick();
  if (!started || match->Phase() != eMTFParseStateType::ParseSeek || match->hides == 0) {
    state.SkipWithError("the game did not reach its first seek phase with its hiders hidden");
    lv::engine::Debug::SetLogEnabled(true);
    return;
  }
  const std::int64_t messagesBefore = match->Messages();
  const long before = lv::bench::Allocations();
  long aside = 0;
  std::int64_t messagesAside = 0;
  bool restarted = true;
  for (auto _ : state) {
    match->Tick();
    // A game back in its lobby is started again, outside the figures.
    if (!match->Playing()) {
      state.PauseTiming();
      const long allocationsThen = lv::bench::Allocations();
      const std::int64_t messagesThen = match->Messages();
      restarted = match->StartGame();
      aside += lv::bench::Allocations() - allocationsThen;
      messagesAside += match->Messages() - messagesThen;
      state.ResumeTiming();
      if (!restarted) break;
    }
  }
  const long after = lv::bench::Allocations();
  const auto ticks = static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["messages_per_tick"] =
      ticks > 0 ? static_cast<double>(match->Messages() - messagesBefore - messagesAside) / ticks : 0;
  state.counters["hides"] = static_cast<double>(match->hides);
  state.counters["attacks"] = static_cast<double>(match->attacks);
  state.counters["games"] = static_cast<double>(match->games);
  if (before >= 0 && ticks > 0) state.counters["allocations_per_tick"] = static_cast<double>(after - before - aside) / ticks;
  if (!restarted) state.SkipWithError("a new game did not start");
  lv::engine::Debug::SetLogEnabled(true);
}
BENCHMARK(BM_MTFWorldTickOfTwentyHidingAndMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
