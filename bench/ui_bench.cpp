// Cost of the widget passes: an immediate layout rebuild of a scroll list of N rows (each row a
// horizontal group of an icon and a label inside a vertical group with a fitter), a UI raycast at a
// point over N buttons, and a frame tick whose UI pass finds nothing to do.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"

namespace {

using namespace lv::engine;
using namespace lv::engine::ui;

// The member order matters: the scene manager is built on the loop, and both exist before the
// constructor's body creates the first objects. Each benchmark makes its own World, so no widgets
// carry over from one to the next.
struct World {
  PlayerLoop loop{std::make_shared<VirtualClock>()};
  SceneManager scenes{loop};
  EventSystem* events = nullptr;
  RectTransform* root = nullptr;

  World() {
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    root = canvas->GetComponent<RectTransform>();
  }
};

// Sizes flow upwards: icon and label give a row its preferred size, the rows give the column its
// own, and the fitter sets the content's height from that. While the 64 high icon is the tallest
// child, 10 rows need 10 * 64 + 9 * 4 = 676.
RectTransform* MakeList(World& w, int rows) {
  auto* content = GameObject::Create("Content", w.root)->AddComponent<RectTransform>();
  auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->SetSpacing(4);
  // With expansion off, spare height is not shared out among the rows, so they keep their
  // preferred heights.
  column->SetChildForceExpandHeight(false);
  content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < rows; ++i) {
    auto* row = GameObject::Create("Row", content)->AddComponent<RectTransform>();
    auto* line = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    line->SetChildForceExpandWidth(false);
    line->SetSpacing(8);
    auto* icon = GameObject::Create("Icon", row)->AddComponent<LayoutElement>();
    icon->SetPreferredWidth(64);
    icon->SetPreferredHeight(64);
    auto* label = GameObject::Create("Label", row)->AddComponent<Text>();
    label->SetFontSize(24);
    label->SetText("Row number " + std::to_string(i));
  }
  return content;
}

void BM_LayoutRebuild(benchmark::State& state) {
  World w;
  RectTransform* content = MakeList(w, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Nothing in the list changes between iterations, so after the first one this times laying out
    // a tree that already has its final sizes.
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    benchmark::DoNotOptimize(content->rect());
  }
  // Complexity() fits its growth curve to this N, here the number of rows.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutRebuild)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

void BM_RaycastAll(benchmark::State& state) {
  World w;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* r = GameObject::Create("Button", w.root)->AddComponent<RectTransform>();
    r->SetSizeDelta({40, 40});
    // The buttons form a grid 20 wide with steps of 10, though each is 40 by 40, so neighbours
    // overlap and a point inside the grid can lie on up to 16 of them. Button 45, for example, is
    // in column 5 of row 2, at (50, 20).
    r->SetAnchoredPosition({static_cast<float>(i % 20) * 10, static_cast<float>(i / 20) * 10});
    r->gameObject()->AddComponent<Image>();
    r->gameObject()->AddComponent<Button>();
  }
  for (auto _ : state) benchmark::DoNotOptimize(w.events->RaycastAll({960, 540}));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaycastAll)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

void BM_SettledFrame(benchmark::State& state) {
  World w;
  MakeList(w, static_cast<int>(state.range(0)));
  // This untimed tick takes the layout work that the new list has left pending. Without it the
  // first timed frame would include that work and not be a settled one.
  w.loop.Tick(1.0 / 60);
  for (auto _ : state) w.loop.Tick(1.0 / 60);
}
BENCHMARK(BM_SettledFrame)->Arg(100)->Arg(1000);

}  // namespace
