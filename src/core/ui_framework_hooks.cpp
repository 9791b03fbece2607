#include "core/ui_framework_hooks.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "engine/object.hpp"

namespace Lumaville {
namespace {

struct Hooks {
  UiFrameworkHooks::HoldButtonAdder hold;
  UiFrameworkHooks::ParticleReturner particles;
  UiFrameworkHooks::NavigatorContentGetter navigator;
  UiFrameworkHooks::AnimatedInitialScaleSetter animated;
};

Hooks& Installed() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void UiFrameworkHooks::SetHoldButtonAdder(HoldButtonAdder adder) { Installed().hold = std::move(adder); }

void UiFrameworkHooks::SetParticleReturner(ParticleReturner returner) { Installed().particles = std::move(returner); }

void UiFrameworkHooks::SetNavigatorContentGetter(NavigatorContentGetter getter) {
  Installed().navigator = std::move(getter);
}

void UiFrameworkHooks::SetAnimatedInitialScaleSetter(AnimatedInitialScaleSetter setter) {
  Installed().animated = std::move(setter);
}

bool UiFrameworkHooks::AddHoldButton(lv::engine::GameObject* target, Action onHoldFinish, Action onHoldCancel) {
  if (!target) return false;
  const Hooks& hooks = Installed();
  if (!hooks.hold) {
    lv::engine::Debug::LogWarning("No hold-button behaviour is installed: '" + target->name() +
                                  "' does not report holds");
    return false;
  }
  hooks.hold(target, std::move(onHoldFinish), std::move(onHoldCancel));
  return true;
}

bool UiFrameworkHooks::HasHoldButtonAdder() { return static_cast<bool>(Installed().hold); }

void UiFrameworkHooks::ReturnParticle(lv::engine::GameObject* particle, float delay) {
  if (!particle) return;
  const Hooks& hooks = Installed();
  if (hooks.particles) {
    hooks.particles(particle, delay);
  } else {
    lv::engine::Object::Destroy(particle, delay);
  }
}

lv::engine::RectTransform* UiFrameworkHooks::NavigatorContent() {
  const Hooks& hooks = Installed();
  return hooks.navigator ? hooks.navigator() : nullptr;
}

bool UiFrameworkHooks::TrySetAnimatedInitialScale(lv::engine::GameObject* target, lv::engine::Vector3 scale) {
  const Hooks& hooks = Installed();
  return target && hooks.animated && hooks.animated(target, scale);
}

void UiFrameworkHooks::ResetForTests() { Installed() = Hooks{}; }

}  // namespace Lumaville
