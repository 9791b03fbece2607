// Placement of pieces on the grid as tables: loaded records and their conversion back, new pieces
// near the player, the floor and on-top tests of a place, turning with up to four tries, and drags
// that start on and off the piece with the commit or put-back on release.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tags.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_moves.hpp"
#include "room/furniture/furniture_select_and_action.hpp"
#include "room_fixture.hpp"
#include "support/game/test_texts.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {
namespace {

using lv::engine::Vector3;

// Items: a table (under), a lamp and a decor that may stand on furniture (top), a bed (neither), a
// seat, a flat rug (top), a flat table, a 2 x 1 shelf (top), a 3 x 1 bench, a spawn point and an NPC.
class PlacementTest : public RoomFixture {
 protected:
  PlacementTest() {
    // After the subtype come the footprint and the height in half units, then whether pieces may
    // stand on the item and whether it may stand on others. Height 2 is one unit, so a lamp on
    // this table has base height 1 and, being half a unit high itself, brings the stack to 1.5.
    AddItem("fit00001__", ItemSubtype::table, 1, 1, 2, true, false);
    AddItem("fid00001__", ItemSubtype::decor, 1, 1, 1, true, true);
    AddItem("fib00001__", ItemSubtype::interactive, 1, 1, 1, false, false);
    AddItem("fis00001__", ItemSubtype::seat, 1, 1, 1, false, true);
    AddItem("fiz00001__", ItemSubtype::seat, 1, 1, 0, false, true);
    AddItem("fir00001__", ItemSubtype::decor, 1, 1, 0, false, true);
    AddItem("fia00001__", ItemSubtype::table, 1, 1, 0, false, true);
    AddItem("fih00001__", ItemSubtype::decor, 2, 1, 1, false, true);
    AddItem("fic00001__", ItemSubtype::seat, 3, 1, 1, false, false);
    AddItem("foe00001__", ItemSubtype::etc, 1, 1, 0, false, false, "spawn");
    AddItem("fin00001__", ItemSubtype::decor, 1, 1, 1, false, false, "npc");
    // The navigator state and the texts are shared by the whole process, so they are set up here
    // and reset again in the destructor; otherwise a popup from one test would still be showing in
    // the next.
    NavigatorState::ResetForTests();
    lv::test::UseTexts({{"popup_cant_place", "Can't place"}});
  }
  ~PlacementTest() override {
    lv::test::ResetTexts();
    NavigatorState::ResetForTests();
  }

  // The place test of a piece at a cell with its current facing.
  bool TryPlace(BaseFurnitureObject* piece, int x, int y, bool setHeightDefault = false) {
    // This helper drops the footprint answer, so a false result does not tell a refused place from
    // one that leaves the grid. The anchor cell itself must exist, since it is dereferenced.
    bool footprintExists = false;
    return FurnitureObjectMovePositionExtension::TryPlaceFurnitureOnGrid(*piece, *Cell(x, y), footprintExists,
                                                                       setHeightDefault);
  }
  // The order of GridRequire is kept, with the anchor cell first, so comparisons check which cell
  // is the anchor as well as which are covered.
  static std::vector<std::pair<int, int>> CellsOf(const BaseFurnitureObject* piece) {
    std::vector<std::pair<int, int>> cells;
    for (const auto& cell : piece->GridRequire) cells.emplace_back(cell->IndexX(), cell->IndexY());
    return cells;
  }
};

TEST_F(PlacementTest, ALoadedPieceStandsOnItsCellsAndConvertsBackToItsRecord) {
  BuildFullGrid();
  PlacePiece("fit00001__", 5, 7);
  // The last two arguments are the stored rotation and the stored height in half units: rotation 2
  // is BackwardLeft and height 2 is one unit.
  BaseFurnitureObject* lamp = PlacePiece("fid00001__", 5, 7, 2, 2);
  EXPECT_EQ(lamp->BaseHeight, 1.0f);
  EXPECT_EQ(lamp->FacingDirection, FacingDirection::BackwardLeft);
  EXPECT_EQ(lamp->OriginalGrid.Get(), Cell(5, 7));
  EXPECT_EQ(Cell(5, 7)->GetTopFurniture(), lamp);
  // The stack height adds up what stands on the cell: 1 for the table and 0.5 for the lamp.
  EXPECT_EQ(Cell(5, 7)->stackHeightLevel, 1.5f);
  EXPECT_EQ(lamp->transform()->localPosition(), (Cell(5, 7)->pos + Vector3{0, 1, 0}));
  // The name joins the item id and the unique id with an underscore. The unique id is itself the
  // item id followed by the cell, which is why the item id appears twice.
  EXPECT_EQ(lamp->gameObject()->name(), "fid00001___fid00001__-5-7");
  const FurnitureInstanceData record = lamp->ToFurnitureData();
  EXPECT_EQ(record.position, (CellPosition{5, 7}));
  EXPECT_EQ(record.rotation, 2);
  EXPECT_EQ(record.height, 2);
  EXPECT_EQ(record.itemId, "fid00001__");
  // The levels are not valid for editing and the markers are cleared after loading.
  EXPECT_FALSE(Cell(5, 7)->SetColorGrid(1, false));
  EXPECT_EQ(Cell(5, 7)->MarkerColor(), GridObject::kClearColor);
}

TEST_F(PlacementTest, APieceOnAHalfHeightTableRecordsHeightOne) {
  AddItem("fiy00001__", ItemSubtype::table, 1, 1, 1, true, false);
  BuildFullGrid();
  PlacePiece("fiy00001__", 5, 7);
  BaseFurnitureObject* lamp = MakePiece("fid00001__");
  // The piece does not come from PlacePiece here, so its room manager is set by hand before it is
  // turned and placed.
  lamp->roomManager = &roomManager;
  // Each call turns the piece one facing on, so two calls lead from 0 to 2, the rotation expected
  // in the record.
  lamp->SetNewFacingDirectionAndPosition(nullptr);
  lamp->SetNewFacingDirectionAndPosition(nullptr);
  ASSERT_TRUE(TryPlace(lamp, 5, 7));
  EXPECT_EQ(lamp->BaseHeight, 0.5f);
  // The record counts in half units: 0.5 * 2 gives 1. Rounding the base height itself down would
  // save 0 and lose the table under the lamp.
  EXPECT_EQ(lamp->ToFurnitureData().height, 1);
  EXPECT_EQ(lamp->ToFurnitureData().rotation, 2);
}

TEST_F(PlacementTest, AStoredPieceWhoseCellDoesNotExistStaysTrackedUnplacedAndSavesAsStored) {
  grid.Init(MakeWalkingArea({{-12, -12, 6, 6}}), gridContainer->transform());  // cells (0..5, 0..5)
  BaseFurnitureObject* outside = PlacePiece("fit00001__", 20, 20, 3, 4);
  BaseFurnitureObject* inside = PlacePiece("fit00001__", 2, 2);
  // Without a cell the piece covers nothing and its object is switched off, yet it still exists,
  // so a save does not lose it.
  EXPECT_FALSE(outside->IsPlaced());
  EXPECT_TRUE(outside->GridRequire.empty());
  EXPECT_FALSE(outside->gameObject()->activeSelf());
  // An unplaced piece has no grid position to convert, so the record must repeat the stored
  // position, rotation and height instead of falling back to zeros.
  const FurnitureInstanceData record = outside->ToFurnitureData();
  EXPECT_EQ(record.id, "fit00001__-20-20");
  EXPECT_EQ(record.position, (CellPosition{20, 20}));
  EXPECT_EQ(record.rotation, 3);
  EXPECT_EQ(record.height, 4);
  EXPECT_TRUE(inside->IsPlaced());
  EXPECT_EQ(Cell(2, 2)->GetTopFurniture(), inside);
}

TEST_F(PlacementTest, LoadingARotationTurnsAFreshPieceStepByStep) {
  BuildFullGrid();
  BaseFurnitureObject* bench = MakePiece("fic00001__");
  auto* model = lv::engine::GameObject::Create("model", bench->transform());
  bench->SetModelTransform(model->transform());
  bench->SetupModelTransformPosition();
  // The starting offset is half the footprint: the bench is 3 by 1, so x is -1.5 and z is 0.5.
  EXPECT_EQ(model->transform()->localPosition(), (Vector3{-1.5f, 0, 0.5f}));
  // Going from 0 to 3 takes three single turns, because each one shifts the model by its own
  // amount. Setting the facing directly would leave the model off its cells.
  FurnitureObjectRotationExtension::SetRotationFurniture(*bench, 3);
  EXPECT_EQ(bench->FacingDirection, FacingDirection::BackwardRight);
  // Steps 1, 2, 3: z - 1, x + 1, z + 1.
  EXPECT_EQ(model->transform()->localPosition(), (Vector3{-0.5f, 0, 0.5f}));
  // One facing is a quarter turn, so 3 * 90 gives 270.
  EXPECT_EQ(bench->transform()->localEulerAngles().y, 270.0f);
  FurnitureObjectRotationExtension::SetRotationFurniture(*bench, 1);
  EXPECT_EQ(bench->FacingDirection, FacingDirection::ForwardLeft) << "wraps through 0";
  FurnitureObjectRotationExtension::SetRotationFurniture(*bench, 4);
  EXPECT_EQ(bench->FacingDirection, FacingDirection::ForwardLeft) << "outside 0..3 nothing changes";
}

// A lamp, a seat and a rug onto what stands at (5, 5) (and the neighbour (6, 5) for two-cell pieces).
struct StackCase {
  const char* name;
  std::vector<const char*> below;  // placed at (5, 5) bottom first
  const char* piece;
  bool valid;
  // In units, not half units, and expected for refused places too.
  float baseHeight;
};

TEST_F(PlacementTest, ThePlaceTestOfAPieceOnOneCell) {
  // The flat seat and the rug have the same size, height and flags and differ in subtype, which is
  // what refuses a seat on a seat. The rug takes the seat although it does not allow pieces on it,
  // because it is flat; the bed with the same flag has height and refuses the lamp.
  const std::vector<StackCase> cases = {
      {"lamp on the floor", {}, "fid00001__", true, 0},
      {"lamp on a table that allows pieces under", {"fit00001__"}, "fid00001__", true, 1},
      {"lamp on a bed that does not", {"fib00001__"}, "fid00001__", false, 0},
      {"seat on a flat seat", {"fiz00001__"}, "fis00001__", false, 0},
      {"seat on a flat rug", {"fir00001__"}, "fis00001__", true, 0},
      {"bed (no top) on a rug", {"fir00001__"}, "fib00001__", false, 0},
      {"flat table on a rug", {"fir00001__"}, "fia00001__", false, 0},
      {"lamp on a lamp on a table", {"fit00001__", "fid00001__"}, "fid00001__", true, 1.5f},
  };
  for (const StackCase& c : cases) {
    // A new grid for each case keeps the stack of the previous one from counting.
    BuildFullGrid();
    int height = 0;
    for (const char* below : c.below) {
      BaseFurnitureObject* piece = PlacePiece(below, 5, 5, 0, height);
      // FurnitureHeight is in units while PlacePiece expects half units. In the last case the
      // table adds 2 and the lamp 1.
      height += static_cast<int>(piece->FurnitureHeight * 2);
    }
    BaseFurnitureObject* piece = MakePiece(c.piece);
    EXPECT_EQ(TryPlace(piece, 5, 5), c.valid) << c.name;
    // A refused piece keeps base height 0 even when the piece below has height, as with the lamp
    // on the bed.
    EXPECT_EQ(piece->BaseHeight, c.baseHeight) << c.name;
    // A refused place still registers the piece on the cell, so it can be shown in red and moved
    // on from there. The return value alone must therefore not be read as "nothing changed".
    EXPECT_GE(Cell(5, 5)->GetIndexOfFurniture(piece), 0) << c.name << ": registered valid or not";
    EXPECT_EQ(Cell(5, 5)->MarkerColor(), c.valid ? GridObject::kValidColor : GridObject::kInvalidColor) << c.name;
    furnitureContainer->transform()->DetachChildren();
  }
}

TEST_F(PlacementTest, ATwoCellPieceNeedsEqualStacksAndSharedOrFlatTops) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> below;  // item at x (y is 5)
    bool valid;
  };
  // Two tables give equal stacks of one unit and are still refused, because their tops are neither
  // flat nor a single shared piece. Flat rugs add no height, so one rug next to an empty cell
  // still counts as level ground.
  const std::vector<Case> cases = {
      {"two cells of different heights", {{"fit00001__", 5}}, false},
      {"one rug under both cells", {{"fir00001__", 5}, {"fir00001__", 6}}, true},
      {"two tables of the same height", {{"fit00001__", 5}, {"fit00001__", 6}}, false},
      {"flat on one, empty on the other", {{"fir00001__", 6}}, true},
  };
  for (const Case& c : cases) {
    BuildFullGrid();
    for (const auto& [item, x] : c.below) PlacePiece(item, x, 5);
    BaseFurnitureObject* shelf = MakePiece("fih00001__");
    // The facing is set before the test because it decides the footprint: at the default facing
    // the second cell would be (4, 5), and nothing would be tested at (6, 5).
    shelf->FacingDirection = FacingDirection::BackwardLeft;  // covers (6, 5) and (5, 5)
    EXPECT_EQ(TryPlace(shelf, 5, 5), c.valid) << c.name;
    furnitureContainer->transform()->DetachChildren();
  }
}

TEST_F(PlacementTest, AFlatTableGoesOnlyOnAnEmptyCellOrOneIgnoredPiece) {
  BuildFullGrid();
  BaseFurnitureObject* ignored = PlacePiece("fir00001__", 4, 4);
  // The ignored rug is the one occupant a flat table tolerates; the cases above show an ordinary
  // rug refusing it.
  ignored->SetExecuteType(ExecuteType::Ignore);
  BaseFurnitureObject* flatTable = MakePiece("fia00001__");
  EXPECT_TRUE(FurnitureOnTopExtension::CheckPlaceZeroHeight(*flatTable, *Cell(4, 4)));
  // This has to run before the lamp is placed on the same cell, as it covers the empty case.
  EXPECT_TRUE(FurnitureOnTopExtension::CheckPlaceZeroHeight(*flatTable, *Cell(3, 3)));
  PlacePiece("fid00001__", 3, 3);
  EXPECT_FALSE(FurnitureOnTopExtension::CheckPlaceZeroHeight(*flatTable, *Cell(3, 3)));
  EXPECT_TRUE(FurnitureOnTopExtension::CheckPlaceZeroHeight(*MakePiece("fir00001__"), *Cell(3, 3)))
      << "any other flat piece passes";
}

TEST_F(PlacementTest, APlayerCellRefusesEveryPlace) {
  BuildFullGrid();
  // The cell is empty and a lamp on the floor is otherwise valid, so the player's mark alone
  // causes the refusal.
  Cell(5, 5)->playerGrid = true;
  EXPECT_FALSE(TryPlace(MakePiece("fid00001__"), 5, 5));
}

TEST_F(PlacementTest, AFootprintLeavingTheGridChangesNothing) {
  BuildFullGrid();
  BaseFurnitureObject* bench = PlacePiece("fic00001__", 2, 5);
  // It starts as true so that the false expected below must have been written by the call.
  bool footprintExists = true;
  EXPECT_FALSE(
      FurnitureObjectMovePositionExtension::TryPlaceFurnitureOnGrid(*bench, *Cell(1, 5), footprintExists, false));
  EXPECT_FALSE(footprintExists);
  // From (1, 5) the bench would need x = -1. The footprint is found missing before the piece
  // leaves its old cells, so anchor and cells stay as they were, unlike a refused place inside the
  // grid, which does register the piece.
  EXPECT_EQ(bench->OriginalGrid.Get(), Cell(2, 5));
  EXPECT_EQ(CellsOf(bench), (std::vector<std::pair<int, int>>{{2, 5}, {1, 5}, {0, 5}}));
}

TEST_F(PlacementTest, TurningTriesUpToFourFacingsAndSkipsThoseLeavingTheGrid) {
  BuildFullGrid();
  // A bench at the grid's low-y edge facing 2 (x 2..4): facing 3 would cover y -2..0, off the
  // grid, so the turn goes on to facing 0 (x 0..2).
  BaseFurnitureObject* bench = PlacePiece("fic00001__", 2, 0, 2);
  auto* model = lv::engine::GameObject::Create("model", bench->transform());
  bench->SetModelTransform(model->transform());
  // One press may turn the piece more than once, as the search goes on until a facing fits.
  bench->RotateFurniture();
  EXPECT_EQ(bench->FacingDirection, FacingDirection::ForwardRight) << "facing 3 left the grid";
  EXPECT_TRUE(bench->CanBuild);
  // The anchor stays at (2, 0) and the other cells move to its opposite side, from x 3 and 4 to x
  // 1 and 0.
  EXPECT_EQ(CellsOf(bench), (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}, {0, 0}}));
  EXPECT_EQ(bench->transform()->localEulerAngles().y, 0.0f);
}

TEST_F(PlacementTest, AChairOnABedTurnsFourTimesAndStaysRed) {
  BuildFullGrid();
  PlacePiece("fib00001__", 8, 8);
  BaseFurnitureObject* chair = MakePiece("fis00001__");
  auto* model = lv::engine::GameObject::Create("model", chair->transform());
  chair->SetModelTransform(model->transform());
  // TryPlace returns its answer without this helper storing it, so the flag is set by hand to give
  // the state a refused placement leaves behind.
  chair->CanBuild = TryPlace(chair, 8, 8);
  ASSERT_FALSE(chair->CanBuild);
  // Taken before the turn, so that the check compares against the actual start and not against an
  // assumed zero.
  const Vector3 modelAt = model->transform()->localPosition();
  // The bed refuses the chair whichever way it faces, so all four tries fail and the facing comes
  // round to where it began.
  chair->RotateFurniture();
  EXPECT_EQ(chair->FacingDirection, FacingDirection::ForwardRight);
  EXPECT_EQ(model->transform()->localPosition(), modelAt) << "four shifts cancel out";
  EXPECT_FALSE(chair->CanBuild);
  EXPECT_EQ(Cell(8, 8)->GetTopFurniture(), chair);
  EXPECT_EQ(Cell(8, 8)->MarkerColor(), GridObject::kInvalidColor);
}

TEST_F(PlacementTest, CharacterFurnitureTogglesBetweenTheFirstTwoFacings) {
  BuildFullGrid();
  BaseFurnitureObject* npc = PlacePiece("fin00001__", 8, 8);
  auto* model = lv::engine::GameObject::Create("model", npc->transform());
  npc->SetModelTransform(model->transform());
  npc->RotateFurniture();
  EXPECT_EQ(npc->FacingDirection, FacingDirection::ForwardLeft);
  // An ordinary piece would go on to the third facing here; character furniture returns to the
  // first.
  npc->RotateFurniture();
  EXPECT_EQ(npc->FacingDirection, FacingDirection::ForwardRight);
  EXPECT_EQ(model->transform()->localPosition(), (Vector3{0, 0, 0})) << "the model does not shift";
}

TEST_F(PlacementTest, ASpawnPieceMarksItsCell) {
  BuildFullGrid();
  PlacePiece("foe00001__", 22, 0);
  EXPECT_TRUE(Cell(22, 0)->spawnGrid);
  // The spawn colour stays visible after loading, where the cells of other pieces are cleared.
  EXPECT_EQ(Cell(22, 0)->MarkerColor(), GridObject::kSpawnColor);
}

// New pieces search from the cell right of the player's, then around it.
TEST_F(PlacementTest, ANewPieceTakesTheFirstFreePlaceNearThePlayer) {
  BuildFullGrid();
  // A lamp could validly stand on this table, but the search for a new piece does not stack it and
  // moves on to the next cell.
  PlacePiece("fit00001__", 11, 10);  // the first candidate is taken
  BaseFurnitureObject* piece = MakePiece("fid00001__");
  // The first argument is the player's cell, from which the search starts.
  piece->InitFurniture(Cell(10, 10), &roomManager, 0);
  ASSERT_TRUE(FurniturePlaceExtension::GenPlaceFurniture(*piece));
  EXPECT_EQ(piece->OriginalGrid.Get(), Cell(11, 9));
  // The place found also becomes the stored position, the one a later invalid drag returns to.
  EXPECT_EQ(piece->DefaultData.position, (CellPosition{11, 9}));
  EXPECT_EQ(Cell(11, 9)->GetTopFurniture(), piece);
  EXPECT_EQ(piece->transform()->localPosition(), Cell(11, 9)->pos);
}

TEST_F(PlacementTest, ANewPieceWithoutAFreePlaceIsRefusedWithThePopup) {
  grid.Init(MakeWalkingArea({{-2, -2, 3, 3}}), gridContainer->transform());  // cells (10..12, 10..12)
  for (int x = 10; x <= 12; ++x) {
    for (int y = 10; y <= 12; ++y) {
      // Tables fill the ring around the middle cell and the player blocks the middle, so no
      // candidate is left.
      if (x != 11 || y != 11) PlacePiece("fit00001__", x, y);
    }
  }
  Cell(11, 11)->playerGrid = true;
  BaseFurnitureObject* piece = MakePiece("fid00001__");
  piece->InitFurniture(Cell(11, 11), &roomManager, 0);
  EXPECT_FALSE(FurniturePlaceExtension::GenPlaceFurniture(*piece));
  // The popup is asserted first, since its data is read on the next line.
  ASSERT_TRUE(NavigatorState::AlertPopup().IsShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Can't place");
  // The failed search must leave no cells claimed by the piece that was refused.
  EXPECT_TRUE(piece->GridRequire.empty());
}

// Dragging: the main camera looks straight down on the floor, one pixel a hundredth of a unit.
class DragTest : public PlacementTest {
 protected:
  DragTest() {
    BuildFullGrid();
    auto* go = lv::engine::GameObject::Create("Camera");
    // The tag makes this the main camera, the one through which the drag turns screen points into
    // floor points.
    go->SetTag(lv::engine::Tags::NameToTag("MainCamera"));
    camera = go->AddComponent<lv::engine::Camera>();
    // Without perspective, equal distances on the floor are equal distances on the screen,
    // whatever the camera's height.
    camera->SetOrthographic(true);
    go->transform()->SetPosition(Vector3{0, 20, 0});
    go->transform()->SetEulerAngles(Vector3{90, 0, 0});
  }
  // The screen point over a world point of the floor.
  lv::engine::Vector3 Over(Vector3 world) { return camera->WorldToScreenPoint(world); }
  // Cells are one unit wide and the grid starts at -12, so the centre of cell 0 lies at -11.5 and
  // that of cell 10 at -1.5.
  Vector3 CentreOf(int x, int y) { return Vector3{x - 11.5f, 0, y - 11.5f}; }
  void DragTo(BaseFurnitureObject* piece, int x, int y) {
    // Each call stands for one frame of a drag: the first one grabs the piece and later ones move
    // it.
    FurnitureObjectMovePositionExtension::MoveObjectToPosition(*piece, Over(CentreOf(x, y)));
  }
  // Belongs to the camera object in the scene; the tests only borrow it.
  lv::engine::Camera* camera = nullptr;
};

TEST_F(DragTest, ADragFromTheAnchorMovesTheAnchorFromTheSecondFrame) {
  BaseFurnitureObject* shelf = PlacePiece("fih00001__", 10, 10);  // (10, 10) and (9, 10)
  DragTo(shelf, 10, 10);
  EXPECT_TRUE(shelf->IsStartOriginal);
  EXPECT_EQ(shelf->OriginalGrid.Get(), Cell(10, 10)) << "the first frame moves nothing";
  // The piece was grabbed at its anchor, so the anchor goes straight to the cell under the
  // pointer.
  DragTo(shelf, 14, 12);
  EXPECT_EQ(shelf->OriginalGrid.Get(), Cell(14, 12));
  EXPECT_EQ(CellsOf(shelf), (std::vector<std::pair<int, int>>{{14, 12}, {13, 12}}));
  EXPECT_TRUE(shelf->CanBuild);
  EXPECT_EQ(shelf->transform()->localPosition(), Cell(14, 12)->pos);
  // The cells left behind must be released, or the piece would block its own old place.
  EXPECT_TRUE(Cell(10, 10)->objectOnGridList.empty());
}

TEST_F(DragTest, ADragFromAnotherCellMovesByThePointersOffsetAndFromOutsideNotAtAll) {
  BaseFurnitureObject* shelf = PlacePiece("fih00001__", 10, 10);
  // Cell (5, 5) is not covered by the shelf, so no start cell is taken and the next frame has no
  // offset to apply.
  DragTo(shelf, 5, 5);
  DragTo(shelf, 6, 6);
  EXPECT_EQ(shelf->OriginalGrid.Get(), Cell(10, 10)) << "a drag from outside the piece";
  EXPECT_EQ(shelf->StartGrid.Get(), nullptr);
  DragTo(shelf, 9, 10);
  EXPECT_EQ(shelf->StartGrid.Get(), Cell(9, 10));
  EXPECT_EQ(shelf->OriginalGrid.Get(), Cell(10, 10));
  // The pointer goes from (9, 10) to (9, 12), an offset of (0, 2), which takes the anchor from
  // (10, 10) to (10, 12). The start cell moves along; if it stayed, the same offset would be added
  // again on the next frame.
  DragTo(shelf, 9, 12);
  EXPECT_EQ(shelf->OriginalGrid.Get(), Cell(10, 12));
  EXPECT_EQ(shelf->StartGrid.Get(), Cell(9, 12));
  EXPECT_EQ(shelf->transform()->localPosition(), Cell(10, 12)->pos);
}

TEST_F(DragTest, ReleaseCommitsAValidPlaceAndPutsAnInvalidOneBack) {
  RoomManager::IsEditing = true;
  PlacePiece("fib00001__", 15, 15);
  BaseFurnitureObject* lamp = PlacePiece("fid00001__", 10, 10);
  // These two lines stand in for the tap that normally selects the piece and allows the drag.
  lamp->SelectAndAction().SetTopFurnitureByGridRequire();
  lamp->SelectAndAction().EnableDrag = true;
  DragTo(lamp, 10, 10);
  DragTo(lamp, 12, 12);
  // The release copies the valid place into the stored data and clears the start state, so that
  // the next drag has to grab the piece anew.
  lamp->EndExecuteInteraction();
  EXPECT_EQ(lamp->DefaultData.position, (CellPosition{12, 12})) << "committed";
  EXPECT_FALSE(lamp->SelectAndAction().EnableDrag);
  EXPECT_EQ(lamp->StartGrid.Get(), nullptr);
  EXPECT_FALSE(lamp->IsStartOriginal);

  // The release switched dragging off, so it is enabled again for the second drag.
  lamp->SelectAndAction().EnableDrag = true;
  DragTo(lamp, 12, 12);
  // The bed takes no pieces, yet the lamp is registered there while held, which is why the release
  // has to remove it.
  DragTo(lamp, 15, 15);
  EXPECT_FALSE(lamp->CanBuild) << "a lamp cannot stand on the bed";
  EXPECT_EQ(Cell(15, 15)->MarkerColor(), GridObject::kInvalidColor);
  lamp->EndExecuteInteraction();
  EXPECT_TRUE(lamp->CanBuild);
  // The piece returns to the last committed place, (12, 12), and not to (10, 10), where the test
  // began.
  EXPECT_EQ(lamp->OriginalGrid.Get(), Cell(12, 12)) << "put back";
  EXPECT_EQ(Cell(12, 12)->GetTopFurniture(), lamp);
  // The one piece left on the cell is the bed.
  EXPECT_EQ(Cell(15, 15)->objectOnGridList.size(), 1u);
  EXPECT_EQ(lamp->transform()->localPosition(), Cell(12, 12)->pos);
}

TEST_F(DragTest, APieceFollowsThePointerOnlyWhileSelectedAndHeld) {
  RoomManager::IsEditing = true;
  BaseFurnitureObject* lamp = PlacePiece("fid00001__", 10, 10);
  Tick();
  lv::engine::InputDriver::Press(lv::engine::Vector2{Over(CentreOf(10, 10)).x, Over(CentreOf(10, 10)).y});
  Tick();
  lv::engine::InputDriver::Move(lv::engine::Vector2{Over(CentreOf(13, 10)).x, Over(CentreOf(13, 10)).y});
  Tick();
  // A drag moves from its second frame on, so a second tick is needed before standing still proves
  // anything.
  Tick();
  EXPECT_EQ(lamp->OriginalGrid.Get(), Cell(10, 10)) << "not selected";
  ASSERT_TRUE(lamp->ExecuteInteraction());
  EXPECT_TRUE(lamp->SelectAndAction().EnableDrag);
  EXPECT_EQ(roomManager.CurrentObject.Get(), lamp);
  // The pointer goes back over the lamp first, because the frame that starts the drag must find it
  // on a cell the lamp covers.
  lv::engine::InputDriver::Move(lv::engine::Vector2{Over(CentreOf(10, 10)).x, Over(CentreOf(10, 10)).y});
  Tick();
  lv::engine::InputDriver::Move(lv::engine::Vector2{Over(CentreOf(13, 11)).x, Over(CentreOf(13, 11)).y});
  Tick();
  EXPECT_EQ(lamp->OriginalGrid.Get(), Cell(13, 11));
  lv::engine::InputDriver::Release(lv::engine::Vector2{Over(CentreOf(13, 11)).x, Over(CentreOf(13, 11)).y});
  Tick();
  // The hold ends on the tick that sees the release, so a later pointer move has no held piece to
  // carry.
  EXPECT_FALSE(lamp->IsHold());
}

}  // namespace
}  // namespace Lumaville::test
