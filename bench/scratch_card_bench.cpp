// The scratch card's dressing: 10,000 cards dealt, one prize after another of a six-prize list
// (five with a line, the last with nine distinct symbols), each deal drawing its focus, line and
// fillers through the engine's Random.
#include <benchmark/benchmark.h>

#include "engine/random.hpp"
#include "event/games/scratch_card_deal.hpp"

namespace {

using Lumaville::Event::ScratchCardDeal;

void BM_ScratchCardDeals(benchmark::State& state) {
  lv::engine::Random::InitState(2504);
  for (auto _ : state) {
    int lines = 0;
    for (int deal = 0; deal < 10000; ++deal) {
      const ScratchCardDeal card = ScratchCardDeal::Deal(1 + deal % 6);
      lines += static_cast<int>(card.rewardCells.size());
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ScratchCardDeals)->Unit(benchmark::kMillisecond);

}  // namespace
