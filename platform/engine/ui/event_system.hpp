#pragma once
// Pointer events. The EventSystem takes pointer input (down, move, up per pointer id, in screen
// pixels), raycasts the widgets under the pointer and sends the events to the handler interfaces
// of the components it finds:
//   down:  IPointerDownHandler on the top-most hit or the nearest ancestor that has one; the
//          nearest IDragHandler object above the hit gets IInitializePotentialDragHandler.
//   move:  once the pointer is more than pixelDragThreshold from where it was pressed,
//          IBeginDragHandler, then IDragHandler on every move (the pressed object gets its
//          IPointerUpHandler when a drag takes the gesture over, and no click).
//   up:    IPointerUpHandler on the pressed object; IPointerClickHandler when the pointer is
//          released over the same click handler it was pressed on and no drag started; otherwise
//          IDropHandler under the pointer and IEndDragHandler on the dragged object.
// Only enabled behaviours on active objects receive events; a handler that throws is logged.
// Test helpers click and drag at a point or on an object.
#include <climits>
#include <cstdint>
#include <exception>
#include <map>
#include <vector>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine::ui {

class BaseRaycaster;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// One widget under a pointer.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<BaseRaycaster> module;
  float distance = 0;
  // Place in the sorted hit list (0 is the top-most).
  int index = 0;
  // Drawing order within the raycaster's canvas (higher is drawn later, on top).
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal{0, 0, -1};
  Vector2 screenPosition;

  bool isValid() const { return gameObject != nullptr && module != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

// The state of one pointer, passed to every handler.
class PointerEventData {
 public:
  int pointerId = 0;
  InputButton button = InputButton::Left;
  // Screen pixels: now, the change since the last event, and where the press began.
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  int clickCount = 0;
  float clickTime = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  bool used = false;

  // The top-most hit now, and at the press.
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object under the pointer (top-most hit).
  Ref<GameObject> pointerEnter;
  // The object that took the press (a down handler, else a click handler), the object actually
  // hit at the press, the click handler of the press and the object being dragged.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerClick;
  Ref<GameObject> pointerDrag;
  Ref<GameObject> lastPress;

  // The camera of the canvas hit at the press / now (null for an overlay canvas).
  Ref<Camera> pressEventCamera() const;
  Ref<Camera> enterEventCamera() const;
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
  void Use() { used = true; }
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
// Selection (the EventSystem's selected object).
class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect() = 0;
};

// Sends an event to the handlers on an object.
class ExecuteEvents {
 public:
  // Whether the component may receive events: an enabled behaviour on an active object (a plain
  // component: on an active object).
  static bool ShouldSendTo(const Component* component);

  // Calls fn(handler) for every component of the target implementing Handler, in component order.
  // True when there was one.
  template <class Handler, class Fn>
  static bool Execute(GameObject* target, Fn&& fn) {
    if (!target || !target->IsAlive()) return false;
    std::vector<Ref<Component>> found;
    for (int i = 0; i < target->componentCount(); ++i) {
      Component* c = target->GetComponentAt(i);
      if (dynamic_cast<Handler*>(c) && ShouldSendTo(c)) found.emplace_back(c);
    }
    for (const Ref<Component>& ref : found) {
      Component* c = ref.Get();
      if (!c || !ShouldSendTo(c)) continue;
      try {
        fn(*dynamic_cast<Handler*>(c));
      } catch (const std::exception& e) {
        Debug::LogException(e);
      } catch (...) {
        Debug::LogException(std::current_exception());
      }
    }
    return !found.empty();
  }

  template <class Handler>
  static bool CanHandle(const GameObject* object) {
    if (!object || !object->IsAlive()) return false;
    for (int i = 0; i < object->componentCount(); ++i) {
      Component* c = object->GetComponentAt(i);
      if (dynamic_cast<Handler*>(c) && ShouldSendTo(c)) return true;
    }
    return false;
  }

  // The object itself or its nearest ancestor that can handle the event; null when none.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
      if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
  }

  // Sends the event to the nearest object from root upwards that handles it; returns that object.
  template <class Handler, class Fn>
  static GameObject* ExecuteHierarchy(GameObject* root, Fn&& fn) {
    GameObject* handler = GetEventHandler<Handler>(root);
    if (!handler) return nullptr;
    Ref<GameObject> keep(handler);
    Execute<Handler>(handler, fn);
    return keep.Get();
  }
};

// Finds the widgets under a pointer (GraphicRaycaster for canvases).
class BaseRaycaster : public UIBehaviour {
 public:
  // Appends the hits at the pointer's position. depth orders hits within this raycaster.
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
  // The camera events are seen through; null for screen-space overlay.
  virtual Ref<Camera> eventCamera() const = 0;

 protected:
  BaseRaycaster() = default;
  BaseRaycaster(const BaseRaycaster&) = default;
};

class EventSystem : public Cloneable<EventSystem, UIBehaviour> {
 public:
  EventSystem() = default;
  // A copy starts with no pointer down and nothing selected.
  EventSystem(const EventSystem& other) : Cloneable(other), pixelDragThreshold_(other.pixelDragThreshold_) {}

  // The most recently enabled event system that is still enabled; null when none.
  static EventSystem* current();

  // How far (in pixels) a pressed pointer moves before a drag starts.
  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int value) { pixelDragThreshold_ = value < 0 ? 0 : value; }

  // The selected object (an input field being edited, the last pressed selectable).
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the previous object (IDeselectHandler) and selects the new one (ISelectHandler).
  void SetSelectedGameObject(GameObject* object);

  // Every widget hit at the screen point, top-most first: by canvas (overlay canvases above
  // canvases with a camera), then sorting layer and order (higher on top), then drawing order
  // (later in the hierarchy on top).
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  // Whether the pointer is over a widget.
  bool IsPointerOverGameObject(int pointerId = 0) const;

  // Pointer input, in screen pixels. A down on a pointer that is already down releases it first;
  // a move or an up of a pointer that is not down only records the position.
  void PointerDown(Vector2 screenPoint, int pointerId = 0, InputButton button = InputButton::Left);
  void PointerMove(Vector2 screenPoint, int pointerId = 0);
  void PointerUp(Vector2 screenPoint, int pointerId = 0);
  bool IsPointerDown(int pointerId = 0) const;
  // The pointer's current event data; null for a pointer never seen.
  const PointerEventData* Pointer(int pointerId = 0) const;

  // Test helpers. Click: down and up at the point; returns the object whose click handler ran (or
  // null). ClickObject clicks the centre of the object's rectangle on screen: whatever lies on top
  // there receives it. Drag: down at `from`, `steps` moves in equal steps, up at `to`.
  Ref<GameObject> Click(Vector2 screenPoint, int pointerId = 0);
  Ref<GameObject> ClickObject(const GameObject* target, int pointerId = 0);
  void Drag(Vector2 from, Vector2 to, int steps = 10, int pointerId = 0);
  void DragObject(const GameObject* target, Vector2 delta, int steps = 10, int pointerId = 0);
  // The screen point of the centre of an object's rectangle; false without a RectTransform.
  static bool ScreenPointOf(const GameObject* target, Vector2& screenPoint);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
  };
  PointerState& State(int pointerId);
  void ProcessDrag(PointerEventData& e, const Ref<EventSystem>& self);
  void UpdateCurrentRaycast(PointerEventData& e) const;

  int pixelDragThreshold_ = 10;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::uint64_t clicksSent_ = 0;
  std::map<int, PointerState> pointers_;
};

}  // namespace lv::engine::ui
