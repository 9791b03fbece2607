// Costs of the awaitable tasks on the frame loop: a NextFrame round trip with 10,000 tasks waiting, a
// trivial Task<int>, a tick with 10,000 pending delays, and timers firing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"

namespace {

using namespace lv::engine;

constexpr int kWaiting = 10000;
constexpr double kFrame = 1.0 / 60;

struct World {
  World() : loop(std::make_shared<VirtualClock>()), scheduler(loop) {}
  PlayerLoop loop;
  Scheduler scheduler;
};

Task<void> EveryFrame(const bool* stop) {
  while (!*stop) co_await NextFrame();
}

Task<void> EveryDelay(const bool* stop) {
  while (!*stop) co_await Delay(16);
}

Task<void> PendingDelay() { co_await Delay(std::chrono::hours(24 * 365)); }

Task<int> Trivial(int v) { co_return v + 1; }

Task<long> AwaitTrivialChildren(long n) {
  long sum = 0;
  for (long i = 0; i < n; ++i) {
    int v = co_await Trivial(static_cast<int>(i));
    sum += v;
  }
  co_return sum;
}

// One frame of the loop with the scheduler and nothing waiting: the fixed cost of a tick.
void BM_EmptyTick(benchmark::State& state) {
  World w;
  for (auto _ : state) w.loop.Tick(kFrame);
}
BENCHMARK(BM_EmptyTick);

// One frame in which 10,000 tasks resume from NextFrame and await it again.
void BM_NextFrameResume10k(benchmark::State& state) {
  World w;
  bool stop = false;
  for (int i = 0; i < kWaiting; ++i) EveryFrame(&stop).Forget();
  w.loop.Tick(kFrame);
  for (auto _ : state) w.loop.Tick(kFrame);
  state.counters["per_resume"] =
      benchmark::Counter(kWaiting, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  stop = true;
  w.loop.Tick(kFrame);
}
BENCHMARK(BM_NextFrameResume10k)->Unit(benchmark::kMicrosecond);

// Create a Task<int> that completes at once, read its result, destroy it.
void BM_TrivialTask(benchmark::State& state) {
  World w;  // as in the client: the main thread has its scheduler
  int i = 0;
  for (auto _ : state) {
    auto t = Trivial(++i);
    benchmark::DoNotOptimize(t.GetResult());
  }
}
BENCHMARK(BM_TrivialTask);

// A coroutine awaiting 1,000 trivial children in a loop (create, await without suspending, destroy).
void BM_AwaitCompletedChild(benchmark::State& state) {
  constexpr long kChildren = 1000;
  World w;
  for (auto _ : state) {
    auto t = AwaitTrivialChildren(kChildren);
    benchmark::DoNotOptimize(t.GetResult());
  }
  state.counters["per_child"] =
      benchmark::Counter(kChildren, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AwaitCompletedChild)->Unit(benchmark::kMicrosecond);

// The scheduler's EarlyUpdate step with 10,000 delays pending and none due.
void BM_EarlyUpdateWith10kPendingDelays(benchmark::State& state) {
  World w;
  for (int i = 0; i < kWaiting; ++i) PendingDelay().Forget();
  w.loop.Tick(kFrame);
  for (auto _ : state) w.scheduler.RunEarlyUpdate();
}
BENCHMARK(BM_EarlyUpdateWith10kPendingDelays);

// A whole tick of the loop with 10,000 delays pending and none due.
void BM_TickWith10kPendingDelays(benchmark::State& state) {
  World w;
  for (int i = 0; i < kWaiting; ++i) PendingDelay().Forget();
  w.loop.Tick(kFrame);
  for (auto _ : state) w.loop.Tick(kFrame);
}
BENCHMARK(BM_TickWith10kPendingDelays);

// One frame in which 10,000 16 ms delays fire and are awaited again.
void BM_DelayFire10k(benchmark::State& state) {
  World w;
  bool stop = false;
  for (int i = 0; i < kWaiting; ++i) EveryDelay(&stop).Forget();
  w.loop.Tick(kFrame);
  for (auto _ : state) w.loop.Tick(kFrame);
  state.counters["per_fire"] =
      benchmark::Counter(kWaiting, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  stop = true;
  w.loop.Tick(kFrame);
}
BENCHMARK(BM_DelayFire10k)->Unit(benchmark::kMicrosecond);

// A dispatcher round trip: enqueue an action and run it in the next tick.
void BM_DispatcherEnqueueAndRun(benchmark::State& state) {
  World w;
  int runs = 0;
  for (auto _ : state) {
    (void)MainThreadDispatcher::Enqueue([&runs] { ++runs; });
    w.loop.Tick(kFrame);
  }
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_DispatcherEnqueueAndRun);

}  // namespace
