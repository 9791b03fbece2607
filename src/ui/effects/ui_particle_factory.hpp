#pragma once
// UIParticleFactory: spawns screen-tap effects at a world, screen or UI position, unless the
// player's settings leave UI effects out. Its effects are not pooled by ParticleFactory, so
// handing one back destroys it.
#include <string>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

class UIParticleFactory {
 public:
  UIParticleFactory() = delete;

  static constexpr const char* UI_PARTICLE_PATH = "Prefabs/Particles/";

  // Null when ShowParticle is off or the template "Prefabs/Particles/" + fileName is missing;
  // otherwise an object of its pool at the world position with the identity rotation.
  static lv::engine::GameObject* GenerateUIParticleAtPosition(const std::string& fileName, lv::engine::Vector3 position);
  // At the screen point (pixels) turned into a world point by the main camera (the origin without
  // one).
  static lv::engine::GameObject* GenerateUIParticleAtScreenPosition(const std::string& fileName,
                                                                    lv::engine::Vector2 screenPosition);
  // At the screen point of the current event system's primary pointer; null without an event
  // system or before the pointer was seen.
  static lv::engine::GameObject* GenerateUIParticleAtMousePosition(const std::string& fileName);
  // At the world position of the target element; null without a target.
  static lv::engine::GameObject* GenerateUIParticleAtUI(const std::string& fileName, const lv::engine::Transform* targetGraphic);

  // The `showParticle` switch of the player's saved settings (on when nothing is saved or the
  // saved record cannot be read, which is logged).
  static bool ShowParticle();
};

}  // namespace Lumaville
