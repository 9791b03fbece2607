/*
 * Puts a capsule and a box collider on one object, changes their fields, clones the object with
 * Object::Instantiate and checks the clone's own components for the changed values.
 */
#include "engine/physics/collider.hpp"

#include <gtest/gtest.h>

#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

using ColliderRecords = test::SceneFixture;

TEST_F(ColliderRecords, ShapesKeepTheirFieldsAndFlagsThroughACopy) {
  auto* go = GameObject::Create("Body");
  auto* capsule = go->AddComponent<CapsuleCollider>();
  auto* box = go->AddComponent<BoxCollider>();
  // A new collider starts enabled and a new box starts at size one, so the false and {2, 1, 3}
  // expected from the clone below cannot be the defaults of freshly made components.
  EXPECT_TRUE(capsule->enabled());
  EXPECT_FALSE(capsule->isTrigger);
  EXPECT_EQ(capsule->direction, 1);
  EXPECT_EQ(box->size, Vector3::one());
  capsule->radius = 0.3f;
  capsule->height = 1.6f;
  capsule->center = {0, 0.8f, 0};
  capsule->SetEnabled(false);
  box->isTrigger = true;
  box->size = {2, 1, 3};

  auto* copy = Object::Instantiate(go);
  auto* c2 = copy->GetComponent<CapsuleCollider>();
  auto* b2 = copy->GetComponent<BoxCollider>();
  ASSERT_NE(c2, nullptr);
  ASSERT_NE(b2, nullptr);
  EXPECT_FALSE(c2->enabled());
  EXPECT_FLOAT_EQ(c2->radius, 0.3f);
  EXPECT_FLOAT_EQ(c2->height, 1.6f);
  EXPECT_EQ(c2->center, (Vector3{0, 0.8f, 0}));
  EXPECT_TRUE(b2->isTrigger);
  EXPECT_EQ(b2->size, (Vector3{2, 1, 3}));
  // Both are found as colliders.
  EXPECT_EQ(copy->GetComponents<Collider>().size(), 2u);
}

}  // namespace
}  // namespace lv::engine
