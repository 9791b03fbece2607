/*
 * Passes the on-screen joystick's state to a character control on every fixed step. Initialize has
 * to bind a control first, since without one FixedUpdate does nothing. Each step converts the
 * stick into a world direction, which also updates facingDirection, and then hands both to the
 * control.
 */
#include "world/input/joy_stick_input.hpp"

#include <cmath>

#include "content/addressable_helper.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "world/characters/character_control.hpp"

namespace Lumaville {

void JoyStickInput::Initialize(CharacterControl* control) {
  characterControl = lv::engine::Ref<CharacterControl>(control);
  // A later call rebinds the control and keeps the existing joystick. After a failed load joyStick
  // is still empty, so the next call tries again.
  if (!joyStick) LoadJoyStick();
}

void JoyStickInput::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(std::string(JoyStickPath), [] {
    auto* root = lv::engine::GameObject::Create("Floating Joystick");
    root->AddComponent<lv::engine::RectTransform>()->SetSizeDelta(lv::engine::Vector2{400, 400});
    root->AddComponent<lv::engine::ui::Image>()->SetColor(lv::engine::Color{1, 1, 1, 0});
    root->AddComponent<lv::engine::ui::Joystick>();
    return root;
  });
}

void JoyStickInput::LoadJoyStick() {
  lv::engine::GameObject* made = AddressableHelper::InstantiateTemplate(JoyStickPath, transform());
  if (!made) {
    lv::engine::Debug::LogError("The joystick template " + std::string(JoyStickPath) + " could not be made");
    return;
  }
  joyStick = lv::engine::Ref<lv::engine::ui::Joystick>(made->GetComponentInChildren<lv::engine::ui::Joystick>(true));
}

void JoyStickInput::SetEnableJoystick(bool enable) {
  lv::engine::ui::Joystick* stick = joyStick.Get();
  if (stick && stick->enabled() != enable) stick->SetEnabled(enable);
}

lv::engine::Vector3 JoyStickInput::ConvertJoystickDirectionToIsmetricDirection() {
  lv::engine::ui::Joystick* stick = joyStick.Get();
  if (!stick || !stick->enabled()) return lv::engine::Vector3{};
  const float h = stick->Horizontal();
  const float v = stick->Vertical();
  // Screen up (v > 0) means facing backward. A centred stick (0, 0) matches the last branch and
  // gives ForwardRight, while a disabled one returned above and keeps the old facing.
  if (h > 0 && v > 0) {
    facingDirection = FacingDirection::BackwardRight;
  } else if (h < 0 && v > 0) {
    facingDirection = FacingDirection::BackwardLeft;
  } else if (h < 0 && v < 0) {
    facingDirection = FacingDirection::ForwardLeft;
  } else if (h >= 0 && v <= 0) {
    facingDirection = FacingDirection::ForwardRight;
  }
  // Turned by -45 degrees about y: x' = x cos + z sin, z' = -x sin + z cos with the angle -45.
  const float c = std::cos(-static_cast<float>(M_PI) / 4);
  const float s = std::sin(-static_cast<float>(M_PI) / 4);
  // With c = 0.707 and s = -0.707, pushing right (1, 0) gives (0.707, 0, 0.707) and pushing up (0,
  // 1) gives (-0.707, 0, 0.707). The rotation keeps the length, so a half-pushed stick stays a
  // half-length direction.
  return lv::engine::Vector3{h * c + v * s, 0, -h * s + v * c};
}

void JoyStickInput::FixedUpdate() {
  CharacterControl* control = characterControl.Get();
  if (!control) return;
  const lv::engine::Vector3 direction = ConvertJoystickDirectionToIsmetricDirection();
  isDrag = direction.sqrMagnitude() > 0;
  // Runs for a zero direction too, so the control hears of a released or disabled stick.
  control->MoveToDirection(direction, facingDirection, {});
}

}  // namespace Lumaville
