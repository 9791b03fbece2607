// Redi Zav Udidi's throw in the 2D physics layer: the field as the game's scene lays it out (the
// floor to x 3000 and its end wall, seven springs and three obstacles on the authored points) and
// a goose fired at 45 degrees with full power (2000 over one fixed step, mass 0.5, twice the
// gravity). Each iteration is one fixed step of the scene's 2D world (its sync of the components,
// the step, the write-back and the contact messages, springs kicking the goose as in play). When
// the goose comes to rest or is caught, the throw starts again (outside the timing).
// "steps_per_throw" is the mean number of fixed steps a throw lasts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "games/arcade/toss_the_goose/toss_the_goose_manager.hpp"

namespace {

using lv::engine::GameObject;
using lv::engine::Vector2;
using lv::engine::Vector3;

constexpr float kStep = 0.02f;

lv::engine::BoxCollider2D* Box(GameObject* object, Vector2 size, Vector2 offset = Vector2(0, 0)) {
  auto* box = object->AddComponent<lv::engine::BoxCollider2D>();
  box->size = size;
  box->offset = offset;
  return box;
}

struct Field {
  Lumaville::GooseController* goose = nullptr;
  std::vector<Lumaville::Spring*> springs;
  std::vector<Lumaville::Obstacle*> obstacles;

  void Throw() {
    GameObject* object = goose->gameObject();
    object->SetActive(true);
    goose->transform()->SetPositionAndRotation(Vector3(1.06f, 2.06f, 0), lv::engine::Quaternion::Euler(0, 0, 45));
    goose->rb()->SetVelocity(Vector2(0, 0));
    goose->rb()->SetAngularVelocity(0);
    goose->Initialize();
    goose->Launch(Lumaville::TossTheGooseGameManager::MaxCannonPower);
    for (Lumaville::Spring* spring : springs) spring->Initialize("Spring");
    for (Lumaville::Obstacle* obstacle : obstacles) obstacle->Initialize("Fence");
  }
  bool Over() {
    if (!goose->gameObject()->activeSelf()) return true;
    const Vector2 v = goose->Velocity();
    return v.sqrMagnitude() < 1e-10f && goose->transform()->position().y < 1.f;
  }
};

void BM_TossGooseThrowPhysicsStep(benchmark::State& state) {
  lv::engine::PlayerLoop loop{std::make_shared<lv::engine::VirtualClock>()};
  lv::engine::SceneManager scenes{loop};
  GameObject* world = GameObject::Create("World");
  GameObject* floor = GameObject::Create("Floor", world->transform());
  floor->SetTag(lv::engine::Tags::NameToTag(Lumaville::GooseController::GroundTag));
  floor->transform()->SetPosition(Vector3(1490, -1, 0));
  Box(floor, Vector2(3020, 2));
  GameObject* wall = GameObject::Create("FieldEnd", world->transform());
  wall->transform()->SetPosition(Vector3(3000.5f, 50, 0));
  Box(wall, Vector2(1, 100));

  Field field;
  const std::vector<float> points = {15, 40, 70, 100, 140, 180, 230, 280, 340, 400};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const bool spring = i < 7;
    GameObject* prop = GameObject::Create(spring ? "Spring" : "Fence", world->transform());
    prop->transform()->SetPosition(Vector3(points[i], 0.5f, 0));
    if (spring) {
      Box(prop, Vector2(1.2f, 1))->isTrigger = true;
      field.springs.push_back(prop->AddComponent<Lumaville::Spring>());
    } else {
      Box(prop, Vector2(0.6f, 2.5f), Vector2(0, 0.75f));
      field.obstacles.push_back(prop->AddComponent<Lumaville::Obstacle>());
    }
  }
  GameObject* goose = GameObject::Create("Goose", world->transform());
  goose->SetTag(lv::engine::Tags::NameToTag(Lumaville::TossTheGooseGameManager::TargetBerryTag));
  auto* body = goose->AddComponent<lv::engine::Rigidbody2D>();
  body->SetMass(0.5f);
  body->gravityScale = 2.f;
  Box(goose, Vector2(0.8f, 0.6f));
  field.goose = goose->AddComponent<Lumaville::GooseController>();
  field.Throw();

  lv::engine::PhysicsScene2D& physics = scenes.physics2d();
  long steps = 0;
  long throws = 1;
  for (auto _ : state) {
    physics.Step(kStep);
    ++steps;
    if (field.Over()) {
      state.PauseTiming();
      field.Throw();
      ++throws;
      state.ResumeTiming();
    }
  }
  state.counters["steps_per_throw"] = static_cast<double>(steps) / static_cast<double>(throws);
  state.counters["bodies"] = static_cast<double>(physics.BodyCount());
  state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(BM_TossGooseThrowPhysicsStep);

}  // namespace
