#pragma once
// A floating joystick: a press on its area sets the stick's centre at the press point, and a drag
// around it gives the horizontal and vertical values, each in -1..1: the offset from the centre
// divided by `handleRange` (screen pixels), clamped to the unit circle. Offsets within `deadZone`
// (a fraction of the range) read zero. The values return to zero when the pointer is released or
// the widget is disabled; a disabled widget takes no input. The drag threshold is not used: the
// stick follows the pointer from the first move.
#include "engine/math.hpp"
#include "engine/ui/event_system.hpp"

namespace lv::engine::ui {

class Joystick : public Cloneable<Joystick, UIBehaviour>,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler {
 public:
  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  Vector2 Direction() const { return value_; }
  // Where the stick's centre was placed by the current press (screen pixels).
  Vector2 center() const { return center_; }
  bool IsPressed() const { return pressed_; }

  float handleRange() const { return handleRange_; }
  void SetHandleRange(float pixels) { handleRange_ = pixels > 0 ? pixels : 1.f; }
  float deadZone() const { return deadZone_; }
  void SetDeadZone(float fraction);

  // Sets the values directly (clamped to the unit circle); nothing while disabled.
  void SetValues(float horizontal, float vertical);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  void Follow(Vector2 screenPoint);
  static Vector2 ClampToCircle(Vector2 v);

  float handleRange_ = 100.f;
  float deadZone_ = 0.f;
  Vector2 center_;
  Vector2 value_;
  bool pressed_ = false;
  int pointerId_ = 0;
};

}  // namespace lv::engine::ui
