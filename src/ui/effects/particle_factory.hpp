#pragma once
// ParticleFactory: spawns pooled visual effects by file name under a parent, in the world or in
// the UI, remembers which pool each spawned object came from (the pool is named after the
// template's path + file name) and takes it back, at once or after a delay. An object the factory
// never spawned is destroyed instead. Main thread only.
#include <functional>
#include <string>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

class ParticleFactory {
 public:
  ParticleFactory() = delete;

  // The folder of the effect templates in the content.
  static constexpr const char* ParticlePath = "Graphic/vfx/vfx_prefabs/";
  // The UI effect of the floating gain and loss readouts.
  static constexpr const char* UpdateCurrencyVfxId = "UpdateCurrency";

  // The full form: null for an empty file name; without `prefab` the template path + fileName is
  // loaded from the content (a missing one logs "GenerateParticle cannot find prefab at " + path +
  // fileName and gives null); an object of its pool is placed under `parent` at the local
  // position, rotation and scale (and, for the UI, the anchored position (x, y)).
  static lv::engine::GameObject* GenerateParticle(const std::string& path, const std::string& fileName,
                                                  lv::engine::Vector3 position, lv::engine::Quaternion rotation,
                                                  lv::engine::Transform* parent, lv::engine::Vector3 scale, bool isUI,
                                                  const lv::engine::GameObject* prefab = nullptr);
  static lv::engine::GameObject* GenerateParticle(const std::string& path, const std::string& fileName,
                                                  lv::engine::Vector3 position, lv::engine::Transform* parent,
                                                  lv::engine::Vector3 scale, bool isUI);
  static lv::engine::GameObject* GenerateParticle(const std::string& fileName, lv::engine::Vector3 position,
                                                  lv::engine::Transform* parent, lv::engine::Vector3 scale,
                                                  bool isUI = false);
  // Under ParticlePath, at the template's own local placement; a missing template gives null
  // without a log line.
  static lv::engine::GameObject* GenerateParticle(const std::string& fileName, lv::engine::Transform* parent,
                                                  bool isUI = false);
  // The UI effect "UpdateCurrency" at the local origin, its floating text started (MoveText:
  // 35 x fontScale, moving down when isDown, then back to the pool).
  static lv::engine::GameObject* GenerateWithText(lv::engine::Transform* parent, const std::string& textValue,
                                                  lv::engine::Color textColor, float fontScale = 1, bool isDown = true);

  // Back to its pool after `delay` seconds of game time (onBeforeReturn just before); an object the
  // factory never spawned is destroyed after the delay instead (onBeforeReturn is not called). A
  // return asked again while one is pending for the object is ignored, so an object never enters
  // its pool twice.
  static void ReturnParticle(lv::engine::GameObject* particleObj, float delay = 0,
                             std::function<void(lv::engine::GameObject*)> onBeforeReturn = {});
  // Puts the sprite at spriteIndex of the object's texture-sheet animation, when it has a
  // particle system.
  static void SetParticleSprite(lv::engine::GameObject* particleObj, const std::string& sprite, int spriteIndex = 0);

  // The pool an object was spawned from, or "" (tests and diagnostics).
  static std::string PoolOf(const lv::engine::GameObject* particleObj);
  static bool IsReturnPending(const lv::engine::GameObject* particleObj);
  // Forgets the spawned objects (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
