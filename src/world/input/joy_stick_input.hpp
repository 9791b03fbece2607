#pragma once
// JoyStickInput: walks a character control from the on-screen joystick every physics step, turning
// the stick's direction into the isometric world and choosing the facing from its quadrant.
#include <string_view>

#include "data/records/avatar_animation_records.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine::ui {
class Joystick;
}

namespace Lumaville {

class CharacterControl;

class JoyStickInput : public lv::engine::Behaviour {
 public:
  static constexpr std::string_view JoyStickPath = "Prefabs/UI/Floating Joystick";

  lv::engine::Ref<lv::engine::ui::Joystick> joyStick;
  lv::engine::Ref<CharacterControl> characterControl;
  FacingDirection facingDirection = FacingDirection::ForwardRight;
  bool isDrag = false;

  // Binds the control; the first time, the joystick is made from its template under this object.
  void Initialize(CharacterControl* control);
  // The joystick template: a 400 x 400 touch area (a clear image) with the joystick widget.
  static void RegisterTemplate();
  void SetEnableJoystick(bool enable);
  // Zero while the widget is disabled (or missing); otherwise (h, 0, v) turned by -45 degrees about
  // the vertical axis, and the facing taken from the stick's quadrant (h = 0 with v > 0, or h < 0
  // with v = 0, keep it).
  lv::engine::Vector3 ConvertJoystickDirectionToIsmetricDirection();

 protected:
  void FixedUpdate() override;

 private:
  void LoadJoyStick();
};

}  // namespace Lumaville
