// Cost of one frame tick with many behaviours: the loop's phases with 10,000 enabled behaviours
// updating (flat at the scene root, or ten levels deep), and with LateUpdate as well. The
// "per_behaviour" counter is the tick time divided by the number of behaviours.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"

namespace {

using namespace lv::engine;

class Mover : public Behaviour {
 public:
  float value = 0;

 protected:
  void Update() override { value += Time::DeltaTime(); }
};

class LateMover : public Mover {
 protected:
  void LateUpdate() override { value *= 0.999f; }
};

template <class B>
void TickWith(benchmark::State& state, bool nested) {
  const int count = static_cast<int>(state.range(0));
  PlayerLoop loop(std::make_shared<VirtualClock>());
  SceneManager scenes(loop);
  Transform* parent = nullptr;
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("mover", nested && i % 10 != 0 ? parent : nullptr);
    go->AddComponent<B>();
    parent = go->transform();
  }
  loop.Tick(1.0 / 60);  // the Starts
  for (auto _ : state) loop.Tick(1.0 / 60);
  state.counters["behaviours"] = count;
  state.counters["per_behaviour"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TickUpdate(benchmark::State& state) { TickWith<Mover>(state, false); }
void BM_TickUpdateNested(benchmark::State& state) { TickWith<Mover>(state, true); }
void BM_TickUpdateAndLateUpdate(benchmark::State& state) { TickWith<LateMover>(state, false); }

// A frame in which 100 of the 10,000 behaviours' objects are made and 100 destroyed.
void BM_TickWithChurn(benchmark::State& state) {
  PlayerLoop loop(std::make_shared<VirtualClock>());
  SceneManager scenes(loop);
  std::vector<GameObject*> live;
  for (int i = 0; i < 10000; ++i) {
    GameObject* go = GameObject::Create("mover");
    go->AddComponent<Mover>();
    live.push_back(go);
  }
  loop.Tick(1.0 / 60);
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      Object::Destroy(live[next]);
      GameObject* go = GameObject::Create("mover");
      go->AddComponent<Mover>();
      live[next] = go;
      next = (next + 1) % live.size();
    }
    loop.Tick(1.0 / 60);
  }
}

}  // namespace

BENCHMARK(BM_TickUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickUpdateNested)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickUpdateAndLateUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWithChurn)->Unit(benchmark::kMicrosecond);
