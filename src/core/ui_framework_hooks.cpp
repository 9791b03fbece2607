#include "core/ui_framework_hooks.hpp"

#include "core/slot_list.hpp"

#include <utility>

#include "engine/object.hpp"

namespace Lumaville {
namespace {

UiFrameworkHooks::ParticleReturner& Returner() {
  static UiFrameworkHooks::ParticleReturner returner;
  return returner;
}

}  // namespace

void UiFrameworkHooks::SetParticleReturner(ParticleReturner returner) { Returner() = std::move(returner); }

bool UiFrameworkHooks::HasParticleReturner() { return static_cast<bool>(Returner()); }

void UiFrameworkHooks::ReturnParticle(lv::engine::GameObject* particle, float delay) {
  if (!particle) return;
  if (const ParticleReturner& returner = Returner()) {
    returner(particle, delay);
  } else {
    lv::engine::Object::Destroy(particle, delay);
  }
}

void UiFrameworkHooks::ResetForTests() { Returner() = nullptr; }

void UiFrameworkHooks::AddSlots(SlotList& list) {
  list.Add("`UiFrameworkHooks` particle returner", "core",
           "`UiFrameworkHooks::SetParticleReturner(... ParticleFactory::ReturnParticle ...);`", &HasParticleReturner,
           [] { SetParticleReturner(nullptr); });
}

}  // namespace Lumaville
