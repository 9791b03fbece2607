/*
 * Converts a pointer event's screen position to a rectangle's local point by delegating to the
 * engine's rectangle utility, and reports failure without touching the out value when the
 * rectangle is null.
 */
#include "core/screen_utils.hpp"

#include "engine/ui/rect_transform_utility.hpp"

namespace Lumaville {

bool ScreenUtils::TryGetLocalPointPosition(const lv::engine::ui::PointerEventData& eventData,
                                           const lv::engine::RectTransform* rect,
                                           lv::engine::Vector2& normalizedPosition) {
  if (!rect) return false;
  return lv::engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      rect, eventData.position, eventData.pressEventCamera(), normalizedPosition);
}

}  // namespace Lumaville
