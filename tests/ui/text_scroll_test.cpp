/*
 * Drives a TextScroll against a ScrollRect on a test canvas and follows it frame by frame through
 * the view's horizontal normalized position, 0 at the start and 1 at the end. Time moves when a
 * test calls Tick, so a ScrollText call shows no effect until the next one. The sliding tests call
 * Make first, because it builds the view and label and hands them to the scroller. The last test
 * drives LocalizeTextScroll instead and needs no view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/tasks.hpp"
#include "support/ui_fixture.hpp"
#include "localization/localization_system.hpp"
#include "localization/localized_text_ui.hpp"
#include "localization/text_target.hpp"
#include "ui/panels/text_scroll.hpp"

namespace Lumaville {
namespace {

namespace engine = lv::engine;
namespace ui = lv::engine::ui;

// A 100-wide slot whose scroll view holds a label of a given width, on a canvas with a task
// scheduler on its frame loop.
class TextScrolls : public lv::test::UiFixture {
 protected:
  void TearDown() override {
    // The scroller goes before the scheduler, so one still sliding when its test ends is destroyed
    // while the scheduler exists. The scroll reference dangles from here on.
    scrollOwner.reset();
    scheduler.reset();
  }

  // Content and label share one width, so labelWidth against the slot's 100 decides whether
  // anything can slide: at 300, 200 lie outside the view. Without the layout element,
  // scroll.layoutElement stays unset and the label is expected to stand still even at 300.
  void Make(float labelWidth, bool withLayoutElement = true) {
    engine::RectTransform* slot = Box("Slot", root, 0, 0, 100, 30);
    view = slot->gameObject()->AddComponent<ui::ScrollRect>();
    view->SetVertical(false);
    view->SetMovementType(ui::ScrollRect::MovementType::Unrestricted);
    engine::RectTransform* content = Box("Content", slot, 0, 0, labelWidth, 30);
    view->SetContent(content);
    label = Box("Label", content, 0, 0, labelWidth, 30)->gameObject()->AddComponent<ui::Text>();
    scroll.scrollRect = view;
    scroll.textUI = label;
    if (withLayoutElement) {
      auto* element = slot->gameObject()->AddComponent<ui::LayoutElement>();
      element->SetMinWidth(100);
      scroll.layoutElement = element;
    }
  }
  float Position() const { return view->horizontalNormalizedPosition(); }

  std::optional<engine::Scheduler> scheduler{std::in_place, loop};
  ui::ScrollRect* view = nullptr;
  ui::Text* label = nullptr;
  std::unique_ptr<TextScroll> scrollOwner = std::make_unique<TextScroll>();
  // Must stay declared after scrollOwner: members are initialized in declaration order, and this
  // binds to the object made there.
  TextScroll& scroll = *scrollOwner;
};

struct FitCase {
  const char* name;
  float labelWidth;
  bool withLayoutElement;
  bool slides;
};

class TextScrollFit : public TextScrolls, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TextScrollFit, SlidesOnlyALabelWiderThanItsSlot) {
  const FitCase& c = GetParam();
  Make(c.labelWidth, c.withLayoutElement);
  scroll.SetText("a label");
  scroll.ScrollText();
  EXPECT_FALSE(scroll.isScrolling());  // nothing before the next frame
  // Ten steps of a hundredth bring a sliding label to about 0.10, well past the 0.05 checked
  // below.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(view->enabled(), c.slides);
  EXPECT_EQ(scroll.isScrolling(), c.slides);
  if (c.slides) {
    EXPECT_GT(Position(), 0.05f);
  } else {
    EXPECT_FLOAT_EQ(Position(), 0);
  }
}

// ExactlyTheSlot pins the boundary: 100 is not wider than 100, so the label must not slide.
INSTANTIATE_TEST_SUITE_P(Widths, TextScrollFit,
                         ::testing::Values(FitCase{"Narrower", 60, true, false}, FitCase{"ExactlyTheSlot", 100, true, false},
                                           FitCase{"Wider", 300, true, true},
                                           FitCase{"WithoutLayoutElement", 300, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextScrolls, EachPassRestsAtTheEndJumpsBackAndRestsBeforeMoving) {
  Make(300);
  scroll.ScrollText();
  Tick();  // the start: first step at once
  EXPECT_NEAR(Position(), 0.01f, 1e-4f);
  int frames = 1;
  // The bound lies half a step below the end, so rounding in the summed hundredths cannot cost an
  // extra frame: 0.99 goes on, 1.00 stops. The cap of 200 ends the loop if the label never
  // arrives.
  while (Position() < 0.995f && frames < 200) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(frames, 100);  // one hundredth per frame
  // At the end: 500 ms still, then back to the start and 500 ms still there.
  Tick(0.1);  // the end is seen: the rest begins
  Tick(0.3);
  EXPECT_GT(Position(), 0.99f);
  // 0.3 + 0.21 = 0.51 s of rest, just past the 500 ms.
  Tick(0.21);
  EXPECT_FLOAT_EQ(Position(), 0);
  Tick(0.48);
  EXPECT_FLOAT_EQ(Position(), 0);
  // 0.48 + 0.03 = 0.51 s ends the second rest, yet this tick still shows 0: the first step comes a
  // frame later.
  Tick(0.03);
  EXPECT_FLOAT_EQ(Position(), 0);
  Tick();
  EXPECT_NEAR(Position(), 0.01f, 1e-4f);
}

TEST_F(TextScrolls, AStartAgainRestartsFromTheBeginningWithOneLoop) {
  Make(300);
  scroll.ScrollText();
  for (int i = 0; i < 30; ++i) Tick();
  scroll.ScrollText();
  scroll.ScrollText();
  Tick();
  // The 30 frames had brought it to about 0.30. Two loops left running would show 0.02 here
  // instead of 0.01.
  EXPECT_NEAR(Position(), 0.01f, 1e-4f);
  Tick();
  EXPECT_NEAR(Position(), 0.02f, 1e-4f);  // a single loop steps once per frame
}

TEST_F(TextScrolls, ResetDuringTheEndPauseStopsItAtTheStart) {
  Make(300);
  scroll.ScrollText();
  // 100 frames reach the end and the 101st sees it, which begins the rest.
  for (int i = 0; i < 101; ++i) Tick();
  Tick(0.2);  // resting at the end
  scroll.ResetScroll();
  EXPECT_FLOAT_EQ(Position(), 0);
  EXPECT_FALSE(scroll.isScrolling());
  // 120 ticks of 0.05 s are 6 s, far beyond the 500 ms rest, so a loop that survived the reset
  // would have moved the label by then.
  for (int i = 0; i < 120; ++i) Tick(0.05);
  EXPECT_FLOAT_EQ(Position(), 0);
}

TEST_F(TextScrolls, DisposeStopsAndDisposingIdleOrGoneIsHarmless) {
  Make(300);
  scroll.Dispose();  // idle: nothing
  scroll.ScrollText();
  for (int i = 0; i < 5; ++i) Tick();
  const float at = Position();
  // Unlike ResetScroll, Dispose leaves the label where it stopped.
  scroll.Dispose();
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_FLOAT_EQ(Position(), at);
  // A start whose owner goes before its frame never touches it.
  auto owned = std::make_unique<TextScroll>();
  owned->scrollRect = view;
  owned->ScrollText();
  owned.reset();
  Tick();
  EXPECT_FLOAT_EQ(Position(), at);
}

TEST_F(TextScrolls, TheLocalizedVariantShowsKeysOrPlainTextOnItsOwnLabel) {
  LocalizationSystem::ResetForTests();
  // Both languages get the same entry, so the result does not depend on which one is current.
  LocalizationSystem::SetTable(engine::SystemLanguage::Thai, {{"zone_town", "Town"}});
  LocalizationSystem::SetTable(engine::SystemLanguage::English, {{"zone_town", "Town"}});
  engine::RectTransform* labelRect = Box("Header", root, 0, 0, 250, 30);
  auto* mesh = labelRect->gameObject()->AddComponent<TextLabel>();
  auto* localized = labelRect->gameObject()->AddComponent<LocalizedTextUI>();
  LocalizeTextScroll header;
  header.localizedTextUI = localized;
  EXPECT_EQ(header.LabelRect(), labelRect);
  header.SetKey("zone_town", "_name");
  EXPECT_EQ(mesh->GetText(), "Town_name");  // the key's text, then the suffix
  header.SetEnableLocalizeText(false);
  EXPECT_FALSE(localized->enabled());
  header.SetText("Sunflower Club");
  EXPECT_EQ(mesh->GetText(), "Sunflower Club");
  LocalizationSystem::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
