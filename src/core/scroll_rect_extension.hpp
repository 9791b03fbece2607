#pragma once
// ScrollRectExtension: stepwise scrolling of a scroll view (the arrow buttons of item lists and of
// the manual, the marquee of TextUIScrollHorizontal). Positions are the view's normalised positions;
// the end test rounds the position to two decimals, half to even, so 0.996 counts as the end.
#include "engine/ui/scroll_rect.hpp"

namespace Lumaville {

class ScrollRectExtension {
 public:
  // Vertical position -= speed, unless the rounded position is at or below 0.
  static void ScrollDownScrollRect(lv::engine::ui::ScrollRect* view, float speed);
  // Vertical position += speed, unless the rounded position is at or above 1.
  static void ScrollUpScrollRect(lv::engine::ui::ScrollRect* view, float speed);
  // Horizontal position += speed and true, unless the rounded position is at or above 1 (false,
  // nothing changes). The step may carry the position past the end; the view clamps or rebounds.
  static bool TryScrollLeftScrollRect(lv::engine::ui::ScrollRect* view, float speed);

  // The position rounded to two decimals, half to even, in double precision.
  static double RoundPosition(float position);
};

}  // namespace Lumaville
