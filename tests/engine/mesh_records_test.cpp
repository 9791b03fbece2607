// Meshes and the renderers that draw them: bounds in world space, every slot's own material copy,
// material ints, vectors and destruction, shaders by name; ground rays with their trigger rule and
// mask; the baked navigation surface with its obstacles and left-out objects.
#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

// Surfaces and registered shaders are static state shared by all tests, so the destructor drops
// both; otherwise a leftover surface could answer another test's SamplePosition.
class MeshRecordsTest : public test::SceneFixture {
 protected:
  ~MeshRecordsTest() override {
    NavMesh::RemoveAllNavMeshData();
    Shader::ResetForTests();
  }
  // A chest of 1 x 2 on the floor's first unit (x 0..1, z 0..2), an obstacle to the bake.
  static NavMeshModifier* Chest() {
    // The box is centred on the object, so a height of 1 at y 0.5 stands on the floor at y 0. The
    // modifier is returned so that a test can switch the override off and bake again.
    GameObject* chest = GameObject::Create("Chest");
    chest->transform()->SetPosition(Vector3{0.5f, 0.5f, 1});
    chest->AddComponent<BoxCollider>()->size = Vector3{1, 1, 2};
    auto* modifier = chest->AddComponent<NavMeshModifier>();
    modifier->overrideArea = true;
    modifier->area = NavMeshModifier::kNotWalkableArea;
    return modifier;
  }
  // `x` and `z` give the quad's lowest corner, not its middle: Floor(-2, -1, 4, 2) covers x -2..2
  // and z -1..1. Filter and collider share one mesh, so what is drawn and what a ray meets agree.
  // The default layer 8 is the one the rays' mask `1u << 8` selects.
  GameObject* Floor(float x, float z, float width, float depth, int layer = 8) {
    GameObject* go = GameObject::Create("Floor");
    go->SetLayer(layer);
    auto mesh = Mesh::Quad("floor", x, z, width, depth);
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>();
    return go;
  }
};

TEST_F(MeshRecordsTest, RenderersBoundTheirMeshInWorldSpace) {
  GameObject* floor = Floor(-2, -1, 4, 2);
  // Moves the quad's x -2..2, z -1..1 to x 8..12 at height 1, which are the corners checked below.
  floor->transform()->SetPosition(Vector3{10, 1, 0});
  const Bounds b = floor->GetComponent<MeshRenderer>()->bounds();
  EXPECT_EQ(b.min(), (Vector3{8, 1, -1}));
  EXPECT_EQ(b.max(), (Vector3{12, 1, 1}));
  auto* skinned = GameObject::Create("Skin")->AddComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(skinned->bounds().size(), (Vector3{0, 0, 0})) << "nothing to draw";
  skinned->sharedMesh = Mesh::Quad("m", 0, 0, 1, 3);
  EXPECT_EQ(skinned->bounds().size(), (Vector3{1, 0, 3}));
}

TEST_F(MeshRecordsTest, EverySlotGetsOneOwnCopyAndDestroyedMaterialsLoseTheirProperties) {
  auto* renderer = GameObject::Create("Model")->AddComponent<MeshRenderer>();
  auto a = std::make_shared<Material>("VertexColorAlpha");
  a->SetInt("_Cull", 2);
  a->SetVector("_WidthHeightRadius", Vector4{1, 2, 3, 4});
  // The same material in both slots: the copies are made per slot, not per distinct material, so
  // the two still differ from each other.
  renderer->SetSharedMaterials({a, a});
  const auto own = renderer->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], a);
  EXPECT_NE(own[0], own[1]);
  // Asking again gives the same pointers; a fresh copy on each call would lose what a caller had
  // set on the earlier one.
  EXPECT_EQ(renderer->materials(), own) << "made once";
  EXPECT_EQ(own[1]->GetInt("_Cull"), 2);
  EXPECT_EQ(own[1]->GetVector("_WidthHeightRadius"), (Vector4{1, 2, 3, 4}));
  EXPECT_EQ(renderer->ownMaterials(), own);
  // Destroying a slot's copy takes its properties away but does not reach the shared material it
  // was copied from.
  own[0]->Destroy();
  EXPECT_TRUE(own[0]->destroyed());
  EXPECT_FALSE(own[0]->HasProperty("_Cull"));
  EXPECT_FALSE(a->destroyed());
  // An int that was not set reads as 0.
  EXPECT_EQ(Material("x").GetInt("_Cull"), 0);
}

TEST_F(MeshRecordsTest, ShadersAreFoundOnlyByRegisteredNames) {
  // Known without a Register call in this test; the lookup is exact, down to the case of the
  // letters.
  ASSERT_NE(Shader::Find("VertexColorAlpha"), nullptr);
  EXPECT_EQ(Shader::Find("VertexColorAlpha")->name(), "VertexColorAlpha");
  EXPECT_EQ(Shader::Find("vertexcoloralpha"), nullptr);
  EXPECT_EQ(Shader::Find("Custom/Water"), nullptr);
  Shader::Register("Custom/Water");
  EXPECT_NE(Shader::Find("Custom/Water"), nullptr);
  EXPECT_EQ(Material(*Shader::Find("Custom/Water")).shaderName(), "Custom/Water");
}

TEST_F(MeshRecordsTest, RaycastGivesTheNearestHitOnTheMaskByItsTriggerRule) {
  // Three floors under one ray from y 10: a solid one at 0 and a trigger at 3, both on layer 8,
  // and a solid one at 5 on layer 0. Each query below changes what counts, and with it the nearest
  // hit.
  GameObject* ground = Floor(-1, -1, 2, 2);
  GameObject* high = Floor(-1, -1, 2, 2);
  high->transform()->SetPosition(Vector3{0, 3, 0});
  high->GetComponent<MeshCollider>()->isTrigger = true;
  GameObject* other = Floor(-1, -1, 2, 2, 0);
  other->transform()->SetPosition(Vector3{0, 5, 0});
  const Ray down(Vector3{0.25f, 10, 0.25f}, Vector3{0, -1, 0});
  RaycastHit hit;
  // Triggers ignored and layer 0 masked out: the ray passes the upper two and meets the ground
  // after 10.
  ASSERT_TRUE(Physics::Raycast(down, hit, 20, 1u << 8, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider.Get(), ground->GetComponent<MeshCollider>());
  EXPECT_FLOAT_EQ(hit.distance, 10);
  // The trigger at height 3 counts now and is nearer, 7 away.
  ASSERT_TRUE(Physics::Raycast(down, hit, 20, 1u << 8, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider.Get(), high->GetComponent<MeshCollider>());
  // Without a mask layer 0 takes part too, so the floor at height 5 comes first.
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_EQ(hit.collider.Get(), other->GetComponent<MeshCollider>());
  // The ground is 10 away, just past a ray of 9.5.
  EXPECT_FALSE(Physics::Raycast(down, hit, 9.5f, 1u << 8, QueryTriggerInteraction::Ignore)) << "beyond its length";
  // A ray through the mesh's border still meets it.
  EXPECT_TRUE(Physics::Raycast(Ray(Vector3{1, 10, -1}, Vector3{0, -1, 0}), hit, 20, 1u << 8,
                               QueryTriggerInteraction::Ignore));
}

TEST_F(MeshRecordsTest, AMeshUnderATurnedScaledParentIsMetAtItsWorldPlace) {
  GameObject* parent = GameObject::Create("Room");
  parent->transform()->SetPosition(Vector3{5, 2, 0});
  parent->transform()->SetEulerAngles(Vector3{0, 90, 0});
  parent->transform()->SetLocalScale(Vector3{2, 3, 2});
  GameObject* floor = Floor(0, 0, 1, 1);
  // With `false` the local values are kept, so the parent's turn and scale apply to the floor; the
  // local height of 1 becomes 2 + 1 x 3 = 5 in the world.
  floor->transform()->SetParent(parent->transform(), false);
  floor->transform()->SetLocalPosition(Vector3{0, 1, 0});
  // The middle of the 1 x 1 quad, taken through the transform so that the ray follows the turn and
  // scale without working them out by hand. It starts 4 above, the distance expected.
  const Vector3 corner = floor->transform()->TransformPoint(Vector3{0.5f, 0, 0.5f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray(corner + Vector3{0, 4, 0}, Vector3{0, -1, 0}), hit, 10, 1u << 8,
                               QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  EXPECT_NEAR(hit.point.y, 5, 1e-4f) << "2 + 1 x 3";
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  // Aims at (8.5, 2.5). The mesh is 2 x 2 in the world with a corner at (5, 0), so it reaches at
  // most 2.83 from there, and this point is about 4.3 away.
  EXPECT_FALSE(Physics::Raycast(Ray(Vector3{5.5f, 10, -0.5f} + Vector3{3, 0, 3}, Vector3{0, -1, 0}), hit, 20, 1u << 8,
                                QueryTriggerInteraction::Ignore));
}

TEST_F(MeshRecordsTest, TheBakedSurfaceLeavesOutObstaclesAndIgnoredMeshes) {
  GameObject* room = Floor(0, 0, 4, 2);
  GameObject* ledge = Floor(10, 10, 2, 2);
  ledge->transform()->SetParent(room->transform());
  // The ledge is a child of the surface's object, yet its 4 square units stay out of the bake: the
  // area below is 6, not 10.
  ledge->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
  NavMeshModifier* modifier = Chest();

  auto* surface = room->AddComponent<NavMeshSurface>();
  // A radius would trim the edges as well and the areas would no longer be plain products.
  surface->agentRadius = 0;
  surface->BuildNavMesh();
  ASSERT_TRUE(surface->HasData());
  EXPECT_NEAR(surface->navMeshData()->Area(), 6.f, 0.05f) << "4 x 2 less the chest's 1 x 2";
  NavMeshHit hit;
  // A search distance of 0.01 asks about the point itself; a larger one could find the surface
  // beside the chest.
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3{0.5f, 0, 1}, hit, 0.01f));
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3{3, 0, 1}, hit, 0.01f));
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3{11, 0, 11}, hit, 0.01f)) << "the ignored mesh";
  // Without the override the chest's box cuts nothing out, so the second bake gives the whole 4 x
  // 2.
  modifier->overrideArea = false;
  surface->BuildNavMesh();
  EXPECT_NEAR(surface->navMeshData()->Area(), 8.f, 0.05f);
  surface->RemoveData();
  EXPECT_FALSE(surface->HasData());
  // The same point was found above: removing the data also takes it out of what NavMesh searches.
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3{3, 0, 1}, hit, 0.01f));
}

// The surface keeps an agent's radius from the obstacles and the floor's edges: a point at a
// distance from the chest (x = 1) or the room's far edge (x = 4) is on it when the distance is at
// least the radius (rounded up to the bake's cells of 0.1).
struct RadiusCase {
  const char* name;
  float radius;
  float x;
  bool onSurface;
};

// The base is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SurfaceRadiusTest : public MeshRecordsTest, public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(SurfaceRadiusTest, KeepsTheAgentsRadiusFromObstaclesAndEdges) {
  GameObject* room = Floor(0, 0, 4, 2);
  Chest();
  auto* surface = room->AddComponent<NavMeshSurface>();
  surface->agentRadius = GetParam().radius;
  surface->BuildNavMesh();
  ASSERT_TRUE(surface->HasData());
  NavMeshHit hit;
  // z 1 is the middle of the floor's 0..2, further from the side edges than the widest radius
  // tested, so x alone decides.
  EXPECT_EQ(NavMesh::SamplePosition(Vector3{GetParam().x, 0, 1}, hit, 0.01f), GetParam().onSurface);
}

// 1.1 and 3.9 lie 0.1 from the chest and the edge: on the surface without a radius, off it with
// 0.25. 1.45 and 3.55 lie 0.45 away, beyond the 0.3 that 0.25 rounds up to but within 0.6.
INSTANTIATE_TEST_SUITE_P(Cases, SurfaceRadiusTest,
                         ::testing::Values(RadiusCase{"NoRadiusBesideTheChest", 0, 1.1f, true},
                                           RadiusCase{"NoRadiusAtTheEdge", 0, 3.9f, true},
                                           RadiusCase{"WithinTheRadiusOfTheChest", 0.25f, 1.1f, false},
                                           RadiusCase{"BeyondTheRadiusOfTheChest", 0.25f, 1.45f, true},
                                           RadiusCase{"WithinTheRadiusOfTheEdge", 0.25f, 3.9f, false},
                                           RadiusCase{"BeyondTheRadiusOfTheEdge", 0.25f, 3.55f, true},
                                           RadiusCase{"AWiderAgent", 0.6f, 1.45f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lv::engine
