#pragma once
// ObjectGuide: the beginner guide that points at one piece of furniture in a room, a member of the
// player's character. An arrow bobs over the piece, a square mask frames it on screen, the room
// editor's buttons are locked, and the guide ends when the player taps that piece; a tap on another
// does nothing for it. While it runs a piece's interaction does not select the piece. Main thread
// only.
#include <functional>

#include "base/event.hpp"
#include "town/beginner_guide_events.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class BoxCollider;
class GameObject;
class RectTransform;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class BaseFurnitureObject;
class ObjectGuideHandler;

class ObjectGuide final : public lv::engine::Behaviour {
 public:
  using Action = std::function<void()>;

  static constexpr float ArrowBob = 0.5f;
  static constexpr float MaskScale = 1.5f;

  static bool IsObjectGuideMode() { return BeginnerGuideEvents::ObjectGuideMode(); }

  // The arrow's template (with a mask among its children); the pooled arrow while a guide runs.
  lv::engine::Ref<lv::engine::GameObject> objArrow;
  lv::engine::Ref<ObjectGuideHandler> objectGuideHandler;

  // Starts the guide on the piece; the action runs when the player has tapped it.
  void Initialize(lv::engine::GameObject* obj, Action action);
  // The room editor whose buttons the guide locks.
  void SetReferenceRoomEditor(ObjectGuideHandler* handler);
  // The mask framing the piece on screen (every room-editor frame while the guide runs).
  void SetupMaskObject();
  // A piece's interaction ran: the guide ends when it is the target's.
  void ClickButtonGuide(lv::engine::Transform* model);
  void CallBackObjectGuide();

  lv::engine::GameObject* Target() const { return objectGuide.Get(); }
  lv::engine::GameObject* Arrow() const { return arrow.Get(); }

  // Where the arrow stands over the piece: at the collider's top.
  static lv::engine::Vector3 ArrowPosition(lv::engine::Vector3 target, lv::engine::Vector3 colliderCenter,
                                           lv::engine::Vector3 colliderSize);
  // The mask's side on screen from the screen points of the collider's two corners.
  static float MaskSide(lv::engine::Vector3 colliderSize, lv::engine::Vector3 screenMin, lv::engine::Vector3 screenMax);

  static void ResetForTests() { BeginnerGuideEvents::ObjectGuideMode() = false; }

 protected:
  void LateUpdate() override { SetupMaskObject(); }
  void OnDestroy() override;

 private:
  void ReleaseArrow();

  lv::engine::Ref<lv::engine::GameObject> objectGuide;
  lv::engine::Ref<lv::engine::GameObject> arrow;
  lv::engine::Ref<lv::engine::BoxCollider> guideCollider;
  lv::engine::Ref<BaseFurnitureObject> baseFurnitureObject;
  Action onClickObject;
  lv::Connection clickHook;
};

}  // namespace Lumaville
