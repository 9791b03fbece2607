#include "engine/navigation/nav_mesh.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/nav_test_surfaces.hpp"
#include "support/log_capture.hpp"

namespace lv::engine {
namespace {

using test::ExpectNear;
using test::LCorridor;

class NavMeshQueries : public ::testing::Test {
 protected:
  NavMeshQueries() { NavMesh::RemoveAllNavMeshData(); }
  ~NavMeshQueries() override { NavMesh::RemoveAllNavMeshData(); }
};

struct SampleCase {
  const char* name;
  Vector3 from;
  float maxDistance;
  bool found;
  Vector3 expected;
};

class NavMeshSample : public NavMeshQueries, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(NavMeshSample, FindsTheNearestSurfacePointWithinTheDistance) {
  auto keep = NavMesh::AddNavMeshData(LCorridor());
  const SampleCase& c = GetParam();
  NavMeshHit hit;
  EXPECT_EQ(NavMesh::SamplePosition(c.from, hit, c.maxDistance, NavMesh::AllAreas), c.found);
  EXPECT_EQ(hit.hit, c.found);
  if (c.found) {
    ExpectNear(hit.position, c.expected);
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.from, c.expected), 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavMeshSample,
    ::testing::Values(SampleCase{"Inside", {3, 0, 1}, 1.f, true, {3, 0, 1}},
                      SampleCase{"AboveTheFloor", {3, 0.5f, 1}, 1.f, true, {3, 0, 1}},
                      SampleCase{"BesideAnEdge", {3, 0, -0.9f}, 1.f, true, {3, 0, 0}},
                      SampleCase{"InTheInnerCorner", {7.5f, 0, 3}, 2.f, true, {8, 0, 3}},
                      SampleCase{"JustTooFar", {3, 0, -1.1f}, 1.f, false, {}},
                      SampleCase{"FarAway", {1000, 1000, 1000}, 1.f, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshQueries, NothingInForceFindsNothing) {
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100.f));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshQueries, AHandleKeepsItsSurfaceInForce) {
  const auto v0 = NavMesh::Version();
  {
    auto a = NavMesh::AddNavMeshData(LCorridor());
    EXPECT_TRUE(a.valid());
    EXPECT_NE(NavMesh::Version(), v0);
    NavMeshDataInstance moved = std::move(a);
    EXPECT_FALSE(a.valid());  // NOLINT: a moved-from handle names nothing
    EXPECT_TRUE(moved.valid());
    EXPECT_EQ(NavMesh::Surfaces().size(), 1u);
  }
  EXPECT_TRUE(NavMesh::Surfaces().empty());
  auto b = NavMesh::AddNavMeshData(LCorridor());
  NavMesh::RemoveAllNavMeshData();
  EXPECT_FALSE(b.valid());
  b.Remove();  // nothing left to remove
}

TEST_F(NavMeshQueries, APathTurnsAtTheInnerCornerOfTheCorridor) {
  auto keep = NavMesh::AddNavMeshData(LCorridor());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {9, 0, 9}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_EQ(path.corners.size(), 3u);
  ExpectNear(path.corners[0], {1, 0, 1});
  ExpectNear(path.corners[1], {8, 0, 2});
  ExpectNear(path.corners[2], {9, 0, 9});
  EXPECT_NEAR(path.Length(), std::sqrt(49.f + 1.f) + std::sqrt(1.f + 49.f), 1e-4f);

  // The way back turns at the same corner.
  NavMeshPath back;
  ASSERT_TRUE(NavMesh::CalculatePath({9, 0, 9}, {1, 0, 1}, NavMesh::AllAreas, back));
  ASSERT_EQ(back.corners.size(), 3u);
  ExpectNear(back.corners[1], {8, 0, 2});
}

TEST_F(NavMeshQueries, AStraightPathHasOnlyItsEnds) {
  auto keep = NavMesh::AddNavMeshData(LCorridor());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0.5f, 0, 0.5f}, {9.5f, 0, 1.5f}, NavMesh::AllAreas, path));
  ASSERT_EQ(path.corners.size(), 2u);
  ExpectNear(path.corners[1], {9.5f, 0, 1.5f});
  // From a point to itself.
  ASSERT_TRUE(NavMesh::CalculatePath({3, 0, 1}, {3, 0, 1}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.corners.size(), 2u);
  EXPECT_FLOAT_EQ(path.Length(), 0.f);
}

TEST_F(NavMeshQueries, ATargetOffTheSurfaceGivesAPartialPathToTheNearestPoint) {
  auto keep = NavMesh::AddNavMeshData(LCorridor());
  NavMeshPath path;
  // 1.5 units beside the corridor's lower edge.
  ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {5, 0, -1.5f}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ExpectNear(path.corners.back(), {5, 0, 0});
  // In the empty quarter inside the L: the nearest reachable point is the inner corner.
  ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {6, 0, 5}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ExpectNear(path.corners.back(), {8, 0, 5});
}

TEST_F(NavMeshQueries, APathStaysOnItsIsland) {
  // Two rooms that do not touch.
  auto keep = NavMesh::AddNavMeshData(NavMeshData::FromRects({Rect(0, 0, 4, 4), Rect(6, 0, 4, 4)}));
  ASSERT_EQ(NavMesh::Surfaces().front()->islandCount(), 2);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 2}, {8, 0, 2}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ExpectNear(path.corners.back(), {4, 0, 2});
}

TEST_F(NavMeshQueries, ASourceOffTheSurfaceOrNoAreaGivesNoPath) {
  auto keep = NavMesh::AddNavMeshData(LCorridor());
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({5, 0, -1.5f}, {3, 0, 1}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
  // A source within a unit is taken onto the surface first.
  ASSERT_TRUE(NavMesh::CalculatePath({5, 0, -0.5f}, {3, 0, 1}, NavMesh::AllAreas, path));
  ExpectNear(path.corners.front(), {5, 0, 0});
  EXPECT_FALSE(NavMesh::CalculatePath({1, 0, 1}, {3, 0, 1}, 0, path));
}

TEST_F(NavMeshQueries, AConcavePolygonIsTriangulatedAndWalkedAround) {
  // A U seen from above, opening towards +z: the walk from one arm to the other goes round the
  // bottom of the gap, corners (4, 2) and (6, 2).
  const std::vector<Vector2> u{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 2}, {4, 2}, {4, 10}, {0, 10}};
  auto data = NavMeshData::FromPolygon(u);
  EXPECT_EQ(data->triangleCount(), 6);
  EXPECT_NEAR(data->Area(), 100.f - 2 * 8, 1e-3f);
  EXPECT_EQ(data->islandCount(), 1);
  auto keep = NavMesh::AddNavMeshData(data);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 9}, {8, 0, 9}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_EQ(path.corners.size(), 4u);
  ExpectNear(path.corners[1], {4, 0, 2});
  ExpectNear(path.corners[2], {6, 0, 2});
  // The same polygon wound the other way gives the same surface.
  std::vector<Vector2> reversed(u.rbegin(), u.rend());
  EXPECT_NEAR(NavMeshData::FromPolygon(reversed)->Area(), 84.f, 1e-3f);
}

TEST(NavMeshData, BadInputIsLeftOutWithAWarning) {
  test::LogCapture log;
  EXPECT_EQ(NavMeshData::FromPolygon({{0, 0}, {1, 1}})->triangleCount(), 0);
  EXPECT_TRUE(log.Contains("three points"));
  // A degenerate triangle and an index out of range.
  NavMeshData data({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 9, 0, 1, 3});
  EXPECT_EQ(data.triangleCount(), 1);
  EXPECT_TRUE(log.Contains("without area"));
  EXPECT_TRUE(log.Contains("out of range"));
}

TEST(NavMeshData, TrianglesBuiltApartConnectThroughEqualVertices) {
  // Two triangles with separate, equal vertices, wound differently.
  NavMeshData data({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, 1, 2, 3, 5, 4});
  EXPECT_EQ(data.vertexCount(), 4);
  EXPECT_EQ(data.islandCount(), 1);
}

TEST(NavMeshData, MergedVerticesKeepTheOrderOfTheirFirstCopiesAndAnEdgeJoinsTwoTriangles) {
  test::LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // -0 and 0 are one position; a position with a NaN equals none (not even its own copy).
  NavMeshData data({{1, 0, 0}, {0, 0, 1}, {-0.f, 0, 0}, {0, 0, 0}, {nan, 0, 0}, {nan, 0, 0}, {1, 0, 1}}, {});
  ASSERT_EQ(data.vertexCount(), 6);
  EXPECT_EQ(data.vertices()[0], Vector3(1, 0, 0));
  EXPECT_EQ(data.vertices()[1], Vector3(0, 0, 1));
  EXPECT_EQ(data.vertices()[2].x, 0.f);
  EXPECT_EQ(data.vertices()[5], Vector3(1, 0, 1));
  // Three triangles on the edge (0,0,0)-(1,0,0): the first two given join, the third stays apart.
  NavMeshData fan({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.5f, 0, 2}}, {0, 1, 2, 1, 0, 3, 0, 1, 4});
  EXPECT_EQ(fan.triangleCount(), 3);
  EXPECT_EQ(fan.islandCount(), 2);
  EXPECT_TRUE(log.Contains("shared by more than two triangles"));
}

TEST(NavMeshData, MoveAlongSurfaceSlidesAlongTheOutline) {
  auto data = LCorridor();
  Vector3 nearest;
  int tri = -1;
  ASSERT_TRUE(data->FindNearest({1, 0, 1}, 0.1f, nearest, tri));
  int end = -1;
  // Straight into the wall: stops on it.
  ExpectNear(data->MoveAlongSurface({1, 0, 1}, tri, {1, 0, 5}, end), {1, 0, 2});
  // Diagonally into the wall: keeps the part along it.
  ExpectNear(data->MoveAlongSurface({1, 0, 1}, tri, {2, 0, 3}, end), {2, 0, 2});
  // Within the surface across triangles.
  ASSERT_TRUE(data->FindNearest({7.5f, 0, 1}, 0.1f, nearest, tri));
  ExpectNear(data->MoveAlongSurface({7.5f, 0, 1}, tri, {8.5f, 0, 1.5f}, end), {8.5f, 0, 1.5f});
  EXPECT_TRUE(data->ContainsXZ(end, 8.5f, 1.5f));
}

TEST(NavMeshData, SlopedSurfacesKeepTheirHeight) {
  // A ramp rising one unit over four along x.
  NavMeshData ramp({{0, 0, 0}, {4, 1, 0}, {4, 1, 2}, {0, 0, 2}}, {0, 1, 2, 0, 2, 3});
  Vector3 nearest;
  int tri = -1;
  ASSERT_TRUE(ramp.FindNearest({2, 5, 1}, 10.f, nearest, tri));
  EXPECT_NEAR(ramp.HeightAt(tri, 2, 1), 0.5f, 1e-5f);
  int end = -1;
  EXPECT_NEAR(ramp.MoveAlongSurface({1, 0.25f, 1}, tri, {3, 0, 1}, end).y, 0.75f, 1e-5f);
}


// The grid search against the scan of every triangle, on surfaces of different shapes: points on
// and off the surface, far outside it, on cell corners and shared edges (where triangles tie), at
// several distances and per island. Both must give the same triangle and the same point, bit for bit.
struct NearestSurfaceCase {
  const char* name;
  std::function<std::shared_ptr<NavMeshData>()> make;
  friend void PrintTo(const NearestSurfaceCase& c, std::ostream* os) { *os << c.name; }
};

std::shared_ptr<NavMeshData> NearestRoomWithHoles() {
  std::vector<Rect> cells;
  for (int z = 0; z < 20; ++z) {
    for (int x = 0; x < 20; ++x) {
      if ((x % 5 == 2 && z % 4 != 0) || (z == 10 && x > 3)) continue;  // walls split it into islands
      cells.emplace_back(static_cast<float>(x), static_cast<float>(z), 1.f, 1.f);
    }
  }
  return NavMeshData::FromRects(cells);
}

std::shared_ptr<NavMeshData> NearestTriangleSoup() {
  // Overlapping triangles of every size at different heights, some tiny and some spanning much
  // of the surface.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-30.f, 30.f), height(-3.f, 3.f), size(0.05f, 12.f);
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  for (int t = 0; t < 300; ++t) {
    const Vector3 c{pos(rng), height(rng), pos(rng)};
    const float s = size(rng);
    for (int k = 0; k < 3; ++k) {
      vertices.push_back(c + Vector3{s * (pos(rng) / 30.f), height(rng) * 0.3f, s * (pos(rng) / 30.f)});
      indices.push_back(static_cast<int>(vertices.size()) - 1);
    }
  }
  return std::make_shared<NavMeshData>(vertices, indices);
}

class NavMeshNearestIndex : public ::testing::TestWithParam<NearestSurfaceCase> {};

TEST_P(NavMeshNearestIndex, AgreesWithTheScanOfEveryTriangle) {
  const auto surface = GetParam().make();
  ASSERT_GT(surface->triangleCount(), 0);
  Vector3 lo = surface->vertices()[0], hi = lo;
  for (Vector3 v : surface->vertices()) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  const Vector3 extent = hi - lo;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-0.5f, 1.5f);
  std::vector<Vector3> points;
  for (int i = 0; i < 400; ++i) {
    points.push_back({lo.x + u(rng) * extent.x, lo.y + u(rng) * (extent.y + 2.f), lo.z + u(rng) * extent.z});
  }
  for (int i = 0; i < 150; ++i) {  // whole coordinates: cell corners, shared edges and vertices
    points.push_back({std::round(lo.x + u(rng) * extent.x), 0.f, std::round(lo.z + u(rng) * extent.z)});
  }
  for (Vector3 far : {Vector3{1e4f, 0, 1e4f}, Vector3{-1e4f, 50, 3}, Vector3{lo.x - 5, lo.y, hi.z + 5}}) {
    points.push_back(far);
  }
  const int islands = surface->islandCount();
  int found = 0;
  for (Vector3 p : points) {
    for (float maxDistance : {0.f, 0.5f, 3.f, std::numeric_limits<float>::infinity()}) {
      for (int island : {-1, 0, islands - 1}) {
        Vector3 gridPoint{-7, -7, -7}, scanPoint{-7, -7, -7};
        int gridTri = -2, scanTri = -2;
        const bool byGrid = surface->FindNearest(p, maxDistance, gridPoint, gridTri, island);
        const bool byScan = surface->FindNearestLinear(p, maxDistance, scanPoint, scanTri, island);
        ASSERT_EQ(byGrid, byScan) << p << " within " << maxDistance << " island " << island;
        if (!byScan) continue;
        ++found;
        ASSERT_EQ(gridTri, scanTri) << p << " within " << maxDistance << " island " << island;
        ASSERT_EQ(gridPoint.x, scanPoint.x);
        ASSERT_EQ(gridPoint.y, scanPoint.y);
        ASSERT_EQ(gridPoint.z, scanPoint.z);
      }
    }
  }
  EXPECT_GT(found, static_cast<int>(points.size()));  // the comparison saw plenty of hits
}

INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavMeshNearestIndex,
    ::testing::Values(NearestSurfaceCase{"LCorridor", [] { return LCorridor(); }},
                      NearestSurfaceCase{"RoomWithHoles", NearestRoomWithHoles},
                      NearestSurfaceCase{"TriangleSoup", NearestTriangleSoup},
                      NearestSurfaceCase{"OneTriangle",
                                         [] {
                                           return std::make_shared<NavMeshData>(
                                               std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                               std::vector<int>{0, 1, 2});
                                         }},
                      NearestSurfaceCase{"LongStrip",
                                         [] { return NavMeshData::FromRects({Rect(0, 0, 500, 0.5f), Rect(500, 0, 0.5f, 300)}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshData, EmptySurfaceFindsNothing) {
  const NavMeshData empty(std::vector<Vector3>{}, std::vector<int>{});
  Vector3 q;
  int t = -1;
  EXPECT_FALSE(empty.FindNearest({0, 0, 0}, std::numeric_limits<float>::infinity(), q, t));
}

}  // namespace
}  // namespace lv::engine
