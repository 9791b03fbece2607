#pragma once
// What core's widget helpers need of the UI framework, which sits above core: the press-and-hold
// behaviour, the effect factory's pool return, the navigator canvas's content area and the
// animation kit's animated elements. The framework installs these hooks at start-up; without them
// an object gets no hold behaviour (with a warning), an effect is destroyed after its delay, there
// is no navigator content and no object carries an animated element.
#include <functional>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"

namespace Lumaville {

class UiFrameworkHooks {
 public:
  using Action = std::function<void()>;
  // Adds the hold-button behaviour to `target`: onHoldFinish once a press on it has been held for
  // the hold time, onHoldCancel when the press ends (also after a completed hold).
  using HoldButtonAdder = std::function<void(lv::engine::GameObject* target, Action onHoldFinish, Action onHoldCancel)>;
  // Gives an effect object back to its pool after `delay` seconds (any other object is destroyed).
  using ParticleReturner = std::function<void(lv::engine::GameObject* particle, float delay)>;
  // The rectangle of the navigator canvas's content area; null when there is no navigator canvas.
  using NavigatorContentGetter = std::function<lv::engine::RectTransform*()>;
  // Sets the initial scale of the animated element on `target`; false when it carries none.
  using AnimatedInitialScaleSetter = std::function<bool(lv::engine::GameObject* target, lv::engine::Vector3 scale)>;

  // Installed on the main thread at start-up; an empty function restores the default.
  static void SetHoldButtonAdder(HoldButtonAdder adder);
  static void SetParticleReturner(ParticleReturner returner);
  static void SetNavigatorContentGetter(NavigatorContentGetter getter);
  static void SetAnimatedInitialScaleSetter(AnimatedInitialScaleSetter setter);

  // False (with a warning) when no hold behaviour is installed.
  static bool AddHoldButton(lv::engine::GameObject* target, Action onHoldFinish, Action onHoldCancel);
  static bool HasHoldButtonAdder();
  // Without a returner: Object::Destroy(particle, delay).
  static void ReturnParticle(lv::engine::GameObject* particle, float delay);
  static lv::engine::RectTransform* NavigatorContent();
  static bool TrySetAnimatedInitialScale(lv::engine::GameObject* target, lv::engine::Vector3 scale);

  // Removes every hook (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
