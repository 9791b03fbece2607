#pragma once
// Showing and hiding a part: an object, or the object of a component; a missing part is skipped.
#include "engine/game_object.hpp"
#include "engine/object.hpp"

namespace lv::engine {

inline void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
inline void SetShown(const Ref<GameObject>& object, bool shown) { SetShown(object.Get(), shown); }
template <class C>
void SetShown(const Ref<C>& component, bool shown) {
  if (C* c = component.Get()) SetShown(c->gameObject(), shown);
}

}  // namespace lv::engine
