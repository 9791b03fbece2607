// The marquee on the virtual clock: a label that fits stays put, a wider one scrolls to its end,
// pauses half the lap delay, rewinds, pauses again; hiding, disabling and destroying it stop it.
#include "core/text_ui_scroll_horizontal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/widget_fixture.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

namespace ui = lv::engine::ui;

// Frames of 125 ms keep the clock exact in binary.
constexpr double kFrame = 0.125;

class MarqueeTest : public test::WidgetFixture {
 protected:
  // A 200-wide scroll view over a content sized to its label, at font size 20: fifteen characters
  // fit it, thirty do not.
  void SetUp() override {
    Tick(kFrame);
    ui::Image* viewImage = ImageBox("Title", root, 0, 0, 200, 40);
    view = viewImage->gameObject()->AddComponent<ui::ScrollRect>();
    view->SetVertical(false);
    view->SetMovementType(ui::ScrollRect::MovementType::Clamped);
    content = Box("Content", view->transform(), 0, 0, 10, 40);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 0});
    auto* row = content->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    row->SetChildForceExpandWidth(false);
    content->gameObject()->AddComponent<ui::ContentSizeFitter>()->SetHorizontalFit(
        ui::ContentSizeFitter::FitMode::PreferredSize);
    label = Box("Label", content, 0, 0, 10, 40)->gameObject()->AddComponent<ui::Text>();
    label->SetFontSize(20);
    view->SetContent(content);
  }

  static std::string Chars(int count) { return std::string(static_cast<std::size_t>(count), 'x'); }
  float Position() const { return view->horizontalNormalizedPosition(); }

  ui::ScrollRect* view = nullptr;
  lv::engine::RectTransform* content = nullptr;
  ui::Text* label = nullptr;
};

TEST_F(MarqueeTest, ALabelThatFitsDoesNotMoveAndALongerOneStarts) {
  TextUIScrollHorizontal marquee(view, label, 0);
  marquee.SetText(Chars(15), 1000, 0.25f);
  EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, label->preferredWidth());
  EXPECT_LT(label->preferredWidth(), 200) << "narrower than the view";
  EXPECT_FALSE(view->enabled()) << "a label that fits leaves the view still";
  for (int i = 0; i < 5; ++i) Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 0);

  marquee.SetText(Chars(30), 1000, 0.25f);
  EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, label->preferredWidth());
  EXPECT_GT(label->preferredWidth(), 200) << "wider than the view";
  EXPECT_TRUE(view->enabled());
  EXPECT_FLOAT_EQ(Position(), 0.25f) << "the first step is taken at once";
  Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 0.5f);

  // A view width given at construction replaces the viewport's.
  TextUIScrollHorizontal wide(view, label, 2 * label->preferredWidth());
  wide.SetText(Chars(30), 1000, 0.25f);
  EXPECT_FALSE(view->enabled());
  EXPECT_FLOAT_EQ(Position(), 0);
}

TEST_F(MarqueeTest, EachLapPausesHalfTheLapDelayAtTheEndAndAtTheStart) {
  TextUIScrollHorizontal marquee(view, label, 0);
  marquee.SetText(Chars(30), 3001, 0.25f);
  EXPECT_EQ(marquee.lapDelay(), 1500);
  EXPECT_FLOAT_EQ(marquee.scrollSpeed(), 0.25f);

  // Frame by frame from SetText (frame 0): steps in frames 0..3, the end seen in frame 4, 1500 ms
  // (12 frames) at the end, the rewind in frame 16, 1500 ms at the start, the next step in frame 29.
  std::vector<float> positions{Position()};
  for (int frame = 1; frame <= 34; ++frame) {
    Tick(kFrame);
    positions.push_back(Position());
  }
  const std::vector<float> firstSteps(positions.begin(), positions.begin() + 4);
  EXPECT_EQ(firstSteps, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f}));
  for (int frame = 3; frame <= 15; ++frame) EXPECT_FLOAT_EQ(positions[frame], 1.f) << "frame " << frame;
  for (int frame = 16; frame <= 28; ++frame) EXPECT_FLOAT_EQ(positions[frame], 0.f) << "frame " << frame;
  EXPECT_FLOAT_EQ(positions[29], 0.25f);
  EXPECT_FLOAT_EQ(positions[32], 1.f);
  EXPECT_FLOAT_EQ(positions[34], 1.f);
}

TEST_F(MarqueeTest, HidingTheRowEndsTheLoopUntilItIsStartedAgain) {
  TextUIScrollHorizontal marquee(view, label, 0);
  marquee.SetText(Chars(30), 1000, 0.25f);
  Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 0.5f);

  view->gameObject()->SetActive(false);
  Tick(kFrame);
  EXPECT_FALSE(marquee.hasCancelTokenSource()) << "the loop ended and dropped its source";
  EXPECT_FLOAT_EQ(Position(), 0) << "and rewound";
  view->gameObject()->SetActive(true);
  for (int i = 0; i < 3; ++i) Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 0) << "showing the row again does not restart it";

  // Enabled going from true to true does nothing; false then true starts it.
  marquee.SetEnabled(true);
  Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 0);
  marquee.SetEnabled(false);
  EXPECT_FALSE(marquee.Enabled());
  marquee.SetEnabled(true);
  EXPECT_FLOAT_EQ(Position(), 0.25f);
  Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 0.5f);
}

TEST_F(MarqueeTest, DisablingStopsAndRewindsButSetTextStillStarts) {
  TextUIScrollHorizontal marquee(view, label, 0);
  marquee.SetText(Chars(30), 1000, 0.25f);
  Tick(kFrame);
  marquee.SetEnabled(false);
  EXPECT_FLOAT_EQ(Position(), 0);
  for (int i = 0; i < 3; ++i) Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 0) << "the cancelled loop does not step again";

  marquee.SetText(Chars(40), 1000, 0.25f);
  EXPECT_FALSE(marquee.Enabled()) << "the flag only gates the switch";
  Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 0.5f);

  // A new text restarts from the start; the old loop is gone (one step per frame, not two).
  marquee.SetText(Chars(30), 1000, 0.25f);
  Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 0.5f);
}

TEST_F(MarqueeTest, DestroyingTheMarqueeOrItsViewWhileItScrollsIsSafe) {
  auto marquee = std::make_unique<TextUIScrollHorizontal>(view, label, 0);
  marquee->SetText(Chars(30), 400, 0.5f);
  for (int i = 0; i < 3; ++i) Tick(kFrame);  // in the pause at the end
  marquee.reset();
  for (int i = 0; i < 10; ++i) Tick(kFrame);
  EXPECT_FLOAT_EQ(Position(), 1) << "nothing touched the view after the marquee went";

  auto another = std::make_unique<TextUIScrollHorizontal>(view, label, 0);
  another->SetText(Chars(30), 400, 0.25f);
  lv::engine::Object::Destroy(view->gameObject());
  for (int i = 0; i < 5; ++i) Tick(kFrame);
  EXPECT_FALSE(another->hasCancelTokenSource());
  EXPECT_EQ(another->gameObject(), nullptr);
}

TEST_F(MarqueeTest, SetTextBeforeConstructionOnlyLogsAnError) {
  lv::test::LogCapture log;
  TextUIScrollHorizontal marquee;
  EXPECT_FALSE(marquee.isInit());
  marquee.SetText("anything", 1000, 0.25f);
  EXPECT_EQ(log.Count("Please init with constructor before using."), 1);
  EXPECT_FALSE(marquee.hasCancelTokenSource());
}

}  // namespace
}  // namespace Lumaville
