/*
 * Checks that list views show long runs of items through a few recycled item views. The fixture
 * builds a whole screen: the scroll rect moves an empty drag area, whose size stands for all the
 * items, and the list follows it by shifting the content box and handing views from one end to the
 * other. Tests add items, move the drag area and then compare the live views with the list's
 * dataHead and dataTail, the first item shown and one past the last. Items are compared by
 * identity, so a test that looks one up must pass the same pointer it added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/lists/list_view_item_pool.hpp"
#include "ui/lists/pooled_list_view.hpp"

namespace Lumaville {
namespace {

namespace engine = lv::engine;
namespace ui = lv::engine::ui;

// An item view that shows a text item and its place.
class TextItem : public engine::Cloneable<TextItem>, public IPoolingItem {
 public:
  // The cast is unchecked, so the data must really be a const std::string, as Item() makes it. The
  // id counts from 1: item 0 arrives with id 1. An empty callback is skipped, because calling an
  // empty std::function throws.
  void Setup(const ListItemData& data, PooledListViewVertical* list, int id,
             const std::function<void(const ListItemData&)>& callback) override {
    shown = *std::static_pointer_cast<const std::string>(data);
    place = id;
    owner = list;
    if (callback) callback(data);
  }
  std::string shown;
  int place = 0;
  PooledListViewVertical* owner = nullptr;
};

// Makes a new object per call, so two items with equal text are still different items to the list.
ListItemData Item(const std::string& text) { return std::make_shared<const std::string>(text); }

// Anchors the box to its parent's top left corner, so a growing size extends it to the right and,
// with pivotY 1, downwards. With pivotY 0 the bottom edge stays put and the box grows upwards.
engine::RectTransform* TopLeftBox(const std::string& name, engine::Transform* parent, float w, float h,
                                  float pivotY = 1) {
  auto* r = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
  r->SetAnchorMin({0, 1});
  r->SetAnchorMax({0, 1});
  r->SetPivot({0, pivotY});
  r->SetSizeDelta({w, h});
  return r;
}

// A list of 50-high item views (300 x 400 view) over a pool of 3, built inactive and then switched
// on, as a screen template wakes.
class PooledLists : public lv::test::EngineFixture {
 protected:
  template <class List>
  List* Build(int bufferSize, bool symmetric, float contentPivotY = 1, bool grid = false, bool horizontal = false) {
    auto* root = engine::GameObject::Create("Screen");
    // Inactive until the end of the function, so that the list wakes with its scroll rect, pool,
    // content and buffer size already assigned.
    root->SetActive(false);
    auto* viewRect = root->AddComponent<engine::RectTransform>();
    viewRect->SetSizeDelta({300, 400});
    view = root->AddComponent<ui::ScrollRect>();
    // Without limits or inertia the drag area stays exactly where a test puts it, even beyond the
    // end of the items.
    view->SetMovementType(ui::ScrollRect::MovementType::Unrestricted);
    view->SetInertia(false);
    drag = TopLeftBox("DragArea", viewRect, 300, 0);
    // The scroll rect scrolls the drag area and not the box with the views; moving the latter is
    // the list's work.
    view->SetContent(drag);
    content = TopLeftBox("Content", viewRect, 300, 400, contentPivotY);
    // The grid flag wins if both flags are set. Cells of 100 in a width of 300 give the grid three
    // columns.
    if (grid) {
      auto* layout = content->gameObject()->AddComponent<ui::GridLayoutGroup>();
      layout->SetCellSize({100, 50});
    } else if (horizontal) {
      auto* layout = content->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
      layout->SetSpacing(10);
      layout->SetChildControlHeight(false);
      layout->SetChildControlWidth(false);
      layout->SetChildForceExpandWidth(false);
    } else {
      auto* layout = content->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
      layout->SetChildControlHeight(false);
      layout->SetChildControlWidth(false);
      layout->SetChildForceExpandHeight(false);
    }
    // The template the pool copies, outside the screen and inactive. It fills the full width in a
    // vertical list and is 100 wide otherwise.
    auto* cell = TopLeftBox("Cell", nullptr, grid || horizontal ? 100 : 300, 50)->gameObject();
    cell->AddComponent<TextItem>();
    cell->SetActive(false);
    auto* poolObject = engine::GameObject::Create("Pool", root->transform());
    pool = poolObject->AddComponent<ListViewItemPool>();
    pool->poolSize = 3;
    pool->poolObjectPrefab = cell;
    List* list = root->AddComponent<List>();
    list->scrollRect = view;
    list->itemPool = pool;
    list->dragDetectionT = drag;
    list->contentT = content;
    list->bufferSize = bufferSize;
    list->isSymmetry = symmetric;
    root->SetActive(true);
    return list;
  }

  // Reads the views in child order, which is their order on screen, and leaves out the inactive
  // ones, which have no item.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (int i = 0; i < content->childCount(); ++i) {
      engine::GameObject* go = content->GetChild(i)->gameObject();
      if (go->activeSelf()) out.push_back(go->GetComponent<TextItem>()->shown);
    }
    return out;
  }

  // Drags the list by `dy` (positive scrolls on towards later items) and lets it follow.
  void DragBy(PooledListViewVertical* list, float dy) {
    // The press is handed to the list directly, as no pointer exists here. The tick then lets the
    // scroll rect report the new position, which makes the list follow.
    ui::PointerEventData press;
    list->OnBeginDrag(press);
    drag->SetAnchoredPosition(drag->anchoredPosition() + engine::Vector2{0, dy});
    Tick();
  }

  ui::ScrollRect* view = nullptr;
  engine::RectTransform* drag = nullptr;
  engine::RectTransform* content = nullptr;
  ListViewItemPool* pool = nullptr;
};

// Runs the same test with equal sizes assumed (isSymmetry) and with sizes measured per item.
struct BufferCase {
  const char* name;
  bool symmetric;
};

class PooledListBuffer : public PooledLists, public ::testing::WithParamInterface<BufferCase> {};

// bufferSize 5 keeps at most 8 live views; the ninth item gets a size entry but no view.
TEST_P(PooledListBuffer, KeepsBufferSizePlusThreeViews) {
  auto* list = Build<PooledListViewVertical>(5, GetParam().symmetric);
  // Items 0 to 7 get the eight views, so dataTail is 8 and the pool has lent 8. Item 8 adds just
  // its height: the drag area is 9 * 50 = 450 high.
  for (int i = 0; i < 9; ++i) list->AddItemModel(Item("item " + std::to_string(i)));
  EXPECT_EQ(content->childCount(), 8);
  EXPECT_EQ(list->sizeDatas.size(), 9u);
  EXPECT_EQ(list->dataTail, 8);
  EXPECT_EQ(Shown().back(), "item 7");
  EXPECT_FLOAT_EQ(drag->sizeDelta().y, 9 * 50);
  EXPECT_EQ(pool->head(), 8);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PooledListBuffer,
                         ::testing::Values(BufferCase{"Symmetric", true}, BufferCase{"Measured", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PooledLists, DraggingRecyclesTheViewsInsteadOfMakingNew) {
  auto* list = Build<PooledListViewVertical>(5, true);
  for (int i = 0; i < 30; ++i) list->AddItemModel(Item("item " + std::to_string(i)));
  // Live and waiting views together are all the views there are; recycling moves them between the
  // two but must not change the sum.
  const int viewsMade = content->childCount() + pool->WaitingCount();
  Tick();  // the value change that follows the additions is swallowed
  // 20 steps of 40 make 800, which stays inside the range: 30 items are 1500 high and the view
  // shows 400, leaving 1100 to scroll.
  for (int step = 0; step < 20; ++step) DragBy(list, 40);
  EXPECT_EQ(content->childCount() + pool->WaitingCount(), viewsMade);
  EXPECT_GT(list->dataHead, 0);
  // The live views show a run of items, each with its own place.
  for (int k = 0; k < content->childCount(); ++k) {
    const auto* item = content->GetChild(k)->gameObject()->GetComponent<TextItem>();
    EXPECT_EQ(item->shown, "item " + std::to_string(list->dataHead + k));
    EXPECT_EQ(item->place, list->dataHead + k + 1);
    EXPECT_EQ(item->owner, list);
  }
  // And back to the top.
  for (int step = 0; step < 20; ++step) DragBy(list, -40);
  EXPECT_EQ(list->dataHead, 0);
  EXPECT_EQ(Shown().front(), "item 0");
}

TEST_F(PooledLists, TheValueChangeAfterAnAdditionDoesNotMoveTheContent) {
  auto* list = Build<PooledListViewVertical>(5, true);
  list->AddItemModel(Item("a"));
  EXPECT_TRUE(list->isAdding);
  const engine::Vector2 before = content->anchoredPosition();
  // Without the swallowing this shift of 30 would be taken for a drag and move the content. The
  // first change clears isAdding, so the next one counts again.
  drag->SetAnchoredPosition({0, 30});  // the drag area's resize moved it
  list->OnDragDetectionPositionChange({});
  EXPECT_EQ(content->anchoredPosition(), before);
  EXPECT_FALSE(list->isAdding);
}

TEST_F(PooledLists, AChatListAlwaysShowsTheNewestItem) {
  // The content's pivot at the bottom (0) is what makes the list run from down to top; the test
  // sets no flag for it.
  auto* list = Build<PooledListViewVertical>(2, false, 0);
  EXPECT_TRUE(list->isDownToTop);
  EXPECT_EQ(list->offsetItem, 0);
  for (int i = 0; i < 8; ++i) list->AddItemModel(Item("line " + std::to_string(i)));
  // bufferSize 2 keeps 2 + 3 = 5 views, so after 8 lines the head is 8 - 5 = 3. No tick or drag
  // comes in between: the views are recycled while the items are being added.
  EXPECT_EQ(list->dataHead, 3);
  EXPECT_EQ(Shown().front(), "line 3");
  EXPECT_EQ(Shown().back(), "line 7");
  EXPECT_EQ(content->childCount(), 5);
}

TEST_F(PooledLists, ItemsAddedWhileDisabledAppearInOrderOnTheNextEnable) {
  auto* list = Build<PooledListViewVertical>(5, true);
  list->SetEnabled(false);
  std::vector<std::string> calledWith;
  // A disabled list stores the items but neither measures nor shows them; processDataCount reaches
  // 3 once it has been enabled and ticked.
  for (int i = 0; i < 3; ++i) list->AddItemModel(Item("late " + std::to_string(i)));
  EXPECT_EQ(content->childCount(), 0);
  EXPECT_TRUE(list->sizeDatas.empty());
  list->SetEnabled(true);
  Tick();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"late 0", "late 1", "late 2"}));
  EXPECT_EQ(list->processDataCount, 3);

  // After Clear the next enable measures the new items from the first.
  list->Clear();
  EXPECT_EQ(content->childCount(), 0);
  // All the lent views are back in the pool. A later enable relies on the processed count starting
  // again too: with the old 3 it would pass over the one new item.
  EXPECT_EQ(pool->head(), 0);
  EXPECT_EQ(drag->sizeDelta(), (engine::Vector2{0, 0}));
  list->SetEnabled(false);
  list->AddItemModel(Item("fresh"));
  list->SetEnabled(true);
  Tick();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"fresh"}));
  EXPECT_EQ(list->sizeDatas.size(), 1u);
}

TEST_F(PooledLists, RemoveShowsTheFollowingItemsInPlaceAndCallsBack) {
  auto* list = Build<PooledListViewVertical>(5, true);
  std::vector<ListItemData> items;
  for (int i = 0; i < 4; ++i) items.push_back(Item("item " + std::to_string(i)));
  int added = 0;
  for (const ListItemData& item : items) list->AddItemModel(item, false, [&added](const ListItemData&) { ++added; });
  EXPECT_EQ(added, 4);
  bool finished = false;
  // The callback runs before the call returns, as the next line reads the flag without a tick.
  list->RemoveItemModel(items[1], [&finished] { finished = true; });
  EXPECT_TRUE(finished);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"item 0", "item 2", "item 3"}));
  // The views after the gap are set up again and not just moved up: "item 3" had place 4 and now
  // has 3.
  EXPECT_EQ(content->GetChild(2)->gameObject()->GetComponent<TextItem>()->place, 3);
}

TEST_F(PooledLists, FocusAtTopWarnsForAnItemNotInTheList) {
  auto* list = Build<PooledListViewVertical>(5, true);
  list->AddItemModel(Item("a"));
  lv::test::LogCapture logs;
  list->FocusAtTop(Item("a"));  // equal text, another object: not in the list
  EXPECT_TRUE(logs.Contains("Couldn't find the specified data in pool list items"));
}

TEST_F(PooledLists, AGridWithAShortLastRowDeactivatesTheViewsWithoutItems) {
  // Passes false for symmetric, yet the grid turns isSymmetry on by itself and works out its
  // columns from the layout.
  auto* list = Build<PooledListViewGrid>(1, false, 1, true);
  EXPECT_EQ(list->columnAmount, 3);
  EXPECT_TRUE(list->isSymmetry);
  for (int i = 0; i < 20; ++i) list->AddItemModel(Item("cell " + std::to_string(i)));
  // 20 cells fill six rows of 3 and leave 2 for a seventh, so the height is 7 * 50 = 350.
  EXPECT_FLOAT_EQ(drag->sizeDelta().y, 7 * 50);  // 20 cells in rows of 3
  Tick();
  // 12 steps of 50 go 600 down, past the whole height, so the last row is sure to come up. It has
  // a place for a 21st cell, and the view there has to be switched off instead of showing an old
  // item.
  for (int step = 0; step < 12; ++step) DragBy(list, 50);
  int inactive = 0;
  for (int i = 0; i < content->childCount(); ++i) inactive += content->GetChild(i)->gameObject()->activeSelf() ? 0 : 1;
  EXPECT_EQ(list->dataTail, 20);
  EXPECT_GT(inactive, 0);
  EXPECT_EQ(Shown().back(), "cell 19");
}

TEST_F(PooledLists, AHorizontalListRecyclesAlongX) {
  auto* list = Build<PooledListViewHorizontal>(2, true, 1, false, true);
  for (int i = 0; i < 20; ++i) list->AddItemModel(Item("card " + std::to_string(i)));
  EXPECT_EQ(content->childCount(), 5);
  // A card of 100 and a spacing of 10 take 110, which makes 2200 for 20 cards.
  EXPECT_FLOAT_EQ(drag->sizeDelta().x, 20 * 110);  // each card and its spacing
  Tick();
  // Later items come in when the drag area moves to the left, hence the negative x. Ten steps of
  // 55 make 550, the width of five cards.
  for (int step = 0; step < 10; ++step) {
    ui::PointerEventData press;
    list->OnBeginDrag(press);
    drag->SetAnchoredPosition(drag->anchoredPosition() + engine::Vector2{-55, 0});
    Tick();
  }
  EXPECT_GT(list->dataHead, 0);
  for (int k = 0; k < content->childCount(); ++k) {
    EXPECT_EQ(content->GetChild(k)->gameObject()->GetComponent<TextItem>()->shown,
              "card " + std::to_string(list->dataHead + k));
  }
  // Focusing an item scrolls the drag area to it along x.
  const ListItemData target = list->datas[10];
  list->FocusAtTop(target);
  // Item 10 begins at 1100 of 2200, so the expected position is 0.5.
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 10 * 110.f / (20 * 110.f), 1e-3f);
}

TEST_F(PooledLists, AReturnWithNothingLentLeavesTheViewWhereItIs) {
  Build<PooledListViewVertical>(5, true);
  auto* stray = TopLeftBox("Stray", content, 10, 10)->gameObject();
  // The pool has lent nothing, so it must not take in a view it never gave out: the stray keeps
  // its parent and stays active.
  pool->ItemReturn(stray);
  EXPECT_EQ(stray->transform()->parent(), content);
  EXPECT_TRUE(stray->activeSelf());
}

}  // namespace
}  // namespace Lumaville
