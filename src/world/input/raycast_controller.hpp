#pragma once
// RaycastController: turns a touch on the screen into a touch on the widgets, on a world object or
// on the camera, and decides by the object's ExecuteType when its interaction runs.
//
// Touch-down: the widgets come first (a touch whose only widget is the joystick counts as not over
// them, and remembers that it began on the joystick); then the main camera's ray meets every
// collider, nearest first, and the first object that takes the touch becomes Interactable. Release:
// a tap (less than limitTime ms, moved no more than dragValidatePixel pixels on either axis) runs
// the chosen object's interaction; an OnMouseDown object gets its end.
#include <cstdint>
#include <vector>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/event_system.hpp"

namespace lv::engine::ui {
class Canvas;
}

namespace Lumaville {

class BaseInteractableObject;
class CameraControl;

class RaycastController : public lv::engine::Behaviour {
 public:
  using UITapEvent = lv::Event<const std::vector<lv::engine::ui::RaycastResult>&, lv::engine::Vector2>;

  static constexpr std::int64_t limitTime = 500;
  static constexpr float dragValidatePixel = 100;

  static RaycastController* Instance() { return instance_.Get(); }
  static bool IsMouseDownJoystick() { return isMouseDownJoystick_; }
  static lv::engine::Vector3 MouseDownHitPosition() { return mouseDownHitPosition_; }
  // The segment gives its camera control.
  static void SetCamera(CameraControl* camera);
  static CameraControl* GetCamera();
  // Cleared while an arcade game is loaded.
  static bool AllowInteractable;
  static BaseInteractableObject* Interactable() { return interactable_.Get(); }
  static void SetInteractable(BaseInteractableObject* object);

  lv::engine::Ref<lv::engine::ui::Canvas> RootCanvas;
  UITapEvent OnUITap;
  lv::engine::Vector2 canvasMultiplier() const { return canvasMultiplier_; }

  // Every widget under the pointer; true when the touch is on them (a touch whose only widget is
  // the joystick is not, and marks IsMouseDownJoystick).
  bool IsPointerOverUiElement(std::vector<lv::engine::ui::RaycastResult>& results, lv::engine::Vector2& screenPos);
  // Every hit of the main camera's ray through the point, nearest first (none without a camera).
  static std::vector<lv::engine::RaycastHit> GetCastAllHitAtMousePosition(lv::engine::Vector3 mousePosition);
  // False only for a developer's player character while its avatar is hidden.
  static bool CanInteract(const BaseInteractableObject* interactableObject);
  // The pointer moved more than dragValidatePixel on an axis since touch-down.
  bool IsMouseDrag() const;
  lv::engine::Vector2 CalculateScreenPosition(lv::engine::Vector3 mousePosition) const;

  static void ResetForTests();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnTouchDown();
  void OnRelease();
  static std::int64_t NowMilliseconds();

  static lv::engine::Ref<RaycastController> instance_;
  static bool isMouseDownJoystick_;
  static lv::engine::Vector3 mouseDownHitPosition_;
  static lv::engine::Ref<BaseInteractableObject> interactable_;
  static lv::engine::Ref<CameraControl> cameraControl_;

  lv::engine::Vector2 mouseDownPosition_;
  double mouseDownStartTime_ = 0;
  lv::engine::Vector2 canvasMultiplier_{1, 1};
};

}  // namespace Lumaville
