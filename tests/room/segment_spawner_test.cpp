// A stored layout built into the world's segment from the world's items and content: the walking
// area's floor from its model with the grid over it and its baked surface, the furniture one piece
// a frame lowest first, the furniture-setup event, and the reset to the last saved layout within the
// frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/records/room_records.hpp"
#include "engine/game_object.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/furniture/machines/event_machines.hpp"
#include "room/grid/grid_object.hpp"
#include "room/grid/grid_system.hpp"
#include "minigame/gathering_spot.hpp"
#include "minigame/minigame_furniture.hpp"
#include "room/layout/room_layout_records.hpp"
#include "room/layout/segment_spawner.hpp"
#include "world/level/walking_area.hpp"
#include "room/room_manager.hpp"
#include "room/room_town.hpp"
#include "room/zone_layout.hpp"
#include "room/onsen/onsen_area.hpp"
#include "room/room_content_fixture.hpp"
#include "server/procedures/features.hpp"
#include "support/game/world_master_data.hpp"
#include "world/level/area_spawner.hpp"
#include "world/level/segment.hpp"
#include "world/warp_area.hpp"

namespace Lumaville::test {
namespace {

// Makes one stored furniture record at a grid cell. The position is counted in cells, not world
// units, and the fields not set here keep their defaults. It is shared because a layout's
// furniture list holds shared records.
std::shared_ptr<FurnitureInstanceData> Piece(const std::string& id, const std::string& itemId, int x, int y, int height) {
  auto piece = std::make_shared<FurnitureInstanceData>();
  piece->id = id;
  piece->itemId = itemId;
  piece->position = CellPosition{x, y};
  piece->height = height;
  return piece;
}

// Drives a real spawner over one segment. A test makes a layout with Layout or FirstLayout, hands
// it to Apply, which runs frames until it is built, then reads the spawner's furniture manager,
// the segment and the room manager. The raw segment pointer comes from the instantiated prefab and
// is not owned by the fixture.
class SegmentSpawnerTest : public RoomContentFixture {
 protected:
  SegmentSpawnerTest() {
    // The minigame pieces become gathering spots, as the client hands the room their handler.
    RoomTown::Own().makeMinigameFurniture = &MinigameFurniture::Make;
    segment = lv::engine::PrefabRegistry::Instantiate(AreaSpawner::kDefaultSegmentKey)->GetComponent<Segment>();
    segment->SetZoneId("zone_myroom01");
    spawner = std::make_unique<SegmentSpawner>();
    spawner->SetupComponent(&roomManager, segment);
    // The event is static and so shared by all spawners: handlers left from elsewhere are dropped
    // before this one is added, or the count would not be this fixture's own.
    SegmentSpawner::OnCompleteFurnituresSetup.Clear();
    SegmentSpawner::OnCompleteFurnituresSetup.Add([this] { ++completedLists; });
  }
  // The event's handler captures this fixture, so it is removed before the members go. The spawner
  // goes before the base fixture is torn down, as it works on the segment, and the static minigame
  // hook is taken back so that it does not reach other tests.
  void TearDown() override {
    SegmentSpawner::OnCompleteFurnituresSetup.Clear();
    spawner.reset();
    RoomTown::Own().makeMinigameFurniture = nullptr;
    RoomContentFixture::TearDown();
  }

  // The own room's default layout with the pieces in place of its spawn point.
  static std::shared_ptr<RoomData> Layout(std::vector<std::shared_ptr<FurnitureInstanceData>> pieces) {
    auto layout = std::make_shared<RoomData>("zone_myroom01", false, "spawn");
    // An empty vector still gives a list that is present. That differs from the null list which
    // the spawner's own methods also take.
    layout->Furnitures = std::move(pieces);
    return layout;
  }

  // Applies the layout; the number of tracked pieces after each frame until it is built.
  std::vector<std::size_t> Apply(std::shared_ptr<RoomData> layout) {
    lv::engine::Task<void> task = spawner->ApplyRoomData(std::move(layout));
    std::vector<std::size_t> counts;
    // The limit of 100 frames turns a load that never ends into a failed expectation instead of a
    // hanging test.
    while (!task.IsCompleted() && counts.size() < 100) {
      Tick();
      counts.push_back(spawner->FurnitureManager().Count());
    }
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(task.IsCompleted());
    Tick();  // the end-of-frame bake
    return counts;
  }

  // Keeps the order in which the manager tracks the pieces, so comparing the result with a list
  // checks the build order as well as the ids.
  std::vector<std::string> TrackedIds() {
    std::vector<std::string> ids;
    for (BaseFurnitureObject* piece : spawner->FurnitureManager().GetAllTrackedObjects()) ids.push_back(piece->UniqueId);
    return ids;
  }

  Segment* segment = nullptr;
  // The spawner is given this object's address, so it must outlive the spawner; TearDown resets
  // the spawner first.
  RoomManager roomManager;
  std::unique_ptr<SegmentSpawner> spawner;
  // Counts how often the setup event was raised since the constructor. A test that applies a
  // second layout sets it back to 0 in between.
  int completedLists = 0;
};

// The heights 0, 2, 0 in stored order a, b, c give the build order a, c, b: lower pieces go first,
// and a and c, being equally high, keep their stored order. Three pieces at one a frame also need
// at least three frames.
TEST_F(SegmentSpawnerTest, FurnitureIsBuiltOnePieceAFrameLowestFirstInStoredOrder) {
  const std::vector<std::size_t> counts =
      Apply(Layout({Piece("a", "fit00001__", 9, 10, 0), Piece("b", "fis00001__", 14, 10, 2), Piece("c", "fip00001__", 12, 12, 0)}));
  ASSERT_GE(counts.size(), 3u);
  // The counts are unsigned, so a count that dropped between frames would wrap to a huge
  // difference and fail here too.
  for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 1u) << "frame " << i;
  EXPECT_EQ(TrackedIds(), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(completedLists, 1);
  BaseFurnitureObject* table = spawner->FurnitureManager().GetObjectById("a");
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->IsNew);
  // A built piece turns back into a record with the cell it was stored at, so that loading and
  // saving does not move it.
  EXPECT_EQ(table->ToFurnitureData().position, (CellPosition{9, 10}));
  BaseFurnitureObject* seat = spawner->FurnitureManager().GetObjectById("b");
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seat->ToFurnitureData().height, 2) << "a stored height comes back as stored";
  // The loaded layout is the last saved one; the shown one holds its components.
  ASSERT_NE(roomManager.PreviousRoomData(), nullptr);
  EXPECT_EQ(roomManager.PreviousRoomData()->Furnitures.size(), 3u);
  ASSERT_NE(roomManager.ShownRoomData(), nullptr);
  // The layout made by the test sets no walking area, so this id is a default that was filled in.
  EXPECT_EQ(roomManager.ShownRoomData()->WalkingAreaId, std::optional<std::string>("fow00001__"));
}

// The unknown item stands between two good ones, so "c" being tracked shows that the load went on
// past the failure. The event is still raised once for the whole list.
TEST_F(SegmentSpawnerTest, PiecesThatCannotBeBuiltAreSkippedAndTheRestStands) {
  Apply(Layout({Piece("a", "fit00001__", 9, 10, 0), Piece("x", "zzz00001__", 10, 10, 0), Piece("c", "fip00001__", 12, 12, 0)}));
  EXPECT_EQ(TrackedIds(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(completedLists, 1);
  // The unbuilt piece stays in the shown layout, so that a save writes it back as stored.
  ASSERT_EQ(roomManager.ShownRoomData()->Furnitures.size(), 1u);
  EXPECT_EQ(roomManager.ShownRoomData()->Furnitures[0]->id, "x");
}

// Empty and null mean different things: an empty list is a finished set-up with no pieces, while
// null is no set-up at all. Code that waits for the event gets it in the first case and must not
// count on it in the second.
TEST_F(SegmentSpawnerTest, AnEmptyListRaisesTheSetupEventOnceAndANullListNever) {
  Apply(Layout({}));
  EXPECT_EQ(completedLists, 1);
  lv::engine::Task<void> none = spawner->SpawnRoomObjectsRoutine(nullptr);
  EXPECT_TRUE(RunUntilCompleted(none));
  // The form that runs at once treats null as the routine does, so the count is still the 1 raised
  // by Apply.
  spawner->SpawnRoomObjects(nullptr);
  EXPECT_EQ(completedLists, 1);
}

// World units map to cells by adding 12 on both axes: x from -5 gives cell 7 and the last unit
// before 5 gives 16, z from -4 gives 8 and the last before 4 gives 15. That is 10 by 8 cells,
// hence the 80 below.
TEST_F(SegmentSpawnerTest, TheWalkingAreaGivesTheGridAndABakedSurfaceWithItsRendererOff) {
  Apply(Layout({Piece("a", "fit00001__", 9, 10, 0)}));
  WalkingArea* area = segment->WakingArea();
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->MeshFilter()->sharedMesh, nullptr);
  // The floor of x -5..5, z -4..4: cells x 7..16, y 8..15.
  EXPECT_EQ(spawner->GridSystem().CellCount(), 80);
  // The corner cell of the floor and its neighbour one step outside, which pins the grid's edge
  // and not just its size.
  EXPECT_NE(spawner->GridSystem().GetGridByIndex(7, 8), nullptr);
  EXPECT_EQ(spawner->GridSystem().GetGridByIndex(6, 8), nullptr);
  // The bake runs at the end of a frame, which is why Apply ticks once more after its task has
  // completed.
  EXPECT_GE(area->BakeCount(), 1);
  EXPECT_TRUE(area->Surface()->HasData());
  EXPECT_FALSE(area->MeshRenderer()->enabled) << "the floor is drawn only while it bakes";
  EXPECT_EQ(segment->FurnitureContainer()->transform()->position().y, 0.0f);
}

// Cell (22, 0) lies outside the floor's cells x 7..16 and y 8..15. The piece is listed as outside
// the walking area but must stay tracked with its cell unchanged, or the next save would lose or
// move it.
TEST_F(SegmentSpawnerTest, AStoredPieceOutsideTheWalkingAreaStaysTrackedAndKeepsItsRecord) {
  Apply(Layout({Piece("out", "fit00001__", 22, 0, 0)}));
  BaseFurnitureObject* piece = spawner->FurnitureManager().GetObjectById("out");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(spawner->FurnitureManager().GetFurnitureOutSideWalkingArea().size(), 1u);
  EXPECT_EQ(piece->ToFurnitureData().position, (CellPosition{22, 0}));
}

// The shown room is changed in two ways, a removed piece and another walking area, neither of them
// saved. The reset must undo both from the last saved layout. There is no Tick between the reset
// and the checks, so the one-piece-a-frame routine cannot be what rebuilds it.
TEST_F(SegmentSpawnerTest, AResetRebuildsTheLastSavedLayoutWithinTheFrame) {
  Apply(Layout({Piece("a", "fit00001__", 9, 10, 0), Piece("c", "fip00001__", 12, 12, 0)}));
  spawner->FurnitureManager().DiscardObject(spawner->FurnitureManager().GetObjectById("a"));
  roomManager.ShownRoomData()->WalkingAreaId = "fow00009__";
  // Apply has already raised the event once; from 0, the 1 below can come from the reset alone.
  completedLists = 0;
  spawner->ResetAllRoomObject();
  EXPECT_EQ(TrackedIds(), (std::vector<std::string>{"a", "c"})) << "no frame passed";
  EXPECT_EQ(completedLists, 1);
  EXPECT_EQ(roomManager.ShownRoomData()->WalkingAreaId, std::optional<std::string>("fow00001__"))
      << "a component that differs from the saved one is applied again";
}

// The failure runs down a chain: an unknown id gives no mesh, no mesh gives no grid, and without a
// grid no furniture is placed and the setup event is not raised. The load task still completes,
// which Apply itself expects.
TEST_F(SegmentSpawnerTest, AnUnknownWalkingAreaLeavesTheFloorWithoutMeshAndTheLoadGoesOn) {
  std::shared_ptr<RoomData> layout = Layout({Piece("a", "fit00001__", 9, 10, 0)});
  // Replaces the default walking area before the layout is applied; the furniture in it is valid,
  // so its absence below comes from the floor.
  layout->WalkingAreaId = "fow00099__";
  Apply(layout);
  EXPECT_EQ(segment->WakingArea()->MeshFilter()->sharedMesh, nullptr);
  EXPECT_FALSE(spawner->GridSystem().HasGrid());
  EXPECT_TRUE(TrackedIds().empty()) << "no grid, no furniture";
  EXPECT_EQ(completedLists, 0);
}

// What the player sees of a piece: a renderer switched on, over a mesh.
bool Drawn(const BaseFurnitureObject& piece) {
  // One enabled renderer with a mesh is enough. A renderer may have no mesh filter beside it,
  // hence the null check before its mesh is read.
  for (const lv::engine::MeshRenderer* renderer : piece.GetComponentsInChildren<lv::engine::MeshRenderer>()) {
    const auto* filter = renderer->GetComponent<lv::engine::MeshFilter>();
    if (renderer->enabled && filter != nullptr && filter->sharedMesh) return true;
  }
  return false;
}

TEST_F(SegmentSpawnerTest, ANewPlayersOwnRoomDrawsItsPlotsAndHidesItsSpawnPoint) {
  // The own room as the world writes it at the account's set-up.
  Apply(Layout({Piece("spawn", "foe00001__", 22, 0, 0), Piece(Server::kOwnRoomPlots[0], "fip00002__", 8, 12, 0),
                Piece(Server::kOwnRoomPlots[1], "fip00002__", 10, 12, 0)}));
  const std::vector<BaseFurnitureObject*> pieces = spawner->FurnitureManager().GetAllTrackedObjects();
  // The spawn point is at cell (22, 0), off the floor, and still counts among the three, so the
  // loop below covers the hidden piece as well as the two plots.
  ASSERT_EQ(pieces.size(), 3u);
  for (const BaseFurnitureObject* piece : pieces) {
    EXPECT_EQ(Drawn(*piece), piece->ItemId != "foe00001__")
        << piece->ItemId << ": the plots show, a room's spawn point does not";
  }
}

}  // namespace
}  // namespace Lumaville::test

namespace Lumaville::test {
namespace {

// The world's first layout of a public zone, as the room reads it.
std::shared_ptr<RoomData> FirstLayout(const std::string& zoneId) {
  // The parser reads a map of zones, so the single layout is wrapped in an object under its zone
  // id. The result is copied because Find points into the local map, which ends with this
  // function. A zone that is not found gives null.
  RoomAreaMap areas = ParseRoomAreaMap("{\"" + zoneId + "\":" + Server::FirstSystemLayout(zoneId) + "}");
  const RoomData* layout = areas.Find(zoneId);
  return layout != nullptr ? std::make_shared<RoomData>(*layout) : nullptr;
}

// Builds two zones in turn in one segment to check that their warps fit together: the town's warp
// enters the hot spring, and the one there leads back to the spawn point the town really has.
TEST_F(SegmentSpawnerTest, TheTownAndTheHotSpringStandWithTheirFunctionFurniture) {
  segment->SetSegmentOwnerId(std::string(Segment::kSystemOwnerId));
  segment->SetZoneId("zone_town01");
  std::shared_ptr<RoomData> town = FirstLayout("zone_town01");
  ASSERT_NE(town, nullptr);
  Apply(town);
  const std::vector<BaseFurnitureObject*> pieces = spawner->FurnitureManager().GetAllTrackedObjects();
  // The count covers the town's whole first layout, so a piece added to or taken from it changes
  // this number, and also the one in the spawn point test below.
  ASSERT_EQ(pieces.size(), 30u) << "the two boards, the eight function pieces, the six arcade machines, the garden plant, "
                                   "the leaf pile, the two marriage NPCs, the pirate ship and its fight spot, the mixing machine, "
                                   "the bird hide, the flower bed, the sea pier, the star deck and the three selfie points";
  for (const BaseFurnitureObject* piece : pieces) EXPECT_TRUE(piece->IsPlaced()) << piece->ItemId << " stands on the floor";
  const ExchangeMachine* mixer = nullptr;
  for (const BaseFurnitureObject* piece : pieces) {
    // The machine may sit on a child of the piece, so the children are searched too. The loop does
    // not stop at a match: with several machines the last one tracked would be checked.
    if (const auto* machine = piece->GetComponentInChildren<ExchangeMachine>(true)) mixer = machine;
  }
  ASSERT_NE(mixer, nullptr) << "the mixing machine";
  ASSERT_TRUE(mixer->itemFunction.has_value());
  EXPECT_EQ(mixer->itemFunction->GetValue(1), "exchange_mixer01");
  WarpArea* toOnsen = nullptr;
  for (BaseFurnitureObject* piece : pieces) {
    if (auto* warp = piece->GetComponent<WarpArea>()) toOnsen = warp;
  }
  ASSERT_NE(toOnsen, nullptr);
  EXPECT_EQ(toOnsen->ZoneId, "zone_onsen01");
  ASSERT_EQ(segment->SpawnPointList().size(), 1u);
  // The id is copied now because the spawn point list is cleared before the hot spring is built,
  // while the last check of this test still needs it.
  const std::int32_t townPoint = segment->SpawnPointList()[0]->pointId;
  std::vector<std::string> spots;
  for (BaseFurnitureObject* piece : pieces) {
    if (auto* spot = piece->GetComponentInChildren<GatheringSpot>(true)) spots.push_back(spot->FunctionId);
  }
  // The spots come in tracking order, so this pins their order too, and the repeated selfie id
  // stands for three separate pieces.
  EXPECT_EQ(spots, (std::vector<std::string>{"mining_02", "fishing_01", "fightpirate_01", "selfie_01", "selfie_01",
                                              "selfie_01", "bird_01", "insect_01", "sea_fishing_01", "stargazing_01"}));

  segment->SetZoneId("zone_onsen01");
  // The segment is used again, so the town's pieces and spawn points are taken out first;
  // otherwise the loop below could find the town's warp and take it for the one leading back.
  spawner->FurnitureManager().DiscardAllObjects(true);
  segment->SpawnPointList().clear();
  Apply(FirstLayout("zone_onsen01"));
  OnsenArea* water = nullptr;
  WarpArea* back = nullptr;
  for (BaseFurnitureObject* piece : spawner->FurnitureManager().GetAllTrackedObjects()) {
    EXPECT_TRUE(piece->IsPlaced()) << piece->ItemId;
    if (auto* area = piece->GetComponentInChildren<OnsenArea>(true)) water = area;
    if (auto* warp = piece->GetComponent<WarpArea>()) back = warp;
  }
  ASSERT_NE(water, nullptr);
  EXPECT_NE(water->GetComponent<lv::engine::MeshCollider>(), nullptr) << "the pool's trigger mesh";
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ZoneId, "zone_town01");
  EXPECT_EQ(back->spawnPointId, townPoint) << "the warp back lands on the town's spawn piece";
}

// Taking the room must not push out the point that belongs to a furniture piece, and no arrival
// point may be too close to an NPC. The first half checks the segment's list, the second measures
// distances over the ground.
TEST_F(SegmentSpawnerTest, TheTownsSpawnPointsStandClearOfItsNpcsAndStayWithItsRoom) {
  segment->SetSegmentOwnerId(std::string(Segment::kSystemOwnerId));
  segment->SetZoneId("zone_town01");
  Apply(FirstLayout("zone_town01"));
  ASSERT_EQ(segment->SpawnPointList().size(), 1u) << "the town's spawn piece";
  // The segment takes the room's layout points after its pieces' (this room manager built none).
  segment->TakeRoom(roomManager);
  // A frame passes so that an object removed at the end of it would be missed by the checks that
  // follow.
  Tick();
  ASSERT_EQ(segment->SpawnPointList().size(), 1u);
  ASSERT_TRUE(segment->SpawnPointList()[0]) << "the spawn piece is still there";
  // The point left in the list sits on a furniture piece, so it is the town's own and not a bare
  // point of the layout.
  EXPECT_NE(segment->SpawnPointList()[0]->GetComponent<BaseFurnitureObject>(), nullptr);
  EXPECT_EQ(spawner->FurnitureManager().Count(), 30u);

  // Every point a travel or a warp arrives at stands two units or more from every NPC.
  std::vector<lv::engine::Vector3> points{segment->SpawnPointList()[0]->transform()->position()};
  // The distances take in both sources of arrival points: the spawn piece and the points of the
  // zone's layout.
  const std::optional<ZoneLayout> layout = ZoneLayouts::Find("zone_town01");
  ASSERT_TRUE(layout.has_value());
  for (const ZoneSpawnPoint& point : layout->spawnPoints) points.push_back(point.Position());
  // The NPCs stand on the pieces whose item function is "npc".
  std::vector<const BaseFurnitureObject*> npcs;
  for (const BaseFurnitureObject* piece : spawner->FurnitureManager().GetAllTrackedObjects()) {
    const auto raw = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(piece->ItemId);
    // With a start position of 0, rfind can match at the very beginning only, so this is a "starts
    // with" test. The function id carries more after the dash, which is why it is not compared
    // whole.
    if (raw && raw->masterItem.functionId.rfind("npc-", 0) == 0) npcs.push_back(piece);
  }
  // Must hold before the loops, as they would pass without checking anything if no NPC had been
  // found.
  ASSERT_EQ(npcs.size(), 4u) << "the mayor, the shopkeeper, the marriage office and the chapel desk";
  for (const BaseFurnitureObject* npc : npcs) {
    const lv::engine::Vector3 at = npc->transform()->position();
    for (const lv::engine::Vector3& point : points) {
      // The distance is taken over x and z, leaving height out. An offset of (1, 1) gives about
      // 1.41 and fails; (1.5, 1.5) gives about 2.12 and passes.
      EXPECT_GE(std::hypot(at.x - point.x, at.z - point.z), 2.0f)
          << "an arrival at (" << point.x << ", " << point.z << ") stands in the NPC at (" << at.x << ", " << at.z << ")";
    }
  }
}

// Builds the zone anew for each row and looks its piece up by name, so a changed item id or piece
// id in a first layout shows up here as a piece not found.
TEST_F(SegmentSpawnerTest, TheTutorialsZonesStandWithThePiecesTheirGuidesLeadTo) {
  // Each guide finds its piece by the name the room gives it (item, "_", id) and ends where the
  // piece's NPC, warp or fishing spot is.
  struct Case {
    const char* zone;
    const char* name;
    const char* npc;     // the NPC of the piece's function
    const char* warpTo;  // the zone its warp enters
    const char* spotId;  // its gathering spot
  };
  // The names have three underscores in a row: two end the item id, the third is the separator
  // before the piece id. One zone appears in two rows because two of its pieces are looked for.
  const Case cases[] = {
      {"zone_fashionmall01", "foi00027___f09d18b0-5249-49de-b933-4fce05a96645", "npc_0050", nullptr, nullptr},
      {"zone_mypark01", "foe00005___6cb23951-063d-454e-a024-d6956b1857d9", nullptr, "zone_mypark02", nullptr},
      {"zone_mypark02", "foi00043___91865288-2f4a-4d63-9215-c2083cbf5293", nullptr, nullptr, "fishing_01"},
      {"zone_mypark02", "foi00002___9a4c0110-0000-4000-8000-000000000002", nullptr, "zone_town01", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.name);
    // Clears what the row before built, so that a piece found by name can only come from this
    // row's layout. On the first row there is nothing to discard.
    spawner->FurnitureManager().DiscardAllObjects(true);
    segment->SpawnPointList().clear();
    segment->SetSegmentOwnerId(std::string(Segment::kSystemOwnerId));
    segment->SetZoneId(c.zone);
    std::shared_ptr<RoomData> layout = FirstLayout(c.zone);
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(ZoneLayouts::Find(c.zone).has_value()) << "the zone's walking surface";
    Apply(layout);
    // The pieces are children of the furniture container, and the search goes by object name, not
    // by the manager's ids.
    lv::engine::Transform* found = segment->FurnitureContainer()->transform()->Find(c.name);
    ASSERT_NE(found, nullptr);
    auto* piece = found->GetComponent<BaseFurnitureObject>();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->IsPlaced());
    if (c.npc != nullptr) {
      const auto raw = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(piece->ItemId);
      ASSERT_TRUE(raw);
      // The closing dash belongs to the prefix: without it "npc_0050" would also match a longer id
      // that merely begins the same way.
      EXPECT_EQ(raw->masterItem.functionId.rfind(std::string("npc-") + c.npc + "-", 0), 0u)
          << raw->masterItem.functionId;
    }
    if (c.warpTo != nullptr) {
      auto* warp = found->GetComponentInChildren<WarpArea>(true);
      ASSERT_NE(warp, nullptr);
      EXPECT_EQ(warp->ZoneId, c.warpTo);
    }
    if (c.spotId != nullptr) {
      auto* spot = found->GetComponentInChildren<GatheringSpot>(true);
      ASSERT_NE(spot, nullptr);
      EXPECT_EQ(spot->FunctionId, c.spotId);
    }
  }
}

}  // namespace
}  // namespace Lumaville::test
