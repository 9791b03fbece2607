/*
 * Turns presses, moves and releases of numbered pointers into calls on the handler components
 * under them, and keeps the matching selection. PointerDown raycasts, works out which objects own
 * the press, click and drag, and stores them in the pointer's state; PointerMove feeds ProcessDrag
 * from that state, and PointerUp uses it to choose between click and drop before clearing the
 * gesture. Handlers may destroy the event system itself, so the code holds a Ref to it and returns
 * once that Ref is empty. Click and Drag go through the same three entry points.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/player_loop.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/pointer_hover.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace lv::engine::ui {

namespace {

// Enabled event systems in the order they were enabled, newest last. OnEnable removes its own
// entry before appending, so a re-enabled system moves to the end, where current() looks.
std::vector<Ref<EventSystem>>& systems() {
  static std::vector<Ref<EventSystem>> list;
  return list;
}

}  // namespace

// ---- PointerEventData -------------------------------------------------------------------------

Ref<Camera> PointerEventData::pressEventCamera() const {
  const BaseRaycaster* module = pointerPressRaycast.module.Get();
  return module ? module->eventCamera() : Ref<Camera>();
}

Ref<Camera> PointerEventData::enterEventCamera() const {
  const BaseRaycaster* module = pointerCurrentRaycast.module.Get();
  return module ? module->eventCamera() : Ref<Camera>();
}

// ---- ExecuteEvents ----------------------------------------------------------------------------

bool ExecuteEvents::ShouldSendTo(const Component* component) {
  if (!component || !component->IsAlive()) return false;
  if (const auto* b = component->AsBehaviour()) return b->isActiveAndEnabled();
  const GameObject* go = component->gameObject();
  return go && go->activeInHierarchy();
}

// ---- EventSystem ------------------------------------------------------------------------------

EventSystem* EventSystem::current() {
  auto& list = systems();
  std::erase_if(list, [](const Ref<EventSystem>& s) { return s == nullptr; });
  return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::OnEnable() {
  auto& list = systems();
  std::erase_if(list, [this](const Ref<EventSystem>& s) { return s == nullptr || s.Get() == this; });
  list.emplace_back(this);
}

void EventSystem::OnDisable() {
  std::erase_if(systems(), [this](const Ref<EventSystem>& s) { return s == nullptr || s.Get() == this; });
  // Pointers that were down are forgotten: their gestures end without further events.
  for (auto& [id, state] : pointers_) state.pressed = false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  // Set while the two handlers below run: a handler that tries to change the selection from inside
  // OnDeselect or OnSelect gets an error line, and the outer change goes on.
  if (selecting_) {
    Debug::LogError("Attempting to select '" + (object ? object->name() : std::string("null")) +
                    "' while already selecting an object.");
    return;
  }
  if (selected_.Get() == object) return;
  Ref<EventSystem> self(this);
  selecting_ = true;
  Ref<GameObject> previous = selected_;
  ExecuteEvents::Execute<IDeselectHandler>(previous.Get(), [](IDeselectHandler& h) { h.OnDeselect(); });
  if (!self) return;
  selected_ = object;
  ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
  if (!self) return;
  selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  struct Tagged {
    RaycastResult hit;
    int raycaster;
    bool overlay;
  };
  std::vector<Tagged> tagged;
  const std::vector<BaseRaycaster*> raycasters = Object::FindObjectsOfType<BaseRaycaster>();
  int index = 0;
  for (BaseRaycaster* raycaster : raycasters) {
    const int order = index++;
    if (!raycaster->IsActive()) continue;
    // Hits go to a list of their own, so when a raycaster throws, whatever it had appended is
    // dropped with it and the others still count.
    std::vector<RaycastResult> hits;
    try {
      raycaster->Raycast(eventData, hits);
    } catch (const std::exception& e) {
      Debug::LogException(e);
      continue;
    }
    const bool overlay = raycaster->eventCamera() == nullptr;
    for (RaycastResult& hit : hits) tagged.push_back({std::move(hit), order, overlay});
  }
  // A later key matters only when the earlier ones are equal: an overlay hit with sortingOrder 0
  // comes before a camera hit with sortingOrder 5. Between raycasters still tied, the one found
  // later wins, so depth, which has meaning only within one raycaster, is not compared across two.
  // Full ties keep the order the raycaster reported.
  std::stable_sort(tagged.begin(), tagged.end(), [](const Tagged& a, const Tagged& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.hit.sortingLayer != b.hit.sortingLayer) return a.hit.sortingLayer > b.hit.sortingLayer;
    if (a.hit.sortingOrder != b.hit.sortingOrder) return a.hit.sortingOrder > b.hit.sortingOrder;
    if (a.raycaster != b.raycaster) return a.raycaster > b.raycaster;
    if (a.hit.depth != b.hit.depth) return a.hit.depth > b.hit.depth;
    return a.hit.distance < b.hit.distance;
  });
  results.reserve(tagged.size());
  for (Tagged& t : tagged) {
    t.hit.index = static_cast<int>(results.size());
    results.push_back(std::move(t.hit));
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  Canvas::ForceUpdateCanvases();
  PointerEventData e;
  e.position = screenPoint;
  std::vector<RaycastResult> results;
  RaycastAll(e, results);
  return results;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* e = Pointer(pointerId);
  if (!e) return false;
  std::vector<RaycastResult> results;
  RaycastAll(*e, results);
  return !results.empty();
}

// Creates the entry on first use. A std::map keeps references to its elements valid when others
// are inserted, so callers can hold the state and its data while handlers press further pointers.
EventSystem::PointerState& EventSystem::State(int pointerId) { return pointers_[pointerId]; }

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerDown(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pressed;
}

void EventSystem::UpdateCurrentRaycast(PointerEventData& e) const {
  std::vector<RaycastResult> results;
  RaycastAll(e, results);
  if (results.empty()) {
    e.pointerCurrentRaycast.Clear();
  } else {
    e.pointerCurrentRaycast = results.front();
  }
  e.pointerEnter = e.pointerCurrentRaycast.gameObject;
}

// Compares the chain from the target up to the root with the chain stored for this pointer and
// notifies the objects that differ. Moving from child A to child B of one panel sends exit to A
// and enter to B, while the panel, in both chains, hears nothing. A null target gives an empty
// chain, so what was hovered gets its exit.
void PointerHover::Track(GameObject* eventSystemObject, PointerEventData& e, GameObject* target) {
  if (eventSystemObject == nullptr || !eventSystemObject->IsAlive()) return;
  Ref<GameObject> host(eventSystemObject);
  auto* state = eventSystemObject->GetComponent<PointerHover>();
  if (state == nullptr) state = eventSystemObject->AddComponent<PointerHover>();
  std::vector<Ref<GameObject>> now;
  for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent()) now.emplace_back(t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    for (const Ref<GameObject>& item : list) {
      if (item.Get() == object) return true;
    }
    return false;
  };
  // The new chain is stored before any handler runs, so a nested call for the same pointer
  // compares against it; the loops below use local copies.
  const std::vector<Ref<GameObject>> before = std::exchange(state->hovered_[e.pointerId], now);
  for (const Ref<GameObject>& left : before) {
    if (!left || contains(now, left.Get())) continue;
    ExecuteEvents::Execute<IPointerExitHandler>(left.Get(), [&e](IPointerExitHandler& h) { h.OnPointerExit(e); });
    if (!host) return;
  }
  // Exits ran from the deepest object outwards; enters run in reverse, so a parent is entered
  // before its child.
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    if (!*it || contains(before, it->Get())) continue;
    ExecuteEvents::Execute<IPointerEnterHandler>(it->Get(), [&e](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    if (!host) return;
  }
}

void EventSystem::PointerDown(Vector2 screenPoint, int pointerId, InputButton button) {
  if (!IsActive()) return;
  if (IsPointerDown(pointerId)) PointerUp(State(pointerId).data.position, pointerId);
  Ref<EventSystem> self(this);
  if (!self || !IsActive()) return;
  Canvas::ForceUpdateCanvases();

  PointerState& state = State(pointerId);
  PointerEventData& e = state.data;
  // The reset below wipes the previous gesture; the click count and time are carried over because
  // PointerUp needs them to recognise a double click.
  const int clickCount = e.clickCount;
  const float lastClick = e.clickTime;
  e = PointerEventData{};
  e.pointerId = pointerId;
  e.button = button;
  e.position = screenPoint;
  e.pressPosition = screenPoint;
  e.eligibleForClick = true;
  e.useDragThreshold = true;
  e.clickCount = clickCount;
  e.clickTime = lastClick;
  state.pressed = true;
  UpdateCurrentRaycast(e);
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  PointerHover::Track(gameObject(), e, e.pointerCurrentRaycast.gameObject.Get());
  if (!self) return;
  GameObject* over = e.pointerCurrentRaycast.gameObject.Get();

  // Pressing elsewhere than on the selected object deselects it.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.Get()) SetSelectedGameObject(nullptr);
  if (!self) return;

  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&e](IPointerDownHandler& h) { h.OnPointerDown(e); });
  if (!self) return;
  // Looked up afresh from the stored Ref, since the down handler may have destroyed the object
  // that was hit.
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject.Get());
  if (!pressed) pressed = clickHandler;
  e.pointerPress = pressed;
  e.rawPointerPress = e.pointerCurrentRaycast.gameObject;
  e.pointerClick = clickHandler;
  e.lastPress = pressed;
  e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(e.pointerCurrentRaycast.gameObject.Get());
  if (GameObject* drag = e.pointerDrag.Get()) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&e](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
  }
}

void EventSystem::ProcessDrag(PointerEventData& e, const Ref<EventSystem>& self) {
  if (!e.IsPointerMoving() || e.pointerDrag == nullptr) return;
  if (!e.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold_);
    // Compares squared lengths to avoid a square root. With the default threshold of 10, a move of
    // (6, 8) gives 36 + 64 = 100, which is enough: reaching the threshold starts the drag.
    const bool start = !e.useDragThreshold || (e.pressPosition - e.position).sqrMagnitude() >= threshold * threshold;
    if (!start) return;
    ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag.Get(), [&e](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    if (!self) return;
    e.dragging = true;
    // A gesture that became a drag is no click, also for an object that handles both.
    e.eligibleForClick = false;
  }
  // The drag takes the gesture over from the pressed object.
  if (e.pointerPress != e.pointerDrag) {
    ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.Get(), [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (!self) return;
    e.eligibleForClick = false;
    // Clearing the press keeps later moves and the release from sending it a second OnPointerUp.
    // When one object takes both press and drag, this branch is skipped and it gets OnPointerUp at
    // the release.
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
  }
  ExecuteEvents::Execute<IDragHandler>(e.pointerDrag.Get(), [&e](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerMove(Vector2 screenPoint, int pointerId) {
  PointerState& state = State(pointerId);
  PointerEventData& e = state.data;
  e.pointerId = pointerId;
  // Recorded also for a pointer that is up, so the next delta starts from here; hover and drag
  // need a press.
  e.delta = screenPoint - e.position;
  e.position = screenPoint;
  if (!state.pressed || !IsActive()) return;
  Ref<EventSystem> self(this);
  Canvas::ForceUpdateCanvases();
  if (!self) return;
  UpdateCurrentRaycast(e);
  PointerHover::Track(gameObject(), e, e.pointerCurrentRaycast.gameObject.Get());
  if (!self) return;
  ProcessDrag(e, self);
}

void EventSystem::PointerUp(Vector2 screenPoint, int pointerId) {
  Ref<EventSystem> self(this);
  // A release away from the last position is first played as a move, so a jump can still start a
  // drag. With the default threshold, pressing a draggable object at (0, 0) and releasing at (50,
  // 0) gives begin drag and drag here, then end drag below, and no click.
  if (IsPointerDown(pointerId) && !(State(pointerId).data.position == screenPoint)) {
    PointerMove(screenPoint, pointerId);
    if (!self) return;
  }
  PointerState& state = State(pointerId);
  PointerEventData& e = state.data;
  e.delta = screenPoint - e.position;
  e.position = screenPoint;
  if (!state.pressed) return;
  // Cleared before the handlers run, so a handler that releases this pointer again finds it up and
  // sends nothing twice.
  state.pressed = false;
  if (!IsActive()) return;
  UpdateCurrentRaycast(e);

  ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.Get(), [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (!self) return;
  GameObject* upClickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject.Get());
  // Compares click handlers, not the objects hit: pressing on a button's label and releasing on
  // its background is still a click.
  if (e.pointerClick != nullptr && e.pointerClick.Get() == upClickHandler && e.eligibleForClick) {
    const float now = static_cast<float>(Time::UnscaledTimeAsDouble());
    // Clicks less than 0.3 seconds apart add up: at 10.0, 10.2 and 10.6 seconds the counts are 1,
    // 2 and 1, the last because 0.4 seconds had passed.
    e.clickCount = now - e.clickTime < 0.3f && e.clickCount > 0 ? e.clickCount + 1 : 1;
    e.clickTime = now;
    ++clicksSent_;
    ExecuteEvents::Execute<IPointerClickHandler>(e.pointerClick.Get(), [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (!self) return;
  } else if (e.pointerDrag != nullptr && e.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(e.pointerCurrentRaycast.gameObject.Get(),
                                                  [&e](IDropHandler& h) { h.OnDrop(e); });
    if (!self) return;
  }
  // Checked apart from the drop above, so OnDrop comes before OnEndDrag, and the dragged object
  // gets OnEndDrag even when nothing took the drop.
  if (e.pointerDrag != nullptr && e.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.Get(), [&e](IEndDragHandler& h) { h.OnEndDrag(e); });
    if (!self) return;
  }
  e.eligibleForClick = false;
  e.dragging = false;
  e.pointerPress.Reset();
  e.rawPointerPress.Reset();
  e.pointerDrag.Reset();
  // A released pointer is over nothing.
  PointerHover::Track(gameObject(), e, nullptr);
}

Ref<GameObject> EventSystem::Click(Vector2 screenPoint, int pointerId) {
  Ref<EventSystem> self(this);
  PointerDown(screenPoint, pointerId);
  if (!self) return nullptr;
  const PointerEventData* e = Pointer(pointerId);
  Ref<GameObject> target = e ? e->pointerClick : Ref<GameObject>();
  // Read after PointerDown, because pressing a pointer that is still down releases it first and
  // may count a click of its own.
  const std::uint64_t before = clicksSent_;
  PointerUp(screenPoint, pointerId);
  if (!self) return nullptr;
  return clicksSent_ != before ? target : Ref<GameObject>();
}

bool EventSystem::ScreenPointOf(const GameObject* target, Vector2& screenPoint) {
  screenPoint = {};
  if (!target) return false;
  const auto* rect = dynamic_cast<const RectTransform*>(target->transform());
  if (!rect) return false;
  Canvas::ForceUpdateCanvases();
  screenPoint = RectTransformUtility::ScreenPointOfCenter(rect);
  return true;
}

Ref<GameObject> EventSystem::ClickObject(const GameObject* target, int pointerId) {
  Vector2 point;
  if (!ScreenPointOf(target, point)) {
    Debug::LogWarning("ClickObject: '" + (target ? target->name() : std::string("null")) +
                      "' has no rectangle to click.");
    return nullptr;
  }
  return Click(point, pointerId);
}

void EventSystem::Drag(Vector2 from, Vector2 to, int steps, int pointerId) {
  Ref<EventSystem> self(this);
  if (steps < 1) steps = 1;
  PointerDown(from, pointerId);
  for (int i = 1; i <= steps && self; ++i) {
    // From (0, 0) to (100, 0) in 4 steps the moves go to x = 25, 50, 75 and 100: the last one
    // lands on the end point, so the release adds no travel.
    PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), pointerId);
  }
  if (self) PointerUp(to, pointerId);
}

void EventSystem::DragObject(const GameObject* target, Vector2 delta, int steps, int pointerId) {
  Vector2 point;
  if (!ScreenPointOf(target, point)) {
    Debug::LogWarning("DragObject: '" + (target ? target->name() : std::string("null")) +
                      "' has no rectangle to drag.");
    return;
  }
  Drag(point, point + delta, steps, pointerId);
}

}  // namespace lv::engine::ui
