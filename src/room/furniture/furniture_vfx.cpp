/*
 * Keeps at most one effect object in matchingEffect, and the other calls act on that object.
 * ShowParticleEffect picks between an effect that stays and one handed back at once with a delay.
 * After the delayed path the effect may still be playing, but this class no longer holds it.
 */
#include "room/furniture/furniture_vfx.hpp"

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "ui/effects/particle_factory.hpp"

namespace Lumaville {

void FurnitureVfx::ShowParticleEffect(const std::string& effectName, lv::engine::Vector3 offsetPos,
                                      lv::engine::Vector3 scale, float secDalay) {
  if (secDalay <= 0) {
    SetMatchingEffect(effectName, offsetPos, scale);
  } else {
    SetMatchingEffectWithRemoveDelay(effectName, offsetPos, scale, secDalay);
  }
}

void FurnitureVfx::SetMatchingEffect(const std::string& effectName, lv::engine::Vector3 offsetPos,
                                     lv::engine::Vector3 scale) {
  // The old effect goes back to the factory first; overwriting the reference would leave it out
  // with nobody to return it.
  RemoveMatchingEffect();
  matchingEffect = ParticleFactory::GenerateParticle(effectName, offsetPos, parent.Get(), scale, false);
}

void FurnitureVfx::SetMatchingEffectWithRemoveDelay(const std::string& effectName, lv::engine::Vector3 offsetPos,
                                                    lv::engine::Vector3 scale, float secDelay) {
  SetMatchingEffect(effectName, offsetPos, scale);
  RemoveMatchingEffectDelay(secDelay);
}

void FurnitureVfx::RemoveMatchingEffect() {
  if (lv::engine::GameObject* effect = matchingEffect.Get()) ParticleFactory::ReturnParticle(effect);
  matchingEffect = nullptr;
}

void FurnitureVfx::RemoveMatchingEffectDelay(float secDelay) {
  if (lv::engine::GameObject* effect = matchingEffect.Get()) ParticleFactory::ReturnParticle(effect, secDelay);
  // Dropped at once, not after secDelay, so a following SetParticleEffectSprite does nothing and a
  // later effect does not return this one early.
  matchingEffect = nullptr;
}

void FurnitureVfx::SetParticleEffectSprite(const std::string& spriteName, int spriteIndex) {
  if (lv::engine::GameObject* effect = matchingEffect.Get()) {
    ParticleFactory::SetParticleSprite(effect, spriteName, spriteIndex);
  }
}

}  // namespace Lumaville
