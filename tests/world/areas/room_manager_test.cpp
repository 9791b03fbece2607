// The least room manager: a zone's room from its layout record (the walking surface in force, the
// numbered spawn points, the floors), cleared again, and a zone without a layout.
#include "room/room_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/data_resource.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "room/zone_layout.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::NavMesh;
using lv::engine::NavMeshHit;
using lv::engine::NavMeshPath;
using lv::engine::Vector3;

// The walking surfaces and the zone layouts are global, not part of a RoomManager, so both are
// emptied before and after each test. Without that, a surface from an earlier test could make
// OnSurface true or change the surface counts.
class RoomManagerTest : public lv::test::TaskFixture {
 protected:
  RoomManagerTest() {
    NavMesh::RemoveAllNavMeshData();
    ZoneLayouts::ResetForTests();
  }
  void TearDown() override {
    ZoneLayouts::ResetForTests();
    NavMesh::RemoveAllNavMeshData();
    TaskFixture::TearDown();
  }
  // Drives the load to its end. A failed ASSERT returns from this helper only, not from the test.
  void Load(RoomManager& room, const std::string& zone, const std::string& owner = "owner-1") {
    auto task = room.LoadRoom(zone, owner, 1, "");
    ASSERT_TRUE(RunUntilCompleted(task));
  }
  // Asks all registered surfaces, not those of one room. The reach of 0.01 means that the point
  // itself must lie on a surface; being near one is not enough.
  static bool OnSurface(Vector3 p) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 0.01f);
  }
};

TEST_F(RoomManagerTest, ARoomIsItsZonesLayout) {
  RoomManager room;
  room.Initialize(nullptr, false);
  Load(room, "zone_town01", "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(room.IsInZone("zone_town01"));
  EXPECT_FALSE(room.IsInZone("zone_town02"));
  EXPECT_EQ(room.FloorCount(), 1);
  ASSERT_EQ(room.SpawnPoints().size(), 3u);
  // Ids count from 1 while the list counts from 0, so the first entry has id 1. SpawnPointPosition
  // takes the id: 3 finds the last of the three points and 4 gives an empty optional.
  EXPECT_EQ(room.SpawnPoints()[0].id, 1);
  ASSERT_TRUE(room.SpawnPointPosition(3).has_value());
  EXPECT_EQ(*room.SpawnPointPosition(3), (Vector3{15, 0, 20}));
  EXPECT_FALSE(room.SpawnPointPosition(4).has_value());
  // Every spawn point stands on the surface, and the street's far end is reachable from the first.
  for (const ZoneSpawnPoint& point : room.SpawnPoints()) EXPECT_TRUE(OnSurface(point.Position())) << point.id;
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(room.SpawnPoints()[0].Position(), *room.SpawnPointPosition(3), NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, lv::engine::NavMeshPathStatus::PathComplete);
  // A straight path has two corners, its start and its end, so a third one proves a turn.
  EXPECT_GT(path.corners.size(), 2u);  // round the corner of the street
}

TEST_F(RoomManagerTest, ANewRoomReplacesTheOldAndAClearedRoomLeavesNothing) {
  RoomManager room;
  Load(room, "zone_town01");
  EXPECT_TRUE(OnSurface({15, 0, 20}));
  // Loaded over the old room without a ClearSegment in between. The load itself has to take the
  // old surface away: one surface stays, and the town's spawn point at (15, 0, 20) is no longer on
  // it.
  Load(room, "zone_myroom01");
  EXPECT_EQ(NavMesh::Surfaces().size(), 1u);
  EXPECT_FALSE(OnSurface({15, 0, 20}));
  EXPECT_TRUE(OnSurface({0, 0, -3}));
  EXPECT_EQ(room.CurrentOwnerId(), "owner-1");
  room.ClearSegment(false);
  EXPECT_TRUE(NavMesh::Surfaces().empty());
  EXPECT_TRUE(room.SpawnPoints().empty());
  EXPECT_FALSE(room.IsInZone("zone_myroom01"));
  // A cleared room does not count as being in the zone with the empty id.
  EXPECT_FALSE(room.IsInZone(""));
}

// The surface list is shared, but each manager may remove only what it added. The count goes from
// 2 to 1 when the cutscene room is cleared, and the point in the play room stays walkable.
TEST_F(RoomManagerTest, TwoRoomManagersKeepTheirOwnSurfaces) {
  RoomManager play;
  RoomManager cutscene;
  cutscene.Initialize(nullptr, true);
  Load(play, "zone_myroom01");
  auto task = cutscene.LoadRoomCutscene("zone_town02", "00000000-0000-0000-0000-000000000000", 1, "");
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_TRUE(cutscene.IsCutscene());
  EXPECT_EQ(NavMesh::Surfaces().size(), 2u);
  cutscene.ClearSegment(false);
  EXPECT_TRUE(OnSurface({0, 0, -3}));
  EXPECT_EQ(NavMesh::Surfaces().size(), 1u);
}

// A missing layout does not make the load fail: the task completes, an error is logged and the
// room still takes the zone id. It has no spawn points and no surface, and its floor count is 1.
TEST_F(RoomManagerTest, AZoneWithoutALayoutLeavesAnEmptyRoom) {
  lv::test::LogCapture log;
  RoomManager room;
  Load(room, "zone_nowhere");
  EXPECT_TRUE(log.Contains("No room layout for the zone zone_nowhere"));
  EXPECT_TRUE(room.IsInZone("zone_nowhere"));
  EXPECT_TRUE(room.SpawnPoints().empty());
  EXPECT_EQ(room.FloorCount(), 1);
  EXPECT_TRUE(NavMesh::Surfaces().empty());
}

TEST(ZoneLayoutsParse, UnsoundLayoutsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"not a list", R"({"zoneId":"a"})", "not a list"},
      {"no zone id", R"([{"walkable":[]}])", "no zone id"},
      {"a zone twice", R"([{"zoneId":"a"},{"zoneId":"a"}])", "named twice"},
      {"a spawn point 0", R"([{"zoneId":"a","spawnPoints":[{"id":0}]}])", "spawn point"},
      {"a spawn point twice", R"([{"zoneId":"a","spawnPoints":[{"id":1},{"id":1}]}])", "spawn point"},
      {"a flat rectangle", R"([{"zoneId":"a","walkable":[{"x":0,"z":0,"width":2,"depth":0}]}])", "without area"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a reason cannot be left over from the case before.
    std::string error;
    EXPECT_FALSE(ZoneLayouts::Parse(c.text, error).has_value()) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // The sound layout is also baked. With a margin of about 0.3 on every side, the 2 x 3 floor
  // shrinks to (2 - 0.6) x (3 - 0.6) = 1.4 x 2.4 = 3.36, and the tolerance allows for the rounding
  // to cells.
  const auto sound = ZoneLayouts::Parse(
      R"([{"zoneId":"a","floorCount":2,"walkable":[{"x":0,"z":0,"width":2,"depth":3}],"spawnPoints":[{"id":1,"x":1,"z":1}]}])",
      error);
  ASSERT_TRUE(sound.has_value()) << error;
  EXPECT_EQ(sound->front().floorCount, 2);
  // The 2 x 3 floor less a character's radius (rounded up to the bake's cells) on every side.
  EXPECT_NEAR(sound->front().BuildSurface()->Area(), 1.4f * 2.4f, 0.15f);
}

// Checks the real data file, so a bad edit to a layout fails here with its zone id. The questions
// go to each built surface directly and not to NavMesh, so no room has to be loaded.
TEST(ZoneLayoutsShipped, EveryShippedLayoutIsSoundAndItsSpawnPointsStandOnItsFloor) {
  const std::optional<std::string> text =
      TextAssets::Loader()->LoadText(DataResource::AddressOf(ZoneLayouts::kDataPath));
  ASSERT_TRUE(text.has_value());
  std::string error;
  const auto layouts = ZoneLayouts::Parse(*text, error);
  ASSERT_TRUE(layouts.has_value()) << error;
  for (const ZoneLayout& layout : *layouts) {
    auto surface = layout.BuildSurface();
    // One island means that the whole floor is connected, so a character can walk from any spawn
    // point to any other.
    EXPECT_EQ(surface->islandCount(), 1) << layout.zoneId;
    for (const ZoneSpawnPoint& point : layout.spawnPoints) {
      Vector3 nearest;
      int tri = -1;
      EXPECT_TRUE(surface->FindNearest(point.Position(), 0.001f, nearest, tri)) << layout.zoneId << " " << point.id;
    }
  }
}

}  // namespace
}  // namespace Lumaville
