// Costs of the clock and of the date, number and composite formats that texts use every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/culture.hpp"
#include "base/date_time.hpp"
#include "base/format.hpp"
#include "core/time_utils.hpp"
#include "engine/clock.hpp"
#include "engine/player_loop.hpp"

namespace {

using lv::CultureInfo;
using lv::DateTimeOffset;
using lv::TimeSpan;

// The time is set before the tick, so the virtual clock has moved on 12.5 s when Now() is read,
// rather than standing at the moment just set. TimeUtils is reached through static calls, so the
// server time outlives this function and each benchmark that needs one sets its own.
void BM_TimeUtilsNow(benchmark::State& state) {
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  Lumaville::TimeUtils::SetServerTime(DateTimeOffset(2024, 3, 10, 23, 59, 30, TimeSpan::FromHours(7)));
  loop.Tick(12.5);
  for (auto _ : state) benchmark::DoNotOptimize(Lumaville::TimeUtils::Now());
}
BENCHMARK(BM_TimeUtilsNow);

void BM_ResetTimeDailyCached(benchmark::State& state) {
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  Lumaville::TimeUtils::SetServerTime(DateTimeOffset(2024, 3, 10, 12, 0, 0, TimeSpan::FromHours(7)));
  // This untimed call does the first calculation. The loop never ticks, so the timed calls all ask
  // about the same moment of 10 March and measure only the repeated lookup.
  Lumaville::TimeUtils::ResetTimeDaily();
  for (auto _ : state) benchmark::DoNotOptimize(Lumaville::TimeUtils::ResetTimeDaily());
}
BENCHMARK(BM_ResetTimeDailyCached);

void BM_FormatNumberStandard(benchmark::State& state) {
  const CultureInfo& en = CultureInfo::EnUs();
  double v = 1234.5678;
  for (auto _ : state) {
    // N2 groups the thousands and rounds to two decimals: 1234.5678 gives 1,234.57.
    benchmark::DoNotOptimize(lv::FormatNumber(v, "N2", en));
    // A new value each time keeps the work from being one repeated constant. The text also grows
    // with the run: after 8,766 additions the value passes 10,000 and gains a digit.
    v += 1;
  }
}
BENCHMARK(BM_FormatNumberStandard);

void BM_FormatNumberCustom(benchmark::State& state) {
  const CultureInfo& en = CultureInfo::EnUs();
  double v = 1234.5678;
  for (auto _ : state) {
    // Unlike N2, the ## after the point drops zeros at the end, so a whole 1234 would give 1,234
    // and not 1,234.00. The grouping and rounding give 1,234.57 for the first value.
    benchmark::DoNotOptimize(lv::FormatNumber(v, "#,##0.##", en));
    v += 1;
  }
}
BENCHMARK(BM_FormatNumberCustom);

void BM_CompositeFormat(benchmark::State& state) {
  const CultureInfo& en = CultureInfo::EnUs();
  int i = 0;
  // The arguments mix strings and an int, so both kinds of conversion are timed. The first result
  // is "3 hr 1 min " with its space at the end: {0} brings its own space, and the others stand in
  // the pattern.
  for (auto _ : state) benchmark::DoNotOptimize(lv::Format(en, "{0}{1} {2} ", "3 hr ", ++i, "min"));
}
BENCHMARK(BM_CompositeFormat);

void BM_DateCustomFormat(benchmark::State& state) {
  const DateTimeOffset t(2024, 3, 10, 23, 59, 30, TimeSpan::FromHours(7));
  // The quoted Thai words are literals to be copied, while the fields around them are filled from
  // the date at its own +7 offset, so HH gives 23.
  for (auto _ : state) benchmark::DoNotOptimize(t.ToString("dd/MM/yy 'เวลา' HH:mm 'น.'", CultureInfo::ThTh()));
}
BENCHMARK(BM_DateCustomFormat);

void BM_IsoParseAndFormat(benchmark::State& state) {
  for (auto _ : state) {
    // Seven fractional digits and an offset other than zero make the parser read every part of the
    // form. Parsing and writing back are timed together, so the figure is the sum of both.
    const DateTimeOffset t = DateTimeOffset::Parse("2024-03-10T23:59:30.1234567+07:00");
    benchmark::DoNotOptimize(t.ToIsoString());
  }
}
BENCHMARK(BM_IsoParseAndFormat);

}  // namespace
