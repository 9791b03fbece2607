/*
 * Checks what a screen point hits in the UI and how canvases map pixels to their own units. The
 * tests place widgets under root, then compare the names from HitsAt with the expected stack,
 * topmost first. Other checks read the canvas scale, rectangle conversions and sorting layer
 * values directly. Steps within a test build on each other: widgets, groups and scales set early
 * are still in force later, so statements cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

class Raycasts : public test::UiFixture {
 protected:
  // Keeps the order RaycastAll returns, so comparing with a list checks the stacking as well as
  // which widgets were hit.
  std::vector<std::string> HitsAt(Vector2 p) {
    std::vector<std::string> names;
    for (const RaycastResult& r : events->RaycastAll(p)) names.push_back(r.gameObject->name());
    return names;
  }
};

// The point (160, 160) lies in all three boxes: Back spans 0 to 500, Front 100 to 300 and Inner
// 150 to 200. A child is above its parent but below the parent's next sibling, which gives Front,
// Inner, Back.
TEST_F(Raycasts, HitsAreTopMostFirstByCanvasOrderThenHierarchy) {
  Image* back = ImageBox("Back", root, 0, 0, 500, 500);
  ImageBox("Front", root, 100, 100, 200, 200);
  ImageBox("Inner", back->transform(), 150, 150, 50, 50);  // under Back, drawn before Front
  EXPECT_EQ(HitsAt({160, 160}), (std::vector<std::string>{"Front", "Inner", "Back"}));

  // A canvas with a higher sorting order is above; a lower one below.
  Canvas* popup = MakeCanvas("Popup", 5);
  ImageBox("PopupPanel", popup->transform(), 0, 0, 1000, 500);
  Canvas* hud = MakeCanvas("Hud", -1);
  ImageBox("HudPanel", hud->transform(), 0, 0, 1000, 500);
  EXPECT_EQ(HitsAt({160, 160}), (std::vector<std::string>{"PopupPanel", "Front", "Inner", "Back", "HudPanel"}));

  // A higher sorting layer outranks any order.
  hud->SetSortingLayerName("UI");
  // Hud still has order -1 against Popup's 5, so only its layer can have put it first.
  EXPECT_EQ(HitsAt({160, 160}).front(), "HudPanel");

  // Same sorting: the canvas later in the hierarchy is on top.
  hud->SetSortingLayerName("Default");
  // The orders now tie at 5, which leaves the hierarchy to decide; Hud was made after Popup.
  hud->SetSortingOrder(5);
  EXPECT_EQ(HitsAt({160, 160}).front(), "HudPanel");
  const std::vector<RaycastResult> hits = events->RaycastAll({160, 160});
  // The index counts through the whole sorted list, across canvases, and does not restart for each
  // one.
  for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].index, static_cast<int>(i));
}

TEST_F(Raycasts, NestedCanvasesSortByTheirOwnOrderOnlyWithOverrideSorting) {
  RectTransform* panel = Box("Panel", root, 0, 0, 1000, 500);
  auto* nested = panel->gameObject()->AddComponent<Canvas>();
  // The order is stored but has no effect until override sorting is on. Until then the nested
  // canvas keeps its place in the hierarchy, below After.
  nested->SetSortingOrder(50);
  ImageBox("InNested", panel, 0, 0, 100, 100);
  ImageBox("After", root, 0, 0, 100, 100);
  EXPECT_EQ(HitsAt({50, 50}), (std::vector<std::string>{"After", "InNested"})) << "no override: hierarchy order";
  nested->SetOverrideSorting(true);
  EXPECT_EQ(HitsAt({50, 50}), (std::vector<std::string>{"InNested", "After"}));
  // Widgets of a disabled nested canvas do not fall back to the canvas that encloses it.
  nested->SetEnabled(false);
  EXPECT_EQ(HitsAt({50, 50}), (std::vector<std::string>{"After"})) << "a disabled canvas hides its widgets";
}

TEST_F(Raycasts, TargetsActiveStateGroupsAndMasksDecideWhatIsHit) {
  RectTransform* panel = Box("Panel", root, 0, 0, 400, 400);
  Image* a = ImageBox("A", panel, 0, 0, 100, 100);
  Image* b = ImageBox("B", panel, 0, 0, 100, 100);
  auto* label = Box("Label", panel, 0, 0, 100, 100)->gameObject()->AddComponent<Text>();
  EXPECT_EQ(HitsAt({10, 10}), (std::vector<std::string>{"Label", "B", "A"}));

  // Label drops out through its target flag and B through its disabled component, while both
  // objects stay active. The next step removes B by deactivating its object instead.
  label->SetRaycastTarget(false);
  b->SetEnabled(false);
  EXPECT_EQ(HitsAt({10, 10}), (std::vector<std::string>{"A"}));
  b->SetEnabled(true);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(HitsAt({10, 10}), (std::vector<std::string>{"A"}));
  b->gameObject()->SetActive(true);

  // An invisible colour still takes hits: only the target flag and blocking groups matter.
  b->SetColor(Color::clear());
  EXPECT_EQ(HitsAt({10, 10}), (std::vector<std::string>{"B", "A"}));

  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  // The group sits on the panel and so covers both A and B; Label is already out through its own
  // flag.
  group->SetBlocksRaycasts(false);
  EXPECT_TRUE(HitsAt({10, 10}).empty());
  auto* inner = a->gameObject()->AddComponent<CanvasGroup>();
  // This cuts A off from the panel's group, so A is hit again while B stays blocked.
  inner->SetIgnoreParentGroups(true);
  EXPECT_EQ(HitsAt({10, 10}), (std::vector<std::string>{"A"})) << "a group ignoring its parents";
  group->SetBlocksRaycasts(true);
  // Alpha and blocking are independent: B and A are hit at alpha 0, while Label, under the same
  // group, counts as invisible.
  group->SetAlpha(0);
  EXPECT_EQ(HitsAt({10, 10}).size(), 2u) << "alpha 0 still blocks";
  EXPECT_FALSE(label->IsVisible());
  EXPECT_EQ(label->VisibleAlpha(), 0);
  EXPECT_TRUE(a->IsVisible()) << "a group that ignores its parents ignores their alpha too";

  // A mask clips hits to its rectangle.
  RectTransform* viewport = Box("Viewport", root, 500, 0, 100, 100);
  viewport->gameObject()->AddComponent<Image>();
  auto* mask = viewport->gameObject()->AddComponent<Mask>();
  // Item is placed relative to the viewport, so on screen it covers x 550 to 750 and y 50 to 250,
  // while the viewport covers 500 to 600 and 0 to 100. (580, 80) is in both; (680, 120) is in Item
  // alone, so only the mask can keep it from being hit.
  ImageBox("Item", viewport, 50, 50, 200, 200);
  EXPECT_EQ(HitsAt({580, 80}), (std::vector<std::string>{"Item", "Viewport"}));
  EXPECT_TRUE(HitsAt({680, 120}).empty()) << "outside the mask";
  mask->SetEnabled(false);
  EXPECT_EQ(HitsAt({680, 120}), (std::vector<std::string>{"Item"}));

  // A graphic turned away from the screen is left out unless the raycaster is told otherwise.
  Image* flipped = ImageBox("Flipped", root, 700, 300, 100, 100);
  // A half turn about a centred pivot leaves the rectangle covering the same area, so the two
  // results below differ only by the way it faces.
  flipped->rectTransform()->SetPivot({0.5f, 0.5f});
  flipped->rectTransform()->SetLocalEulerAngles({0, 180, 0});
  EXPECT_TRUE(HitsAt({700, 300}).empty());
  canvas->GetComponent<GraphicRaycaster>()->SetIgnoreReversedGraphics(false);
  EXPECT_EQ(HitsAt({700, 300}), (std::vector<std::string>{"Flipped"}));
}

TEST_F(Raycasts, TheCanvasCoversTheScreenAtItsScale) {
  EXPECT_TRUE(root->rect().size() == Vector2(1000, 500));
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({2000, 1000});
  // Width and height agree, 1000 / 2000 and 500 / 1000, so this result does not depend on how the
  // two are weighted.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_TRUE(root->rect().size() == Vector2(2000, 1000)) << "canvas units: screen size / scale";

  // A pixel maps to two canvas units.
  Image* box = ImageBox("Box", root, 200, 100, 100, 100);  // canvas units from the lower left
  // At scale 0.5 the pixel (125, 75) is the canvas point (250, 150), which is (50, 50) from the
  // box's lower left corner at (200, 100).
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box->rectTransform(), {125, 75}, nullptr, local));
  EXPECT_TRUE(local == Vector2(50, 50)) << local;
  EXPECT_EQ(HitsAt({125, 75}), (std::vector<std::string>{"Box"}));
  // Pixel 99 is canvas unit 198, just left of the box's edge at 200.
  EXPECT_TRUE(HitsAt({99, 75}).empty());
  Vector3 corners[4];
  RectTransformUtility::GetWorldCorners(box->rectTransform(), corners);
  // Corner 2 is the upper right one. World positions on this canvas are in pixels: (300, 200)
  // units times 0.5.
  EXPECT_TRUE(Vector3(corners[2]) == Vector3(150, 100, 0)) << corners[2];

  // The screen changes size: the canvas follows at the next pass.
  Canvas::SetScreenSizeSource([] { return Vector2{500, 500}; });
  Canvas::ForceUpdateCanvases();
  // Width now gives 500 / 2000 = 0.25 and height 500 / 1000 = 0.5. The expected scale is the width
  // ratio alone, since no match value was set and the default leans fully on width. The root then
  // measures 500 / 0.25 = 2000 units each way.
  EXPECT_NEAR(canvas->scaleFactor(), std::pow(2.f, std::log2(0.25f)), 1e-6f);
  EXPECT_TRUE(root->rect().size() == Vector2(2000, 2000));
}

TEST_F(Raycasts, ScalerModesPickTheirScale) {
  using Mode = CanvasScaler::ScreenMatchMode;
  struct Case {
    Vector2 screen;
    Mode mode;
    float match;
    float expected;
  };
  // Against the 800 by 600 reference, a 1600 by 600 screen has a width ratio of 2 and a height
  // ratio of 1. Match blends their logarithms, so 0.5 gives the geometric mean, sqrt(2), and not
  // 1.5. Expand takes the smaller ratio and Shrink the larger.
  const Case cases[] = {
      {{1600, 600}, Mode::MatchWidthOrHeight, 0, 2},    {{1600, 600}, Mode::MatchWidthOrHeight, 1, 1},
      {{1600, 600}, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(2.f)},
      {{1600, 600}, Mode::Expand, 0, 1},                {{1600, 600}, Mode::Shrink, 0, 2},
      {{0, 600}, Mode::MatchWidthOrHeight, 0, 1},       // no screen: no scaling
  };
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({800, 600});
  // ScaleFor takes the screen size as an argument, so the cases need no change of screen and no
  // canvas pass.
  for (const Case& c : cases) {
    scaler->SetScreenMatchMode(c.mode);
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler->ScaleFor(c.screen), c.expected, 1e-5f) << c.screen << " " << c.match;
  }
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  scaler->SetScaleFactor(1.5f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  // Disabling the scaler puts the canvas back to 1 and does not leave 1.5 in force.
  scaler->SetEnabled(false);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);

  test::LogCapture log;
  // Zero is refused with a message and the old scale stays; the canvas size is the screen size
  // divided by the scale.
  canvas->SetScaleFactor(0);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  EXPECT_TRUE(log.Contains("positive"));
}

TEST_F(Raycasts, WorldSpaceCanvasesNeedACameraProjection) {
  canvas->SetRenderMode(RenderMode::WorldSpace);
  root->SetSizeDelta({10, 10});
  root->SetPosition({0, 0, 5});
  Vector2 local;
  // Without a camera the screen point is taken in the screen plane and projected along depth.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(root, {2, 3}, nullptr, local));
  // The projection runs parallel to the depth axis, so the canvas's distance of 5 does not alter
  // the local point.
  EXPECT_TRUE(local == Vector2(2, 3));

  // A rotated rectangle seen edge-on cannot be hit.
  root->SetRotation(Quaternion::Euler(0, 90, 0));
  // After a quarter turn about y the plane contains the depth direction, so the projection has no
  // single crossing point and the call returns false.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(root, {2, 3}, nullptr, local));
  EXPECT_FALSE(RectTransformUtility::HasCameraProjection());
}

TEST_F(Raycasts, UnknownSortingLayersSortAsDefaultWithAWarning) {
  test::LogCapture log;
  canvas->SetSortingLayerName("Nope");
  EXPECT_TRUE(log.Contains("unknown sorting layer 'Nope'"));
  EXPECT_EQ(canvas->sortingLayerValue(), 0);
  SortingLayers::SetLayers({"Back", "UI"});
  // Default is put in front when the given list lacks it. A layer's value is its index in the
  // result, so UI becomes 2.
  EXPECT_EQ(SortingLayers::Layers(), (std::vector<std::string>{"Default", "Back", "UI"}));
  EXPECT_EQ(SortingLayers::ValueOf("UI"), 2);
  // The layer list is static and outlives this test, so it is set back to hold the UI layer that
  // the hierarchy test names.
  SortingLayers::SetLayers({"Default", "UI"});
}

}  // namespace
}  // namespace lv::engine::ui
