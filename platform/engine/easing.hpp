#pragma once
// Easing curves of the tweens: the standard in/out/in-out families (sine, quadratic, cubic,
// quartic, quintic, exponential, circular, back, elastic, bounce) with the usual closed formulas.
// Every curve maps 0 to 0 and 1 to 1 exactly; back and elastic leave 0..1 in between.
#include <string_view>

namespace lv::engine {

enum class Ease {
  Unset = 0,  // the tween library's default (Tweens::defaultEase)
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

class Easing {
 public:
  Easing() = delete;

  // The default overshoot of the back curves.
  static constexpr float kBackOvershoot = 1.70158f;

  // The eased fraction for t in 0..1 (t is clamped). overshoot is used by the back curves only.
  // Unset evaluates as Linear here; tweens resolve it to their default first.
  static float Evaluate(Ease ease, float t, float overshoot = kBackOvershoot);

  // "InOutSine", ... ("Unset" for Unset).
  static std::string_view Name(Ease ease);
};

}  // namespace lv::engine
