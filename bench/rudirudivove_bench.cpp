// RuDiruDivove on one client. The radar: the local seeker walks a loop through the large set of 16
// bushes and its bush radar runs one physics step each fixed step (the sphere overlap and the
// nearest bush kept while in reach); items are radar steps. The role update of twenty players:
// the game starts (push 671), the world deals the roles of twenty (673) and the bushes (674), and
// the frames run until the ranking shows all twenty rows, one new tile a frame; then the game goes
// back to its lobby. Items are role updates; "frames" counts the frames one took.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/match/match_player_manager.hpp"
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

}  // namespace
