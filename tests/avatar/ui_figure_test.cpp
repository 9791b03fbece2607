// A panel's figure: the size a frame holds at the figure's proportions, and the figure found under a
// panel and placed at the middle of its place, taking no taps.
#include "avatar/ui/ui_figure.hpp"

#include <gtest/gtest.h>

#include "avatar/avatar_templates.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar_fixture.hpp"
#include "engine/rect_transform.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

using lv::engine::Vector2;

TEST(UiFigureSize, TheFigureFillsOneSideOfItsFrameAndStaysInside) {
  struct Case {
    const char* name;
    Vector2 frame;
    Vector2 size;
  };
  // The sizes follow from the aspect, width over height, which the 131 by 200 row puts at about
  // 0.655. A frame of 640 by 300 is limited by its height: 300 * 0.655 is about 196 wide. A frame
  // of 200 by 600 is limited by its width: 200 / 0.655 is about 305 tall. Zero width gives zero
  // height too.
  const Case cases[] = {
      {"a square frame: as tall as it", {512, 512}, {512 * ui_figure::kFigureAspect, 512}},
      {"a wide frame: as tall as it", {640, 300}, {300 * ui_figure::kFigureAspect, 300}},
      {"a narrow frame: as wide as it", {200, 600}, {200, 200 / ui_figure::kFigureAspect}},
      {"a frame of the figure's shape: all of it", {131, 200}, {131, 200}},
      {"a frame of no size: no figure", {0, 400}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 size = ui_figure::SizeToFit(c.frame);
    // Half a unit of tolerance absorbs the rounding of the aspect, while the bounds below are far
    // tighter, so a figure may be slightly off in size but not stick out of its frame.
    EXPECT_NEAR(size.x, c.size.x, 0.5f);
    EXPECT_NEAR(size.y, c.size.y, 0.5f);
    EXPECT_LE(size.x, c.frame.x + 0.01f);
    EXPECT_LE(size.y, c.frame.y + 0.01f);
  }
}

// The figure sits two levels down, under Panel and Frame, so Fit has to search below the panel's
// direct children to find it.
class UiFigureTest : public LoaderFixture {
 protected:
  UiFigureTest() {
    panel_ = lv::engine::GameObject::Create("Panel");
    panel_->AddComponent<lv::engine::RectTransform>();
    lv::engine::GameObject* frame = lv::engine::GameObject::Create("Frame", panel_->transform());
    // The frame's 400 by 600 differs from the 262 by 400 handed to Fit, so the size checked later
    // can only come from the argument.
    frame->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({400, 600});
    lv::engine::GameObject* copy = lv::engine::GameObject::Create("AvatarUi", frame->transform());
    copy->AddComponent<lv::engine::RectTransform>();
    built_ = AvatarTemplates::BuildUiAvatar(copy, lv::engine::skeleton::SkeletonData::Parse(TemplateJson()));
  }
  lv::engine::GameObject* panel_ = nullptr;
  AvatarUiManager* built_ = nullptr;
};

TEST_F(UiFigureTest, TheFigureUnderThePanelIsFoundPlacedAndTakesNoTaps) {
  ASSERT_NE(built_, nullptr);
  // The reference is empty on the first pass and already holds the figure on the second, so the
  // loop covers both the search and the reuse.
  lv::engine::Ref<AvatarUiManager> known;
  for (const Vector2 pivot : {Vector2{0.5f, 0}, Vector2{0.5f, 0.5f}}) {
    // The figure is moved off centre before each pass, so the zero position expected below has to
    // be set by Fit.
    built_->SkeletonGraphic()->rectTransform()->SetAnchoredPosition({30, 40});
    EXPECT_EQ(ui_figure::Fit(panel_, known, {262, 400}, pivot, "Test"), built_);
    EXPECT_EQ(known.Get(), built_) << "the figure found is kept";
    const lv::engine::RectTransform* rect = built_->SkeletonGraphic()->rectTransform();
    EXPECT_EQ(rect->sizeDelta(), (Vector2{262, 400}));
    EXPECT_EQ(rect->pivot(), pivot);
    // With both anchors at the parent's middle and no offset, the figure's pivot lands exactly
    // there, whichever of the two pivots was asked for.
    EXPECT_EQ(rect->anchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->anchorMax(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_FALSE(built_->SkeletonGraphic()->raycastTarget()) << "the figure would take the taps of the buttons over it";
  }
}

TEST_F(UiFigureTest, APanelWithoutAFigureGetsNone) {
  lv::engine::Ref<AvatarUiManager> known;
  lv::engine::GameObject* empty = lv::engine::GameObject::Create("Empty");
  // A panel with no figure below it and a null panel give the same null result, so callers have
  // one case to handle.
  EXPECT_EQ(ui_figure::Fit(empty, known, {100, 100}, {0.5f, 0.5f}, "Test"), nullptr);
  EXPECT_EQ(ui_figure::Fit(nullptr, known, {100, 100}, {0.5f, 0.5f}, "Test"), nullptr);
  EXPECT_EQ(ui_figure::Make(nullptr), nullptr);
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
