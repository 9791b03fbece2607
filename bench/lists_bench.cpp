// A recycling list of 10,000 entries scrolled end to end: the time of one scroll step (a move of a
// third of a cell and the frame that follows it, in which the list hands the cells that came into
// view their items) and the cells made, which the view bounds (counter "cells_created").
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace {

using namespace lv::engine;
using namespace lv::engine::ui;

constexpr int kEntries = 10000;
constexpr float kCellHeight = 60;
constexpr float kViewHeight = 600;

struct World {
  PlayerLoop loop{std::make_shared<VirtualClock>()};
  SceneManager scenes{loop};
  LoopScrollRect* list = nullptr;
  int provided = 0;

  World() {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* root = canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* view = GameObject::Create("List", root)->AddComponent<RectTransform>();
    view->SetSizeDelta({400, kViewHeight});
    auto* content = GameObject::Create("Content", view)->AddComponent<RectTransform>();
    list = view->gameObject()->AddComponent<LoopScrollRect>();
    list->SetContent(content);
    list->SetInertia(false);
    list->SetMovementType(ScrollRect::MovementType::Clamped);
    GameObject* cell = GameObject::Create("Cell");
    cell->AddComponent<RectTransform>()->SetSizeDelta({400, kCellHeight});
    GameObject::Create("Label", cell->transform())->AddComponent<Text>();
    cell->SetActive(false);
    list->SetPrefabSource(cell);
    list->SetDataProvider([this](GameObject* c, int index) {
      c->GetComponentInChildren<Text>()->SetText("entry " + std::to_string(index));
      ++provided;
    });
    list->SetTotalCount(kEntries);
    list->RefillCells();
  }
};

void BM_RecyclingListScrollStep(benchmark::State& state) {
  World w;
  const float end = kEntries * kCellHeight - kViewHeight;
  const float step = kCellHeight / 3;
  float offset = 0;
  for (auto _ : state) {
    offset += step;
    if (offset > end) offset = 0;  // back to the first entry: a refill of the whole view
    w.list->SetVerticalNormalizedPosition(1 - offset / end);
    w.loop.Tick(1.0 / 60);
  }
  state.counters["cells_created"] = static_cast<double>(w.list->cellsCreated());
  state.counters["cells_live"] = static_cast<double>(w.list->cells().size());
  state.counters["items_handed"] = benchmark::Counter(static_cast<double>(w.provided), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecyclingListScrollStep);

// One pass from the first entry to the last, in steps of a third of a cell.
void BM_RecyclingListEndToEnd(benchmark::State& state) {
  World w;
  const float end = kEntries * kCellHeight - kViewHeight;
  const int steps = static_cast<int>(end / (kCellHeight / 3));
  for (auto _ : state) {
    for (int i = 0; i <= steps; ++i) {
      w.list->SetVerticalNormalizedPosition(1 - static_cast<float>(i) / static_cast<float>(steps));
      w.loop.Tick(1.0 / 60);
    }
  }
  state.counters["cells_created"] = static_cast<double>(w.list->cellsCreated());
  state.counters["steps"] = steps;
}
BENCHMARK(BM_RecyclingListEndToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
