#include "engine/navigation/walkable_tile_cache.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/walkable_bake.hpp"

namespace lv::engine {
namespace {

class WalkableTiles : public ::testing::Test {
 protected:
  WalkableTiles() { NavMesh::RemoveAllNavMeshData(); }
  ~WalkableTiles() override { NavMesh::RemoveAllNavMeshData(); }

  // The path from `from` to `to` on the surface alone.
  static NavMeshPath PathOn(const std::shared_ptr<NavMeshData>& surface, Vector3 from, Vector3 to) {
    NavMeshPath path;
    if (!surface) return path;
    const NavMeshDataInstance inForce = NavMesh::AddNavMeshData(surface);
    NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
    return path;
  }
};

// Two rooms of 5 x 6 side by side, joined by a door one unit wide at z 2.5..3.5; the floor spans
// three tiles along x and two along z (tiles of 4.8 units).
const std::vector<Rect> kTwoRooms = {Rect(0, 0, 5, 6), Rect(5, 2.5f, 1, 1), Rect(6, 0, 5, 6)};
// A hall of 12 x 6.
const std::vector<Rect> kHall = {Rect(0, 0, 12, 6)};

const WalkableObstacle kTable{{2.5f, 0, 2}, {4, 0.8f, 4}};
const WalkableObstacle kOverTheDoor{{4.6f, 0, 2.2f}, {6.4f, 1, 3.8f}};
const WalkableObstacle kHanging{{2.5f, 1.9f, 2}, {4, 2.5f, 4}};  // a lamp above the agent's climb
const WalkableObstacle kWide{{5, 0, -1}, {7, 1, 4.4f}};          // a screen across the hall, a gap at its far end

enum class Step { Place, Take };
struct Change {
  Step step;
  WalkableObstacle box;
};

struct TileCase {
  const char* name;
  const std::vector<Rect>* floor;
  std::vector<Change> changes;
  Vector3 from, to;
  bool reached;
  bool straight;  // two corners: nothing stands between
};

void PrintTo(const TileCase& c, std::ostream* out) { *out << c.name; }

class WalkableTileCuts : public WalkableTiles, public ::testing::WithParamInterface<TileCase> {};

// The floor is baked once; each piece placed or taken away cuts only the tiles it touches, and the
// walk then goes round it, straight again, or stops before a piece that closes the way.
TEST_P(WalkableTileCuts, APiecePlacedOrTakenAwayCutsTheFloorAgain) {
  const TileCase& c = GetParam();
  const std::unique_ptr<WalkableTileCache> tiles = WalkableTileCache::BakeRects(*c.floor, 0, WalkableBakeSettings{});
  ASSERT_NE(tiles, nullptr);
  ASSERT_NE(tiles->Update(), nullptr);
  EXPECT_EQ(tiles->rebuiltTiles(), tiles->tileCount()) << "the first bake builds every tile";
  EXPECT_GE(tiles->tileCount(), 6);
  std::vector<std::uint32_t> placed;
  for (const Change& change : c.changes) {
    if (change.step == Step::Place) {
      placed.push_back(tiles->AddObstacle(change.box));
      EXPECT_NE(placed.back(), 0u);
    } else {
      for (auto& [id, box] : tiles->obstacles()) {
        if (box.min == change.box.min && box.max == change.box.max) {
          EXPECT_TRUE(tiles->RemoveObstacle(id));
          break;
        }
      }
    }
    tiles->Update();
    EXPECT_LT(tiles->rebuiltTiles(), tiles->tileCount()) << "only the tiles under the piece are built again";
  }
  const NavMeshPath path = PathOn(tiles->Update(), c.from, c.to);
  EXPECT_EQ(tiles->rebuiltTiles(), 0) << "nothing changed since";
  ASSERT_NE(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_EQ(path.status == NavMeshPathStatus::PathComplete, c.reached);
  if (c.reached) {
    EXPECT_EQ(path.corners.size() == 2, c.straight) << path.corners.size() << " corners";
  }
}

const Vector3 kWest{1, 0, 3};
const Vector3 kEast{10, 0, 3};
const Vector3 kHallWest{1, 0, 3};
const Vector3 kHallEast{11, 0, 3};

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkableTileCuts,
    ::testing::Values(
        TileCase{"AcrossTheTilesNothingInTheWay", &kHall, {}, kHallWest, kHallEast, true, true},
        TileCase{"APiecePlacedIsWalkedRound", &kHall, {{Step::Place, kTable}}, kHallWest, kHallEast, true, false},
        TileCase{"TakenAwayTheWayIsStraightAgain",
                 &kHall,
                 {{Step::Place, kTable}, {Step::Take, kTable}},
                 kHallWest,
                 kHallEast,
                 true,
                 true},
        TileCase{
            "MovedItIsWalkedRoundWhereItNowStands",
            &kHall,
            {{Step::Place, kTable}, {Step::Take, kTable}, {Step::Place, WalkableObstacle{{7, 0, 2}, {8.5f, 0.8f, 4}}}},
            kHallWest,
            Vector3{6, 0, 3},
            true,
            true},
        TileCase{"APieceAboveTheAgentsClimbLeavesTheFloor",
                 &kHall,
                 {{Step::Place, kHanging}},
                 kHallWest,
                 kHallEast,
                 true,
                 true},
        TileCase{"APieceWiderThanATileLeavesItsGap", &kHall, {{Step::Place, kWide}}, kHallWest, kHallEast, true, false},
        TileCase{"ThroughTheDoor", &kTwoRooms, {}, kWest, kEast, true, true},
        TileCase{
            "APieceOverTheOnlyDoorClosesTheWay", &kTwoRooms, {{Step::Place, kOverTheDoor}}, kWest, kEast, false, false},
        TileCase{"TakenOffTheDoorOpensAgain",
                 &kTwoRooms,
                 {{Step::Place, kOverTheDoor}, {Step::Take, kOverTheDoor}},
                 kWest,
                 kEast,
                 true,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// The tiles cut round the same pieces reach what the whole bake reaches: from one spot, each point
// of a grid over the floor that is on both surfaces is reached on both or on neither.
TEST_F(WalkableTiles, TheTilesReachWhatTheWholeBakeReaches) {
  const std::vector<WalkableObstacle> pieces = {kOverTheDoor, {{8, 0, 0}, {8.6f, 1, 6}}, {{1.5f, 0, 1}, {3, 1, 2}}};
  const std::unique_ptr<WalkableTileCache> tiles = WalkableTileCache::BakeRects(kTwoRooms, 0, WalkableBakeSettings{});
  ASSERT_NE(tiles, nullptr);
  for (const WalkableObstacle& piece : pieces) tiles->AddObstacle(piece);
  const std::shared_ptr<NavMeshData> cut = tiles->Update();
  const std::shared_ptr<NavMeshData> whole = BakeWalkableRects(kTwoRooms, 0, pieces, WalkableBakeSettings{});
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(cut->islandCount(), whole->islandCount());
  EXPECT_NEAR(cut->Area(), whole->Area(), whole->Area() * 0.03f);
  int compared = 0;
  for (const Vector3 from : {Vector3{1, 0, 4}, Vector3{7, 0, 3}, Vector3{10, 0, 1}}) {
    for (float x = 0.2f; x < 11; x += 0.4f) {
      for (float z = 0.2f; z < 6; z += 0.4f) {
        const Vector3 to{x, 0, z};
        Vector3 nearest;
        int triangle = -1;
        if (!cut->FindNearest(to, 0.01f, nearest, triangle) || !whole->FindNearest(to, 0.01f, nearest, triangle)) {
          continue;
        }
        ++compared;
        EXPECT_EQ(PathOn(cut, from, to).status, PathOn(whole, from, to).status) << from << " to " << to;
      }
    }
  }
  EXPECT_GT(compared, 300);
}

// The surface depends on the pieces on the floor, not on the order they came and went in.
TEST_F(WalkableTiles, TheSamePiecesCutTheSameSurfaceWhateverTheirOrder) {
  const WalkableObstacle other{{8, 0, 1}, {9, 1, 2}};
  const std::unique_ptr<WalkableTileCache> a = WalkableTileCache::BakeRects(kHall, 0, WalkableBakeSettings{});
  const std::unique_ptr<WalkableTileCache> b = WalkableTileCache::BakeRects(kHall, 0, WalkableBakeSettings{});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->AddObstacle(kTable);
  a->AddObstacle(other);
  b->AddObstacle(kWide);
  b->Update();
  b->AddObstacle(other);
  b->Update();
  b->AddObstacle(kTable);
  b->RemoveObstacle(1);
  const std::shared_ptr<NavMeshData> sa = a->Update();
  const std::shared_ptr<NavMeshData> sb = b->Update();
  ASSERT_NE(sa, nullptr);
  ASSERT_NE(sb, nullptr);
  EXPECT_FLOAT_EQ(sa->Area(), sb->Area());
  EXPECT_EQ(sa->islandCount(), sb->islandCount());
  EXPECT_EQ(sa->triangleCount(), sb->triangleCount());
  EXPECT_FALSE(b->RemoveObstacle(1)) << "already taken off";
}

TEST_F(WalkableTiles, NothingWalkableGivesNoSurface) {
  EXPECT_EQ(WalkableTileCache::BakeRects({}, 0, WalkableBakeSettings{}), nullptr);
  WalkableBakeSettings noCells;
  noCells.cellSize = 0;
  EXPECT_EQ(WalkableTileCache::BakeRects(kHall, 0, noCells), nullptr);
  const std::unique_ptr<WalkableTileCache> tiles =
      WalkableTileCache::BakeRects({Rect(0, 0, 4, 4)}, 0, WalkableBakeSettings{});
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->AddObstacle(WalkableObstacle{{1, 0, 1}, {1, 1, 3}}), 0u) << "a box with no area";
  tiles->AddObstacle(WalkableObstacle{{-1, -1, -1}, {5, 2, 5}});
  EXPECT_EQ(tiles->Update(), nullptr) << "a piece over the whole floor";
}

}  // namespace
}  // namespace lv::engine
