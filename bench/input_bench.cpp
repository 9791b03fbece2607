// Touch input against the world: one touch's ray (all hits, nearest first) against a room of 300
// colliders (boxes, capsules and spheres spread over a 30 x 30 floor mesh), and the trigger
// evaluation of one fixed step with 20 characters (capsule bodies and radar spheres) walking among
// 200 interactables.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/camera.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"

namespace {

using namespace lv::engine;

class Radar : public Behaviour, public ITriggerHandler {
 public:
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

void BuildRoom(int colliders) {
  auto* floor = GameObject::Create("floor");
  auto* mesh = floor->AddComponent<MeshCollider>();
  mesh->vertices = {{-15, 0, -15}, {15, 0, -15}, {15, 0, 15}, {-15, 0, 15}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  for (int i = 1; i < colliders; ++i) {
    auto* go = GameObject::Create("furniture");
    go->transform()->SetPosition({static_cast<float>(i % 17) * 1.7f - 14, 0.5f, static_cast<float>(i / 17) * 1.7f - 14});
    switch (i % 3) {
      case 0: go->AddComponent<BoxCollider>(); break;
      case 1: go->AddComponent<CapsuleCollider>(); break;
      default: go->AddComponent<SphereCollider>(); break;
    }
  }
}

void BM_TouchRayAgainstRoom(benchmark::State& state) {
  PlayerLoop loop{std::make_shared<VirtualClock>()};
  SceneManager scenes{loop};
  BuildRoom(300);
  // An isometric view from above, aimed at the room's middle.
  const Ray ray({-20, 20, -20}, Vector3{1, -1, 1});
  std::size_t hits = 0;
  for (auto _ : state) {
    auto all = Physics::RaycastAll(ray);
    hits = all.size();
    benchmark::DoNotOptimize(all);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_TouchRayAgainstRoom)->Unit(benchmark::kMicrosecond);

void BM_TriggerStepCharactersAndInteractables(benchmark::State& state) {
  PlayerLoop loop{std::make_shared<VirtualClock>()};
  SceneManager scenes{loop};
  loop.SetFixedDeltaTime(0.02f);
  for (int i = 0; i < 200; ++i) {
    auto* go = GameObject::Create("interactable");
    go->transform()->SetPosition({static_cast<float>(i % 20) * 1.5f - 15, 0, static_cast<float>(i / 20) * 3.f - 15});
    go->AddComponent<BoxCollider>();
  }
  std::vector<GameObject*> characters;
  for (int i = 0; i < 20; ++i) {
    auto* go = GameObject::Create("character");
    go->AddComponent<CapsuleCollider>();
    auto* radar = GameObject::Create("radar");
    radar->transform()->SetParent(go->transform(), false);
    auto* reach = radar->AddComponent<SphereCollider>();
    reach->radius = 2;
    reach->isTrigger = true;
    radar->AddComponent<Radar>();
    characters.push_back(go);
  }
  int frame = 0;
  for (auto _ : state) {
    // The characters walk a step, so pairs begin and end as they go.
    ++frame;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const float t = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
      characters[i]->transform()->SetPosition({std::sin(t) * 14, 0, std::cos(t * 0.7f) * 14});
    }
    scenes.physics().EvaluateTriggers();
  }
  state.counters["overlaps"] = static_cast<double>(scenes.physics().OverlapCount());
}
BENCHMARK(BM_TriggerStepCharactersAndInteractables)->Unit(benchmark::kMicrosecond);

}  // namespace
