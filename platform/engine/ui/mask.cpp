/*
 * Limits pointer hits to the mask's own rectangle: both filters let every point through while
 * inactive, and otherwise test the screen point against rectTransform() as seen by eventCamera.
 */
#include "engine/ui/mask.hpp"

#include "engine/ui/rect_transform_utility.hpp"

namespace lv::engine::ui {

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Ref<Camera>& eventCamera) const {
  if (!MaskEnabled()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Ref<Camera>& eventCamera) const {
  if (!IsActive()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

}  // namespace lv::engine::ui
