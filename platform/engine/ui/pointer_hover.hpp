#pragma once
// Pointer enter and exit. While a pointer is held, the top-most widget hit and its ancestors are
// under it; at the press and at every move IPointerExitHandler reaches the objects it left (the
// innermost first) and IPointerEnterHandler those it came over (the outermost first); at the
// release it leaves them all. A pointer that is not held is over nothing (a finger, not a mouse).
// The event system keeps what each of its pointers is over in a PointerHover on its object.
#include <map>
#include <vector>

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"

namespace lv::engine::ui {

class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class PointerHover : public Cloneable<PointerHover> {
 public:
  PointerHover() = default;
  // A copy is over nothing.
  PointerHover(const PointerHover& other) : Cloneable(other) {}

  // The pointer of `eventData` is now over `target` (null: over nothing): the exits, then the
  // enters. Stops when a handler destroys the event system's object.
  static void Track(GameObject* eventSystemObject, PointerEventData& eventData, GameObject* target);
  // What the pointer is over, innermost first.
  const std::vector<Ref<GameObject>>& Hovered(int pointerId) { return hovered_[pointerId]; }

 private:
  std::map<int, std::vector<Ref<GameObject>>> hovered_;
};

}  // namespace lv::engine::ui
