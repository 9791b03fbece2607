/*
 * Maps a progress fraction to an eased one. Evaluate settles the ends and NaN itself, then passes
 * fractions strictly between 0 and 1 to Curve, which picks the formula. The power and bounce
 * families share small helpers, with the in and in-out forms of bounce built by mirroring and
 * halving OutBounce. There is no state, so calls are independent of each other.
 */
#include "engine/easing.hpp"

#include <cmath>

namespace lv::engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Four arcs of one parabola. As 7.5625 is 2.75 squared, the first arc reaches 1 at t = 1/2.75, and
// the later ones start and end at 1 with shallower dips.
double OutBounce(double t) {
  constexpr double n1 = 7.5625;
  constexpr double d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    // Moves the arc's lowest point to t = 1.5/2.75, where the result is 0.75. At its edge,
    // 0.5/2.75 away, the square term adds 0.25 and brings it back to 1.
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

double InPow(double t, int n) { return std::pow(t, n); }
// The in curve turned by half a circle: t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
double OutPow(double t, int n) { return 1 - std::pow(1 - t, n); }
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 3, 4 * 0.125 = 0.5 on the left and 1 -
// 1/2 on the right.
double InOutPow(double t, int n) {
  return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1 - std::pow(-2 * t + 2, n) / 2;
}

// Expects 0 < t < 1: outside it the circular curves can take the root of a negative number. s
// matters to the back curves alone.
double Curve(Ease ease, double t, double s) {
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // At t = 0 this would give 2^-10, about 0.001, instead of 0, which is why Evaluate answers the
    // ends itself.
    case Ease::InExpo: return std::pow(2.0, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: {
      // One swing spans 3 units of 10t, or 0.3 of the whole run, while the power of two scales its
      // height.
      constexpr double c4 = 2 * kPi / 3;
      return -std::pow(2.0, 10 * t - 10) * std::sin((10 * t - 10.75) * c4);
    }
    case Ease::OutElastic: {
      constexpr double c4 = 2 * kPi / 3;
      return std::pow(2.0, -10 * t) * std::sin((10 * t - 0.75) * c4) + 1;
    }
    case Ease::InOutElastic: {
      // At t = 0.5 the sine is -1 and the power is 1, so both branches give 0.5 and join without a
      // jump.
      constexpr double c5 = 2 * kPi / 4.5;
      return t < 0.5 ? -(std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                     : std::pow(2.0, -20 * t + 10) * std::sin((20 * t - 11.125) * c5) / 2 + 1;
    }
    // The squared term wins early, so the result is negative until t = s / (s + 1), about 0.63 for
    // the default overshoot. An s of 0 leaves a plain cubic.
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      const double u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // The overshoot is enlarged for the two half-height pieces: 1.70158 becomes about 2.595.
      const double c2 = s * 1.525;
      return t < 0.5 ? (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2
                     : ((2 * t - 2) * (2 * t - 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs a full bounce at double speed and half height; at t = 0.5 both forms give
    // 0.5.
    case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot) {
  // Written as a negated test because any comparison with NaN is false; t <= 0 would let NaN
  // through to Curve.
  if (!(t > 0)) return 0.f;  // NaN reads as the start
  if (t >= 1) return 1.f;
  return static_cast<float>(Curve(ease, t, overshoot));
}

// The views point at string literals, so they stay valid for the whole run. A value outside the
// enumerators reads as "Unset".
std::string_view Easing::Name(Ease ease) {
  switch (ease) {
    case Ease::Unset: return "Unset";
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InOutQuart: return "InOutQuart";
    case Ease::InQuint: return "InQuint";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::InExpo: return "InExpo";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutExpo: return "InOutExpo";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
  }
  return "Unset";
}

}  // namespace lv::engine
