#pragma once
// What core's widget helpers need of the UI framework, which sits above core: the effect
// factory's pool return, through which a finished floating text (MoveText) gives its effect back.
// The composition root installs it at start-up; without it the object is destroyed after its delay.
#include <functional>

#include "engine/game_object.hpp"

namespace Lumaville {

class SlotList;

class UiFrameworkHooks {
 public:
  UiFrameworkHooks() = delete;

  // Gives an effect object back to its pool after `delay` seconds (any other object is destroyed).
  using ParticleReturner = std::function<void(lv::engine::GameObject* particle, float delay)>;

  // Installed on the main thread at start-up; an empty function restores the default.
  static void SetParticleReturner(ParticleReturner returner);
  static bool HasParticleReturner();
  // Through the installed returner, else Object::Destroy(particle, delay); null does nothing.
  static void ReturnParticle(lv::engine::GameObject* particle, float delay);

  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
