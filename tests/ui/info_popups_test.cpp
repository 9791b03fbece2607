// The tooltip popup's keys and texts in both languages, the more-info popup's placement beside its
// target, and the fading popup's input block and fade-out call.
#include "ui/popups/ui_tool_tip_popup.hpp"

#include <gtest/gtest.h>

#include "engine/screen.hpp"
#include "popup_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;
using lv::engine::Vector2;
using Pivot = UIMoreInfoPopup::Pivot;

class InfoPopupsTest : public test::PopupFixture {};

TEST_F(InfoPopupsTest, ATooltipShowsTheTextOfItsThreeDigitKeyInEitherLanguage) {
  UiToolTipPopup tooltip;
  tooltip.Build(canvasRect);
  tooltip.Init();
  // The number is padded with zeros to three digits, hence 001 and 073, while 120 below stands as
  // it is.
  EXPECT_EQ(UiToolTipPopup::TooltipKey(TooltipType::CreateCharacter), "tooltip001");
  EXPECT_EQ(UiToolTipPopup::TooltipKey(TooltipType::Travel), "tooltip006");
  EXPECT_EQ(UiToolTipPopup::TooltipKey(TooltipType::sectionevent00057), "tooltip073");
  for (const SystemLanguage l : test::kBothLanguages) {
    UseLanguage(l);
    for (int id = 0; id < kTooltipTypeCount; ++id) {
      const std::string key = UiToolTipPopup::TooltipKey(static_cast<TooltipType>(id));
      SCOPED_TRACE(key);
      tooltip.SetData(static_cast<TooltipType>(id));
      EXPECT_TRUE(tooltip.IsShowing());
      // A key without a text is shown in square brackets, so a message that differs from the
      // bracketed key means a text was found in the language in use.
      EXPECT_NE(tooltip.message->text(), "[" + key + "]") << "every tooltip has a text";
    }
    tooltip.SetData(TooltipType::CreateCharacter);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // check.
    EXPECT_EQ(tooltip.message->text().rfind(l == SystemLanguage::Thai ? "สร้างตัวละคร" : "Create your character", 0), 0u);
  }
  // 120 lies past the last tooltip type. It shows what a missing text looks like and so gives the
  // comparison in the loop its meaning.
  tooltip.SetData(static_cast<TooltipType>(120));
  EXPECT_EQ(tooltip.message->text(), "[tooltip120]");
  ASSERT_TRUE(tooltip.closeButton->Click());
  EXPECT_FALSE(tooltip.IsShowing());
}

// On a 1000 x 500 canvas whose safe area starts at its corner, one box target per case.
TEST_F(InfoPopupsTest, TheMoreInfoPopupStandsBesideItsTargetOnTheSideThatFits) {
  lv::engine::Screen::SetResolution(1000, 500);
  lv::engine::ui::Canvas::SetScreenSizeSource([] { return Vector2{1000, 500}; });
  // Makes the canvas take the new size before the popup is built on it.
  lv::engine::ui::Canvas::ForceUpdateCanvases();
  auto* safe = PopupParts::Fill("SafeArea", canvasRect);
  UIMoreInfoPopup info;
  info.Build(safe, canvasRect, safe);
  // The cases below are worked out for this 300 x 200 popup.
  info.popupTransform->SetSizeDelta({300, 200});
  struct Case {
    const char* name;
    Vector2 targetAt;  // the target's lower-left corner
    Vector2 targetSize;
    Pivot asked;
    Vector2 pivot;     // the popup's pivot after placement
    Vector2 position;
  };
  // Take x for LeftTop, where the popup's right edge meets the target's left. At 500 it spans 200
  // to 500 and fits. At 100 it would start at -200, so pivot x becomes 0 and it stands at the
  // target's right edge, 100 + 100 = 200. At 290 it starts at -10, which is still accepted. When
  // neither side fits, it goes to the canvas centre, (500, 250).
  const Case cases[] = {
      {"fits where asked", {500, 100}, {100, 50}, Pivot::LeftTop, {1, 1}, {500, 150}},
      {"near the left edge flips right", {100, 100}, {100, 50}, Pivot::LeftTop, {0, 1}, {200, 150}},
      {"above the top flips down", {500, 250}, {100, 240}, Pivot::RightTop, {0, 0}, {600, 250}},
      {"fits nowhere: centred", {50, 300}, {900, 100}, Pivot::LeftTop, {0.5f, 0.5f}, {500, 250}},
      {"the left limit lets it reach past the edge", {290, 100}, {100, 50}, Pivot::LeftTop, {1, 1}, {290, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* target = PopupParts::Rect(c.name, canvasRect, c.targetSize);
    // With anchors and pivot at zero, the anchored position is the target's lower-left corner
    // measured from the canvas's own.
    target->SetAnchorMin({0, 0});
    target->SetAnchorMax({0, 0});
    target->SetPivot({0, 0});
    target->SetAnchoredPosition(c.targetAt);
    // One popup serves the cases in turn, so a pivot left over from the case before would show up
    // as a failure.
    info.SetInfo("Title", "Text", c.asked, target);
    EXPECT_TRUE(info.IsShowing());
    EXPECT_EQ(info.popupTransform->pivot(), c.pivot);
    EXPECT_EQ(info.popupTransform->anchoredPosition(), c.position);
  }
  // The size source is static and would reach later tests. The checks above are EXPECTs, so a
  // failed one does not skip this line.
  lv::engine::ui::Canvas::SetScreenSizeSource(nullptr);
}

TEST_F(InfoPopupsTest, TheFlippedPivotMirrorsEachAxisThatDidNotFit) {
  // The first flag tells whether the horizontal axis fitted, the second the vertical one. With
  // false and true, Left turns to Right and Top stays; CenterScreen has no opposite and comes back
  // unchanged.
  EXPECT_EQ(UIMoreInfoPopup::FindNewTargetPivot(false, true, Pivot::LeftTop), Pivot::RightTop);
  EXPECT_EQ(UIMoreInfoPopup::FindNewTargetPivot(true, false, Pivot::RightTop), Pivot::RightBottom);
  EXPECT_EQ(UIMoreInfoPopup::FindNewTargetPivot(false, false, Pivot::LeftBottom), Pivot::RightTop);
  EXPECT_EQ(UIMoreInfoPopup::FindNewTargetPivot(false, false, Pivot::CenterScreen), Pivot::CenterScreen);
}

TEST_F(InfoPopupsTest, AFadingPopupBlocksInputUntilItsFadeOutBeginsAndCallsOnFadeOutThen) {
  auto* go = lv::engine::GameObject::Create("Fading", canvasRect);
  go->AddComponent<lv::engine::RectTransform>();
  auto* fading = go->AddComponent<UiFadingPopup>();
  fading->textMesh = PopupParts::Label("Text", go->transform());
  // The popup starts out transparent and lets input through, before its first ShowPopup.
  EXPECT_FLOAT_EQ(fading->canvasGroup->alpha(), 0);
  EXPECT_FALSE(fading->canvasGroup->blocksRaycasts());
  int fadedOut = 0;
  fading->ShowPopup("Saved", 2.0f, [&fadedOut] { ++fadedOut; });
  EXPECT_EQ(fading->textMesh->text(), "Saved");
  EXPECT_TRUE(fading->canvasGroup->blocksRaycasts());
  Ticks(60);  // 1 s
  EXPECT_FLOAT_EQ(fading->canvasGroup->alpha(), 1);
  EXPECT_EQ(fadedOut, 0);
  // 122 ticks in all, about 2.03 s: the fade-out has begun but not ended, so the callback and the
  // released input belong to its start.
  Ticks(62);  // just past 2 s
  EXPECT_EQ(fadedOut, 1);
  EXPECT_FALSE(fading->canvasGroup->blocksRaycasts());
  EXPECT_GT(fading->canvasGroup->alpha(), 0) << "still fading out";
  // Another half second brings the alpha down to 0.
  Ticks(30);
  EXPECT_FLOAT_EQ(fading->canvasGroup->alpha(), 0);
}

}  // namespace
}  // namespace Lumaville
