/*
 * Checks physics queries and trigger messages against shapes whose distances can be worked out by
 * hand. The ray and overlap tests place colliders, query Physics directly and read the answer at
 * once, with no tick in between. The trigger tests instead change the scene, advance the loop by a
 * fixed step and read the lines that TriggerLog components wrote to the fixture's shared log. That
 * log grows until it is cleared, so tests clear it before the change they want to watch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/transform.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

using PhysicsRays = test::SceneFixture;

GameObject* At(const char* name, Vector3 position) {
  auto* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  return go;
}

// Fine enough to tell the capsule's cap, met at about 9.510, from its straight side at 9.5, and
// wide enough for float rounding.
constexpr float kNear = 1e-3f;

// The objects stand 5 apart along x and the widest reaches 1.5 to a side, so a ray meets one at
// most. The box's front is at 10 - 2/2 = 9.
TEST_F(PhysicsRays, EveryShapeIsMetAtItsSurfaceWithItsNormal) {
  struct Case {
    const char* name;
    float distance;
    Vector3 normal;
  };
  auto* box = At("box", {0, 0, 10});
  box->AddComponent<BoxCollider>()->size = Vector3{2, 2, 2};
  auto* sphere = At("sphere", {5, 0, 10});
  sphere->AddComponent<SphereCollider>()->radius = 1.5f;
  auto* capsule = At("capsule", {10, 0, 10});
  auto* c = capsule->AddComponent<CapsuleCollider>();
  // Direction 1 lays the height along y. The height includes both caps, so their centres sit 4/2 -
  // 0.5 = 1.5 above and below the middle.
  c->radius = 0.5f;
  c->height = 4;
  c->direction = 1;
  auto* mesh = At("mesh", {15, 0, 10});
  auto* m = mesh->AddComponent<MeshCollider>();
  m->vertices = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}};
  m->triangles = {0, 1, 2};
  m->uv = {{0, 0}, {1, 0}, {0, 1}};

  const Case cases[] = {{"box", 9, {0, 0, -1}}, {"sphere", 8.5f, {0, 0, -1}}, {"capsule", 9.5f, {0, 0, -1}}, {"mesh", 10, {0, 0, -1}}};
  // The mesh ray goes at 14.5 because the triangle's long edge, from (16, -1) to (14, 1), passes
  // through x 15, y 0, where rounding could decide between hit and miss.
  const float xs[] = {0, 5, 10, 14.5f};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    // From beside the capsule's upper cap, the ray runs along z at y 1.6: inside the cap's reach.
    const float y = i == 2 ? 1.6f : 0.f;
    const auto hits = Physics::RaycastAll(Ray({xs[i], y, 0}, {0, 0, 1}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject()->name(), cases[i].name);
    if (i == 2) {
      // The cap's sphere of 0.5 around (10, 1.5, 10) met at height 0.1 above its centre.
      EXPECT_NEAR(hits[0].distance, 10 - std::sqrt(0.25f - 0.01f), kNear);
    } else {
      EXPECT_NEAR(hits[0].distance, cases[i].distance, kNear);
      EXPECT_NEAR(hits[0].normal.z, cases[i].normal.z, kNear);
    }
    EXPECT_NEAR(hits[0].point.z, hits[0].distance, kNear);
  }
}

// Creation order differs from distance order, so an unsorted result would come out as far, near,
// middle.
TEST_F(PhysicsRays, AllHitsComeNearestFirstAndSkipTheIgnoredLayerDisabledAndInactive) {
  auto* far = At("far", {0, 0, 20});
  far->AddComponent<BoxCollider>();
  auto* nearTrigger = At("near", {0, 0, 5});
  nearTrigger->AddComponent<SphereCollider>()->isTrigger = true;
  auto* middle = At("middle", {0, 0, 10});
  middle->AddComponent<BoxCollider>();
  auto* ignored = At("ignored", {0, 0, 3});
  ignored->AddComponent<BoxCollider>();
  ignored->SetLayer(Physics::IgnoreRaycastLayer);
  auto* disabled = At("disabled", {0, 0, 4});
  disabled->AddComponent<BoxCollider>()->SetEnabled(false);
  auto* inactive = At("inactive", {0, 0, 6});
  inactive->AddComponent<BoxCollider>();
  inactive->SetActive(false);
  At("behind", {0, 0, -5})->AddComponent<BoxCollider>();

  std::vector<std::string> names;
  for (const RaycastHit& h : Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}))) names.push_back(h.gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"near", "middle", "far"}));
  // The limit of 12 drops far. AllLayers adds the ignored object, making four, while the disabled,
  // inactive and behind boxes stay out whatever the mask.
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 12.f).size(), 2u);
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100.f, Physics::AllLayers).size(), 4u);
}

// A batch meets what Physics::Raycast meets with the same mask and trigger rule, for every ray.
TEST_F(PhysicsRays, ABatchOfRaysMeetsWhatSingleRaysMeet) {
  // The top face lies at -1 + 1/2 = -0.5, and the ground ends at x 5, so the ray at x 8 has
  // nothing to meet.
  At("ground", {0, -1, 0})->AddComponent<BoxCollider>()->size = {10, 1, 10};
  auto* trigger = At("trigger", {2, 0, 0});
  trigger->AddComponent<SphereCollider>()->isTrigger = true;
  auto* other = At("other layer", {-2, 0, 0});
  other->AddComponent<BoxCollider>();
  other->SetLayer(5);
  const std::uint32_t masks[] = {Physics::DefaultRaycastLayers, 1u << 5, 1u};
  const QueryTriggerInteraction rules[] = {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide};
  for (const std::uint32_t mask : masks) {
    for (const QueryTriggerInteraction rule : rules) {
      // Mask and rule are fixed when the batch is built; one batch then serves all four rays, so a
      // ray must not affect the next.
      const RaycastBatch batch(mask, rule);
      for (const float x : {-2.f, 0.f, 2.f, 8.f}) {
        const Ray ray({x, 5, 0}, {0, -1, 0});
        RaycastHit single;
        RaycastHit batched;
        const bool met = Physics::Raycast(ray, single, 100.f, mask, rule);
        ASSERT_EQ(batch.Raycast(ray, batched, 100.f), met) << "x " << x << " mask " << mask;
        if (met) {
          EXPECT_EQ(batched.gameObject(), single.gameObject()) << "x " << x;
        }
      }
    }
  }
}

TEST_F(PhysicsRays, BoxesFollowTheirObjectsRotationScaleAndCentre) {
  auto* go = At("box", {0, 0, 10});
  auto* box = go->AddComponent<BoxCollider>();
  box->size = Vector3{1, 1, 1};
  box->center = Vector3{0, 0, 1};
  go->transform()->SetLocalScale({2, 2, 2});
  auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 11, kNear);  // centre at 12, half depth 1

  go->transform()->SetEulerAngles({0, 45, 0});
  hits = Physics::RaycastAll(Ray({0, 0, 10}, {1, 0, 0}));
  ASSERT_EQ(hits.size(), 1u);
  // The centre turns to (sqrt2, 0, 10 + sqrt2); the ray along x at z 10 meets the turned square.
  EXPECT_GT(hits[0].distance, 0.f);
  // Turned by 45 degrees, the side faces have normals whose x is plus or minus sqrt(0.5); the
  // absolute value accepts whichever face is met.
  EXPECT_NEAR(std::fabs(hits[0].normal.x), std::sqrt(0.5f), kNear);
}

// The exits lie at 4/2 = 2 and at the radius of 3. The normal still points out of the volume, so
// here it runs along the ray.
TEST_F(PhysicsRays, ARayFromInsideMeetsTheVolumeWhereItLeaves) {
  At("box", {0, 0, 0})->AddComponent<BoxCollider>()->size = Vector3{4, 4, 4};
  At("sphere", {0, 0, 0})->AddComponent<SphereCollider>()->radius = 3;
  const auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(hits[0].distance, 2, kNear);
  EXPECT_NEAR(hits[0].normal.z, 1, kNear);
  EXPECT_NEAR(hits[1].distance, 3, kNear);
}

TEST_F(PhysicsRays, AMeshGivesTheTextureCoordinateAndTriangleOfItsHit) {
  auto* go = At("floor", {0, 0, 0});
  auto* m = go->AddComponent<MeshCollider>();
  m->vertices = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const auto hits = Physics::RaycastAll(Ray({2, 5, 8}, {0, -1, 0}));
  ASSERT_EQ(hits.size(), 1u);
  // The index counts triangles, not entries of the index list. The shared diagonal is x = z, and
  // the hit at x 2, z 8 lies on the side of the second triangle, 0 2 3.
  EXPECT_EQ(hits[0].triangleIndex, 1);
  EXPECT_NEAR(hits[0].textureCoord.x, 0.2f, kNear);
  EXPECT_NEAR(hits[0].textureCoord.y, 0.8f, kNear);
  EXPECT_NEAR(hits[0].normal.y, 1, kNear);  // faces the ray, whichever way the triangle winds
  EXPECT_NEAR(hits[0].distance, 5, kNear);
  // Indices outside the vertices are skipped, not read.
  m->triangles = {0, 1, 7};
  // At x 2, z 1 the ray would have met the old first triangle, so an empty result also shows that
  // the new index list takes effect at once.
  EXPECT_TRUE(Physics::RaycastAll(Ray({2, 5, 1}, {0, -1, 0})).empty());
}

TEST_F(PhysicsRays, ShapesOverlapByTheirTrueVolumesNotTheirBounds) {
  struct Case {
    const char* what;
    Vector3 spherePosition;
    bool overlaps;
  };
  auto* boxObject = At("box", {0, 0, 0});
  auto* box = boxObject->AddComponent<BoxCollider>();
  box->size = Vector3{2, 2, 2};
  boxObject->transform()->SetEulerAngles({0, 45, 0});
  auto* capsuleObject = At("capsule", {0, 0, 0});
  auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 3;
  auto* sphereObject = At("sphere", {0, 0, 0});
  auto* sphere = sphereObject->AddComponent<SphereCollider>();
  sphere->radius = 0.5f;
  // The turned box has corners at sqrt(2) = 1.414, but its faces stay 1 from the centre. The first
  // sphere, of radius 0.5, is 0.45 from the corner. The second is 2.4 * 0.7071 = 1.697 out along
  // the face normal, so 0.697 off the face although inside the bounds. The third is 1.318 out, a
  // gap of 0.318.
  const Case cases[] = {
      {"touching the turned box's corner", {1.414f + 0.45f, 0, 0}, true},
      {"inside the bounds' corner but off the turned box", {1.2f, 0, 1.2f}, false},
      {"beside the box's face", {0.7071f + 0.45f, 0, 0.7071f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sphereObject->transform()->SetPosition(c.spherePosition);
    EXPECT_EQ(Physics::Overlaps(*sphere, *box), c.overlaps);
  }
  capsuleObject->transform()->SetPosition({0, 0, 5});
  // The upper cap's centre is at 3/2 - 0.5 = 1 and the two radii add up to 1: a sphere at 1.9 is
  // 0.9 away, one at 2.1 is 1.1 away.
  sphereObject->transform()->SetPosition({0, 1.9f, 5});  // beyond the cylinder, within the cap
  EXPECT_TRUE(Physics::Overlaps(*sphere, *capsule));
  sphereObject->transform()->SetPosition({0, 2.1f, 5});
  EXPECT_FALSE(Physics::Overlaps(*sphere, *capsule));
}

TEST_F(PhysicsRays, ASphereQueryFindsTheTouchedCollidersOfItsLayersOnly) {
  At("near", {1.4f, 0, 0})->AddComponent<BoxCollider>();                    // face at x = 0.9
  At("far", {3, 0, 0})->AddComponent<SphereCollider>()->radius = 0.5f;     // surface at x = 2.5
  GameObject* ignored = At("ignored", {0, 0, 0});
  ignored->SetLayer(Physics::IgnoreRaycastLayer);
  ignored->AddComponent<BoxCollider>();
  At("trigger", {0, 0, 1.5f})->AddComponent<SphereCollider>()->isTrigger = true;
  At("off", {0, 0, 0})->AddComponent<BoxCollider>()->SetEnabled(false);

  auto names = [](const std::vector<Collider*>& met) {
    std::vector<std::string> out;
    for (const Collider* c : met) out.push_back(c->gameObject()->name());
    return out;
  };
  // Without a mask the query takes the ignored layer and triggers too. Results come in the order
  // the colliders were added, not by distance: ignored sits at the origin, yet follows near.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1)), (std::vector<std::string>{"near", "ignored", "trigger"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"near"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.6f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"near", "far"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1).empty());
}

TEST_F(PhysicsRays, TheBufferedSphereQueryGivesTheSameCollidersUpToTheBuffersSizeAndTheirBoundsCentres) {
  At("near", {1.4f, 0, 0})->AddComponent<BoxCollider>();
  At("far", {3, 0, 0})->AddComponent<SphereCollider>()->radius = 0.5f;
  GameObject* ignored = At("ignored", {0, 0, 0});
  ignored->SetLayer(Physics::IgnoreRaycastLayer);
  ignored->AddComponent<BoxCollider>();
  BoxCollider* shifted = At("shifted", {0, 0, 1})->AddComponent<BoxCollider>();
  shifted->center = {0, 0, 0.5f};
  At("trigger", {0, 0, -1.5f})->AddComponent<SphereCollider>()->isTrigger = true;

  // Four colliders touch the query sphere of radius 1, one more than fits, so trigger, the last
  // added, is left out.
  Collider* buffer[3] = {nullptr, nullptr, nullptr};
  auto names = [&buffer](int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(buffer[i]->gameObject()->name());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buffer, 3)),
            (std::vector<std::string>{"near", "ignored", "shifted"}));
  // The count returned is what was written, not what was found, so callers can read exactly that
  // many slots of the buffer.
  EXPECT_EQ(names(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buffer, 2)), (std::vector<std::string>{"near", "ignored"}));
  EXPECT_EQ(names(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.6f, buffer, 3, Physics::DefaultRaycastLayers,
                                                 QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"near", "far", "shifted"}));
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 10, 0}, 1, buffer, 3), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buffer, 0), 0);

  const Vector3 centre = Physics::BoundsCenter(*shifted);
  EXPECT_NEAR(centre.x, 0, 1e-5f);
  EXPECT_NEAR(centre.z, 1.5f, 1e-5f);
}

// Records the trigger messages of its object.
class TriggerLog : public Behaviour, public ITriggerHandler {
 public:
  // The vector is borrowed and must outlive the component. Several components share one vector, so
  // it shows the order of delivery across objects.
  explicit TriggerLog(std::vector<std::string>* out) : out_(out) {}
  void OnTriggerEnter(Collider& other) override { out_->push_back(gameObject()->name() + "+" + other.gameObject()->name()); }
  void OnTriggerExit(Collider& other) override { out_->push_back(gameObject()->name() + "-" + other.gameObject()->name()); }

 private:
  std::vector<std::string>* out_;
};

// Starts with a trigger sphere of radius 2 at the origin and a plain box far outside it, both with
// a TriggerLog, so no pair overlaps at first.
class PhysicsTriggers : public test::SceneFixture {
 protected:
  PhysicsTriggers() {
    // Must match the time that Step ticks; otherwise a Step could run no fixed step or several,
    // and the expected lines would shift.
    loop.SetFixedDeltaTime(0.02f);
    radar = At("radar", {0, 0, 0});
    auto* s = radar->AddComponent<SphereCollider>();
    s->radius = 2;
    s->isTrigger = true;
    radar->AddComponent<TriggerLog>(&log);
    spot = At("spot", {10, 0, 0});
    spotCollider = spot->AddComponent<BoxCollider>();
    spot->AddComponent<TriggerLog>(&log);
  }
  // One frame of exactly one fixed step.
  void Step() { Tick(0.02); }

  GameObject* radar = nullptr;
  GameObject* spot = nullptr;
  BoxCollider* spotCollider = nullptr;
};

TEST_F(PhysicsTriggers, EnterAndExitReachBothObjectsOncePerChange) {
  Step();
  EXPECT_TRUE(log.empty());
  // Half size 0.5 puts the box's near face at 1.9, inside the radius of 2.
  spot->transform()->SetPosition({2.4f, 0, 0});
  Step();
  Step();
  EXPECT_EQ(log, (test::Lines{"radar+spot", "spot+radar"}));
  log.clear();
  spot->transform()->SetPosition({10, 0, 0});
  Step();
  EXPECT_EQ(log, (test::Lines{"radar-spot", "spot-radar"}));
}

TEST_F(PhysicsTriggers, PairsBegunInOneStepAreToldInTheOrderOfTheScenesNotOfTheirColliders) {
  // The colliders are added in the opposite order of their objects' places in the scene.
  GameObject* first = At("first", {10, 0, 0});
  GameObject* child = At("child", {10, 0, 0});
  GameObject* second = At("second", {10, 0, 0});
  child->transform()->SetParent(first->transform());
  for (GameObject* go : {second, child, first}) {
    go->AddComponent<BoxCollider>();
    go->AddComponent<TriggerLog>(&log);
  }
  Step();
  EXPECT_TRUE(log.empty());
  // The parent is placed before its child: moving first carries child along, and child's own
  // SetPosition then settles where it ends up.
  for (GameObject* go : {first, child, second}) go->transform()->SetPosition({1, 0, 0});
  Step();
  // The radar's own messages, one a pair (the other side's come in the same pair's turn).
  const auto radarLines = [this] {
    test::Lines told;
    for (const std::string& line : log) {
      // Searching from position 0 can match at the very start alone, so this is a prefix test that
      // leaves out lines like first+radar.
      if (line.rfind("radar", 0) == 0) told.push_back(line);
    }
    return told;
  };
  EXPECT_EQ(radarLines(), (test::Lines{"radar+first", "radar+child", "radar+second"}));
  EXPECT_EQ(log.size(), 6u) << "each pair reaches both of its objects";
  log.clear();
  // A collider that leaves and comes back is last in the list of colliders, not in the scene.
  first->GetComponent<BoxCollider>()->SetEnabled(false);
  Step();
  first->GetComponent<BoxCollider>()->SetEnabled(true);
  Object::Destroy(child->GetComponent<BoxCollider>());
  Step();
  // With first's box re-enabled and then this new one added, the list of colliders runs second,
  // first, child, while the scene's order is still first, child, second.
  child->AddComponent<BoxCollider>();
  for (GameObject* go : {first, child, second}) go->transform()->SetPosition({10, 0, 0});
  Step();
  log.clear();
  for (GameObject* go : {second, first, child}) go->transform()->SetPosition({1, 0, 0});
  Step();
  EXPECT_EQ(radarLines(), (test::Lines{"radar+first", "radar+child", "radar+second"}));
}

// Pairs that go on overlapping keep their order from step to step; a new order of the objects
// while they overlap is the order their ends are told in.
TEST_F(PhysicsTriggers, PairsThatEndTogetherAreToldInTheOrderOfTheScenesAtTheirEnd) {
  GameObject* first = At("first", {1, 0, 0});
  GameObject* second = At("second", {1, 0, 0});
  for (GameObject* go : {first, second}) {
    go->AddComponent<BoxCollider>();
    go->AddComponent<TriggerLog>(&log);
  }
  // The radar's own messages (the other side's come in the same pair's turn).
  const auto radarLines = [this] {
    test::Lines told;
    for (const std::string& line : log) {
      if (line.rfind("radar", 0) == 0) told.push_back(line);
    }
    return told;
  };
  Step();
  EXPECT_EQ(radarLines(), (test::Lines{"radar+first", "radar+second"}));
  log.clear();
  Step();
  // Index 0 puts second ahead of first among the roots. The next two steps must stay silent,
  // because reordering alone neither begins nor ends an overlap.
  second->transform()->SetSiblingIndex(0);
  Step();
  Step();
  EXPECT_TRUE(log.empty());
  for (GameObject* go : {first, second}) go->transform()->SetPosition({10, 0, 0});
  Step();
  EXPECT_EQ(radarLines(), (test::Lines{"radar-second", "radar-first"}));
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(PhysicsTriggers, DisablingEndsTheOverlapAndADestroyedColliderEndsSilently) {
  spot->transform()->SetPosition({1, 0, 0});
  Step();
  log.clear();
  spotCollider->SetEnabled(false);
  Step();
  EXPECT_EQ(log, (test::Lines{"radar-spot", "spot-radar"}));
  log.clear();
  spotCollider->SetEnabled(true);
  Step();
  EXPECT_EQ(log.size(), 2u);
  log.clear();
  // Destroying an object in mid-overlap sends no exit, not even to radar, which survives. Two
  // steps run so that a late message would show too.
  Object::Destroy(spot);
  Step();
  Step();
  EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTriggers, TriggersAreEvaluatedOncePerFixedStepNotPerFrame) {
  // A frame with no fixed step sees nothing; a long frame runs every step it holds.
  spot->transform()->SetPosition({1, 0, 0});
  // Half a fixed step is kept, not lost: 0.01 + 0.01 reaches 0.02 on the second tick, and the step
  // runs then.
  Tick(0.01);
  EXPECT_TRUE(log.empty());
  Tick(0.01);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(scenes.physics().OverlapCount(), 1u);
}

TEST_F(PhysicsTriggers, CollidersOfOneObjectAndPairsWithoutATriggerNeverPair) {
  // Four colliders at one place make six pairs: one lies within radar itself, three are box
  // against box without a trigger, and the remaining two join radar's sphere to wall and spot.
  radar->AddComponent<BoxCollider>();
  auto* other = At("wall", {0, 0, 0});
  other->AddComponent<BoxCollider>();
  spot->transform()->SetPosition({0, 0, 0});
  Step();
  // radar's trigger meets spot and wall; spot and wall (no trigger) and radar's own box never pair.
  EXPECT_EQ(scenes.physics().OverlapCount(), 2u);
}

// Declared ahead because the two types need each other: a table row takes the fixture by
// reference, and the fixture is parameterised by the row.
class PhysicsTriggerChanges;

// A change made after fixed steps in which nothing moved.
struct TriggerChange {
  const char* name;
  std::function<void(PhysicsTriggerChanges&)> setUp;   // the state before the idle steps
  std::function<void(PhysicsTriggerChanges&)> change;  // made after them
  // Listed in sorted order, because the test sorts the log before comparing.
  test::Lines expected;
};

// The using declarations make the protected members public, so that the table's lambdas, which
// stand outside the class, can reach them.
class PhysicsTriggerChanges : public PhysicsTriggers, public ::testing::WithParamInterface<TriggerChange> {
 public:
  using PhysicsTriggers::log;
  using PhysicsTriggers::radar;
  using PhysicsTriggers::spot;
  using PhysicsTriggers::spotCollider;
  using PhysicsTriggers::Step;
};

const std::vector<TriggerChange> kTriggerChanges = {
    {"a move into the trigger", [](PhysicsTriggerChanges&) {},
     [](PhysicsTriggerChanges& f) { f.spot->transform()->SetPosition({2.4f, 0, 0}); },
     {"radar+spot", "spot+radar"}},
    {"a move of the trigger's parent", [](PhysicsTriggerChanges&) {},
     [](PhysicsTriggerChanges& f) {
       auto* holder = At("holder", {0, 0, 0});
       f.radar->transform()->SetParent(holder->transform());
       // A step passes after the re-parenting, so the change under test is the parent's move
       // alone. At 9 the sphere spans 7 to 11 and takes in spot's box, whose near face is at 9.5.
       f.Step();
       holder->transform()->SetPosition({9, 0, 0});
     },
     {"radar+spot", "spot+radar"}},
    {"a collider enabled", [](PhysicsTriggerChanges& f) {
       f.spotCollider->SetEnabled(false);
       f.spot->transform()->SetPosition({1, 0, 0});
     },
     [](PhysicsTriggerChanges& f) { f.spotCollider->SetEnabled(true); }, {"radar+spot", "spot+radar"}},
    {"a trigger enabled, the only one", [](PhysicsTriggerChanges& f) {
       f.radar->GetComponent<SphereCollider>()->SetEnabled(false);
       f.spot->transform()->SetPosition({1, 0, 0});
     },
     [](PhysicsTriggerChanges& f) { f.radar->GetComponent<SphereCollider>()->SetEnabled(true); },
     {"radar+spot", "spot+radar"}},
    {"an object activated", [](PhysicsTriggerChanges& f) {
       f.spot->SetActive(false);
       f.spot->transform()->SetPosition({1, 0, 0});
     },
     [](PhysicsTriggerChanges& f) { f.spot->SetActive(true); }, {"radar+spot", "spot+radar"}},
    {"a trigger's radius grown", [](PhysicsTriggerChanges&) {},
     [](PhysicsTriggerChanges& f) { f.radar->GetComponent<SphereCollider>()->radius = 9.6f; },
     {"radar+spot", "spot+radar"}},
    {"a box turned into a trigger", [](PhysicsTriggerChanges& f) {
       // Leaves no trigger in the scene during the idle steps although the shapes overlap; the
       // change then makes the other collider the trigger.
       f.radar->GetComponent<SphereCollider>()->isTrigger = false;
       f.spot->transform()->SetPosition({1, 0, 0});
     },
     [](PhysicsTriggerChanges& f) { f.spotCollider->isTrigger = true; }, {"radar+spot", "spot+radar"}},
    {"a collider added", [](PhysicsTriggerChanges&) {},
     [](PhysicsTriggerChanges& f) {
       auto* box = f.radar->AddComponent<BoxCollider>();
       // Half of 20 reaches x 10, past spot's near face at 9.5, while radar's sphere still falls
       // short at 2.
       box->size = {20, 1, 1};
       box->isTrigger = true;
     },
     {"radar+spot", "spot+radar"}},
    {"the only trigger disabled while overlapping",
     [](PhysicsTriggerChanges& f) { f.spot->transform()->SetPosition({1, 0, 0}); },
     [](PhysicsTriggerChanges& f) { f.radar->GetComponent<SphereCollider>()->SetEnabled(false); },
     {"radar-spot", "spot-radar"}},
};

// After five steps with nothing moving, a simulation that skips unchanged colliders would be doing
// so, and the change must still be noticed in the very next step, then not be told again.
TEST_P(PhysicsTriggerChanges, AChangeAfterIdleStepsIsSeenInTheNextStepOnly) {
  const TriggerChange& c = GetParam();
  c.setUp(*this);
  for (int i = 0; i < 5; ++i) Step();
  log.clear();
  c.change(*this);
  Step();
  // Both sides are told; which of the pair goes first is not this test's concern.
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, c.expected);
  log.clear();
  Step();
  EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, PhysicsTriggerChanges, ::testing::ValuesIn(kTriggerChanges),
                         [](const ::testing::TestParamInfo<TriggerChange>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so "a trigger's radius grown" becomes atriggersradiusgrown, and
                             // rows that differ just in punctuation would collide. The cast keeps
                             // isalnum defined for negative char values.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

TEST_F(PhysicsTriggers, AConvexMeshTriggerOverlapsByItsWorldBounds) {
  auto* area = At("area", {0, 0, 20});
  auto* mesh = area->AddComponent<MeshCollider>();
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}};
  mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 1, 4};
  mesh->convex = true;
  mesh->isTrigger = true;
  area->AddComponent<TriggerLog>(&log);
  // Set after the collider exists, so its bounds have to follow the scale: x then reaches 1 * 4 =
  // 4, while z stays within 19 to 21.
  area->transform()->SetLocalScale({4, 1, 1});
  Step();
  log.clear();
  // Scaled by 4 along x the mesh reaches x = 4; the box (half size 0.5) meets it from x = 4.4.
  spot->transform()->SetPosition({4.4f, 0.5f, 20});
  Step();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (test::Lines{"area+spot", "spot+area"}));
  log.clear();
  // The box's near face moves from 4.4 - 0.5 = 3.9 to 4.6 - 0.5 = 4.1, past the mesh's reach of 4,
  // so the overlap ends.
  spot->transform()->SetPosition({4.6f, 0.5f, 20});
  Step();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (test::Lines{"area-spot", "spot-area"}));
}

}  // namespace
}  // namespace lv::engine
