/*
 * Follows a single pointer press from down to up and settles whether a widget, a world object or
 * the camera gets it. OnTouchDown clears the previous press, asks the event system and then casts
 * a ray, leaving its choice in interactable_; OnRelease reads that choice, finishes the
 * interaction and clears it. The chosen object, the joystick flag and the hit point are static and
 * so readable from elsewhere, while the press time and position belong to the instance.
 */
#include "world/input/raycast_controller.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/screen.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "player/player_records.hpp"
#include "world/camera/camera_control.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Vector2;
using lv::engine::Vector3;

bool RaycastController::AllowInteractable = true;
Ref<RaycastController> RaycastController::instance_;
bool RaycastController::isMouseDownJoystick_ = false;
Vector3 RaycastController::mouseDownHitPosition_;
Ref<BaseInteractableObject> RaycastController::interactable_;
Ref<CameraControl> RaycastController::cameraControl_;

namespace {

bool IsTapType(ExecuteType type) {
  return type == ExecuteType::OnMouseUpAsButton || type == ExecuteType::OnAutoInteract ||
         type == ExecuteType::OnRemoteInteraction;
}

BaseInteractableObject* InteractableOf(lv::engine::GameObject* go) {
  if (!go) return nullptr;
  // Looks at the hit object and then one level up, so a collider on a direct child finds its
  // parent's interactable but a deeper one does not.
  if (auto* found = go->GetComponent<BaseInteractableObject>()) return found;
  lv::engine::Transform* parent = go->transform() ? go->transform()->parent() : nullptr;
  return parent ? parent->gameObject()->GetComponent<BaseInteractableObject>() : nullptr;
}

}  // namespace

void RaycastController::SetCamera(CameraControl* camera) { cameraControl_ = Ref<CameraControl>(camera); }
CameraControl* RaycastController::GetCamera() { return cameraControl_.Get(); }
void RaycastController::SetInteractable(BaseInteractableObject* object) {
  interactable_ = Ref<BaseInteractableObject>(object);
}

void RaycastController::ResetForTests() {
  AllowInteractable = true;
  instance_ = {};
  isMouseDownJoystick_ = false;
  mouseDownHitPosition_ = Vector3{};
  interactable_ = {};
  cameraControl_ = {};
}

void RaycastController::Awake() {
  if (RaycastController* prior = instance_.Get(); prior && prior != this) {
    lv::engine::Debug::LogWarning("Duplicated RaycastController! Destroying the prior one...");
    lv::engine::Object::Destroy(prior);
  }
  instance_ = Ref<RaycastController>(this);
  // These statics outlive the controller they came from, so a new one starts with no press in
  // progress.
  interactable_ = {};
  isMouseDownJoystick_ = false;
}

void RaycastController::Start() {
  const int width = lv::engine::Screen::width();
  const int height = lv::engine::Screen::height();
  lv::engine::ui::Canvas* canvas = RootCanvas.Get();
  // The multiplier then stays (1, 1) and positions pass unscaled; the size test also prevents a
  // division by zero.
  if (!canvas || width <= 0 || height <= 0) return;
  const lv::engine::Rect rect = canvas->rectTransform()->rect();
  // A canvas 960 wide on a screen 1920 wide gives 0.5, so a pointer at x = 400 becomes x = 200 on
  // the canvas.
  canvasMultiplier_ = Vector2{rect.width / static_cast<float>(width), rect.height / static_cast<float>(height)};
}

void RaycastController::OnDestroy() {
  // A replaced controller may be destroyed after its successor has registered; the test stops it
  // from clearing the successor's entry.
  if (instance_.Get() == this) instance_ = {};
}

void RaycastController::Update() {
  // A quick click of the mouse presses and releases within one frame: the press comes first.
  if (lv::engine::Input::GetMouseButtonDown(0)) OnTouchDown();
  // In the opposite order, a click within one frame would release nothing and then leave its own
  // object chosen with no release to follow.
  if (lv::engine::Input::GetMouseButtonUp(0)) OnRelease();
}

std::int64_t RaycastController::NowMilliseconds() {
  const lv::engine::PlayerLoop* loop = lv::engine::PlayerLoop::Current();
  return loop ? std::llround(loop->RealtimeSinceStartupAsDouble() * 1000.0) : 0;
}

bool RaycastController::IsPointerOverUiElement(std::vector<lv::engine::ui::RaycastResult>& results, Vector2& screenPos) {
  results.clear();
  const Vector3 mouse = lv::engine::Input::mousePosition();
  screenPos = CalculateScreenPosition(mouse);
  auto* events = lv::engine::ui::EventSystem::current();
  if (!events) return false;
  results = events->RaycastAll(Vector2{mouse.x, mouse.y});
  // Only a lone hit counts as the joystick. If another widget is hit as well, the touch belongs to
  // the widgets and the flag stays unset.
  if (results.size() == 1) {
    lv::engine::GameObject* hit = results[0].gameObject.Get();
    if (hit && hit->GetComponentInParent<lv::engine::ui::Joystick>(true)) {
      isMouseDownJoystick_ = true;
      return false;
    }
  }
  return !results.empty();
}

std::vector<lv::engine::RaycastHit> RaycastController::GetCastAllHitAtMousePosition(Vector3 mousePosition) {
  lv::engine::Camera* camera = lv::engine::Camera::main();
  if (!camera) return {};
  return lv::engine::Physics::RaycastAll(camera->ScreenPointToRay(mousePosition));
}

bool RaycastController::CanInteract(const BaseInteractableObject* interactableObject) {
  const auto* character = dynamic_cast<const Character*>(interactableObject);
  if (!character) return true;
  const Metadata* metadata = character->GetMetadata();
  if (!metadata || !metadata->IsDeveloper()) return true;
  const CharacterAnimator* animator = character->Animator();
  // The animator's object decides when there is one; IsVisible is only the fallback for a
  // character without an animator.
  const bool hidden = animator ? !animator->gameObject()->activeSelf() : !character->IsVisible;
  return !hidden;
}

bool RaycastController::IsMouseDrag() const {
  const Vector3 now = lv::engine::Input::mousePosition();
  // Each axis is compared alone and strictly: a move of (90, 90) or of exactly 100 is still a tap,
  // and 101 on one axis is a drag.
  return std::fabs(now.x - mouseDownPosition_.x) > dragValidatePixel ||
         std::fabs(now.y - mouseDownPosition_.y) > dragValidatePixel;
}

Vector2 RaycastController::CalculateScreenPosition(Vector3 mousePosition) const {
  return Vector2{mousePosition.x * canvasMultiplier_.x, mousePosition.y * canvasMultiplier_.y};
}

void RaycastController::OnTouchDown() {
  if (!lv::engine::ui::EventSystem::current()) return;
  // Dropped before the early returns below, so a press that ends on a widget cannot release the
  // previous press's object.
  interactable_ = {};
  mouseDownStartTime_ = static_cast<double>(NowMilliseconds());
  const Vector3 mouse = lv::engine::Input::mousePosition();
  mouseDownPosition_ = Vector2{mouse.x, mouse.y};
  // Must be reset before IsPointerOverUiElement, which sets it for the current press.
  isMouseDownJoystick_ = false;

  std::vector<lv::engine::ui::RaycastResult> results;
  Vector2 screenPos;
  if (IsPointerOverUiElement(results, screenPos)) {
    OnUITap.Invoke(results, screenPos);
    return;
  }
  if (!AllowInteractable) return;
  if (!lv::engine::Camera::main()) return;
  const std::vector<lv::engine::RaycastHit> hits = GetCastAllHitAtMousePosition(mouse);

  BaseInteractableObject* chosen = nullptr;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const lv::engine::RaycastHit& hit = hits[i];
    BaseInteractableObject* object = InteractableOf(hit.gameObject());
    if (!object || !CanInteract(object)) continue;
    const ExecuteType type = object->GetExecuteType();
    if (type == ExecuteType::Ignore) continue;
    // Stored before the interaction runs, so that it can read where it was touched.
    object->HitCollider = hit;
    mouseDownHitPosition_ = hit.point;
    if (type == ExecuteType::OnMouseDown) {
      // The interaction may destroy its own object; the reference then yields null and nothing is
      // chosen.
      Ref<BaseInteractableObject> keep(object);
      if (object->ExecuteInteraction()) {
        chosen = keep.Get();
        break;
      }
      // An object that declines the press lets the ray go on to the hits behind it, unless a tap
      // object at the same distance was already chosen.
      if (chosen) break;
      continue;
    }
    if (IsTapType(type)) {
      chosen = object;
      // At equal distances the later hit wins: with tap objects at 5, 5 and 7, the first is
      // replaced by the second, and the loop stops before the third.
      if (i + 1 < hits.size() && hits[i + 1].distance == hit.distance) continue;
      break;
    }
  }
  interactable_ = Ref<BaseInteractableObject>(chosen);

  BaseInteractableObject* taken = interactable_.Get();
  // Whether a press is a tap or a drag is known only at release, so the camera also starts on a
  // tap object. An object that took the press on touch-down keeps the camera out of it.
  if ((!taken || IsTapType(taken->GetExecuteType())) && !isMouseDownJoystick_) {
    if (CameraControl* camera = cameraControl_.Get()) camera->MouseDownCamera();
  }
}

void RaycastController::OnRelease() {
  if (!isMouseDownJoystick_) {
    if (CameraControl* camera = cameraControl_.Get()) camera->MouseUpCamera();
  }
  // A local reference, because the interaction may change interactable_ or destroy the object. For
  // the same reason the type is read beforehand and the object is tested again before its end
  // call.
  Ref<BaseInteractableObject> object = interactable_;
  if (!object || !AllowInteractable) {
    interactable_ = {};
    return;
  }
  const ExecuteType type = object->GetExecuteType();
  const std::int64_t held = NowMilliseconds() - static_cast<std::int64_t>(mouseDownStartTime_);
  // The limit is exclusive: a press held for 499 ms runs the interaction, one held for 500 ms does
  // not.
  if (!IsMouseDrag() && IsTapType(type) && held < limitTime) object->ExecuteInteraction();
  if (object && type == ExecuteType::OnMouseDown) object->EndExecuteInteraction();
  interactable_ = {};
}

}  // namespace Lumaville
