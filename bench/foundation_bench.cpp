// Costs of the condition-text parsers (quest and dialog checks run them for every step) and of the
// amount formats of wallet, leaderboard and reward texts, as calls per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/culture.hpp"
#include "core/conditions.hpp"
#include "core/extensions.hpp"

namespace {

using Lumaville::ConditionData;
using Lumaville::ConditionManager;
using Lumaville::LongExtension;
using Lumaville::OperatorExtension;
using Lumaville::OperatorType;

// Five keys each carry a different comparison operator and plain_key carries none, so a full pass
// also times text without a comparison.
constexpr std::array<std::string_view, 6> kBalloonKeys = {"npc01>=3", "quest_step=2", "npc_greeting!=0",
                                                          "level<=40", "bag01>1", "plain_key"};
constexpr std::array<std::string_view, 4> kConditionTexts = {"cht10001__>=5", "-fob00001__", "mat00012__",
                                                             "con00003__=2"};
// The amounts run from hundreds to trillions, with one negative, so the average does not rest on a
// single size of number.
constexpr std::array<std::int64_t, 8> kAmounts = {999,         12'345,         1'999'999,       10'000'001,
                                                  123'456'789, 5'000'000'000, 2'500'000'000'000, -5'000};

void SetRate(benchmark::State& state) {
  // kIsRate divides the count by the measured time: 2,000,000 iterations in 0.5 s show as
  // 4,000,000. Call this after the timed loop, because iterations() is still 0 before it starts.
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TryConvertOperationCondition(benchmark::State& state) {
  std::size_t i = 0;
  std::string key;
  OperatorType op;
  std::int32_t value = 0;
  for (auto _ : state) {
    // The index wraps with the array size, so the seventh call takes the first key again and the
    // keys get equal shares, give or take one call.
    benchmark::DoNotOptimize(
        OperatorExtension::TryConvertOperationCondition(kBalloonKeys[i++ % kBalloonKeys.size()], key, op, value));
  }
  SetRate(state);
}
BENCHMARK(BM_TryConvertOperationCondition);

void BM_ConditionFromText(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    // Splitting the text and building the record are timed together.
    const ConditionData data(ConditionManager::RegexSplit(kConditionTexts[i++ % kConditionTexts.size()]));
    benchmark::DoNotOptimize(data.value);
  }
  SetRate(state);
}
BENCHMARK(BM_ConditionFromText);

void BM_ToCurrencyFormat(benchmark::State& state) {
  lv::CultureInfo::SetCurrent(lv::CultureInfo::EnUs());
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LongExtension::ToCurrencyFormat(kAmounts[i++ % kAmounts.size()]));
  SetRate(state);
}
BENCHMARK(BM_ToCurrencyFormat);

void BM_ToShortCurrencyFormat(benchmark::State& state) {
  // Set here as well, because a benchmark filter can run this function without the one above.
  lv::CultureInfo::SetCurrent(lv::CultureInfo::EnUs());
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LongExtension::ToShortCurrencyFormat(kAmounts[i++ % kAmounts.size()]));
  }
  SetRate(state);
}
BENCHMARK(BM_ToShortCurrencyFormat);

}  // namespace
