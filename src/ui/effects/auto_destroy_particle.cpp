#include "ui/effects/auto_destroy_particle.hpp"

#include "engine/player_loop.hpp"
#include "ui/effects/particle_factory.hpp"

namespace Lumaville {

lv::engine::ParticleSystem* AutoDestroyParticle::System() {
  lv::engine::ParticleSystem* system = particle.Get();
  if (!system || system->gameObject() != gameObject()) {
    system = gameObject()->GetComponent<lv::engine::ParticleSystem>();
    particle = system;
  }
  return system;
}

// A return asked while one is pending is ignored by the factory, so checking on every frame of a
// delayed return puts the object into its pool once.
void AutoDestroyParticle::Update() {
  if (uselifeTime) {
    lifetime -= lv::engine::Time::DeltaTime();
    if (lifetime < 0) ParticleFactory::ReturnParticle(gameObject());
    return;
  }
  const lv::engine::ParticleSystem* system = System();
  if (!system || !system->isPlaying()) {
    ParticleFactory::ReturnParticle(gameObject());
  } else if (system->time() >= system->main.duration) {
    ParticleFactory::ReturnParticle(gameObject());
  }
}

}  // namespace Lumaville
