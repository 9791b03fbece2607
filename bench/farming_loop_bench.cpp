// One second of a room's growing loops: 200 planted plots, each loop's pass against the clock (the
// growth step of its record, the ripeness and starving tests). "plots" is the spots checked.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/time_utils.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "minigame/farming/farming_spot_kinds.hpp"

namespace {

void BM_GrowingLoopPassesOfTwoHundredPlots(benchmark::State& state) {
  lv::engine::PlayerLoop loop{std::make_shared<lv::engine::VirtualClock>()};
  lv::engine::SceneManager scenes{loop};
  const lv::DateTimeOffset now = lv::DateTimeOffset::FromUnixTimeSeconds(1'798'347'600);
  Lumaville::TimeUtils::SetServerTime(now);
  std::vector<Lumaville::PlotFarmingSpot*> plots;
  for (int i = 0; i < 200; ++i) {
    auto* spot = lv::engine::GameObject::Create("plot")->AddComponent<Lumaville::PlotFarmingSpot>();
    spot->itemId = "fip00002__";
    spot->Init();
    Lumaville::PlantStateData record;
    record.seedId = "fip00002__";
    record.plantBeginAt = now.AddSeconds(-i);
    record.hungryBeginAt = record.plantBeginAt;
    record.plantRipeAt = now.AddSeconds(600);
    record.hungryEndAt = now.AddSeconds(900);
    record.protectedEndAt = now.AddSeconds(700);
    spot->SetFarmingState(record);
    plots.push_back(spot);
  }
  std::vector<std::unique_ptr<Lumaville::FarmingGrowingLoop>> loops;
  for (Lumaville::PlotFarmingSpot* spot : plots) {
    loops.push_back(std::make_unique<Lumaville::FarmingGrowingLoop>(
        [spot] { return spot->plantStateData; }, [spot](Lumaville::FarmingState s) { spot->SetState(s); }, 200.0f,
        [] { return Lumaville::FarmingState::growing; }));
  }
  double second = 0;
  for (auto _ : state) {
    // The seconds of one growth: the plants grow (their steps change) and never ripen.
    second = second >= 500 ? 0 : second + 1;
    const lv::DateTimeOffset at = now.AddSeconds(second);
    for (auto& pass : loops) benchmark::DoNotOptimize(pass->CheckOnce(at));
  }
  state.counters["plots"] = static_cast<double>(loops.size());
}
BENCHMARK(BM_GrowingLoopPassesOfTwoHundredPlots);

}  // namespace
