#include "engine/navigation/walkable_bake.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh.hpp"

namespace lv::engine {
namespace {

class WalkableBake : public ::testing::Test {
 protected:
  WalkableBake() { NavMesh::RemoveAllNavMeshData(); }
  ~WalkableBake() override { NavMesh::RemoveAllNavMeshData(); }

  static WalkableBakeSettings Agent(float radius) {
    WalkableBakeSettings settings;
    settings.agentRadius = radius;
    return settings;
  }
};

// The distance in the horizontal plane from (x, z) to the box's footprint (0 inside it).
float DistanceToFootprint(float x, float z, const WalkableObstacle& box) {
  const float dx = std::max({box.min.x - x, 0.0f, x - box.max.x});
  const float dz = std::max({box.min.z - z, 0.0f, z - box.max.z});
  return std::sqrt(dx * dx + dz * dz);
}

// The least distance from the path's legs to the box's footprint, sampled along each leg.
float Clearance(const NavMeshPath& path, const WalkableObstacle& box) {
  float least = 1e9f;
  for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const Vector3 a = path.corners[i], b = path.corners[i + 1];
    for (int k = 0; k <= 200; ++k) {
      const float t = static_cast<float>(k) / 200.0f;
      least = std::min(least, DistanceToFootprint(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, box));
    }
  }
  return least;
}

struct RadiusCase {
  float radius;
};

class WalkableBakeRadius : public WalkableBake, public ::testing::WithParamInterface<RadiusCase> {};

// The floor shrinks by the agent's radius on every side (rounded up to whole cells), so that the
// point nearest a spot beyond a corner keeps the radius from both walls.
TEST_P(WalkableBakeRadius, TheFloorShrinksByTheRadiusOnEverySide) {
  const float r = GetParam().radius;
  const WalkableBakeSettings settings = Agent(r);
  const auto surface = BakeWalkableRects({Rect(0, 0, 10, 6)}, 0, {}, settings);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->islandCount(), 1);
  const float most = (10 - 2 * r) * (6 - 2 * r);
  const float least = (10 - 2 * (r + settings.cellSize)) * (6 - 2 * (r + settings.cellSize));
  EXPECT_LE(surface->Area(), most + 1e-3f);
  EXPECT_GE(surface->Area(), least - 1e-3f);

  Vector3 nearest;
  int triangle = -1;
  ASSERT_TRUE(surface->FindNearest(Vector3{-1, 0, -1}, 5, nearest, triangle));
  EXPECT_GE(nearest.x, r - 1e-3f);
  EXPECT_GE(nearest.z, r - 1e-3f);
  EXPECT_LE(nearest.x, r + settings.cellSize + 1e-3f);
  EXPECT_FLOAT_EQ(nearest.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Radii, WalkableBakeRadius,
                         ::testing::Values(RadiusCase{0.0f}, RadiusCase{0.25f}, RadiusCase{0.5f}));

struct PassageCase {
  const char* what;
  float gap;  // the free width beside the obstacle
  float radius;
  bool through;  // whether the far end is reached
};

class WalkableBakePassage : public WalkableBake, public ::testing::WithParamInterface<PassageCase> {};

// A box stands across a corridor, leaving a gap beside it: an agent passes when the gap holds its
// width, keeping its radius from the box's corners, and its path stops short when it does not.
TEST_P(WalkableBakePassage, AnAgentPassesAnObstacleOnlyWhereItsWidthFitsAndKeepsItsRadiusFromIt) {
  const PassageCase& c = GetParam();
  const float depth = 4;
  const WalkableObstacle box{Vector3{4, 0, -1}, Vector3{6, 1, depth - c.gap}};
  const auto surface = BakeWalkableRects({Rect(0, 0, 10, depth)}, 0, {box}, Agent(c.radius));
  ASSERT_NE(surface, nullptr);
  const NavMeshDataInstance inForce = NavMesh::AddNavMeshData(surface);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(Vector3{1, 0, 1}, Vector3{9, 0, 1}, NavMesh::AllAreas, path)) << c.what;
  EXPECT_EQ(path.status == NavMeshPathStatus::PathComplete, c.through) << c.what;
  if (c.through) {
    // The outline is traced through cell corners, so a corner may be cut by half a cell.
    EXPECT_GE(Clearance(path, box), c.radius - 0.05f) << c.what;
    EXPECT_GT(path.corners.size(), 2u) << c.what << ": the path turns round the box";
  } else {
    EXPECT_LT(path.corners.back().x, box.min.x) << c.what << ": the path ends on the near side";
  }
}

INSTANTIATE_TEST_SUITE_P(Gaps, WalkableBakePassage,
                         ::testing::Values(PassageCase{"a wide gap", 1.5f, 0.25f, true},
                                           PassageCase{"a gap just wide enough", 0.8f, 0.25f, true},
                                           PassageCase{"a gap narrower than the agent", 0.4f, 0.25f, false},
                                           PassageCase{"the same gap for a thin agent", 0.4f, 0.1f, true}));

TEST_F(WalkableBake, TheSurfaceKeepsTheFloorsHeightAndLeavesOutWallsAndBadTriangles) {
  // A floor at height 2, a wall standing on its edge, and a triangle with an index out of range.
  const std::vector<Vector3> vertices = {{0, 2, 0}, {6, 2, 0}, {6, 2, 6}, {0, 2, 6}, {0, 2, 0}, {0, 5, 0}, {0, 5, 6}};
  const std::vector<int> triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 0, 1, 99};
  const auto surface = BakeWalkableSurface(vertices, triangles, {}, Agent(0.25f));
  ASSERT_NE(surface, nullptr);
  for (const Vector3& v : surface->vertices()) EXPECT_FLOAT_EQ(v.y, 2) << "the floor's own height";
  EXPECT_NEAR(surface->Area(), (6 - 0.6f) * (6 - 0.6f), 0.7f) << "the wall adds no floor";
}

TEST_F(WalkableBake, NothingWalkableGivesNoSurface) {
  const WalkableBakeSettings settings = Agent(0.25f);
  EXPECT_EQ(BakeWalkableSurface({}, {}, {}, settings), nullptr);
  EXPECT_EQ(BakeWalkableRects({Rect(0, 0, 4, 4)}, 0, {WalkableObstacle{{-1, -1, -1}, {5, 2, 5}}}, settings), nullptr)
      << "an obstacle over the whole floor";
  EXPECT_EQ(BakeWalkableRects({Rect(0, 0, 0.4f, 4)}, 0, {}, settings), nullptr) << "a floor narrower than the agent";
  WalkableBakeSettings noCells = settings;
  noCells.cellSize = 0;
  EXPECT_EQ(BakeWalkableRects({Rect(0, 0, 4, 4)}, 0, {}, noCells), nullptr);
}

TEST_F(WalkableBake, TheSameSourcesBakeTheSameSurface) {
  const std::vector<WalkableObstacle> boxes = {{{2, 0, 2}, {3, 1, 3.5f}}, {{5.5f, 0, 0.5f}, {6.5f, 1, 1.5f}}};
  const auto a = BakeWalkableRects({Rect(0, 0, 8, 5), Rect(8, 1, 3, 3)}, 0, boxes, Agent(0.25f));
  const auto b = BakeWalkableRects({Rect(0, 0, 8, 5), Rect(8, 1, 3, 3)}, 0, boxes, Agent(0.25f));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->vertexCount(), b->vertexCount());
  EXPECT_EQ(a->triangleCount(), b->triangleCount());
  for (int i = 0; i < a->vertexCount(); ++i) {
    EXPECT_EQ(a->vertices()[static_cast<std::size_t>(i)], b->vertices()[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(a->islandCount(), 1) << "rectangles that meet along part of an edge are one floor";
}

}  // namespace
}  // namespace lv::engine
