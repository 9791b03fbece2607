/*
 * Tests a scrolling list that keeps cells only for the items in view and reuses them as it moves.
 * MakeList builds the list and must come first, since the other helpers and the tests work on the
 * list and content it stores. The data provider writes the item's index into the cell's name, so
 * comparing names with firstCellIndex shows whether a reused cell was given its new item. A count
 * set with SetTotalCount takes effect at the next refill or refresh, which is why the tests follow
 * it with one of those.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

// A recycling list in a viewport of viewWidth x viewHeight; each cell is named after the item it
// was last handed ("item 7"), so a test reads what every cell shows.
class LoopScrollRects : public test::UiFixture {
 protected:
  // Clamped movement and no inertia keep the offset exactly where a test puts it, without
  // overshoot or drift between frames.
  LoopScrollRect* MakeList(float viewWidth, float viewHeight, Vector2 cellSize,
                           LoopScrollRect::Direction direction = LoopScrollRect::Direction::Vertical) {
    RectTransform* view = Box("List", root, 0, 0, viewWidth, viewHeight);
    auto* contentRect = GameObject::Create("Content", view)->AddComponent<RectTransform>();
    content = contentRect;
    list = view->gameObject()->AddComponent<LoopScrollRect>();
    list->SetContent(contentRect);
    list->SetDirection(direction);
    list->SetMovementType(ScrollRect::MovementType::Clamped);
    list->SetInertia(false);
    auto* cellRoot = GameObject::Create("Cell");
    cellRoot->AddComponent<RectTransform>()->SetSizeDelta(cellSize);
    // The template itself is switched off and is not part of the list, so the cells made from it
    // have to be switched on; ExpectCellsShowTheirItems checks that they are.
    cellRoot->SetActive(false);
    list->SetPrefabSource(cellRoot);
    list->SetDataProvider([this](GameObject* cell, int index) {
      cell->SetName("item " + std::to_string(index));
      ++provided;
    });
    return list;
  }

  // Checks that the live cells are a run of items, each showing its own item.
  void ExpectCellsShowTheirItems() const {
    // Passes trivially on an empty list, so a test that expects cells has to check for that
    // separately.
    const std::vector<GameObject*> cells = list->cells();
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const int index = list->firstCellIndex() + static_cast<int>(k);
      EXPECT_EQ(cells[k]->name(), "item " + std::to_string(index));
      EXPECT_EQ(list->IndexOfCell(cells[k]), index);
      EXPECT_TRUE(cells[k]->activeSelf());
    }
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (GameObject* cell : list->cells()) out.push_back(cell->name());
    return out;
  }

  LoopScrollRect* list = nullptr;
  RectTransform* content = nullptr;
  int provided = 0;
};

struct EndToEndCase {
  const char* name;
  int count;
  float cellHeight;
  float viewHeight;
  int columns;  // a grid with this many fixed columns, or 1 for a plain column
};

class LoopScrollEndToEnd : public LoopScrollRects, public ::testing::WithParamInterface<EndToEndCase> {};

// Scrolled from the first item to the last in steps of a third of a cell, the list keeps only the
// lines in view, each cell showing its item, and never makes more cells than the view holds.
TEST_P(LoopScrollEndToEnd, KeepsOnlyTheCellsInViewAndHandsEachItsItem) {
  const EndToEndCase& c = GetParam();
  MakeList(300, c.viewHeight, {100, c.cellHeight});
  if (c.columns > 1) {
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, c.cellHeight});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(c.columns);
  }
  list->SetTotalCount(c.count);
  list->RefillCells();
  Tick();

  // Rounds up, so a last line that is only partly filled counts: 50 items in 3 columns make 17
  // lines.
  const int lines = (c.count + c.columns - 1) / c.columns;
  // The extra line is for a view that starts inside a line. With cells of 50 in a view of 300, an
  // offset of 25 shows the halves of two lines and five whole ones, seven in all.
  const int linesInView = static_cast<int>(std::ceil(c.viewHeight / c.cellHeight)) + 1;
  const int maxCells = std::min(c.count, linesInView * c.columns);
  const float extent = static_cast<float>(lines) * c.cellHeight;
  EXPECT_FLOAT_EQ(content->sizeDelta().y, extent);
  EXPECT_EQ(list->firstCellIndex(), 0);

  // Zero when the content is shorter than the view. In the UnevenView case it is 37 * 40 - 130 =
  // 1350.
  const float maxOffset = std::max(0.f, extent - c.viewHeight);
  // Runs one cell past the end and clamps the position below, so the last steps are sure to stand
  // at the very end however the thirds add up.
  for (float offset = 0; offset <= maxOffset + c.cellHeight; offset += c.cellHeight / 3) {
    // A normalized position of 1 is the top and 0 the bottom, so the offset is turned round: an
    // offset of 4850 out of 9700 gives 0.5. A list that cannot scroll stays at 1, which also
    // avoids dividing by zero.
    list->SetVerticalNormalizedPosition(maxOffset > 0 ? 1 - std::min(offset, maxOffset) / maxOffset : 1);
    Tick();
    ExpectCellsShowTheirItems();
    ASSERT_LE(static_cast<int>(list->cells().size()), maxCells) << "at " << offset;
    ASSERT_FALSE(list->cells().empty());
    // The first cell's line is the one at the top of the view.
    const float at = list->scrollOffset();
    EXPECT_NEAR(at, std::min(offset, maxOffset), 0.01f);
    const float firstLineTop = static_cast<float>(list->firstCellIndex() / c.columns) * c.cellHeight;
    // A grid must start at the first column of a line; starting elsewhere would shift every cell
    // sideways.
    EXPECT_EQ(list->firstCellIndex() % c.columns, 0);
    EXPECT_LE(firstLineTop, at) << "at " << offset;
    // Together with the check above, this puts the top of the view inside the first cell's line.
    // At an offset of about 67 with cells of 50, that is the second line, from 50 to 100.
    EXPECT_GT(firstLineTop + c.cellHeight, at) << "at " << offset;
  }
  EXPECT_EQ(list->cells().back()->name(), "item " + std::to_string(c.count - 1));
  // Allows one line more than the view can hold, however far the list was scrolled; the Long case
  // passes 200 items with at most 8 cells made.
  EXPECT_LE(list->cellsCreated(), maxCells + c.columns);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoopScrollEndToEnd,
                         ::testing::Values(EndToEndCase{"Long", 200, 50, 300, 1},
                                           EndToEndCase{"UnevenView", 37, 40, 130, 1},
                                           EndToEndCase{"ShorterThanView", 3, 50, 300, 1},
                                           EndToEndCase{"GridShortLastRow", 50, 80, 250, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopScrollRects, RefreshShowsChangedItemsInPlaceAndFollowsTheCount) {
  MakeList(300, 200, {300, 50});
  list->SetTotalCount(100);
  list->RefillCells();
  // A speed of 0 jumps straight to the cell instead of moving there over several frames.
  list->ScrollToCell(40, 0);
  Tick();
  ASSERT_EQ(list->firstCellIndex(), 40);
  const std::vector<GameObject*> before = list->cells();

  provided = 0;
  list->SetDataProvider([](GameObject* cell, int index) { cell->SetName("new " + std::to_string(index)); });
  list->RefreshCells();
  EXPECT_EQ(list->cells(), before);  // the same cells, in the same place
  EXPECT_EQ(list->firstCellIndex(), 40);
  EXPECT_EQ(Shown().front(), "new 40");

  // A shorter list: the view goes back to the new end and shows no cell past it.
  list->SetTotalCount(42);
  list->RefreshCells();
  ASSERT_FALSE(list->cells().empty());
  // The view stood at 40 * 50 = 2000, but 42 items in a view of 200 allow an offset of at most
  // 1900, so the list has to move back.
  EXPECT_EQ(list->cells().back()->name(), "new 41");
  EXPECT_FLOAT_EQ(content->sizeDelta().y, 42 * 50);
}

TEST_F(LoopScrollRects, ACountChangeWaitsForTheNextRefillOrRefresh) {
  MakeList(300, 200, {300, 50});
  list->SetTotalCount(2);
  list->RefillCells();
  list->SetTotalCount(50);
  Tick();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"item 0", "item 1"}));
  list->RefillCells();
  EXPECT_EQ(list->cells().size(), 4u);  // 200 / 50 lines
}

TEST_F(LoopScrollRects, RefillFromTheEndEndsTheViewWithTheLastItem) {
  MakeList(300, 200, {300, 50});
  list->SetTotalCount(30);
  list->RefillCellsFromEnd();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"item 26", "item 27", "item 28", "item 29"}));
  // This is the largest offset the list can have: 1300, which is exactly 26 lines of 50, so four
  // whole cells fill the view.
  EXPECT_FLOAT_EQ(list->scrollOffset(), 30 * 50 - 200);
}

TEST_F(LoopScrollRects, ClearRemovesEveryCellAndAReillReusesThem) {
  MakeList(300, 200, {300, 50});
  list->SetTotalCount(30);
  list->RefillCells();
  const std::int64_t made = list->cellsCreated();
  list->ClearCells();
  EXPECT_TRUE(list->cells().empty());
  EXPECT_EQ(list->totalCount(), 0);
  for (int i = 0; i < content->transform()->childCount(); ++i) {
    // Cells kept for reuse may remain below the content, but none of them may still show.
    EXPECT_FALSE(content->transform()->GetChild(i)->gameObject()->activeSelf());
  }
  // Clearing also set the count to 0, so it has to be given again before the refill.
  list->SetTotalCount(30);
  list->RefillCells();
  EXPECT_EQ(list->cellsCreated(), made);
  ExpectCellsShowTheirItems();
}

TEST_F(LoopScrollRects, ScrollToCellMovesAtMostSpeedTimesFrameTimeEachFrame) {
  MakeList(300, 200, {300, 50});
  list->SetTotalCount(100);
  list->RefillCells();
  list->ScrollToCell(10, 1500);  // 500 units at 1500 per second: 1/3 s
  int frames = 0;
  // The limit on frames ends the test with a failure instead of a hang if the scroll never
  // arrives.
  while (list->isScrollingToCell() && frames < 100) {
    const float before = list->scrollOffset();
    Tick(0.05);
    EXPECT_LE(list->scrollOffset() - before, 1500 * 0.05f + 1e-3f);
    ++frames;
  }
  // Each frame of 0.05 s covers 75 units: six frames reach 450, and the seventh goes only the
  // remaining 50 to stop exactly at 500.
  EXPECT_EQ(frames, 7);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 500);
  EXPECT_EQ(list->firstCellIndex(), 10);
  ExpectCellsShowTheirItems();
}

TEST_F(LoopScrollRects, HorizontalListPlacesLinesAcross) {
  MakeList(250, 100, {100, 100}, LoopScrollRect::Direction::Horizontal);
  list->SetTotalCount(20);
  list->RefillCells();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"item 0", "item 1", "item 2"}));
  EXPECT_FLOAT_EQ(content->sizeDelta().x, 2000);
  // Across, 1 is the far right end, whereas down the list 1 is the start.
  list->SetHorizontalNormalizedPosition(1);
  Tick();
  EXPECT_EQ(Shown().back(), "item 19");
  ExpectCellsShowTheirItems();
}

TEST_F(LoopScrollRects, WithoutATemplateItLogsAndShowsNothing) {
  MakeList(300, 200, {300, 50});
  list->SetPrefabSource(nullptr);
  list->SetTotalCount(10);
  // Has to exist before the refill, because it is the refill that logs.
  test::LogCapture logs;
  list->RefillCells();
  EXPECT_TRUE(list->cells().empty());
  EXPECT_TRUE(logs.Contains("has no cell template"));
}

TEST_F(LoopScrollRects, AProviderThatThrowsIsLoggedAndTheOtherCellsAreFilled) {
  MakeList(300, 200, {300, 50});
  // The throwing item sits between two good ones, so the third cell's name shows that filling went
  // on after the failure. The failed item still keeps its cell, which makes three.
  list->SetDataProvider([](GameObject* cell, int index) {
    if (index == 1) throw std::runtime_error("bad item");
    cell->SetName("item " + std::to_string(index));
  });
  list->SetTotalCount(3);
  test::LogCapture logs;
  list->RefillCells();
  EXPECT_EQ(list->cells().size(), 3u);
  EXPECT_EQ(list->cells()[2]->name(), "item 2");
  EXPECT_TRUE(logs.Contains("bad item"));
}

}  // namespace
}  // namespace lv::engine::ui
