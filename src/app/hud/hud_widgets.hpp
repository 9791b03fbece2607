#pragma once
// The HUD's one way to show and hide a part: an object, or the object of a component, touched
// only when its state differs; a missing part is skipped.
#include "engine/game_object.hpp"
#include "engine/object.hpp"

namespace Lumaville::hud {

inline void SetShown(lv::engine::GameObject* object, bool shown) {
  if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}
inline void SetShown(const lv::engine::Ref<lv::engine::GameObject>& object, bool shown) {
  SetShown(object.Get(), shown);
}
template <class C>
void SetShown(const lv::engine::Ref<C>& component, bool shown) {
  if (C* c = component.Get()) SetShown(c->gameObject(), shown);
}

}  // namespace Lumaville::hud
