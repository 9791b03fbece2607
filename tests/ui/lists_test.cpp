/*
 * Drives the recycling list, its scroll controllers and the paged scroller on engine objects and
 * checks what ends up in the cells, the page buttons and the scroll state. The list tests share a
 * view 200 high with cells 50 high, so four cells fill it, and they read the cells back through
 * NameCell. The paged tests wire a ScrollSnapModule by hand and record the pages it reports.
 * Movement advances with Tick, so a test that follows a scroll or a snap ticks until it ends
 * before it checks where it stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"
#include "ui/lists/base_loop_scroll_controller.hpp"
#include "ui/lists/page_button.hpp"
#include "ui/lists/scroll_snap_module.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville {
namespace {

namespace engine = lv::engine;
namespace ui = lv::engine::ui;

// A cell that shows a text item.
class NameCell : public engine::Cloneable<NameCell>, public IInfiniteScrollCell<std::string> {
 public:
  void InitInfiniteScrollView(const std::string& item) override {
    shown = item;
    ++inits;
  }
  // The text last handed to this cell. Shown() reads it, so a reused cell that was not given its
  // new item would still show the old one.
  std::string shown;
  int inits = 0;
};

// Numbers run from 0, so Items(20) ends with "item 19". The prefix tells new data from old at the
// same index.
std::vector<std::string> Items(int count, const std::string& prefix = "item ") {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// A vertical recycling list of 300 x 200 whose cells are 300 x 50 NameCells.
class ListScreens : public lv::test::UiFixture {
 protected:
  ListScreens() {
    engine::RectTransform* view = Box("List", root, 0, 0, 300, 200);
    content = engine::GameObject::Create("Content", view)->AddComponent<engine::RectTransform>();
    // Anchored along the top edge and stretched across it, so with a size delta of 0 the content
    // is as wide as the view and follows it when a test resizes the list.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetSizeDelta({0, 0});
    list = view->gameObject()->AddComponent<ui::LoopScrollRect>();
    list->SetContent(content);
    // Clamped and without inertia, the list neither overshoots its ends nor drifts on after a
    // scroll, so tests can compare exact positions.
    list->SetMovementType(ui::ScrollRect::MovementType::Clamped);
    list->SetInertia(false);
    cellTemplate = MakeTemplate("Cell", 50);
    loop.SetLoopScrollRect(list);
  }

  // The template has no parent and is inactive, so it does not show up itself beside the cells
  // made from it. Its height decides how many cells fit the view: 200 / 50 = 4.
  engine::GameObject* MakeTemplate(const std::string& name, float height) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({300, height});
    go->AddComponent<NameCell>();
    go->SetActive(false);
    return go;
  }

  // Lists the texts in the order of the list's cells. Use it only when the cells come from a
  // template with a NameCell, as the component is dereferenced directly.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (engine::GameObject* cell : list->cells()) out.push_back(cell->GetComponent<NameCell>()->shown);
    return out;
  }

  engine::RectTransform* content = nullptr;
  ui::LoopScrollRect* list = nullptr;
  engine::GameObject* cellTemplate = nullptr;
  Qv::StartInfiniteLoop loop;
};

TEST_F(ListScreens, InitFillsTheViewFromTheFirstItemThroughTheCellContract) {
  loop.Init(Items(20), cellTemplate);
  EXPECT_EQ(list->prefabSource(), cellTemplate);
  EXPECT_EQ(list->totalCount(), 20);
  // Four cells of 50 fill the 200 high view. The exact comparison also proves that no spare cell
  // is kept outside it.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"item 0", "item 1", "item 2", "item 3"}));

  // Scrolled into view, a cell is handed its item.
  list->SetVerticalNormalizedPosition(0);
  Tick();
  EXPECT_EQ(Shown().back(), "item 19");
}

TEST_F(ListScreens, InitWithoutATemplateOnTheListDoesNothing) {
  // The list has no template yet, so the call is dropped as a whole: even the item count stays 0
  // instead of 5.
  loop.Init(Items(5));
  EXPECT_EQ(list->totalCount(), 0);
  EXPECT_TRUE(list->cells().empty());
  // With a template already set, the one-argument form keeps it.
  loop.Init(Items(3), cellTemplate);
  // Clearing keeps the template on the list, so the next Init can fill from data alone. Two items
  // fill half the view, and no item is repeated to fill the rest.
  loop.ClearCells();
  loop.Init(Items(2, "b"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"b0", "b1"}));
}

TEST_F(ListScreens, InitFromEndEndsTheViewWithTheLastItem) {
  loop.InitFromEnd(Items(12), cellTemplate);
  // With 12 items and four cells in view, the first one shown is 12 - 4 = 8. The order still runs
  // upwards.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"item 8", "item 9", "item 10", "item 11"}));
}

struct FocusCase {
  const char* name;
  int focusIndex;
  float speed;
  bool scrolls;
};

class ListFocus : public ListScreens, public ::testing::WithParamInterface<FocusCase> {};

// The focus scrolls at index x speed x the template's height per second: about 1 / speed seconds
// whatever the index; no focus (-1), the first item and an index past the list do not scroll.
TEST_P(ListFocus, ScrollsToTheFocusInAboutOneOverSpeedSeconds) {
  const FocusCase& c = GetParam();
  loop.Init(Items(100), cellTemplate, c.focusIndex, c.speed);
  EXPECT_EQ(list->isScrollingToCell(), c.scrolls);
  if (!c.scrolls) {
    // The cases that do not scroll must not jump to the index either.
    EXPECT_EQ(list->scrollOffset(), 0);
    return;
  }
  // Index 3 at speed 1 has 3 x 50 = 150 units to cover at 150 per second, which takes 1 second.
  // Index 60 at speed 2 has 3000 units at 6000 per second, which takes half a second.
  double elapsed = 0;
  // The limit of 5 seconds turns a scroll that does not end into a failed check instead of a hang.
  while (list->isScrollingToCell() && elapsed < 5) {
    Tick(0.02);
    elapsed += 0.02;
  }
  // The end is noticed only after a whole tick of 0.02 seconds, so the tolerance is just over one
  // tick.
  EXPECT_NEAR(elapsed, 1.0 / c.speed, 0.021);
  EXPECT_EQ(list->firstCellIndex(), c.focusIndex);
  EXPECT_EQ(Shown().front(), "item " + std::to_string(c.focusIndex));
}

// Index 100 is the first one past a list of 100 items, whose last index is 99.
INSTANTIATE_TEST_SUITE_P(Indices, ListFocus,
                         ::testing::Values(FocusCase{"NoFocus", -1, 1, false}, FocusCase{"First", 0, 1, false},
                                           FocusCase{"PastTheEnd", 100, 1, false}, FocusCase{"Near", 3, 1, true},
                                           FocusCase{"FarAtSpeedTwo", 60, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListScreens, RefreshDataWithoutRefreshLeavesTheCellsUntilTheNextRefill) {
  loop.Init(Items(10), cellTemplate);
  loop.RefreshData(Items(10, "new "), false);
  // The tick shows that the swapped data does not reach the cells by itself a frame later. The new
  // items appear once RefillCells is called.
  Tick();
  EXPECT_EQ(Shown().front(), "item 0");
  loop.RefillCells();
  EXPECT_EQ(Shown().front(), "new 0");

  // With refresh, the cells in view show the new items in place.
  list->ScrollToCell(4, 0);
  // The cells are remembered after the scroll, so the comparison below proves that the refresh
  // writes into the same objects. The position is kept too, which is why the front cell shows item
  // 4 and not item 0.
  const std::vector<engine::GameObject*> cells = list->cells();
  loop.RefreshData(Items(10, "third "), true);
  EXPECT_EQ(list->cells(), cells);
  EXPECT_EQ(Shown().front(), "third 4");
}

TEST_F(ListScreens, ClearCellsWithoutAListDoesNothingAndTheOthersLogIt) {
  Qv::StartInfiniteLoop detached;
  lv::test::LogCapture logs;
  detached.ClearCells();
  EXPECT_EQ(logs.Lines().size(), 0u);
  detached.RefreshCells();
  detached.Init(Items(3), cellTemplate);
  // RefreshCells and Init log one line each. ClearCells is silent, so it can be called before a
  // list is attached.
  EXPECT_EQ(logs.Count("no scroll list is attached"), 2);
}

TEST_F(ListScreens, ACellWithoutTheContractIsLoggedOnceAndLeftAlone) {
  auto* plain = engine::GameObject::Create("Plain");
  plain->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 50});
  plain->SetActive(false);
  lv::test::LogCapture logs;
  loop.Init(Items(6), plain);
  EXPECT_EQ(list->cells().size(), 4u);
  // Four cells lack the contract but only one line is logged, so a long list cannot flood the log.
  // The cells are still created.
  EXPECT_EQ(logs.Count("has no InitInfiniteScrollView"), 1);
}

TEST_F(ListScreens, ItemButtonWithoutFocusShowsTheListFromItsFirstItem) {
  lv::test::LogCapture logs;
  // No template is set on the list here, so the checks cover the item count and the scroll state,
  // not the cells.
  loop.InitItemButton(Items(5), -1);
  EXPECT_FALSE(list->isScrollingToCell());
  EXPECT_EQ(list->totalCount(), 5);
  EXPECT_EQ(list->scrollOffset(), 0);
}

// The controllers bind their own list, apply their template, fill, refresh and reset it.
TEST_F(ListScreens, VerticalControllerFillsRefreshesAndResets) {
  VerticalScrollController controller;
  controller.loopVerticalScrollRect = list;
  // The controller is a plain object that works on the list assigned to it, so the list has to be
  // set before this call, and the template before the fill.
  controller.SetupScroll();
  controller.SetPrefab(cellTemplate);
  EXPECT_EQ(controller.Content(), content);
  controller.SetAndFillScrollByData(Items(30));
  EXPECT_EQ(Shown().front(), "item 0");
  list->ScrollToCell(10, 0);
  controller.SetAndRefreshScrollByData(Items(30, "x"));
  // The refresh keeps the scroll position: the front cell still shows index 10, now from the new
  // data.
  EXPECT_EQ(Shown().front(), "x10");
  controller.TryResetScroll();
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0);
  controller.Dispose();
  EXPECT_TRUE(list->cells().empty());

  HorizontalScrollController unbound;
  unbound.TryResetScroll();  // no list: nothing
  unbound.ClearCells();
}

TEST_F(ListScreens, GridSizeNeedsAGridOnTheContent) {
  VerticalScrollController controller;
  controller.loopVerticalScrollRect = list;
  lv::test::LogCapture logs;
  controller.InitializeScrollAndGridSize(80, 20, cellTemplate);
  // Without a grid on the content there is nothing to size, and the call reports this in the log.
  EXPECT_TRUE(logs.Contains("InitializeScrollAndGridSize not found GridLayoutGroup."));

  auto* grid = content->gameObject()->AddComponent<ui::GridLayoutGroup>();
  controller.InitializeScrollAndGridSize(80, 20, cellTemplate);
  // The width is the 300 of the content less the second argument, 300 - 20 = 280. The first
  // argument becomes the height.
  EXPECT_EQ(grid->cellSize(), (engine::Vector2{280, 80}));
  EXPECT_EQ(list->prefabSource(), cellTemplate);
}

// The gap stands before, between and after the cells of a row, so it occurs perRow + 1 times:
// (1000 - 3 x 200) / 4 = 100 and (1000 - 3 x 300) / 4 = 25. When nothing is left over (600 - 600)
// or the cells do not fit (500 - 600), the grid keeps its values.
struct GridCase {
  const char* name;
  float width;
  float cellWidth;
  int perRow;
  int expectedGap;  // -1: unchanged
};

class ContentGrid : public ListScreens, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ContentGrid, SpreadsTheCellsEvenlyAcrossTheContent) {
  const GridCase& c = GetParam();
  list->GetComponent<engine::RectTransform>()->SetSizeDelta({c.width, 200});
  auto* grid = content->gameObject()->AddComponent<ui::GridLayoutGroup>();
  // These start values differ from the expected gaps, so a grid left alone can be told from one
  // that was set. The last two paddings, 7 and 9, must survive in both outcomes.
  grid->SetPadding({5, 5, 7, 9});
  grid->SetSpacing({1, 1});
  VerticalScrollController controller;
  controller.loopVerticalScrollRect = list;
  controller.SetupScroll();
  controller.SetContentGridSize(c.cellWidth, c.perRow, 30);
  if (c.expectedGap < 0) {
    EXPECT_EQ(grid->padding(), (ui::RectOffset{5, 5, 7, 9}));
    EXPECT_EQ(grid->spacing(), (engine::Vector2{1, 1}));
    return;
  }
  EXPECT_EQ(grid->padding(), (ui::RectOffset{c.expectedGap, c.expectedGap, 7, 9}));
  EXPECT_EQ(grid->spacing(), (engine::Vector2{static_cast<float>(c.expectedGap), 30}));
}

INSTANTIATE_TEST_SUITE_P(Widths, ContentGrid,
                         ::testing::Values(GridCase{"Even", 1000, 200, 3, 100}, GridCase{"Truncated", 1000, 300, 3, 25},
                                           GridCase{"ExactFit", 600, 200, 3, -1},
                                           GridCase{"TooNarrow", 500, 200, 3, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A paged scroller of pages 200 wide with page buttons under a row.
class PagedScrollers : public lv::test::UiFixture {
 protected:
  PagedScrollers() {
    engine::RectTransform* moduleRect = Box("Module", root, 0, 0, 200, 100);
    auto* view = moduleRect->gameObject()->AddComponent<ui::ScrollRect>();
    moduleRect->gameObject()->AddComponent<ui::CanvasGroup>();
    engine::RectTransform* pagesRect = Box("Pages", moduleRect, 0, 0, 200, 100);
    pagesRect->SetAnchorMin({0, 1});
    pagesRect->SetAnchorMax({0, 1});
    pagesRect->SetPivot({0, 1});
    pagesRect->SetAnchoredPosition({0, 0});
    auto* grid = pagesRect->gameObject()->AddComponent<ui::GridLayoutGroup>();
    // A single row puts the pages side by side, which matches a view that scrolls only sideways.
    grid->SetConstraint(ui::GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(1);
    view->SetContent(pagesRect);
    view->SetVertical(false);
    snap = moduleRect->gameObject()->AddComponent<ScrollSnap>();
    module = moduleRect->gameObject()->AddComponent<ScrollSnapModule>();
    module->scroll = view;
    module->scrollSnap = snap;
    module->contentLayoutGroup = grid;
    module->pageParent = Box("PageButtons", root, 0, 200, 200, 40);
    module->previousButton = ImageBox("Prev", root, 0, 300, 20, 20)->gameObject()->AddComponent<ui::Button>();
    module->nextButton = ImageBox("Next", root, 50, 300, 20, 20)->gameObject()->AddComponent<ui::Button>();

    auto* buttonTemplate = engine::GameObject::Create("PageButton");
    buttonTemplate->AddComponent<engine::RectTransform>();
    auto* bg = buttonTemplate->AddComponent<ui::Image>();
    auto* label = engine::GameObject::Create("Number", buttonTemplate->transform())->AddComponent<ui::Text>();
    auto* button = buttonTemplate->AddComponent<PageButton>();
    // These references point into the template itself. A copy must point at its own image and
    // label instead, or all buttons would recolour the template.
    button->bg = bg;
    button->pageNumber = label;
    buttonTemplate->SetActive(false);
    module->pagePrefab = button;

    pageTemplate = engine::GameObject::Create("Page");
    pageTemplate->AddComponent<engine::RectTransform>();
    pageTemplate->AddComponent<ui::LayoutElement>();
    module->SetOnPageChange([this](int page) { reported.push_back(page); });
    Tick();
  }

  // InitializeModule comes first because its flag decides whether the pages added after it get
  // buttons. The panel is sized once all the pages are in.
  void Build(int count, bool buttons) {
    module->InitializeModule(buttons);
    for (int i = 0; i < count; ++i) module->AddItem(pageTemplate);
    module->RefreshPanelSize();
    module->Refresh();
    // Drops the pages reported while building, so a test sees only what its own calls cause.
    reported.clear();
  }

  // Ticks until the snap ends, but at most 200 times, so a snap that does not finish fails the
  // checks that follow instead of hanging the test. One more tick lets the frame after the snap
  // run.
  void Settle() {
    for (int i = 0; i < 200 && snap->isLerping; ++i) Tick();
    Tick();
  }

  ScrollSnap* snap = nullptr;
  ScrollSnapModule* module = nullptr;
  engine::GameObject* pageTemplate = nullptr;
  std::vector<int> reported;
};

TEST_F(PagedScrollers, PagesAndTheirButtonsAreAddedInOrder) {
  Build(3, true);
  EXPECT_EQ(module->maxPageCount, 3);
  ASSERT_EQ(module->pages.size(), 3u);
  // Page numbers count from 1 for the player, while the list index and currentPageId count from 0,
  // so index 2 carries number 3.
  EXPECT_EQ(module->pages[2]->data.PageNumber, 3);
  EXPECT_EQ(module->pages[2]->pageNumber->text(), "3");
  EXPECT_TRUE(module->pages[0]->gameObject()->activeSelf());
  EXPECT_EQ(module->contentLayoutGroup->transform()->childCount(), 3);
}

TEST_F(PagedScrollers, SetCurrentPageSnapsAndTheScrollerReportsThePage) {
  Build(4, true);
  module->SetCurrentPage(2);
  // The id changes within the call, before the scroller has moved. The scroller's own index is
  // checked only after Settle.
  EXPECT_EQ(module->currentPageId, 2);
  Settle();
  EXPECT_EQ(snap->CurrentIndex(), 2);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), 2);
  EXPECT_EQ(module->currentPageButton.Get(), module->pages[2].Get());
  EXPECT_EQ(module->pages[2]->bg->color(), PageButton::SelectedTextColor);
}

TEST_F(PagedScrollers, ClickingAPageButtonShowsItsPageAndSwapsTheColours) {
  Build(3, true);
  module->ShowPage(0);
  // Page 0 is selected first so that it has the selected colours to lose when page 1 takes over.
  module->pages[0]->Select();
  module->pages[1]->Select();
  Settle();
  EXPECT_EQ(module->currentPageId, 1);
  EXPECT_EQ(snap->CurrentIndex(), 1);
  EXPECT_EQ(module->pages[1]->bg->color(), PageButton::SelectedTextColor);
  // Selecting swaps the two colours between background and number, so SelectedTextColor sits on
  // the background of the selected button and on the number of the others.
  EXPECT_EQ(module->pages[1]->pageNumber->color(), PageButton::DefaultTextColor);
  EXPECT_EQ(module->pages[0]->bg->color(), PageButton::DefaultTextColor);  // the old one went back
  module->ResetAllPageButtonExceptCurrentActive();
  EXPECT_EQ(module->pages[1]->bg->color(), PageButton::SelectedTextColor);

  // The previous button snaps back a page.
  module->previousButton->Click();
  Settle();
  EXPECT_EQ(module->currentPageId, 0);
}

TEST_F(PagedScrollers, WithoutPageButtonsPagesAreStillReported) {
  Build(3, false);
  EXPECT_TRUE(module->pages.empty());
  module->ShowPage(1);
  EXPECT_EQ(module->currentPageButton.Get(), nullptr);
  // The page is reported inside ShowPage, without a tick, and exactly once.
  EXPECT_EQ(reported, (std::vector<int>{1}));
}

TEST_F(PagedScrollers, ShowPageOutsideThePagesChangesNothing) {
  Build(3, true);
  // With three pages the valid indices are 0 to 2, so -1 and 3 are the nearest ones outside on
  // each side.
  module->ShowPage(-1);
  module->ShowPage(3);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(module->currentPageId, 0);
}

TEST_F(PagedScrollers, ClearAllReturnsToTheEmptyModule) {
  Build(3, true);
  module->SetCurrentPage(2);
  module->ClearAll();
  // The children are counted after a tick, so that a removal put off to the next frame has been
  // carried out.
  Tick();
  EXPECT_EQ(module->maxPageCount, 0);
  EXPECT_EQ(module->currentPageId, 0);
  EXPECT_TRUE(module->pages.empty());
  EXPECT_EQ(module->contentLayoutGroup->transform()->childCount(), 0);
  EXPECT_EQ(module->pageParent->childCount(), 0);
}

TEST_F(PagedScrollers, APageButtonWithoutOnSelectStillTurnsSelectedWhenClicked) {
  PageButton* button = ui::InstantiateWidget(module->pagePrefab->gameObject(), root)->GetComponent<PageButton>();
  button->gameObject()->SetActive(true);
  EXPECT_NE(button->bg.Get(), module->pagePrefab->bg.Get());  // the copy shows on its own parts
  int finished = 0;
  // OnSelect is left unset on purpose: the click below must change the colours without it.
  PageToggleData record;
  record.PageNumber = 7;
  record.OnFinishInit = [&finished, button](const PageToggleData& data, PageButton* from) {
    EXPECT_EQ(data.PageNumber, 7);
    EXPECT_EQ(from, button);
    ++finished;
  };
  button->InitInfiniteScrollView(record);
  // The callback has run by the time the call returns, once, with the record and the button
  // itself.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(button->pageNumber->text(), "7");
  ui::PointerEventData click;
  button->OnPointerClick(click);
  EXPECT_EQ(button->bg->color(), PageButton::SelectedTextColor);
  button->Deselect();
  EXPECT_EQ(button->bg->color(), PageButton::DefaultTextColor);
  EXPECT_EQ(button->pageNumber->color(), PageButton::SelectedTextColor);
}

}  // namespace
}  // namespace Lumaville
