/*
 * Builds a zone's floor and walls from its walkable rectangles and checks the resulting meshes.
 * Layout makes the input, which the tests hand to a ZoneShell along with the transforms of the
 * fixture's floor and wall objects, the parents of what gets built. MeshOf then reaches a built
 * object's mesh, and Walls cuts the wall mesh back into boxes whose edges can be compared with the
 * rectangles. After a rebuild or a clear, a tick runs before the tests look for what was
 * destroyed.
 */
#include "room/zone_shell.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/mesh.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "room/zone_layout.hpp"
#include "support/scene_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector3;

class ZoneShellTest : public lv::test::SceneFixture {
 protected:
  static ZoneLayout Layout(std::vector<ZoneWalkableRect> rects) {
    ZoneLayout layout;
    layout.zoneId = "zone_test";
    layout.walkable = std::move(rects);
    return layout;
  }
  static const lv::engine::Mesh& MeshOf(lv::engine::GameObject* object) {
    return *object->GetComponent<lv::engine::MeshFilter>()->sharedMesh;
  }
  // The boxes of the walls, as their lowest and highest corners.
  static std::vector<std::pair<Vector3, Vector3>> Walls(const lv::engine::Mesh& mesh) {
    std::vector<std::pair<Vector3, Vector3>> out;
    const auto& v = mesh.vertices();
    // Relies on the wall mesh holding eight vertices per box, lowest corner first and highest
    // corner last. Another vertex order in the mesh would break the wall checks.
    for (std::size_t i = 0; i + 8 <= v.size(); i += 8) out.emplace_back(v[i], v[i + 7]);
    return out;
  }

  lv::engine::GameObject* floor = lv::engine::GameObject::Create("Floor");
  lv::engine::GameObject* wall = lv::engine::GameObject::Create("Wall");
};

TEST_F(ZoneShellTest, ARoomGetsAFloorUnderItsGroundAndWallsOnItsFarSides) {
  ZoneShell shell;
  // The rectangle is x, z, width, depth: {-5, -4, 10, 8} covers x from -5 to 5 and z from -4 to 4.
  shell.Build(Layout({{-5, -4, 10, 8}}), floor->transform(), wall->transform());
  ASSERT_NE(shell.FloorObject(), nullptr);
  ASSERT_NE(shell.WallObject(), nullptr);
  EXPECT_EQ(shell.FloorObject()->transform()->parent(), floor->transform());
  EXPECT_EQ(shell.WallObject()->transform()->parent(), wall->transform());
  const lv::engine::Mesh& ground = MeshOf(shell.FloorObject());
  EXPECT_EQ(ground.triangleCount(), 2);
  EXPECT_NEAR(ground.bounds().min().x, -5, 1e-4);
  EXPECT_NEAR(ground.bounds().max().z, 4, 1e-4);
  EXPECT_LT(ground.bounds().max().y, 0);
  // The low-x wall along the whole depth and the high-z wall along the whole width (and the corner).
  const auto walls = Walls(MeshOf(shell.WallObject()));
  ASSERT_EQ(walls.size(), 2u);
  // The wall's high-x face lies on the ground's edge at -5, so its thickness stands outside the
  // walkable area.
  EXPECT_NEAR(walls[0].second.x, -5, 1e-4);
  EXPECT_NEAR(walls[0].first.z, -4, 1e-4);
  EXPECT_NEAR(walls[0].second.z, 4, 1e-4);
  EXPECT_NEAR(walls[1].first.z, 4, 1e-4);
  EXPECT_NEAR(walls[1].second.x, 5, 1e-4);
  EXPECT_NEAR(walls[1].second.y, ZoneShell::kWallHeight, 1e-4);
  EXPECT_NE(shell.WallObject()->GetComponent<lv::engine::MeshRenderer>(), nullptr);
}

TEST_F(ZoneShellTest, NoWallStandsWhereAnotherRectangleContinuesTheGround) {
  ZoneShell shell;
  // A corridor beyond the room's far edge, over its middle part: the far wall is broken there.
  shell.Build(Layout({{0, 0, 10, 4}, {3, 4, 4, 6}}), floor->transform(), wall->transform());
  // Two triangles for each of the two rectangles.
  EXPECT_EQ(MeshOf(shell.FloorObject()).triangleCount(), 4);
  std::vector<std::pair<float, float>> farSpans;
  for (const auto& [lo, hi] : Walls(MeshOf(shell.WallObject()))) {
    // The corridor's side walls also start at z 4 but run on to z 10, so the depth limit of 0.5
    // keeps them out of the far wall's pieces.
    if (std::abs(lo.z - 4) < 1e-4f && hi.z - lo.z < 0.5f) farSpans.emplace_back(lo.x, hi.x);
  }
  ASSERT_EQ(farSpans.size(), 2u);
  // The corridor covers x from 3 to 7, which leaves far wall from the corner to 3 and from 7 to
  // 10.
  EXPECT_NEAR(farSpans[0].second, 3, 1e-4);
  EXPECT_NEAR(farSpans[1].first, 7, 1e-4);
  EXPECT_NEAR(farSpans[1].second, 10, 1e-4);
}

TEST_F(ZoneShellTest, ABuildReplacesTheOldShellAndClearDestroysIt) {
  ZoneShell shell;
  shell.Build(Layout({{0, 0, 2, 2}}), floor->transform(), wall->transform());
  lv::engine::Ref<lv::engine::GameObject> first(shell.FloorObject());
  // Without a parent for the walls the floor is still built, and the wall object of the first
  // build must be gone too.
  shell.Build(Layout({{0, 0, 3, 3}}), floor->transform(), nullptr);
  // A frame runs before the handle is checked, so the test does not demand that destruction be
  // immediate.
  Tick();
  EXPECT_FALSE(first);
  EXPECT_EQ(shell.WallObject(), nullptr);
  ASSERT_NE(shell.FloorObject(), nullptr);
  shell.Clear();
  Tick();
  EXPECT_EQ(floor->transform()->childCount(), 0);
  // A layout without ground makes nothing.
  shell.Build(Layout({}), floor->transform(), wall->transform());
  EXPECT_EQ(shell.FloorObject(), nullptr);
  EXPECT_EQ(shell.WallObject(), nullptr);
}

}  // namespace
}  // namespace Lumaville
