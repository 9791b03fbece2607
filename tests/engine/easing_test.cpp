/*
 * Checks the easing curves from four sides: exact end values and clamping, sample values from a
 * table, the symmetry of the in-out curves, and the adjustable overshoot. Easing::Name labels the
 * failures, because the loops send many curves through the same line.
 */
#include "engine/easing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lv::engine {
namespace {

// The end-value test walks this list, so a curve has to be added here to be covered by it.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,     Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,   Ease::InOutQuart,  Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,     Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,    Ease::InOutCirc,  Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack,     Ease::OutBack,    Ease::InOutBack,   Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAll) {
    // The ends are compared exactly, so a formula that lands near 0 or 1 through rounding fails.
    EXPECT_EQ(Easing::Evaluate(e, 0.f), 0.f) << Easing::Name(e);
    EXPECT_EQ(Easing::Evaluate(e, 1.f), 1.f) << Easing::Name(e);
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.f) << Easing::Name(e);  // clamped
    EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.f) << Easing::Name(e);
    // Near the ends the curves approach their end values (no jump at the last step; the
    // circular curves are steepest there).
    EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.f, 0.015) << Easing::Name(e);
    // InCirc sets the tolerance: 1 - sqrt(1 - t^2) at t = 0.9999 is about 1 - 0.0141, just inside
    // 0.015.
    EXPECT_NEAR(Easing::Evaluate(e, 1.f - 1e-4f), 1.f, 0.015) << Easing::Name(e);
  }
}

TEST(Easing, ValuesInsideTheCurve) {
  struct Case {
    Ease ease;
    float t;
    double expected;
  };
  // At 0.5 an out curve is one minus its in curve, as 0.25 and 0.75 are for the quads. An in-out
  // curve at 0.25 is mostly half its in curve at 0.5, so InQuad's 0.25 becomes 0.125. InOutBack
  // breaks that rule: half of -0.0876975 is not -0.0996, so it needs its own number.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.3f, 0.3},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5)},
      {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5)) / 2},
      {Ease::InQuad, 0.5f, 0.25},
      {Ease::OutQuad, 0.5f, 0.75},
      {Ease::InOutQuad, 0.25f, 0.125},
      {Ease::InOutQuad, 0.75f, 0.875},
      {Ease::InCubic, 0.5f, 0.125},
      {Ease::OutCubic, 0.5f, 0.875},
      {Ease::InOutCubic, 0.25f, 0.0625},
      {Ease::InQuart, 0.5f, 0.0625},
      {Ease::OutQuart, 0.5f, 0.9375},
      {Ease::InOutQuart, 0.25f, 0.03125},
      {Ease::InQuint, 0.5f, 0.03125},
      {Ease::OutQuint, 0.5f, 0.96875},
      {Ease::InOutQuint, 0.25f, 0.015625},
      {Ease::InExpo, 0.5f, 0.03125},
      {Ease::OutExpo, 0.5f, 0.96875},
      {Ease::InOutExpo, 0.25f, 0.015625},
      {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
      {Ease::InOutCirc, 0.25f, (1 - std::sqrt(0.75)) / 2},
      {Ease::InBack, 0.5f, -0.0876975},
      {Ease::OutBack, 0.5f, 1.0876975},
      {Ease::InOutBack, 0.25f, -0.0996},
      {Ease::InElastic, 0.5f, -0.015625},
      {Ease::OutElastic, 0.5f, 1.015625},
      {Ease::InBounce, 0.5f, 0.234375},
      {Ease::OutBounce, 0.5f, 0.765625},
      {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
      {Ease::InOutBounce, 0.25f, 0.1171875},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4) << Easing::Name(c.ease) << " at " << c.t;
  }
}

TEST(Easing, InOutCurvesPassTheMiddleAndMirror) {
  // A point and its mirror must add up to 1, as 0.125 at 0.25 and 0.875 at 0.75 do for InOutQuad.
  // This covers the upper halves, which the table samples just for InOutQuad.
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                 Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic}) {
    EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5, 1e-6) << Easing::Name(e);
    for (float t : {0.1f, 0.2f, 0.35f}) {
      EXPECT_NEAR(Easing::Evaluate(e, t) + Easing::Evaluate(e, 1 - t), 1.0, 1e-5) << Easing::Name(e) << " " << t;
    }
  }
}

TEST(Easing, BackOvershootIsAdjustable) {
  EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.f), 0.125, 1e-6);  // no overshoot: cubic
  // The two-argument call uses the default overshoot, which the table puts at -0.0876975 here; a
  // larger one has to dip lower.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.5f, 3.f), Easing::Evaluate(Ease::InBack, 0.5f));
}

}  // namespace
}  // namespace lv::engine
