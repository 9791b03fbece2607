#pragma once
// AutoDestroyParticle: on an effect template, hands its object back to the effect factory when the
// effect is over: after a set lifetime, or when its particle system has played its main duration
// or is not playing at all. ShakeCameraOnEnabled carries a camera shake's settings and does
// nothing when enabled.
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/particle_system.hpp"

namespace Lumaville {

class AutoDestroyParticle : public lv::engine::Cloneable<AutoDestroyParticle> {
 public:
  // The effect's particle system; a reference that leads outside this object (a pooled copy of a
  // template) is taken as the object's own system.
  lv::engine::Ref<lv::engine::ParticleSystem> particle;
  bool uselifeTime = false;
  float lifetime = 0;  // seconds, counted down

  // Switches to lifetime mode with that countdown.
  void SetLifetime(float seconds) {
    lifetime = seconds;
    uselifeTime = true;
  }

 protected:
  void Update() override;

 private:
  lv::engine::ParticleSystem* System();
};

class ShakeCameraOnEnabled : public lv::engine::Cloneable<ShakeCameraOnEnabled> {
 public:
  float magnitude = 0.1f;
  float frequency = 0.05f;
  float duration = 0.5f;  // seconds
};

}  // namespace Lumaville
