/*
 * Turns one pointer's press, drags and release into a stick value: the press fixes the centre and
 * the pointer id, drags with that id move the value, and release or disabling zeroes it.
 */
#include "engine/ui/joystick.hpp"

#include <algorithm>
#include <cmath>

namespace lv::engine::ui {

void Joystick::SetDeadZone(float fraction) { deadZone_ = std::clamp(fraction, 0.f, 1.f); }

Vector2 Joystick::ClampToCircle(Vector2 v) {
  const float m = v.magnitude();
  // A NaN or overflowing length reads as zero, so the stick never holds a non-finite value.
  if (!std::isfinite(m)) return Vector2{};
  return m > 1.f ? v * (1.f / m) : v;
}

void Joystick::SetValues(float horizontal, float vertical) {
  if (!IsActive()) return;
  value_ = ClampToCircle(Vector2{horizontal, vertical});
}

void Joystick::Follow(Vector2 screenPoint) {
  Vector2 v = ClampToCircle((screenPoint - center_) * (1.f / handleRange_));
  // The remainder is not rescaled: with range 100 and dead zone 0.2, 15 pixels reads 0 and 30
  // pixels reads 0.3.
  if (v.magnitude() <= deadZone_) v = Vector2{};
  value_ = v;
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
  if (!IsActive()) return;
  pressed_ = true;
  pointerId_ = eventData.pointerId;
  center_ = eventData.position;
  value_ = Vector2{};
}

void Joystick::OnDrag(PointerEventData& eventData) {
  if (!IsActive() || !pressed_ || eventData.pointerId != pointerId_) return;
  Follow(eventData.position);
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
  if (eventData.pointerId != pointerId_) return;
  pressed_ = false;
  value_ = Vector2{};
}

void Joystick::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Joystick::OnDisable() {
  pressed_ = false;
  value_ = Vector2{};
}

}  // namespace lv::engine::ui
