#pragma once
// FurnitureVfx: one particle effect shown on a piece at a time, from the particle factory, under
// the piece's transform.
#include <string>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class FurnitureVfx {
 public:
  void Init(lv::engine::Transform* parent_) { parent = parent_; }
  // With secDalay <= 0 the effect stays until removed; otherwise it goes back after the delay.
  void ShowParticleEffect(const std::string& effectName, lv::engine::Vector3 offsetPos, lv::engine::Vector3 scale,
                          float secDalay);
  void SetMatchingEffect(const std::string& effectName, lv::engine::Vector3 offsetPos, lv::engine::Vector3 scale);
  void SetMatchingEffectWithRemoveDelay(const std::string& effectName, lv::engine::Vector3 offsetPos,
                                        lv::engine::Vector3 scale, float secDelay);
  void RemoveMatchingEffect();
  void RemoveMatchingEffectDelay(float secDelay);
  // Frame spriteIndex of the current effect's sheet from the "Machine" atlas group; nothing
  // without a current effect.
  void SetParticleEffectSprite(const std::string& spriteName, int spriteIndex);
  lv::engine::GameObject* MatchingEffect() const { return matchingEffect.Get(); }

 private:
  lv::engine::Ref<lv::engine::GameObject> matchingEffect;
  lv::engine::Ref<lv::engine::Transform> parent;
};

}  // namespace Lumaville
