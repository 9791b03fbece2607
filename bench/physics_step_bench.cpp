// The 2D physics step of Vedav Azu's third level, as its scene lays the level out: the wheel (a
// circle of radius 1.5 without a body, turning at 270 degrees a second) with its 5 carrots and the
// 10 bunnies stuck before the last throw on its rim (colliders that follow the wheel), and the last
// bunny flying up from the spawn point at 8 a second (a body without gravity), put back at the
// spawn point once it has struck. One fixed step of 0.02 s: the wheel turned by hand, then the
// world's sync, step and contact delivery. In a program of its own "allocations_per_step" counts
// the heap allocations of one step after the first.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"

#include "allocation_count.hpp"

namespace {

using lv::engine::GameObject;
using lv::engine::Vector2;
using lv::engine::Vector3;

constexpr float kStep = 0.02f;
constexpr float kWheelRadius = 1.5f;

GameObject* OnRim(GameObject* wheel, const std::string& name, float degrees, float radius) {
  GameObject* object = GameObject::Create(name, wheel->transform());
  const float radians = degrees * lv::engine::Mathf::Deg2Rad;
  object->transform()->SetLocalPosition(Vector3(kWheelRadius * std::cos(radians), kWheelRadius * std::sin(radians), 0));
  object->AddComponent<lv::engine::CircleCollider2D>()->radius = radius;
  return object;
}

void BM_BunnyHitLevelThreeStep(benchmark::State& state) {
  lv::engine::PlayerLoop loop{std::make_shared<lv::engine::VirtualClock>()};
  lv::engine::SceneManager scenes{loop};
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->transform()->SetPosition(Vector3(0, 2, 0));
  wheel->AddComponent<lv::engine::CircleCollider2D>()->radius = kWheelRadius;
  for (int i = 0; i < 5; ++i) OnRim(wheel, "Carrot" + std::to_string(i), 90.f + 72.f * static_cast<float>(i), 0.25f);
  for (int i = 0; i < 10; ++i) OnRim(wheel, "BunnyObstacle" + std::to_string(i), 126.f + 36.f * static_cast<float>(i), 0.2f);
  GameObject* bunny = GameObject::Create("BunnyArrow");
  auto* body = bunny->AddComponent<lv::engine::Rigidbody2D>();
  body->gravityScale = 0;
  bunny->AddComponent<lv::engine::CircleCollider2D>()->radius = 0.2f;
  const Vector3 spawn(0, -3, 0);
  const auto throwBunny = [&] {
    bunny->transform()->SetPosition(spawn);
    body->SetVelocity(Vector2(0, 8));
  };
  throwBunny();
  lv::engine::PhysicsScene2D& world = scenes.physics2d();
  float angle = 0;
  int throws = 0;
  const auto step = [&] {
    angle = std::fmod(angle + 270.f * kStep, 360.f);
    wheel->transform()->SetRotation(lv::engine::Quaternion::Euler(0, 0, angle));
    world.Step(kStep);
    // Struck (stopped or turned back by the wheel, a carrot or a stuck bunny): thrown again.
    if (body->velocity().y < 7.f) {
      throwBunny();
      ++throws;
    }
  };
  step();

  const long before = lv::bench::Allocations();
  for (auto _ : state) {
    step();
    benchmark::DoNotOptimize(body->velocity());
  }
  const long after = lv::bench::Allocations();
  state.counters["bodies"] = static_cast<double>(world.BodyCount());
  state.counters["colliders"] = static_cast<double>(world.ColliderCount());
  state.counters["throws"] = static_cast<double>(throws);
  if (before >= 0) {
    state.counters["allocations_per_step"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
  }
  if (world.ColliderCount() != 17) state.SkipWithError("the level's 17 colliders are not all in the world");
}
BENCHMARK(BM_BunnyHitLevelThreeStep);

}  // namespace
