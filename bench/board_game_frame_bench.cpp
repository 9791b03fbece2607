// A Spyfall frame: the main panel of eight filled cards on a canvas, in the hint results (each card
// showing its player's hint) with vote marks on two cards and the countdown's text changing every
// frame. An iteration is one frame of 1/60 s of the engine loop. The load averages of the machine
// are printed beside the figure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "player/player_data.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace {

using namespace lv::engine;
using namespace Lumaville;

void PrintLoad(benchmark::State& state) {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) {
    state.counters["load 1m"] = load[0];
    state.counters["load 5m"] = load[1];
  }
}

void BM_SpyfallFrameWithEightCards(benchmark::State& state) {
  PlayerLoop loop{std::make_shared<VirtualClock>()};
  SceneManager scenes{loop};
  GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
  GameObject* canvas = GameObject::Create("Canvas");
  auto* root = canvas->AddComponent<RectTransform>();
  canvas->AddComponent<ui::Canvas>();
  canvas->AddComponent<ui::GraphicRaycaster>();
  PlayerData::UserId = "player-0";
  SpyfallMainPanel* main = SpyfallMainPanel::Build(canvas->transform());
  setting_page::ArrangeUnplaced(root);
  main->Open();
  main->SetStateDisplay("Consider other players' descriptions");
  SpyfallPlayerPanel& cards = *main->PlayerPanel;
  for (int i = 0; i < SpyfallPlayerPanel::kCards; ++i) {
    SpyfallPlayerInfo info;
    info.id = "player-" + std::to_string(i);
    info.name = "Player " + std::to_string(i);
    cards.AddPlayerSlot(info, [](const std::string&) {});
  }
  cards.EnableGameplayMode();
  for (int i = 0; i < SpyfallPlayerPanel::kCards; ++i) {
    cards.ShowHint("player-" + std::to_string(i), "a hint of player " + std::to_string(i) + " about the word");
  }
  cards.EnabledVoteResultState();
  for (int i = 1; i < 6; ++i) cards.IncreaseVoteCount(i % 2 == 0 ? "player-2" : "player-5", cards.GetPlayerColor("player-" + std::to_string(i)));
  main->countdownPanel->Open();
  loop.Tick(1.0 / 60);
  float remaining = 15;
  for (auto _ : state) {
    remaining = remaining <= 0 ? 15 : remaining - 1.0f / 60;
    main->countdownPanel->UpdateDuration(remaining);
    loop.Tick(1.0 / 60);
  }
  PrintLoad(state);
  PlayerData::UserId.clear();
}
BENCHMARK(BM_SpyfallFrameWithEightCards);

}  // namespace
