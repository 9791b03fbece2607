/*
 * Points the player at one piece of furniture with a bobbing arrow and waits for a click on it.
 * Initialize turns on the shared guide mode, subscribes to the guide's clicks and takes an arrow
 * from the pool; SetupMaskObject then fits the arrow's mask to the piece on screen. A click on the
 * right model ends the guide, runs the stored callback and returns the arrow. Destroying the
 * component midway also turns the mode off and unlocks the buttons.
 */
#include "dialog/object_guide.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "core/pooling.hpp"
#include "dialog/dialog_town.hpp"
#include "town/beginner_guide_events.hpp"
#include "dialog/object_guide_handler.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/easing.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "room/furniture/base_furniture_object.hpp"

namespace Lumaville {

namespace {

using lv::engine::Vector3;

constexpr const char* kObjectGuideMaskName = "Mask";

// The arrow's template when none was given: an arrow object with its mask.
lv::engine::GameObject* ObjectGuideDefaultArrow(lv::engine::Transform* holder) {
  lv::engine::GameObject* arrow = lv::engine::GameObject::Create("ObjectGuideArrow", holder);
  lv::engine::GameObject::Create(kObjectGuideMaskName, arrow->transform())->AddComponent<lv::engine::RectTransform>();
  arrow->SetActive(false);
  return arrow;
}

// Looks the mask up by name, so an arrow template supplied from outside needs a child called
// "Mask" too; without it SetupMaskObject does nothing.
lv::engine::RectTransform* ObjectGuideMaskOf(lv::engine::GameObject* arrow) {
  if (arrow == nullptr) return nullptr;
  lv::engine::Transform* child = arrow->transform()->Find(kObjectGuideMaskName);
  return child ? child->gameObject()->GetComponent<lv::engine::RectTransform>() : nullptr;
}

}  // namespace

// Adds the full collider height to its centre, so the arrow floats half a height above the box's
// top: target y 0, centre y 0.5 and height 1 give 1.5, while the top is at 1.
Vector3 ObjectGuide::ArrowPosition(Vector3 target, Vector3 colliderCenter, Vector3 colliderSize) {
  return {target.x + colliderCenter.x, target.y + colliderSize.y + colliderCenter.y, target.z + colliderCenter.z};
}

// The longer of the collider's x and y picks the screen span, and a tie takes the width. Size (1,
// 2, 1) with screen corners (100, 50) and (180, 250) gives 200 before scaling.
float ObjectGuide::MaskSide(Vector3 colliderSize, Vector3 screenMin, Vector3 screenMax) {
  const float side =
      colliderSize.y > colliderSize.x ? std::abs(screenMax.y - screenMin.y) : std::abs(screenMax.x - screenMin.x);
  return side * MaskScale;
}

// May be called again to point elsewhere: the old subscription and arrow are dropped first. A null
// object leaves a running guide untouched, and its action is not run.
void ObjectGuide::Initialize(lv::engine::GameObject* obj, Action action) {
  if (obj == nullptr) {
    lv::engine::Debug::LogWarning("[ObjectGuide] No furniture to point at");
    return;
  }
  BeginnerGuideEvents::ObjectGuideMode() = true;
  clickHook.Disconnect();
  lv::engine::Ref<ObjectGuide> self(this);
  clickHook = BeginnerGuideEvents::ClickObjectGuide().Add([self](lv::engine::Transform* model) {
    if (self) self->ClickButtonGuide(model);
  });
  objectGuide = obj;
  onClickObject = std::move(action);
  baseFurnitureObject = obj->GetComponent<BaseFurnitureObject>();
  guideCollider = obj->GetComponent<lv::engine::BoxCollider>();
  // With no collider from either source the arrow sits at the object's own position and the mask
  // is never fitted.
  if (!guideCollider && baseFurnitureObject) guideCollider = baseFurnitureObject->MainBoxCollider();

  if (!objArrow) objArrow = ObjectGuideDefaultArrow(transform());
  ReleaseArrow();
  arrow = PoolHelper::GetPool(objArrow.Get(), obj->transform());
  if (lv::engine::GameObject* shown = arrow.Get()) {
    const Vector3 center = guideCollider ? guideCollider->center : Vector3{};
    const Vector3 size = guideCollider ? guideCollider->size : Vector3{};
    shown->transform()->SetPosition(ArrowPosition(obj->transform()->position(), center, size));
    shown->transform()->SetRotation(lv::engine::Quaternion::Euler(0, 135, -90));
    shown->SetActive(true);
    lv::engine::Transform* moved = shown->transform();
    // The bob starts from the local height, so it must be read after SetPosition.
    lv::engine::Tweens::LocalMoveY(moved, moved->localPosition().y + ArrowBob, 0.75f)
        ->SetDelay(0.1f)
        .SetEase(lv::engine::Ease::InOutQuad)
        .SetLoops(-1, lv::engine::LoopType::Yoyo);
  }
  if (objectGuideHandler) objectGuideHandler->Initialize();
  lv::engine::Debug::Log("[ObjectGuide] Points at " + obj->name());
}

void ObjectGuide::SetReferenceRoomEditor(ObjectGuideHandler* handler) { objectGuideHandler = handler; }

void ObjectGuide::SetupMaskObject() {
  // Uses the camera as it is at this call; nothing here follows later camera movement.
  if (!IsObjectGuideMode() || !objectGuide || !guideCollider) return;
  lv::engine::RectTransform* mask = ObjectGuideMaskOf(arrow.Get());
  lv::engine::Camera* camera = lv::engine::Camera::main();
  if (mask == nullptr || camera == nullptr) return;
  const Vector3 origin = objectGuide->transform()->position();
  const Vector3 center = guideCollider->center;
  const Vector3 size = guideCollider->size;
  const Vector3 middle{origin.x + center.x, origin.y + center.y, origin.z + center.z};
  const Vector3 min{middle.x - size.x / 2, middle.y - size.y / 2, middle.z - size.z / 2};
  const Vector3 max{middle.x + size.x / 2, middle.y + size.y / 2, middle.z + size.z / 2};
  mask->SetPosition(camera->WorldToScreenPoint(middle));
  const float side = MaskSide(size, camera->WorldToScreenPoint(min), camera->WorldToScreenPoint(max));
  mask->SetSizeDelta({side, side});
}

void ObjectGuide::ClickButtonGuide(lv::engine::Transform* model) {
  BaseFurnitureObject* furniture = baseFurnitureObject.Get();
  if (!IsObjectGuideMode() || furniture == nullptr || model == nullptr) return;
  lv::engine::Transform* own = furniture->ModelTransform() ? furniture->ModelTransform() : furniture->transform();
  // Clicks on other models leave the guide waiting.
  if (own != model) return;
  BeginnerGuideEvents::ObjectGuideMode() = false;
  // Now the interaction selects the piece.
  furniture->ExecuteInteraction();
  CallBackObjectGuide();
  ReleaseArrow();
  if (objectGuideHandler) objectGuideHandler->UnlockButtons();
  objectGuide.Reset();
  baseFurnitureObject.Reset();
  guideCollider.Reset();
  clickHook.Disconnect();
}

void ObjectGuide::CallBackObjectGuide() {
  // The field is emptied before the call, so the action runs at most once per Initialize.
  Action action = std::move(onClickObject);
  onClickObject = nullptr;
  if (action) action();
}

void ObjectGuide::ReleaseArrow() {
  lv::engine::GameObject* shown = arrow.Get();
  arrow.Reset();
  if (shown == nullptr) return;
  // The bob loops forever, so it has to be killed before the pool can hand this arrow out again.
  lv::engine::Tweens::Kill(shown->transform());
  if (Pooling* pooling = DialogTown::Pools(); pooling != nullptr && objArrow) {
    pooling->ReturnObject(objArrow->name(), shown);
  } else {
    shown->SetActive(false);
  }
}

void ObjectGuide::OnDestroy() {
  // The target is reset by a completed click, so this cleanup is for a guide still waiting.
  if (objectGuide) {
    BeginnerGuideEvents::ObjectGuideMode() = false;
    if (objectGuideHandler) objectGuideHandler->UnlockButtons();
  }
  clickHook.Disconnect();
}

}  // namespace Lumaville
