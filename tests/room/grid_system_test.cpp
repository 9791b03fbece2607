// The room grid over fixture walking areas: cells where all four corner rays meet the ground, the
// mapping of world points, the ring search, stacks and heights, markers and the new-piece test.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/renderer.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/physics/physics.hpp"
#include "room/furniture/furniture_moves.hpp"
#include "room/grid/furniture_object_area_extension.hpp"
#include "room/grid/grid_object.hpp"
#include "room/grid/grid_system.hpp"
#include "room_fixture.hpp"

namespace Lumaville::test {
namespace {

using lv::engine::Vector3;

class GridSystemTest : public RoomFixture {};

// A world coordinate becomes an index by rounding down and adding 12. The main floor's x from -3
// to 2 therefore gives indices 9 to 13, and its z from -2 to 4 gives 10 to 15. The strip starts at
// x 5, index 17, and its last full cell is 18, since index 19 would need ground up to x 8.
TEST_F(GridSystemTest, CellsExistExactlyWhereTheWalkingAreaLiesUnderAllFourCorners) {
  // Two floors: x in [-3, 2) and z in [-2, 4), and a strip x in [5, 7.5) z in [0, 1). The strip's
  // cell at x 7 hangs over the mesh's edge.
  grid.Init(MakeWalkingArea({{-3, -2, 5, 6}, {5, 0, 2.5f, 1}}), gridContainer->transform());
  EXPECT_EQ(grid.CellCount(), 5 * 6 + 2);
  // Walks the whole index range, so a cell created where no ground lies fails here just as a
  // missing one does.
  for (int x = 0; x < GridSystem::MaxX; ++x) {
    for (int y = 0; y < GridSystem::MaxY; ++y) {
      const bool inMain = x >= 9 && x <= 13 && y >= 10 && y <= 15;
      const bool inStrip = (x == 17 || x == 18) && y == 12;
      EXPECT_EQ(grid.GetGridByIndex(x, y) != nullptr, inMain || inStrip) << x << " " << y;
    }
  }
  GridObject* cell = Cell(9, 10);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->gameObject()->name(), "9 10");
  // The transform sits in the middle of the cell, while pos below is a corner. Index 9 spans x -3
  // to -2, so the centre is -2.5 and pos takes the greater x, -2. Index 10 spans z -2 to -1, so
  // the centre is -1.5 and pos takes the lesser z, -2.
  EXPECT_EQ(cell->transform()->localPosition(), (Vector3{-2.5f, 0, -1.5f}));
  EXPECT_EQ(cell->pos, (Vector3{-2, 0, -2}));
  // The four bounds enclose both floors together, so they also span the gap between them: x 14 to
  // 16 lies within 9 to 18 though no cell exists there. An index inside the bounds still needs a
  // null check.
  EXPECT_EQ(grid.minXAvailable, 9);
  EXPECT_EQ(grid.maxXAvailable, 18);
  EXPECT_EQ(grid.minYAvailable, 10);
  EXPECT_EQ(grid.maxYAvailable, 15);
  EXPECT_TRUE(grid.HasGrid());
}

TEST_F(GridSystemTest, GroundRaysIgnoreOtherLayersTriggersAndWhatIsBeyondTheirReach) {
  lv::engine::MeshRenderer* area = MakeWalkingArea({{0, 0, 2, 2}});
  // The same floor on another layer, a trigger floor and a floor 11 units down count for nothing.
  lv::engine::MeshRenderer* other = MakeWalkingArea({{-4, 0, 2, 2}}, 0, true);
  other->gameObject()->SetLayer(0);
  lv::engine::MeshRenderer* trigger = MakeWalkingArea({{-8, 0, 2, 2}}, 0, true);
  trigger->gameObject()->GetComponent<lv::engine::MeshCollider>()->isTrigger = true;
  MakeWalkingArea({{4, 0, 2, 2}}, -10.5f, true);
  // Init gets just the first floor as its area, yet the rays could strike the others too. Their
  // would-be cells start at x index 8, 4 and 16, and the three null checks below cover one cell of
  // each.
  grid.Init(area, gridContainer->transform());
  EXPECT_EQ(grid.CellCount(), 4);
  EXPECT_NE(Cell(12, 12), nullptr);
  EXPECT_EQ(Cell(8, 12), nullptr);
  EXPECT_EQ(Cell(4, 12), nullptr);
  EXPECT_EQ(Cell(16, 12), nullptr);
}

TEST_F(GridSystemTest, WithoutAWalkingAreaThereIsNoCellAndARebuildReplacesTheOldCells) {
  grid.Init(nullptr, gridContainer->transform());
  EXPECT_FALSE(grid.HasGrid());
  EXPECT_EQ(grid.CellCount(), 0);
  BuildFullGrid();
  EXPECT_EQ(grid.CellCount(), 576);
  EXPECT_EQ(gridContainer->transform()->childCount(), 576);
  // The rectangle at 100 lies far past the 24 by 24 index range, so it yields no cell, and the
  // single child left is the cell at the origin. The maximum walking area still reports 101,
  // because it follows the extent of the ground and not the cells that were made.
  grid.Init(MakeWalkingArea({{100, 100, 1, 1}, {0, 0, 1, 1}}), gridContainer->transform());
  EXPECT_EQ(gridContainer->transform()->childCount(), 1);
  EXPECT_EQ(grid.GetMaxWalkingArea(), (lv::engine::Vector2{101, 101}));
}

TEST_F(GridSystemTest, TheGridIsHiddenOutsideBuildModeAndShownOnRequest) {
  BuildFullGrid();
  EXPECT_FALSE(gridContainer->activeSelf());
  grid.ShowGrid();
  EXPECT_TRUE(gridContainer->activeSelf());
  RoomManager::IsEditing = true;
  // The visibility is decided again by each build from the editing flag, so the flag has to be set
  // before this call.
  BuildFullGrid();
  EXPECT_TRUE(gridContainer->activeSelf());
}

TEST_F(GridSystemTest, WorldPointsMapToTheirCellsAndOutsidePointsSearchAround) {
  BuildFullGrid();
  // Rounding goes down and not toward zero: 0.3 gives 0 + 12 = 12, but -0.2 gives -1 + 12 = 11.
  // Truncation would put the point in row 12.
  EXPECT_EQ(grid.GetGridByWorldSpace(Vector3{0.3f, 0, -0.2f}), Cell(12, 11));
  EXPECT_EQ(grid.GetGridByWorldSpace(Vector3{-12, 0, -12}), Cell(0, 0));
  // (12, 0, 0) is index (24, 12): the fresh search finds (23, 11) first.
  EXPECT_EQ(grid.GetGridByWorldSpace(Vector3{12, 0, 0}), Cell(23, 11));
  EXPECT_EQ(grid.GetGridByIndex(-1, 3), nullptr);
  EXPECT_EQ(grid.GetGridByIndex(3, 24), nullptr);
  // This point is index (52, 52). Every neighbour the fresh search tries is out of range as well,
  // so the fallback ends in null and callers must be ready for that.
  EXPECT_EQ(grid.GetGridByWorldSpace(Vector3{40, 0, 40}), nullptr);
}

// The cells of a fresh and a continued ring search, each found cell the only one of the grid.
TEST_F(GridSystemTest, TheRingSearchVisitsItsOffsetsInOrderAndAFreshSearchOnlyTheFirstSix) {
  const std::vector<std::pair<int, int>> freshOrder = {{1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
  for (const auto& [dx, dy] : freshOrder) {
    // Builds a one-cell grid at the offset under test. The search starts at (10, 10), whose world
    // corner is -2, so dx - 2 lands on index 10 + dx; for (1, -1) the floor starts at (-1, -3) and
    // the cell is (11, 9).
    grid.Init(MakeWalkingArea({{static_cast<float>(dx - 2), static_cast<float>(dy - 2), 1, 1}}),
              gridContainer->transform());
    ASSERT_EQ(grid.CellCount(), 1);
    EXPECT_EQ(grid.GetAvailableGrid(10, 10, true), Cell(10 + dx, 10 + dy)) << dx << " " << dy;
  }
  // (1, 0) and anything beyond the first ring is never found by a fresh search.
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 0}, {0, 2}}) {
    grid.Init(MakeWalkingArea({{static_cast<float>(dx - 2), static_cast<float>(dy - 2), 1, 1}}),
              gridContainer->transform());
    EXPECT_EQ(grid.GetAvailableGrid(10, 10, true), nullptr) << dx << " " << dy;
  }
}

TEST_F(GridSystemTest, AContinuedSearchGoesOnFromTheLastFoundCellRingAfterRing) {
  BuildFullGrid();
  // Continuing needs the state that a successful search leaves behind. With none stored the call
  // returns null even though the grid is full.
  EXPECT_EQ(grid.GetAvailableGrid(10, 10, false), nullptr) << "no earlier search to continue";
  std::vector<std::pair<int, int>> found;
  GridObject* cell = grid.GetAvailableGrid(10, 10, true);
  // Each pass records the cell in hand and then asks for the next one, so the 17 entries are the
  // fresh find followed by 16 continued ones. The null test ends the loop early if a search gives
  // up, and the comparison below then fails on the shorter list.
  for (int i = 0; i < 17 && cell != nullptr; ++i) {
    found.emplace_back(cell->IndexX() - 10, cell->IndexY() - 10);
    cell = grid.GetAvailableGrid(10, 10, false);
  }
  // The first ring closes on its starting offset, so (1, -1) appears twice: as the fresh find and
  // as the ninth entry. The second ring opens at (1, -2), beside its corner, and not at (2, -2).
  // Code that continues a search must expect a repeated cell.
  const std::vector<std::pair<int, int>> expected = {
      {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1},  {1, 1},  {1, 0},  {1, -1},
      {1, -2}, {0, -2}, {-1, -2}, {-2, -2}, {-2, -1}, {-2, 0}, {-2, 1}, {-2, 2}};
  EXPECT_EQ(found, expected);
}

TEST_F(GridSystemTest, AGivenUpSearchLeavesTheStoredStateAsItWas) {
  grid.Init(MakeWalkingArea({{-1, -2, 1, 1}}), gridContainer->transform());  // cell (11, 10)
  ASSERT_EQ(grid.GetAvailableGrid(10, 11, true), Cell(11, 10));
  // Taken as a copy, because the next successful search replaces the state held by the grid.
  const CheckRoundData stored = *grid.PreviousCheckRoundData();
  EXPECT_EQ(grid.GetAvailableGrid(10, 11, false), Cell(11, 10)) << "seen again in the next ring";
  EXPECT_EQ(grid.GetAvailableGrid(10, 11, false), nullptr);
  EXPECT_EQ(grid.GetAvailableGrid(3, 3, true), nullptr);
  ASSERT_TRUE(grid.PreviousCheckRoundData().has_value());
  // The larger Round belongs to the second find. It has outlived both a continued search that ran
  // out of cells and a fresh one around (3, 3) that found nothing, so a failed search neither
  // clears the state nor writes its own.
  EXPECT_GT(grid.PreviousCheckRoundData()->Round, stored.Round);
}

class GridObjectTest : public RoomFixture {
 protected:
  GridObjectTest() {
    // The item height counts half units: 2 gives the table a FurnitureHeight of 1.0, and a rug of
    // 0 adds nothing to a stack. The height assertions in the tests below rest on these numbers.
    AddItem("fit00001__", ItemSubtype::table, 1, 1, 2, true, false);
    AddItem("fir00001__", ItemSubtype::decor, 1, 1, 0, false, true);
    BuildFullGrid();
  }
};

TEST_F(GridObjectTest, AFlatPieceGoesUnderTheStackAndTheHeightChangesByEachPiecesOwn) {
  GridObject* cell = Cell(5, 5);
  BaseFurnitureObject* table = MakePiece("fit00001__");
  BaseFurnitureObject* rug = MakePiece("fir00001__");
  // The last argument becomes the build flag of the level the piece occupies, which SetColorGrid
  // later returns for that index. The flags must stay in step with the pieces: the table gives
  // [true], and the rug, slipping in at index 0, makes it [false, true].
  cell->SetFunitureToGrid(table, table->FurnitureHeight, true);
  EXPECT_EQ(cell->stackHeightLevel, 1.0f);
  cell->SetFunitureToGrid(rug, rug->FurnitureHeight, false);
  EXPECT_EQ(cell->GetIndexOfFurniture(rug), 0);
  EXPECT_EQ(cell->GetIndexOfFurniture(table), 1);
  EXPECT_EQ(cell->GetTopFurniture(), table);
  EXPECT_EQ(cell->stackHeightLevel, 1.0f);
  EXPECT_FALSE(cell->SetColorGrid(0, false));
  EXPECT_TRUE(cell->SetColorGrid(1, false));
  cell->RemoveFuniture(rug, rug->FurnitureHeight);
  EXPECT_EQ(cell->GetIndexOfFurniture(table), 0);
  EXPECT_TRUE(cell->SetColorGrid(0, false)) << "the flag left with its piece";
  BaseFurnitureObject* stranger = MakePiece("fit00001__");
  // The height passed in is a real 1.0, so subtracting it before checking that the piece is on the
  // cell would leave the stack at 0 with the table still standing there.
  cell->RemoveFuniture(stranger, 1.0f);
  EXPECT_EQ(cell->stackHeightLevel, 1.0f) << "a piece not on the cell changes nothing";
  cell->RemoveFuniture(table, table->FurnitureHeight);
  EXPECT_EQ(cell->GetTopFurniture(), nullptr);
  EXPECT_EQ(cell->stackHeightLevel, 0.0f);
}

TEST_F(GridObjectTest, MarkersTakeTheColoursOfTheirStateAndPlayerAndSpawnCellsKeepTheirFlags) {
  GridObject* cell = Cell(3, 4);
  BaseFurnitureObject* table = MakePiece("fit00001__");
  cell->SetFunitureToGrid(table, table->FurnitureHeight, false);
  EXPECT_EQ(cell->MarkerColor(), GridObject::kClearColor);
  cell->SetGridCanBuild(0);
  EXPECT_TRUE(cell->SetColorGrid(0, true));
  EXPECT_EQ(cell->MarkerColor(), GridObject::kValidColor);
  // This takes the level that SetGridCanBuild has just opened and closes it again, so the same
  // SetColorGrid call now returns false and paints the invalid colour.
  cell->OwnGridCanBuild(0);
  EXPECT_FALSE(cell->SetColorGrid(0, true));
  EXPECT_EQ(cell->MarkerColor(), GridObject::kInvalidColor);
  // The flag is already false from the step before. Setting spawnGrid first makes the following
  // SetGridCanBuild a no-op, which is why the level still reads false.
  cell->spawnGrid = true;
  cell->SetGridCanBuild(0);
  EXPECT_FALSE(cell->SetColorGrid(0, false)) << "a spawn cell keeps its flag";
  cell->ClearInterface();
  EXPECT_EQ(cell->MarkerColor(), GridObject::kSpawnColor);
  // spawnGrid is still set here, so the result also fixes the precedence: on a cell that is both,
  // the player colour wins over the spawn colour.
  cell->playerGrid = true;
  cell->ClearInterface();
  EXPECT_EQ(cell->MarkerColor(), GridObject::kPlayerColor);
}

// The marker shows a picture of its own (an outlined square one unit across) that its state's
// colour tints: a marker without one would be drawn as a missing picture's tile.
TEST_F(GridObjectTest, TheMarkerIsAnOutlinedSquareOneUnitAcross) {
  GridObject* cell = Cell(2, 2);
  ASSERT_NE(cell->gridSpriteRenderer, nullptr);
  const std::shared_ptr<lv::engine::Sprite>& picture = cell->gridSpriteRenderer->sprite;
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->texture(), nullptr);
  const lv::engine::Texture2D& pixels = *picture->texture();
  ASSERT_EQ(pixels.width(), GridObject::kCellPixels);
  // As many pixels per unit as the picture is wide makes the marker exactly one unit across, the
  // width of a cell.
  EXPECT_FLOAT_EQ(picture->pixelsPerUnit(), static_cast<float>(GridObject::kCellPixels));
  const int last = GridObject::kCellPixels - 1;
  // Samples a corner, the right edge and the last row. The outline must be fully opaque there,
  // while the middle pixel checked afterwards has the fainter inside alpha.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{last, 5}, std::pair{7, last}}) {
    EXPECT_FLOAT_EQ(pixels.GetPixel(x, y).a, 1.0f) << x << "," << y;
  }
  EXPECT_NEAR(pixels.GetPixel(last / 2, last / 2).a, GridObject::kCellInsideAlpha / 255.0f, 0.01f);
}

TEST_F(GridObjectTest, TheNewPieceTestDependsOnTheOrderOfTheCells) {
  AddItem("fiq00001__", ItemSubtype::decor, 1, 1, 1);
  BaseFurnitureObject* ignored = MakePiece("fiq00001__");
  ignored->SetExecuteType(ExecuteType::Ignore);
  GridObject* withIgnore = Cell(2, 2);
  GridObject* empty = Cell(3, 2);
  withIgnore->SetFunitureToGrid(ignored, ignored->FurnitureHeight, true);

  // The height is passed by reference and carried from cell to cell of one footprint. Starting
  // from -1, the first cell's height is accepted whatever it is, here 0.5 for an item height of 1.
  float baseHeight = -1;
  EXPECT_TRUE(withIgnore->CanPlaceOnGrid(baseHeight));
  EXPECT_EQ(baseHeight, 0.5f);
  EXPECT_TRUE(empty->CanPlaceOnGrid(baseHeight));
  EXPECT_EQ(baseHeight, 0.0f) << "an empty cell sets the height without comparing";

  // The same two cells in the opposite order: the empty one sets 0, and the occupied one then
  // compares its 0.5 and refuses. The outcome for a footprint thus depends on which cell is asked
  // first.
  baseHeight = -1;
  EXPECT_TRUE(empty->CanPlaceOnGrid(baseHeight));
  EXPECT_FALSE(withIgnore->CanPlaceOnGrid(baseHeight)) << "0.5 is not 0";

  BaseFurnitureObject* table = MakePiece("fit00001__");
  GridObject* withTable = Cell(4, 2);
  withTable->SetFunitureToGrid(table, table->FurnitureHeight, true);
  baseHeight = -1;
  EXPECT_FALSE(withTable->CanPlaceOnGrid(baseHeight)) << "one ordinary piece";
  // The lower piece is still of the Ignore type, but a second piece on the cell is enough to
  // refuse it.
  withIgnore->SetFunitureToGrid(MakePiece("fiq00001__"), 0.5f, true);
  baseHeight = -1;
  EXPECT_FALSE(withIgnore->CanPlaceOnGrid(baseHeight)) << "two pieces";
  empty->playerGrid = true;
  EXPECT_FALSE(empty->CanPlaceOnGrid(baseHeight));
}

TEST_F(GridObjectTest, SlotCentresAndWorkCellsFollowTheFacingAndFallBackToTheAnchor) {
  // This smaller floor ends at z 0, which makes row 11 the last one. The bench stands on that edge
  // so that one facing points its slot off the grid.
  grid.Init(MakeWalkingArea({{-12, -12, 12, 12}}), gridContainer->transform());  // cells (0..11, 0..11)
  BaseFurnitureObject* bench = PlacePiece("fit00001__", 5, 11);
  lv::engine::GameObject* slot = lv::engine::GameObject::Create("1", bench->transform());
  auto* collider = slot->AddComponent<lv::engine::BoxCollider>();
  using Ext = FurnitureObjectAreaExtension;
  // Facing 0: slot 1 is (5, 12), which does not exist: the anchor's top.
  EXPECT_EQ(Ext::GetCenterArea(*bench, collider), (Vector3{-6.5f, 1, -0.5f}));
  bench->FacingDirection = FacingDirection::BackwardLeft;  // slot 1 at (5, 10)
  EXPECT_EQ(Ext::GetCenterArea(*bench, collider), (Vector3{-6.5f, 0, -1.5f}));
  // The slot number is read from the collider's object name at the time of the call. A name that
  // is not a number counts as slot 0, as does a null hit further down.
  slot->SetName("seat");
  EXPECT_EQ(Ext::SlotIndexOf(collider), 0);
  lv::engine::RaycastHit hit;
  hit.collider = collider;
  slot->SetName("2");
  EXPECT_EQ(Ext::GetActiveAreaIndex(*bench, &hit), 2);
  EXPECT_EQ(Ext::GetActiveAreaIndex(*bench, nullptr), 0);

  // Work cells: facing 2 + target 0 is direction 2, the cell (4, 11), empty like the bench's base.
  Vector3 at;
  ASSERT_TRUE(Ext::TryGetWorkArea(*bench, at));
  EXPECT_EQ(at, (Vector3{-7.5f, 0, -0.5f}));
  PlacePiece("fit00001__", 4, 11);
  EXPECT_FALSE(Ext::TryGetWorkArea(*bench, at)) << "a stack higher than the base";
  // A refusal also overwrites the output with zero, so the point found by the earlier call does
  // not survive in it.
  EXPECT_EQ(at, (Vector3{0, 0, 0}));
  ASSERT_TRUE(Ext::TryGetWorkArea(*bench, at, FacingDirection::BackwardRight)) << "direction 1: the cell (5, 10)";
  EXPECT_EQ(at, (Vector3{-6.5f, 0, -1.5f}));
  // Directions add up modulo 4: BackwardRight is 3 and BackwardLeft is 2, and 5 wraps round to 1,
  // ForwardLeft.
  EXPECT_EQ(Ext::GetFurnitureDirection(FacingDirection::BackwardRight, FacingDirection::BackwardLeft),
            FacingDirection::ForwardLeft);
}

TEST(FootprintTest, AThreeByOnePieceCoversItsCellsByFacing) {
  struct Row {
    FacingDirection facing;
    std::vector<std::pair<int, int>> cells;
  };
  const std::vector<Row> rows = {
      {FacingDirection::ForwardRight, {{10, 10}, {9, 10}, {8, 10}}},
      {FacingDirection::ForwardLeft, {{10, 10}, {10, 11}, {10, 12}}},
      {FacingDirection::BackwardLeft, {{12, 10}, {11, 10}, {10, 10}}},
      {FacingDirection::BackwardRight, {{10, 8}, {10, 9}, {10, 10}}},
  };
  for (const Row& row : rows) {
    const FootprintSize fp = FurnitureOnBaseExtension::GetFurnitureSizeVectorByDirection(3, 1, 10, 10, row.facing);
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < fp.sizeX; ++i) {
      // The origin is the corner with the greatest x and the smallest y, so the walk goes down in
      // x and up in y. BackwardLeft starts at x 12 and steps 12, 11, 10; BackwardRight starts at y
      // 8 with the sizes swapped and climbs to 10. The anchor (10, 10) is covered in all four
      // facings.
      for (int j = 0; j < fp.sizeY; ++j) cells.emplace_back(fp.originX - i, fp.originY + j);
    }
    EXPECT_EQ(cells, row.cells) << static_cast<int>(row.facing);
  }
  const FootprintSize odd =
      FurnitureOnBaseExtension::GetFurnitureSizeVectorByDirection(3, 1, 10, 10, static_cast<FacingDirection>(7));
  // A facing outside the four yields an empty footprint, so loops like the one above visit no
  // cell.
  EXPECT_EQ(odd.sizeX * odd.sizeY, 0);
}

}  // namespace
}  // namespace Lumaville::test
