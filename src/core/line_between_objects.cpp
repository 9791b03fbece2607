/*
 * Lays a rectangle between two others as a line: its midpoint, length and angle come from their
 * local positions, and the image is switched off while either end is unusable.
 */
#include "core/line_between_objects.hpp"

#include <cmath>
#include <numbers>

namespace Lumaville::Tools {

using lv::engine::Vector3;

float LineBetweenObjects::AngleDegrees(Vector3 from, Vector3 to) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  // Handled apart because 0 / 0 would give NaN.
  if (dx == 0.0f) {
    if (dy == 0.0f) return 0.0f;
    return dy > 0.0f ? 90.0f : -90.0f;  // atan of an infinite ratio
  }
  return std::atan(dy / dx) * (180.0f / std::numbers::pi_v<float>);
}

void LineBetweenObjects::UpdateLine() {
  if (object1 && object2 && object1->gameObject()->activeSelf() && object2->gameObject()->activeSelf()) {
    if (image && !image->enabled()) image->SetEnabled(true);
    lv::engine::RectTransform* line = rectTransform.Get();
    if (line == nullptr) line = dynamic_cast<lv::engine::RectTransform*>(transform());
    if (line == nullptr) return;
    const Vector3 a = object1->localPosition();
    const Vector3 b = object2->localPosition();
    // For ends (0, 0) and (30, 40) the centre is (15, 20), the length 50 and the angle about 53
    // degrees.
    line->SetLocalPosition((a + b) * 0.5f);
    line->SetSizeDelta(lv::engine::Vector2(Vector3::Distance(a, b), sizeWidth));
    line->SetLocalRotation(lv::engine::Quaternion::Euler(Vector3(0, 0, AngleDegrees(a, b))));
  } else if (image) {
    image->SetEnabled(false);
  }
}

}  // namespace Lumaville::Tools
