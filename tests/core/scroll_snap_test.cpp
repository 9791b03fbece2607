// The scroll snaps: the cell a drag lands on (slow drags past the percent, fast flicks, glides
// back), clamping to the maximum index, wrap-around at both ends, the glide's input blocking, and
// the vertical form.
#include "core/scroll_snap.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/widget_fixture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::engine::RectTransform;
using lv::engine::Vector2;
namespace ui = lv::engine::ui;

class ScrollSnapTest : public test::WidgetFixture {
 protected:
  static constexpr float kPitch = 100;

  // A scroll view at (400, 0) of `fitting` cells along the axis, over a row (or column) of `count`
  // cells named E0, E1, ... laid out by a grid.
  template <class Snap>
  Snap* MakeSnap(int count, int fitting, bool horizontal, int startingIndex = 0, bool wrapAround = false) {
    const float width = horizontal ? kPitch * static_cast<float>(fitting) : kPitch;
    const float height = horizontal ? kPitch : kPitch * static_cast<float>(fitting);
    ui::Image* viewImage = ImageBox("View", root, 400, 0, width, height);
    view = viewImage->gameObject()->AddComponent<ui::ScrollRect>();
    group = viewImage->gameObject()->AddComponent<ui::CanvasGroup>();
    content = Box("Content", view->transform(), 0, 0, horizontal ? kPitch * count : kPitch,
                  horizontal ? kPitch : kPitch * count);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 0});
    auto* grid = content->gameObject()->AddComponent<ui::GridLayoutGroup>();
    grid->SetCellSize({kPitch, kPitch});
    grid->SetConstraint(horizontal ? ui::GridLayoutGroup::Constraint::FixedRowCount
                                   : ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    for (int i = 0; i < count; ++i) {
      ui::Image* cell = ImageBox("E" + std::to_string(i), content, 0, 0, kPitch, kPitch);
      cell->gameObject()->AddComponent<ui::LayoutElement>();
    }
    view->SetContent(content);
    view->SetHorizontal(horizontal);
    view->SetVertical(!horizontal);
    auto* snap = viewImage->gameObject()->AddComponent<Snap>();
    snap->startingIndex = startingIndex;
    snap->wrapAround = wrapAround;
    if constexpr (std::is_same_v<Snap, ScrollSnapVertical>) {
      snap->scrollRect = view;
      snap->canvasGroup = group;
    }
    Tick();  // the snap's Start refreshes it
    return snap;
  }

  // Presses at the centre of the view's first visible cell and moves the finger by `distance`
  // along the axis in steps of `step` pixels, one frame apart, then releases there.
  void DragBy(int axis, float distance, float step) {
    Vector2 at{450, 50};
    events->PointerDown(at);
    float moved = 0;
    while (std::fabs(moved) < std::fabs(distance)) {
      float next = moved + (distance < 0 ? -step : step);
      if (std::fabs(next) > std::fabs(distance)) next = distance;
      Vector2 p = at;
      p[axis] += next;
      Tick();
      events->PointerMove(p);
      moved = next;
    }
    Vector2 end = at;
    end[axis] += distance;
    events->PointerUp(end);
  }

  void Glide(const ScrollSnapBase* snap) {
    ASSERT_TRUE(TickUntil([snap] { return !snap->isLerping; }));
  }

  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (lv::engine::Transform* child : content->children()) names.push_back(child->gameObject()->name());
    return names;
  }

  ui::ScrollRect* view = nullptr;
  ui::CanvasGroup* group = nullptr;
  RectTransform* content = nullptr;
};

// The scroll view does not move the content for the first 10 pixels (the drag threshold): a finger
// 40 px left moves the content 30 px (0.3 cells), and a single fast move of the finger moves it
// not at all.
struct DragCase {
  const char* name;
  int startingIndex;
  float fingerDistance;  // along x; negative is to the left
  float step;            // pixels per frame; 5 px a frame is 0.3 px/ms, 30 px is 1.8 px/ms
  int expectedCell;
  bool released;  // onRelease called
};

TEST_F(ScrollSnapTest, ADragLandsOnTheCellItsOffsetOrSpeedChooses) {
  const DragCase cases[] = {
      {"3% off, slow: glides back", 0, -13, 5, 0, false},
      {"0.3 cells, slow: one cell", 0, -40, 5, 1, true},
      {"2.3 cells, slow: three cells", 0, -240, 5, 3, true},
      {"2.04 cells, slow: two cells", 0, -214, 5, 2, true},
      {"0.3 cells right, slow: one cell back", 5, 40, 5, 4, true},
      {"fast flick that moves the content 0 px: one cell", 0, -30, 30, 1, true},
      {"fast flick right that moves the content 0 px: one cell back", 3, 20, 20, 2, true},
      {"fast drag of 1.8 cells: two cells", 0, -240, 60, 2, true},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollSnap* snap = MakeSnap<ScrollSnap>(8, 1, true, c.startingIndex);
    std::vector<int> released;
    snap->onRelease = [&released](int index) { released.push_back(index); };
    ASSERT_EQ(snap->cellIndex, c.startingIndex);
    ASSERT_FLOAT_EQ(content->anchoredPosition().x, -kPitch * c.startingIndex);

    DragBy(0, c.fingerDistance, c.step);
    EXPECT_TRUE(snap->isLerping);
    Glide(snap);
    EXPECT_EQ(snap->cellIndex, c.expectedCell);
    EXPECT_EQ(snap->actualIndex, c.expectedCell);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -kPitch * c.expectedCell);
    EXPECT_EQ(released, c.released ? std::vector<int>{c.expectedCell} : std::vector<int>{});
    EXPECT_FALSE(snap->indexChangeTriggered) << "the end of the drag used the fast event up";

    // The content stays at rest after the glide: the view's inertia was stopped.
    Tick();
    Tick();
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -kPitch * c.expectedCell);
    lv::engine::Object::DestroyImmediate(view->gameObject());
  }
}

TEST_F(ScrollSnapTest, TheAmountOfADragIsWholeCellsPlusOneBeyondThePercent) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(8, 1, true);
  struct Case {
    float contentX;
    bool changes;
    int amount;
  };
  const Case cases[] = {
      {-3, false, 1}, {-5, false, 1}, {-6, true, 1},    {-99, true, 1},  {-100, true, 1},
      {-105, true, 1}, {-106, true, 2}, {-204, true, 2}, {-230, true, 3}, {40, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contentX);
    content->SetAnchoredPosition({c.contentX, 0});
    EXPECT_EQ(snap->IndexShouldChangeFromDrag(), c.changes);
    EXPECT_EQ(snap->CalculateScrollingAmount(), c.amount);
  }
  // A fast drag event changes the cell whatever the offset, once.
  content->SetAnchoredPosition({0, 0});
  snap->indexChangeTriggered = true;
  EXPECT_TRUE(snap->IndexShouldChangeFromDrag());
  EXPECT_FALSE(snap->indexChangeTriggered);
  EXPECT_FALSE(snap->IndexShouldChangeFromDrag());
}

TEST_F(ScrollSnapTest, DragSpeedIsPixelsPerMillisecondOfTheFrameTime) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(8, 1, true);
  ui::PointerEventData data;
  Tick(0.02);  // 20 ms frames
  data.delta = {-20, 0};  // exactly 1 px/ms: not faster than the threshold
  snap->OnDrag(data);
  EXPECT_FALSE(snap->indexChangeTriggered);
  data.delta = {0, -200};  // fast, but across the axis
  snap->OnDrag(data);
  EXPECT_FALSE(snap->indexChangeTriggered);
  data.delta = {21, 0};
  snap->OnDrag(data);
  EXPECT_TRUE(snap->indexChangeTriggered);

  // A frame of no time gives no finite speed.
  snap->indexChangeTriggered = false;
  Tick(0);
  data.delta = {50, 0};
  snap->OnDrag(data);
  EXPECT_FALSE(snap->indexChangeTriggered);
}

TEST_F(ScrollSnapTest, SnapsAreClampedToTheMaximumIndexWithoutWrapAround) {
  struct Case {
    int count, fitting;
    bool wrap;
    int maxIndex;
    int target;
    int expected;
  };
  const Case cases[] = {
      {4, 2, false, 2, 7, 2},  {4, 2, false, 2, -3, 0}, {4, 2, false, 2, 1, 1},
      {3, 3, false, 0, 2, 0},  {3, 3, true, 0, 2, 0},    {3, 3, true, 0, -1, 0},
      {2, 5, true, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " cells, " + std::to_string(c.fitting) + " fit, snap to " +
                 std::to_string(c.target));
    ScrollSnap* snap = MakeSnap<ScrollSnap>(c.count, c.fitting, true, 0, c.wrap);
    EXPECT_EQ(snap->CalculateMaxIndex(), c.maxIndex);
    snap->SnapToIndex(c.target);
    EXPECT_EQ(snap->cellIndex, c.expected);
    Glide(snap);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -kPitch * c.expected);
    EXPECT_EQ(Order().front(), "E0") << "nothing wraps";
    lv::engine::Object::DestroyImmediate(view->gameObject());
  }
}

TEST_F(ScrollSnapTest, RefreshPlacesTheStartingCellAndSizesTheContent) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(5, 2, true, 2);
  EXPECT_EQ(snap->cellIndex, 2);
  EXPECT_EQ(snap->LayoutElementCount(), 5);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200);
  EXPECT_FLOAT_EQ(snap->cellSize.x, kPitch);

  // An inactive child, or one without a layout element, is no element.
  content->GetChild(4)->gameObject()->SetActive(false);
  Box("Decoration", content, 0, 0, 10, 10);
  EXPECT_EQ(snap->LayoutElementCount(), 4);
  snap->RefreshScrollPositionCalculate();
  EXPECT_FLOAT_EQ(content->sizeDelta().x, 400);

  // A starting cell beyond the maximum index stays where the refresh placed it.
  std::vector<int> released;
  snap->onRelease = [&released](int index) { released.push_back(index); };
  snap->startingIndex = 3;  // max index is 4 - 2 = 2
  snap->RefreshData();
  EXPECT_EQ(snap->cellIndex, 3);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -300);
  EXPECT_EQ(released, std::vector<int>{3}) << "MoveToIndex reports the cell it kept";

  snap->MoveToIndex(1);
  EXPECT_EQ(snap->cellIndex, 1);
  EXPECT_EQ(snap->actualIndex, 1);
  EXPECT_FALSE(snap->isLerping);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -100);
}

TEST_F(ScrollSnapTest, WrapAroundAtTheEndMovesTheFirstCellBehindTheLast) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(5, 1, true, 4, true);
  int completed = 0;
  snap->onLerpComplete += [&completed] { ++completed; };
  ASSERT_EQ(snap->CalculateMaxIndex(), 4);
  snap->SnapToNext();
  EXPECT_EQ(snap->cellIndex, 5);
  Glide(snap);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(snap->cellIndex, 4);
  EXPECT_EQ(snap->actualIndex, 5);
  EXPECT_EQ(snap->CurrentIndex(), 0);
  EXPECT_EQ(Order(), (std::vector<std::string>{"E1", "E2", "E3", "E4", "E0"}));
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -400);
  // The grid has laid the row out again: E0 is the cell in view.
  lv::engine::ui::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(events->RaycastAll({450, 50}).front().gameObject->name(), "E0");
  EXPECT_EQ(snap->onLerpComplete.Count(), 1u) << "the wrap detached itself";
}

TEST_F(ScrollSnapTest, WrapAroundAtTheStartMovesTheLastCellInFront) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(5, 1, true, 0, true);
  snap->SnapToPrev();
  EXPECT_EQ(snap->cellIndex, -1);
  Glide(snap);
  EXPECT_EQ(snap->cellIndex, 0);
  EXPECT_EQ(snap->actualIndex, -1);
  EXPECT_EQ(snap->CurrentIndex(), 4);
  EXPECT_EQ(Order(), (std::vector<std::string>{"E4", "E0", "E1", "E2", "E3"}));
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);

  // A glide that ends on the first position also rotates a cell in front of it.
  snap->SnapToNext();
  Glide(snap);
  snap->SnapToPrev();
  Glide(snap);
  EXPECT_EQ(snap->actualIndex, -1);
  EXPECT_EQ(snap->cellIndex, 1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"E3", "E4", "E0", "E1", "E2"}));
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -100);
}

TEST_F(ScrollSnapTest, SnapsDuringOneGlideEachAttachTheWrapOnce) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(5, 1, true, 3, true);
  snap->SnapToNext();
  snap->SnapToNext();  // before the first glide ended
  EXPECT_EQ(snap->onLerpComplete.Count(), 2u);
  Glide(snap);
  // Both attachments ran at the end, then one was detached.
  EXPECT_EQ(snap->cellIndex, 3);
  EXPECT_EQ(snap->actualIndex, 5);
  EXPECT_EQ(Order(), (std::vector<std::string>{"E2", "E3", "E4", "E0", "E1"}));
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -300);
  EXPECT_EQ(snap->onLerpComplete.Count(), 1u);
  snap->RefreshData();
  EXPECT_EQ(snap->onLerpComplete.Count(), 0u) << "a refresh clears the glide-complete event";
}

TEST_F(ScrollSnapTest, TheContentTakesNoPointerInputDuringAGlide) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(4, 1, true);
  ASSERT_FALSE(events->RaycastAll({450, 50}).empty());
  snap->SnapToNext();
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_TRUE(events->RaycastAll({450, 50}).empty());
  Tick();
  EXPECT_TRUE(snap->isLerping);
  EXPECT_TRUE(events->RaycastAll({450, 50}).empty());
  Glide(snap);
  EXPECT_TRUE(group->blocksRaycasts());
  EXPECT_FALSE(events->RaycastAll({450, 50}).empty());
}

TEST_F(ScrollSnapTest, TheGlideTakesItsTimeOnTheGameClock) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(4, 1, true);
  snap->lerpTimeMilliSeconds = 200;
  snap->SnapToIndex(2);
  Tick(0.05);
  EXPECT_NEAR(content->anchoredPosition().x, -50, 0.01);  // a quarter of the way
  Tick(0.1);
  EXPECT_NEAR(content->anchoredPosition().x, -150, 0.01);
  EXPECT_TRUE(snap->isLerping);
  Tick(0.1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200);
  EXPECT_FALSE(snap->isLerping);

  // A glide of no duration ends in its first frame.
  snap->lerpTimeMilliSeconds = 0;
  snap->SnapToIndex(0);
  Tick();
  EXPECT_FALSE(snap->isLerping);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
}

TEST_F(ScrollSnapTest, CurrentIndexIsTheLogicalIndexModuloTheCount) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(5, 1, true);
  const std::pair<int, int> cases[] = {{-1, 4}, {-5, 0}, {-6, 4}, {0, 0}, {7, 2}, {10, 0}};
  for (auto [actual, current] : cases) {
    snap->actualIndex = actual;
    EXPECT_EQ(snap->CurrentIndex(), current) << actual;
  }
}

TEST_F(ScrollSnapTest, ElementOperationsKeepTheViewInPlace) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(4, 2, true, 2);
  ASSERT_EQ(snap->cellIndex, 2);

  auto* extra = ImageBox("Front", root, 0, 0, kPitch, kPitch)->gameObject()->AddComponent<ui::LayoutElement>();
  snap->UnshiftLayoutElement(extra);
  EXPECT_EQ(Order().front(), "Front");
  EXPECT_EQ(snap->cellIndex, 3);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -300);
  EXPECT_FLOAT_EQ(content->sizeDelta().x, 500);

  auto* back = ImageBox("Back", root, 0, 0, kPitch, kPitch)->gameObject()->AddComponent<ui::LayoutElement>();
  snap->PushLayoutElement(back);
  EXPECT_EQ(Order().back(), "Back");
  EXPECT_FLOAT_EQ(content->sizeDelta().x, 600);

  snap->ShiftLayoutElement();
  Tick();  // the destruction takes effect
  EXPECT_EQ(Order().front(), "E0");
  EXPECT_EQ(snap->cellIndex, 2);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200);
  EXPECT_FLOAT_EQ(content->sizeDelta().x, 500);

  // Popping while at the last position steps back one cell.
  snap->MoveToIndex(3);  // max index of 5 cells with 2 fitting
  snap->PopLayoutElement();
  Tick();
  EXPECT_EQ(Order().back(), "E3");
  EXPECT_EQ(snap->cellIndex, 2);
  EXPECT_FLOAT_EQ(content->sizeDelta().x, 400);
}

TEST_F(ScrollSnapTest, PoppingFromARowThatFitsKeepsTheFirstCell) {
  ScrollSnap* snap = MakeSnap<ScrollSnap>(2, 3, true);
  snap->PopLayoutElement();
  Tick();
  EXPECT_EQ(snap->cellIndex, 0);
  EXPECT_EQ(snap->LayoutElementCount(), 1);
  snap->PopLayoutElement();
  Tick();
  snap->PopLayoutElement();  // nothing left: nothing happens
  EXPECT_EQ(snap->LayoutElementCount(), 0);
  EXPECT_EQ(snap->cellIndex, 0);
  EXPECT_EQ(snap->CurrentIndex(), 0);
}

TEST_F(ScrollSnapTest, AMissingScrollViewIsAnErrorNotACrash) {
  lv::test::LogCapture log;
  auto* go = ImageBox("Alone", root, 0, 0, 100, 100)->gameObject();
  auto* snap = go->AddComponent<ScrollSnap>();
  Tick();
  EXPECT_TRUE(log.Contains("no scroll view"));
  snap->SnapToNext();
  Tick();
  EXPECT_EQ(snap->cellIndex, 0);
  EXPECT_FALSE(snap->isLerping);
}

// ---- vertical ---------------------------------------------------------------------------------

TEST_F(ScrollSnapTest, VerticalDragsPageDownTheColumn) {
  struct Case {
    float fingerDistance;  // along y; positive is up
    float step;
    int startingIndex;
    int expected;
  };
  const Case cases[] = {
      {40, 5, 0, 1},    // finger up 0.3 cells: the next cell
      {240, 5, 0, 3},   // 2.3 cells
      {-40, 5, 3, 2},   // finger down: back one
      {13, 5, 1, 1},    // 3%: back to the same cell
      {-30, 30, 2, 1},  // fast flick down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fingerDistance) + " from " + std::to_string(c.startingIndex));
    auto* snap = MakeSnap<ScrollSnapVertical>(8, 1, false, c.startingIndex);
    std::vector<int> released;
    snap->OnRelease += [&released](int index) { released.push_back(index); };
    ASSERT_FLOAT_EQ(content->anchoredPosition().y, kPitch * c.startingIndex);
    DragBy(1, c.fingerDistance, c.step);
    Glide(snap);
    EXPECT_EQ(snap->cellIndex, c.expected);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, kPitch * c.expected);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    EXPECT_EQ(released.size(), c.expected == c.startingIndex ? 0u : 1u);
    lv::engine::Object::DestroyImmediate(view->gameObject());
  }
}

TEST_F(ScrollSnapTest, VerticalRefreshReplacesTheStartingIndexAndDropsSubscribers) {
  auto* snap = MakeSnap<ScrollSnapVertical>(6, 2, false, 1);
  EXPECT_EQ(snap->cellIndex, 1);
  EXPECT_EQ(snap->Content(), content);
  int released = 0;
  snap->OnRelease += [&released](int) { ++released; };
  snap->OnLerpComplete += [] {};

  snap->RefreshData(3);
  EXPECT_EQ(snap->startingIndex, 3);
  EXPECT_EQ(snap->cellIndex, 3);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
  EXPECT_FLOAT_EQ(content->sizeDelta().y, 600);
  EXPECT_EQ(released, 0) << "subscribers were dropped before the jump";
  EXPECT_EQ(snap->OnLerpComplete.Count(), 0u);

  snap->RefreshData(-1);
  EXPECT_EQ(snap->startingIndex, 3);
}

TEST_F(ScrollSnapTest, VerticalWrapAroundShiftsTheOtherWay) {
  auto* snap = MakeSnap<ScrollSnapVertical>(5, 1, false, 4, true);
  snap->SnapToNext();
  Glide(snap);
  EXPECT_EQ(snap->cellIndex, 4);
  EXPECT_EQ(snap->CurrentIndex(), 0);
  EXPECT_EQ(Order(), (std::vector<std::string>{"E1", "E2", "E3", "E4", "E0"}));
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);

  snap->MoveToIndex(0);
  snap->SnapToPrev();
  Glide(snap);
  EXPECT_EQ(snap->cellIndex, 0);
  EXPECT_EQ(Order(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4"}));
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

}  // namespace
}  // namespace Lumaville
