// The screen-fitting components, RescaleToFit's choice of scale, the grid cell size, the recursive
// layout refresh, stepwise scrolling, the pointer-to-local conversion and the small image helpers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/screen_fit.hpp"
#include "core/screen_utils.hpp"
#include "core/scroll_rect_extension.hpp"
#include "core/ui_extensions.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "core/widget_fixture.hpp"
#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/screen.hpp"
#include "engine/tags.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector3;
namespace ui = lv::engine::ui;

using WidgetHelpersTest = test::WidgetFixture;

// ---- screen fitting -------------------------------------------------------------------------------

TEST_F(WidgetHelpersTest, ScreenFitShowsItsWidthOfWorldWithAFloor) {
  // The orthographic size is half the visible height, so the expected value is sizeInMeters *
  // height / width / 2, raised to minSize if smaller. For 1920 x 1080 and 40 that is 40 * 0.5625 /
  // 2 = 11.25; for 1080 x 1920 and 20 it is 17.78.
  struct Case {
    int width, height;
    float sizeInMeters, minSize, expected;
  };
  const Case cases[] = {
      {1920, 1080, 20, 10, 10},     // 5.625 raised to the minimum
      {1920, 1080, 40, 10, 11.25f},
      {1080, 1920, 20, 10, 17.777779f},  // portrait
      {1000, 1000, 5, 0, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.sizeInMeters));
    lv::engine::Screen::SetResolution(c.width, c.height);
    auto* go = lv::engine::GameObject::Create("Camera");
    auto* camera = go->AddComponent<lv::engine::Camera>();
    camera->SetOrthographic(true);
    auto* fit = go->AddComponent<ScreenFit>();
    fit->sizeInMeters = c.sizeInMeters;
    fit->minSize = c.minSize;
    // GetSize works before Start has run and does not need a camera to have been chosen yet.
    EXPECT_FLOAT_EQ(fit->GetSize(), c.expected);
    Tick();  // Start
    EXPECT_EQ(fit->targetCamera, camera) << "no main camera: the one on the object";
    EXPECT_FLOAT_EQ(camera->orthographicSize(), c.expected);
    // Removed at once so the next case starts without this camera and fitter.
    lv::engine::Object::DestroyImmediate(go);
  }
}

TEST_F(WidgetHelpersTest, ScreenFitPrefersTheMainCameraAndCanSizeARig) {
  lv::engine::Screen::SetResolution(1920, 1080);
  auto* mainGo = lv::engine::GameObject::Create("Main Camera");
  // The tag marks this as the main camera, which a fitter prefers over a camera on its own object.
  mainGo->SetTag(lv::engine::Tags::MainCamera);
  auto* mainCamera = mainGo->AddComponent<lv::engine::Camera>();

  auto* go = lv::engine::GameObject::Create("Fitter");
  auto* own = go->AddComponent<lv::engine::Camera>();
  auto* rig = go->AddComponent<lv::engine::VirtualCamera>();
  auto* plain = go->AddComponent<ScreenFit>();
  plain->sizeInMeters = 40;
  // Both fitters sit on the same object; useCinemachine alone decides whether one drives a camera
  // or the rig.
  auto* forRig = go->AddComponent<ScreenFit>();
  forRig->useCinemachine = true;
  forRig->sizeInMeters = 48;
  Tick();
  EXPECT_EQ(plain->targetCamera, mainCamera);
  EXPECT_FLOAT_EQ(mainCamera->orthographicSize(), 11.25f);
  // 5 is the size the camera had from the start, so neither fitter touched it.
  EXPECT_FLOAT_EQ(own->orthographicSize(), 5) << "the object's own camera is only the fallback";
  EXPECT_EQ(forRig->virtualCamera, rig);
  // 48 * 0.5625 / 2 = 13.5, the same formula as for a camera.
  EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 13.5f);
  EXPECT_EQ(forRig->targetCamera, nullptr) << "a rig fitter leaves cameras alone";

  // The editor's preview applies to the configured camera only while preview is on.
  plain->sizeInMeters = 80;
  plain->OnValidate();
  // Still the size for 40: without preview, OnValidate does not apply the new width.
  EXPECT_FLOAT_EQ(mainCamera->orthographicSize(), 11.25f);
  plain->preview = true;
  plain->OnValidate();
  // 80 * 0.5625 / 2 = 22.5.
  EXPECT_FLOAT_EQ(mainCamera->orthographicSize(), 22.5f);
}

TEST_F(WidgetHelpersTest, HorizontalScreenFitHasNoFloor) {
  lv::engine::Screen::SetResolution(1920, 1080);
  auto* go = lv::engine::GameObject::Create("Camera");
  auto* camera = go->AddComponent<lv::engine::Camera>();
  auto* fit = go->AddComponent<HorizontalScreenFit>();
  Tick();
  // The size for the default scene width: 10 * 0.5625 / 2 = 2.8125.
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 2.8125f);
  fit->sceneWidth = 1;
  // Changing sceneWidth is followed by an explicit Apply. The result, 1 * 0.5625 / 2 = 0.28125, is
  // kept however small it is.
  fit->Apply();
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 0.28125f);

  // Without any camera nothing happens.
  auto* alone = lv::engine::GameObject::Create("Nothing")->AddComponent<HorizontalScreenFit>();
  Tick();
  // The camera made above still exists, but it has no main-camera tag and sits on another object,
  // so it is not picked up.
  EXPECT_EQ(alone->targetCamera, nullptr);
}

// ---- RescaleToFit -----------------------------------------------------------------------------------

TEST_F(WidgetHelpersTest, RescaleToFitChoosesTheScaleByTheSideThatExceeds) {
  // With a padding of 30 taken once from each side length, the limits are 1000 - 30 = 970 and 600
  // - 30 = 570.
  lv::engine::RectTransform* border = Box("Border", root, 0, 0, 1000, 600);
  struct Case {
    float width, height;
    float expected;  // 0.8: the popup's own scale, kept
    bool warned;
  };
  const Case cases[] = {
      {500, 400, 0.8f, false},           // fits in 970 x 570
      {970, 570, 0.8f, false},           // exactly the limits
      {1200, 400, 970.f / 1200, true},   // only the width exceeds
      {500, 800, 570.f / 800, true},     // only the height exceeds
      {1200, 800, 970.f / 1200, true},   // both, wider than tall: the width decides (height still exceeds)
      {1000, 1200, 570.f / 1200, true},  // both, taller than wide
      {1100, 1100, 970.f / 1100, true},  // both, square: the width decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    lv::test::LogCapture log;
    lv::engine::RectTransform* popup = Box("Popup", root, 0, 0, c.width, c.height);
    // A scale other than 1 shows two things. The popup's unscaled size is what gets compared: 1200
    // * 0.8 = 960 would fit in 970, yet that case is rescaled. The new scale also replaces the old
    // one and is not multiplied by it: 970 / 1200 is about 0.81.
    popup->SetLocalScale({0.8f, 0.8f, 0.8f});
    UIExtensions::RescaleToFit(popup, border, 30, 30);
    EXPECT_EQ(popup->localScale(), Vector3(c.expected, c.expected, c.expected));
    // The message names the height, but the same text is logged when only the width exceeds.
    EXPECT_EQ(log.Contains("Since popup's content height is exceeding canvas's -> resizing."), c.warned);
    lv::engine::Object::DestroyImmediate(popup->gameObject());
  }
}

TEST_F(WidgetHelpersTest, RescaleToFitErrorsLeaveThePopupAlone) {
  // Far larger than any limit used here, so a scale still at 1 proves that the rescaling was
  // skipped.
  lv::engine::RectTransform* popup = Box("Popup", root, 0, 0, 2000, 2000);
  {
    lv::test::LogCapture log;
    UIExtensions::RescaleToFit(popup, nullptr, 30, 30);
    EXPECT_TRUE(log.Contains("Didn't rescale a rectTransform properly! (Popup)"));
    EXPECT_EQ(popup->localScale(), Vector3::one());
  }
  lv::engine::RectTransform* border = Box("Border", root, 0, 0, 1000, 600);
  // The paddings leave a width of 0, a width of -200 and a height of 0. A limit of exactly zero is
  // refused too, since it would scale the popup to nothing.
  for (auto [paddingX, paddingY] : {std::pair{1000.f, 30.f}, std::pair{1200.f, 30.f}, std::pair{30.f, 600.f}}) {
    // A new capture for each pair, so the count of one message does not add up over the loop.
    lv::test::LogCapture log;
    UIExtensions::RescaleToFit(popup, border, paddingX, paddingY);
    EXPECT_EQ(log.Count("Max size is lower than zero! -> Skipped rescaling..."), 1);
    EXPECT_EQ(popup->localScale(), Vector3::one());
  }
  UIExtensions::RescaleToFit(nullptr, border, 30, 30);  // nothing, no crash
}

TEST_F(WidgetHelpersTest, RescaleToFitWithoutABorderChangesNothing) {
  // As large as the canvas, so it would shrink if the canvas, less the padding, stood in for the
  // missing border. The scale stays at 1: there is no such fallback.
  lv::engine::RectTransform* popup = Box("Popup", root, 0, 0, 1000, 500);
  lv::test::LogCapture log;
  UIExtensions::RescaleToFit(popup, nullptr, 30, 30);
  EXPECT_TRUE(log.Contains("Didn't rescale a rectTransform properly! (Popup)"));
  EXPECT_EQ(popup->localScale(), Vector3::one());
}

// ---- layout ---------------------------------------------------------------------------------------

TEST_F(WidgetHelpersTest, SetGridSizeSharesTheRectangleAmongTheCells) {
  // The group's own 10 x 10 box plays no part; the cell size comes from the rectangle passed in.
  auto* grid = Box("Grid", root, 0, 0, 10, 10)->gameObject()->AddComponent<ui::GridLayoutGroup>();
  UILayoutGroupUtils::SetGridSize(grid, 2, 5, 20, 10, lv::engine::Rect(0, 0, 800, 400));
  // Across, five cells of 144 take 720 of the 800, which leaves four gaps of 20.
  EXPECT_EQ(grid->cellSize(), lv::engine::Vector2(144, 175));
  // The rectangle's offset of (10, 10) does not affect the cell size; only its width and height
  // count.
  UILayoutGroupUtils::SetGridSize(grid, 1, 1, 0, 50, lv::engine::Rect(10, 10, 300, 200));
  EXPECT_EQ(grid->cellSize(), lv::engine::Vector2(300, 200)) << "no spacing with one cell";

  lv::test::LogCapture log;
  UILayoutGroupUtils::SetGridSize(grid, 2, 0, 0, 0, lv::engine::Rect(0, 0, 800, 400));
  // With zero columns the call logs and leaves the size from the call before, so nothing is
  // divided by zero.
  EXPECT_EQ(grid->cellSize(), lv::engine::Vector2(300, 200));
  EXPECT_TRUE(log.Contains("SetGridSize needs at least one row and one column"));
}

// A horizontal group that notes when it lays out its children's widths.
class NotingGroup : public ui::HorizontalLayoutGroup {
 public:
  explicit NotingGroup(std::vector<std::string>* out) : out_(out) {}
  void SetLayoutHorizontal() override {
    // Noted before the base class does the work, so the list shows the order in which the groups
    // start their horizontal pass.
    out_->push_back(gameObject()->name());
    HorizontalLayoutGroup::SetLayoutHorizontal();
  }

 private:
  std::vector<std::string>* out_;
};

TEST_F(WidgetHelpersTest, TheRecursiveRefreshRebuildsInnerGroupsFirst) {
  std::vector<std::string> laidOut;
  lv::engine::RectTransform* outer = Box("Outer", root, 0, 0, 400, 100);
  outer->gameObject()->AddComponent<NotingGroup>(&laidOut);
  lv::engine::RectTransform* inner = Box("Inner", outer, 0, 0, 100, 100);
  inner->gameObject()->AddComponent<NotingGroup>(&laidOut);
  lv::engine::RectTransform* hidden = Box("Hidden", outer, 0, 0, 100, 100);
  hidden->gameObject()->AddComponent<NotingGroup>(&laidOut);
  // Inactive, so it must not appear in the order below although it has a group of its own.
  hidden->gameObject()->SetActive(false);
  Box("Leaf", inner, 0, 0, 10, 10);

  UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(outer->gameObject());
  // Inner is first rebuilt by itself. The rebuild of Outer then lays out Outer and goes down to
  // its children, which runs Inner a second time. Leaf has no group and leaves no entry.
  EXPECT_EQ(laidOut, (std::vector<std::string>{"Inner", "Outer", "Inner"}));

  laidOut.clear();
  UILayoutGroupUtils::RefreshLayoutGroupsImmediate(inner);
  // The plain refresh rebuilds from the given rectangle down and does not reach its parent.
  EXPECT_EQ(laidOut, std::vector<std::string>{"Inner"});
  // A null object is accepted and does nothing.
  UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(nullptr);
}

// ---- stepwise scrolling -------------------------------------------------------------------------------

class StepScrollTest : public test::WidgetFixture {
 protected:
  void SetUp() override {
    view = ImageBox("View", root, 0, 0, 100, 100)->gameObject()->AddComponent<ui::ScrollRect>();
    // Unrestricted movement keeps the view from pulling positions outside 0 to 1 back, which the
    // tests need for values such as 1.2 and 1.5.
    view->SetMovementType(ui::ScrollRect::MovementType::Unrestricted);
    // Content of 1100 in a view of 100 leaves 1000 pixels to scroll on each axis, so a step of 0.1
    // is 100 pixels.
    auto* content = Box("Content", view->transform(), 0, 0, 1100, 1100);
    view->SetContent(content);
  }
  ui::ScrollRect* view = nullptr;
};

TEST_F(StepScrollTest, TheEndTestRoundsToTwoDecimalsHalfToEven) {
  struct Case {
    float position;
    bool moves;
  };
  // 0.995 is 0.99500000477 as a float: it rounds to 1.00.
  const Case cases[] = {{0, true}, {0.5f, true}, {0.994f, true}, {0.995f, false}, {0.996f, false}, {1, false},
                        {1.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // 0.994 rounds to 0.99, below the end, and moves. 1.2 is already past the end and stays where
    // it is.
    view->SetHorizontalNormalizedPosition(c.position);
    // Read back from the view and not taken from the table, so the layout's own rounding does not
    // enter the comparison.
    const float before = view->horizontalNormalizedPosition();
    // Despite its name, the call raises the horizontal position, so its end is 1. It returns
    // whether it moved.
    EXPECT_EQ(ScrollRectExtension::TryScrollLeftScrollRect(view, 0.1f), c.moves);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), c.moves ? before + 0.1f : before, 1e-4);
  }
  // 0.125 and 0.375 are exact in binary, so these are true ties: 12.5 goes to 12 and 37.5 to 38.
  EXPECT_DOUBLE_EQ(ScrollRectExtension::RoundPosition(0.125f), 0.12);  // half to even
  EXPECT_DOUBLE_EQ(ScrollRectExtension::RoundPosition(0.375f), 0.38);
  // A missing view counts as not moved.
  EXPECT_FALSE(ScrollRectExtension::TryScrollLeftScrollRect(nullptr, 0.1f));
}

TEST_F(StepScrollTest, UpAndDownStopAtTheirEnds) {
  view->SetVerticalNormalizedPosition(0.5f);
  // Down lowers the vertical position, so its end is 0; up raises it toward 1.
  ScrollRectExtension::ScrollDownScrollRect(view, 0.2f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.3f, 1e-4);
  ScrollRectExtension::ScrollUpScrollRect(view, 0.6f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.9f, 1e-4);
  ScrollRectExtension::ScrollUpScrollRect(view, 0.6f);  // may overshoot; the view rebounds
  // The end is tested before the step and the step is not shortened: 0.9 is below 1, so the full
  // 0.6 is added.
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1.5f, 1e-4);
  ScrollRectExtension::ScrollUpScrollRect(view, 0.6f);
  // Now the position is past 1, so the same call does nothing.
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1.5f, 1e-4);

  view->SetVerticalNormalizedPosition(0.004f);  // rounds to 0.00
  ScrollRectExtension::ScrollDownScrollRect(view, 0.1f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.004f, 1e-4);
  view->SetVerticalNormalizedPosition(0.006f);
  ScrollRectExtension::ScrollDownScrollRect(view, 0.1f);
  // 0.006 rounds to 0.01, which is not yet the end, so the full step is taken: 0.006 - 0.1 =
  // -0.094.
  EXPECT_NEAR(view->verticalNormalizedPosition(), -0.094f, 1e-4);
}

// ---- small helpers ------------------------------------------------------------------------------------

TEST_F(WidgetHelpersTest, APointerPositionInARectanglesLocalSpace) {
  lv::engine::RectTransform* rect = Box("Target", root, 100, 50, 200, 100);
  // Changing the pivot keeps the anchored position, so the rectangle shifts around that point and
  // now spans 0 to 200 by 0 to 100 on screen.
  rect->SetPivot({0.5f, 0.5f});  // the pivot is now at (100, 50) on screen
  ui::PointerEventData data;
  data.position = {150, 80};
  lv::engine::Vector2 local;
  EXPECT_TRUE(ScreenUtils::TryGetLocalPointPosition(data, rect, local));
  // Local coordinates are measured from the pivot: 150 - 100 = 50 and 80 - 50 = 30.
  EXPECT_EQ(local, lv::engine::Vector2(50, 30));
  EXPECT_FALSE(ScreenUtils::TryGetLocalPointPosition(data, nullptr, local));
}

TEST_F(WidgetHelpersTest, ScrollContentToTopAndGrayscale) {
  lv::engine::RectTransform* content = Box("Content", root, 12, 340, 10, 10);
  UIExtension::ResetScrollContentToTop(content);
  // Only the vertical offset is cleared; the horizontal 12 is kept.
  EXPECT_EQ(content->anchoredPosition(), lv::engine::Vector2(12, 0));

  ui::Image* image = ImageBox("Icon", root, 0, 0, 10, 10);
  UIExtension::SetGrayscaleMaterial(image);
  // The material is identified by its resource path, so the check is a plain string comparison.
  EXPECT_EQ(image->material(), "Shaders/UIGrayscale");
}

}  // namespace
}  // namespace Lumaville
