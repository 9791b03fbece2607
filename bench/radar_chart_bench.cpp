// A radar chart of six values rebuilt many times: the time of one rebuild of the chart's mesh over
// a reused vertex builder (the graphic's rectangle, then the chart's fan), and the number of heap
// allocations per rebuild after the first, which must be zero ("allocations_per_rebuild").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "ui/widgets/radar_chart.hpp"

#include "allocation_count.hpp"

namespace {

using namespace lv::engine;
using namespace lv::engine::ui;

void BM_RadarChartRebuild(benchmark::State& state) {
  PlayerLoop loop{std::make_shared<VirtualClock>()};
  SceneManager scenes{loop};
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto* box = GameObject::Create("Chart", canvas->GetComponent<RectTransform>())->AddComponent<RectTransform>();
  box->SetSizeDelta({200, 200});
  box->gameObject()->AddComponent<Image>();
  auto* chart = box->gameObject()->AddComponent<Lumaville::RadarChart>();
  std::vector<float> values{1, 0.5f, 0.8f, 0, 0.3f, 0.9f};
  chart->SetParameters(values);

  UIVertex quad[4];
  QuadOver(box->rect(), Color32{255, 255, 255, 255}, quad);
  VertexHelper builder;
  auto rebuild = [&] {
    builder.Clear();
    builder.AddUIVertexQuad(quad);
    chart->ModifyMesh(builder);
  };
  rebuild();  // the first rebuild sizes every list

  const long before = lv::bench::Allocations();
  for (auto _ : state) {
    rebuild();
    benchmark::DoNotOptimize(builder.currentVertCount());
  }
  const long allocations = lv::bench::Allocations() - before;
  state.counters["allocations_per_rebuild"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  if (allocations != 0) state.SkipWithError("a rebuild after the first allocated");
}
BENCHMARK(BM_RadarChartRebuild);

}  // namespace
