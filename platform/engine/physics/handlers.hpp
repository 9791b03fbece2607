#pragma once
// The delivery of a physics message to the behaviours of one object that implement its handler: the
// enabled ones when the message is sent, each still enabled when its turn comes and while the other
// side lives. A handler's exception is logged and the next one is called.
#include <exception>
#include <vector>

#include "engine/component.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"

namespace lv::engine::detail {

template <class Handler, class Other, class Send>
void DeliverToHandlers(Component& at, Other& other, Send send) {
  GameObject* go = at.gameObject();
  if (!go || !go->IsAlive()) return;
  std::vector<Ref<Component>> handlers;
  for (int i = 0; i < go->componentCount(); ++i) {
    Component* c = go->GetComponentAt(i);
    auto* b = c->AsBehaviour();
    if (b && dynamic_cast<Handler*>(c) && b->isActiveAndEnabled()) handlers.emplace_back(c);
  }
  const Ref<Other> keepOther(&other);
  for (const Ref<Component>& ref : handlers) {
    Component* held = ref.Get();
    auto* b = held ? held->AsBehaviour() : nullptr;
    if (!b || !b->isActiveAndEnabled() || !keepOther) continue;
    try {
      send(*dynamic_cast<Handler*>(b), *keepOther.Get());
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
}

}  // namespace lv::engine::detail
