/*
 * Feeds scripted pointer positions to the fixture's event system and checks what reaches the
 * widgets: which object is told, in what order, with which positions and deltas. Recorder and
 * HoverRecorder append one line per event to the log they are given, and the tests compare the
 * whole log, so an extra, missing or reordered event fails like a wrong one. The Scrolling tests
 * send similar input to a ScrollRect and read the result from the content's anchored position, the
 * velocity and the listeners. Work that the scroll view leaves to the frame shows up after Tick.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/pointer_hover.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

// Stream formatting drops the decimals of whole floats, so {10, 10} gives "10,10"; the expected
// lines depend on that.
std::string Fmt(Vector2 v) {
  std::ostringstream os;
  os << v.x << "," << v.y;
  return os.str();
}

// Records every pointer event it receives, with the positions it is given.
class Recorder : public Cloneable<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
 public:
  explicit Recorder(std::vector<std::string>* out = nullptr) : out_(out) {}
  void OnPointerDown(PointerEventData& e) override { Note("down " + Fmt(e.position)); }
  void OnPointerUp(PointerEventData& e) override { Note("up " + Fmt(e.position)); }
  void OnPointerClick(PointerEventData& e) override { Note("click " + Fmt(e.position)); }
  // Logs the press position, unlike the down, up and click lines, which log the current one.
  void OnInitializePotentialDrag(PointerEventData& e) override { Note("init " + Fmt(e.pressPosition)); }
  void OnBeginDrag(PointerEventData& e) override {
    Note("begin " + Fmt(e.position) + " from " + Fmt(e.pressPosition) + " delta " + Fmt(e.delta));
  }
  void OnDrag(PointerEventData& e) override { Note("drag " + Fmt(e.position) + " delta " + Fmt(e.delta)); }
  void OnEndDrag(PointerEventData& e) override {
    // The suffix tells whether the event carries a press camera; the drags below expect "nocam".
    Note("end " + Fmt(e.position) + " from " + Fmt(e.pressPosition) + (e.pressEventCamera() ? " cam" : " nocam"));
  }
  void OnDrop(PointerEventData& e) override { Note("drop " + Fmt(e.position)); }

 private:
  // The object's name goes in front so that several recorders can share one log and still be told
  // apart. With a null log the event is dropped.
  void Note(const std::string& s) {
    if (out_) out_->push_back(gameObject()->name() + ": " + s);
  }
  // Borrowed, not owned: the vector has to outlive the component.
  std::vector<std::string>* out_;
};

class Drags : public test::UiFixture {};

// Records the pointer entering and leaving it.
class HoverRecorder : public Cloneable<HoverRecorder>, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  explicit HoverRecorder(std::vector<std::string>* out = nullptr) : out_(out) {}
  void OnPointerEnter(PointerEventData& e) override {
    if (out_) out_->push_back(gameObject()->name() + ": enter " + Fmt(e.position));
  }
  void OnPointerExit(PointerEventData& e) override {
    if (out_) out_->push_back(gameObject()->name() + ": exit " + Fmt(e.position));
  }

 private:
  std::vector<std::string>* out_;
};

// Hovering follows the object hit and its parents. Row has no image of its own, so it is entered
// and left through A and B. Parents are entered before children and left after them.
TEST_F(Drags, AHeldPointerEntersAndLeavesTheWidgetsItIsDraggedOverAndTheirParents) {
  RectTransform* row = Box("Row", root, 0, 0, 400, 100);
  row->gameObject()->AddComponent<HoverRecorder>(&log);
  ImageBox("A", row, 0, 0, 100, 100)->gameObject()->AddComponent<HoverRecorder>(&log);
  ImageBox("B", row, 200, 0, 100, 100)->gameObject()->AddComponent<HoverRecorder>(&log);
  events->PointerMove({50, 50});
  EXPECT_TRUE(log.empty()) << "a pointer that is not held is over nothing";
  events->PointerDown({50, 50});
  events->PointerMove({60, 50});
  // A is left and B entered, but Row is the parent of both and gets neither an exit nor a second
  // enter.
  events->PointerMove({250, 50});
  // x 150 lies inside Row's 0 to 400 but between A (0 to 100) and B (200 to 300). No image is hit,
  // so Row is left along with B.
  events->PointerMove({150, 50});
  events->PointerMove({250, 60});
  // The release ends the hover too, child first, although the pointer is still over B.
  events->PointerUp({250, 60});
  EXPECT_EQ(log, (test::Lines{
                     "Row: enter 50,50",
                     "A: enter 50,50",
                     "A: exit 250,50",
                     "B: enter 250,50",
                     "B: exit 150,50",
                     "Row: exit 150,50",
                     "Row: enter 250,60",
                     "B: enter 250,60",
                     "B: exit 250,60",
                     "Row: exit 250,60",
                 }));
}

TEST_F(Drags, ADragSendsBeginDragAndEndWithPositionsAndDeltas) {
  Image* handle = ImageBox("Handle", root, 0, 0, 100, 100);
  handle->gameObject()->AddComponent<Recorder>(&log);
  events->PointerDown({10, 10});
  events->PointerMove({15, 10});  // within the drag threshold
  // Now 20 from the press, which starts the drag. Begin and the first drag are both sent for this
  // one move. Their delta is 30 - 15 = 15, counted from the previous move even though that move
  // raised no event.
  events->PointerMove({30, 10});
  events->PointerMove({30, 40});
  // A release at the last position adds no further drag. After a drag there is no click: the order
  // is up, drop, end, and the drop goes to Handle itself because it lies under the pointer.
  events->PointerUp({30, 40});
  EXPECT_EQ(log, (test::Lines{
                     "Handle: down 10,10",
                     "Handle: init 10,10",
                     "Handle: begin 30,10 from 10,10 delta 15,0",
                     "Handle: drag 30,10 delta 15,0",
                     "Handle: drag 30,40 delta 0,30",
                     "Handle: up 30,40",
                     "Handle: drop 30,40",
                     "Handle: end 30,40 from 10,10 nocam",
                 }));

  // Without moving past the threshold it is a click.
  log.clear();
  // Drag sends the press and the release itself. The pointer travels 5 on each axis, about 7.1 in
  // all, and that still counts as a click.
  events->Drag({50, 50}, {55, 55}, 3);
  EXPECT_EQ(log, (test::Lines{"Handle: down 50,50", "Handle: init 50,50", "Handle: up 55,55", "Handle: click 55,55"}));
}

// The button takes the press, so List logs no down or up, yet List is prepared for a drag from the
// start as the closest parent that handles one.
TEST_F(Drags, TheNearestDragHandlerAboveTakesOverFromAPressedButton) {
  RectTransform* list = Box("List", root, 0, 0, 400, 400);
  list->gameObject()->AddComponent<Recorder>(&log);
  Image* image = ImageBox("Button", list, 0, 0, 100, 100);
  auto* button = image->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  events->PointerDown({50, 50});
  EXPECT_TRUE(button->IsPressed());
  events->PointerMove({50, 90});
  EXPECT_FALSE(button->IsPressed()) << "the drag released the button";
  // Releasing at a new point first sends the missing movement as a drag, 95 - 90 = 5, before drop
  // and end. The point is still within the button's height of 100, so it is the cancelled press,
  // not the position, that prevents the click.
  events->PointerUp({50, 95});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log, (test::Lines{"List: init 50,50", "List: begin 50,90 from 50,50 delta 0,40", "List: drag 50,90 delta 0,40",
                              "List: drag 50,95 delta 0,5", "List: drop 50,95", "List: end 50,95 from 50,50 nocam"}));
}

// The second argument is the pointer's id. Pointer 0 drags A while pointer 1 holds B without
// moving; the drag must not cancel the other press, so B still gets its click.
TEST_F(Drags, PointersAreTrackedApart) {
  Image* a = ImageBox("A", root, 0, 0, 100, 100);
  Image* b = ImageBox("B", root, 200, 0, 100, 100);
  a->gameObject()->AddComponent<Recorder>(&log);
  b->gameObject()->AddComponent<Recorder>(&log);
  events->PointerDown({10, 10}, 0);
  events->PointerDown({210, 10}, 1);
  events->PointerMove({10, 60}, 0);
  events->PointerUp({210, 10}, 1);
  events->PointerUp({10, 60}, 0);
  EXPECT_EQ(log, (test::Lines{"A: down 10,10", "A: init 10,10", "B: down 210,10", "B: init 210,10",
                              "A: begin 10,60 from 10,10 delta 0,50", "A: drag 10,60 delta 0,50", "B: up 210,10",
                              "B: click 210,10", "A: up 10,60", "A: drop 10,60", "A: end 10,60 from 10,10 nocam"}));
  EXPECT_FALSE(events->IsPointerDown(0));
  EXPECT_FALSE(events->IsPointerDown(1));
}

// With the content's anchors and pivot at its top left, its anchored y is the distance scrolled
// down: 0 at the top, 1000 - 200 = 800 at the bottom. The view covers x 100 to 300 and y 0 to 200
// on the canvas, which is why the pointer positions below use x 200.
class Scrolling : public test::UiFixture {
 protected:
  // A 200 x 200 view over a 200 x 1000 column of content anchored at its top.
  void SetUp() override {
    RectTransform* view = ImageBox("Scroll View", root, 100, 0, 200, 200)->rectTransform();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    viewport = Box("Viewport", view, 0, 0, 200, 200);
    viewport->gameObject()->AddComponent<Image>();
    viewport->gameObject()->AddComponent<Mask>();
    content = Box("Content", viewport, 0, 0, 200, 1000);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p); });
    scroll->onBeginDrag.AddListener([this](const PointerEventData& e) { log.push_back("begin " + Fmt(e.position)); });
    scroll->onEndDrag.AddListener([this](const PointerEventData& e) { log.push_back("end " + Fmt(e.position)); });
    // Runs a first frame before the test body. It must leave positions empty, since the first test
    // counts the reports from there.
    Tick();
  }

  ScrollRect* scroll = nullptr;
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  std::vector<Vector2> positions;
};

TEST_F(Scrolling, NormalisedPositionsRunFromBottomToTop) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "at the top";
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-6f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  // (1 - 0.25) * 800 = 600.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
  EXPECT_TRUE(positions.empty()) << "reported in the frame's LateUpdate";
  Tick();
  // Two positions were set before this frame, but one report arrives, holding the last of them.
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_NEAR(positions[0].y, 0.25f, 1e-6f);
  Tick();
  EXPECT_EQ(positions.size(), 1u) << "nothing moved";

  // Content no taller than the view counts as the view's size: nothing is hidden, the position
  // reads 0.
  content->SetSizeDelta({200, 150});
  content->SetAnchoredPosition({0, 0});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  // The content is exactly as wide as the view, 200, so the same rule gives 0 here.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(Scrolling, DraggingMovesTheContentAndLeavesItWithMomentum) {
  events->PointerDown({200, 50});
  // The pointer visits 70, 90, 110, 130 and 150, with a frame after each move.
  for (int i = 1; i <= 5; ++i) {
    events->PointerMove({200, 50.f + 20 * i});
    Tick();
  }
  EXPECT_TRUE(scroll->dragging());
  // The drag begins at 70, not at the press at 50, so the content has moved 150 - 70 = 80 rather
  // than 100.
  EXPECT_NEAR(content->anchoredPosition().y, 80, 1e-3f) << "content follows the pointer from where the drag began";
  events->PointerUp({200, 150});
  EXPECT_FALSE(scroll->dragging());
  EXPECT_EQ(log, (test::Lines{"begin 200,70", "end 200,150"}));
  EXPECT_GT(scroll->velocity().y, 0);
  const float released = content->anchoredPosition().y;
  Tick();
  EXPECT_GT(content->anchoredPosition().y, released) << "it keeps moving";
  EXPECT_FALSE(positions.empty());

  // A new press stops it.
  events->PointerDown({200, 50});
  EXPECT_TRUE(scroll->velocity() == Vector2::zero());
  events->PointerUp({200, 50});
  // StopMovement has to cancel this speed before a frame applies it, so the position read next
  // must survive the Tick.
  scroll->SetVelocity({0, 500});
  scroll->StopMovement();
  const float stopped = content->anchoredPosition().y;
  Tick();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, stopped);
}

TEST_F(Scrolling, ElasticEdgesPullBackAndClampedEdgesHold) {
  // Without inertia, the motion after the release comes from the elastic pull alone.
  scroll->SetInertia(false);
  events->Drag({200, 150}, {200, 50}, 5);  // pull the top edge down, past the end
  EXPECT_LT(content->anchoredPosition().y, 0);
  // The pointer travels from 150 to 50, hence the bound of -100. A negative y means the content's
  // top edge hangs below the view's.
  EXPECT_GT(content->anchoredPosition().y, -100) << "rubber-banded: less than the pointer moved";
  for (int i = 0; i < 120; ++i) Tick();
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f) << "back at the edge";

  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  events->Drag({200, 150}, {200, 50}, 5);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  // Travels 1900 up, well beyond the 800 that can be scrolled and far outside the view; the clamp
  // holds the content at its bottom edge.
  events->Drag({200, 50}, {200, 1950}, 5);
  EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
}

TEST_F(Scrolling, ItemsScrolledOutOfTheViewCannotBeTapped) {
  auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Neither stretching nor controlling the height keeps each item at 100, so ten items fill the
  // content's 1000 and item i starts 100 * i below the top.
  column->SetChildForceExpandHeight(false);
  column->SetChildControlHeight(false);
  std::vector<Button*> buttons;
  for (int i = 0; i < 10; ++i) {
    Image* item = ImageBox("Item" + std::to_string(i), content, 0, 0, 200, 100);
    buttons.push_back(item->gameObject()->AddComponent<Button>());
  }
  // Places the items now; the click that follows does not wait for a frame.
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_EQ(events->Click({200, 150}).Get(), buttons[0]->gameObject());
  EXPECT_EQ(events->ClickObject(buttons[5]->gameObject()), nullptr) << "below the view: masked";
  scroll->SetVerticalNormalizedPosition(0.5f);  // 400 down: items 4 and 5 in view
  EXPECT_EQ(events->ClickObject(buttons[5]->gameObject()).Get(), buttons[5]->gameObject());
  // The view now shows 400 to 600 of the column. y 150 is in its upper half, which is item 4; the
  // same point hit item 0 before.
  EXPECT_EQ(events->Click({200, 150}).Get(), buttons[4]->gameObject());
}

}  // namespace
}  // namespace lv::engine::ui
