#include "core/ui_framework_hooks.hpp"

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

}  // namespace Lumaville
