// Rivuzoda Vuvazidu's catch over the 13 fish of a game (3 goldfish and 10 guppies, nine colliders
// each, as the game's scene lays them out): one lift's catch test, the colliders in the scoop's
// circle gathered and counted by fish, with five of the fish under the scoop (the query sees 50
// colliders at most). "caught" is the fish the test finds (5), and in a program of its own "allocations_per_lift" the heap allocations of one
// lift after the first: the catch's own lists are reused, so what it shows is the physics layer's
// query (its scene sync and result lists, which the layer keeps from call to call).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "games/arcade/fish_scooping/fish_scooping_manager.hpp"

#include "allocation_count.hpp"

namespace {

using lv::engine::GameObject;
using lv::engine::Vector3;

void BM_FishScoopCatchOverThirteenFish(benchmark::State& state) {
  lv::engine::PlayerLoop loop{std::make_shared<lv::engine::VirtualClock>()};
  lv::engine::SceneManager scenes{loop};
  const int tag = lv::engine::Tags::NameToTag(Lumaville::FishScooper::TargetTag);
  GameObject* pool = GameObject::Create("Pool");
  for (int n = 0; n < 13; ++n) {
    GameObject* fish = GameObject::Create("Fish" + std::to_string(n), pool->transform());
    fish->AddComponent<Lumaville::FishController>()->type =
        n < 3 ? Lumaville::FishType::Goldfish : Lumaville::FishType::Guppyfish;
    // Five fish side by side under the scoop (45 colliders of the query's 50), the rest about the pool.
    const float row = static_cast<float>(n);
    fish->transform()->SetPosition(n < 5 ? Vector3(0, -0.4f + 0.2f * row, 0) : Vector3(2.5f, -4.f + row * 0.8f, 0));
    for (int i = 0; i < 9; ++i) {
      GameObject* part = GameObject::Create("Body" + std::to_string(i), fish->transform());
      part->SetTag(tag);
      part->transform()->SetLocalPosition(Vector3(0.1f * static_cast<float>(i - 4), 0, 0));
      part->AddComponent<lv::engine::CircleCollider2D>()->radius = 0.02f;
    }
  }
  Lumaville::FishScooper scooper;
  const Vector3 scoop(0, 0, 0);
  std::size_t caught = scooper.GetOverlapedFish(scoop, 1.f, lv::engine::Physics2D::AllLayers).size();

  const long before = lv::bench::Allocations();
  for (auto _ : state) {
    caught = scooper.GetOverlapedFish(scoop, 1.f, lv::engine::Physics2D::AllLayers).size();
    benchmark::DoNotOptimize(caught);
  }
  const long after = lv::bench::Allocations();
  state.counters["caught"] = static_cast<double>(caught);
  if (before >= 0) {
    state.counters["allocations_per_lift"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
  }
  if (caught != 5) state.SkipWithError("the catch did not find the 5 fish under the scoop");
}
BENCHMARK(BM_FishScoopCatchOverThirteenFish);

}  // namespace
