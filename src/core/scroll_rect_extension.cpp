/*
 * Moves a scroll view one step per call and stops at the ends. The rounded position serves just
 * the end test; the step starts from the unrounded one, so repeated steps do not gather rounding
 * error.
 */
#include "core/scroll_rect_extension.hpp"

#include <cmath>

namespace Lumaville {

double ScrollRectExtension::RoundPosition(float position) {
  // std::nearbyint rounds half to even in the default rounding mode.
  return std::nearbyint(static_cast<double>(position) * 100.0) / 100.0;
}

void ScrollRectExtension::ScrollDownScrollRect(lv::engine::ui::ScrollRect* view, float speed) {
  if (!view) return;
  const float position = view->verticalNormalizedPosition();
  // A position of 0.004 rounds to 0 and stays put, while 0.006 rounds to 0.01 and still takes a
  // step.
  if (RoundPosition(position) <= 0) return;
  view->SetVerticalNormalizedPosition(position - speed);
}

void ScrollRectExtension::ScrollUpScrollRect(lv::engine::ui::ScrollRect* view, float speed) {
  if (!view) return;
  const float position = view->verticalNormalizedPosition();
  if (RoundPosition(position) >= 1) return;
  view->SetVerticalNormalizedPosition(position + speed);
}

bool ScrollRectExtension::TryScrollLeftScrollRect(lv::engine::ui::ScrollRect* view, float speed) {
  if (!view) return false;
  const float position = view->horizontalNormalizedPosition();
  if (RoundPosition(position) >= 1) return false;
  view->SetHorizontalNormalizedPosition(position + speed);
  return true;
}

}  // namespace Lumaville
