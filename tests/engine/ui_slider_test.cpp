/*
 * Checks how a slider turns input into a value, when it reports a change and how its fill and the
 * pointer relate to that value. The fixture builds one slider 400 pixels wide starting at x = 100,
 * and its listener collects each reported value in values, so tests can tell a silent change from
 * a reported one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/slider.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

class Sliders : public test::UiFixture {
 protected:
  void SetUp() override {
    auto* background = ImageBox("Slider", root, 100, 100, 400, 20);
    slider = background->gameObject()->AddComponent<Slider>();
    fillArea = Box("Fill Area", background->transform(), 0, 0, 400, 20);
    fill = Box("Fill", fillArea, 0, 0, 0, 0);
    slider->SetFillRect(fill);
    // Added last, so anything the set-up itself changes is not recorded.
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }

  Slider* slider = nullptr;
  RectTransform* fillArea = nullptr;
  RectTransform* fill = nullptr;
  std::vector<float> values;
};

TEST_F(Sliders, ValuesAreClampedAndRoundedHalfToEven) {
  struct Case {
    float min, max;
    bool whole;
    float input, expected;
  };
  // Ties go to the even neighbour: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f},  {0, 1, false, -3, 0},       {0, 1, false, 7, 1},
      {10, 20, true, 12.4f, 12},    {10, 20, true, 12.5f, 12},  {10, 20, true, 13.5f, 14},
      {10, 20, true, 12.6f, 13},    {10, 20, true, 25, 20},     {10, 20, true, -1, 10},
      {-5, 5, true, -2.5f, -2},     {0, 100, false, 33.3f, 33.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The cases share one slider, so each first widens the bounds. Going straight from 0..1 to
    // 10..20 would put the minimum above the maximum for a moment, and the old bounds would clamp
    // the starting value.
    slider->SetWholeNumbers(false);
    slider->SetMinValue(-1000);
    slider->SetMaxValue(1000);
    slider->SetValueWithoutNotify(c.min);
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.input);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
  }
}

TEST_F(Sliders, ChangesAreReportedOnceAndBoundsReclamp) {
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  EXPECT_EQ(values, (std::vector<float>{0.5f})) << "the same value is no change";
  slider->SetValueWithoutNotify(0.75f);
  EXPECT_EQ(values.size(), 1u);
  // Lowering the maximum pulls the silent 0.75 down to 0.6, and that change is reported.
  slider->SetMaxValue(0.6f);
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);
  EXPECT_EQ(values, (std::vector<float>{0.5f, 0.6f}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);

  slider->SetMinValue(0.6f);
  // The range is now 0.6 - 0.6 = 0, so the position is defined as 0 instead of coming from a
  // division by zero.
  EXPECT_EQ(slider->normalizedValue(), 0) << "equal bounds";
  test::LogCapture log;
  slider->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);
  EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(Sliders, TheFillFollowsTheValueAndAPressOrDragSetsIt) {
  slider->SetMaxValue(10);
  slider->SetValue(2.5f);
  // 2.5 of 10 is a quarter. The fill has no size of its own, so the anchors alone make it 0.25 *
  // 400 = 100 wide.
  EXPECT_TRUE(fill->anchorMax() == Vector2(0.25f, fill->anchorMax().y));
  EXPECT_NEAR(fill->rect().width, 100, 1e-3f);

  slider->SetWholeNumbers(true);
  // Drops the 2.5 reported above, leaving only what the pointer causes.
  values.clear();
  events->PointerDown({100 + 300, 110});  // 3/4 along
  EXPECT_FLOAT_EQ(slider->value(), 8) << "7.5 rounds half to even";
  events->PointerMove({100 + 40, 110});
  EXPECT_FLOAT_EQ(slider->value(), 1);
  // The press began on the slider, so the drag still counts outside it and is clamped to the end.
  events->PointerMove({0, 110});  // beyond the left end
  EXPECT_FLOAT_EQ(slider->value(), 0);
  events->PointerUp({0, 110});
  EXPECT_EQ(values, (std::vector<float>{8, 1, 0}));

  slider->SetDirection(Slider::Direction::RightToLeft);
  events->Click({100 + 100, 110});
  EXPECT_FLOAT_EQ(slider->value(), 8) << "a quarter from the left is three quarters of a reversed slider";

  slider->SetInteractable(false);
  // If it were taken, this click would give 0: 0.975 from the left is 0.025 reversed, or 0.25 of
  // 10, rounded down.
  events->Click({100 + 390, 110});
  EXPECT_FLOAT_EQ(slider->value(), 8);
}

}  // namespace
}  // namespace lv::engine::ui
