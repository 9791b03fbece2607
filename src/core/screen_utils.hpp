#pragma once
// ScreenUtils: a pointer position in a rectangle's local coordinates.
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/event_system.hpp"

namespace Lumaville {

class ScreenUtils {
 public:
  // Projects the event's screen position onto the rectangle's plane through the event's press
  // camera; false when it cannot. The out value is the point in the rectangle's local coordinates
  // (not normalised, whatever its name says).
  static bool TryGetLocalPointPosition(const lv::engine::ui::PointerEventData& eventData,
                                       const lv::engine::RectTransform* rect, lv::engine::Vector2& normalizedPosition);
};

}  // namespace Lumaville
