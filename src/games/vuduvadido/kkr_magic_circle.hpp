#pragma once
// The house's magic circle and the casts at it. MagicCircle is the circle's object (one in the
// scene, hidden from its creation): the world enabling the circle shows it, the boss sent to hell
// hides it again, and a reset leaves it as it is. KKRMagicCircleManager plays a mystic cast: the
// caster held still (the local player immovable, without emotes, casting) for three seconds with
// the cast's effect at the caster's place, then freed; a new cast moves the effect and restarts the
// three seconds. Main thread.
#include <functional>
#include <string>

#include "core/count_down.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {
class ParticleSystem;
}

namespace Lumaville {

class IKKRCharacterController;

class MagicCircle final : public lv::engine::Cloneable<MagicCircle> {
 public:
  // The scene's circle, or none.
  static MagicCircle* Instance();
  // The circle's object on or off.
  void Active(bool active);

 protected:
  void Awake() override;
};

class KKRMagicCircleManager final : public lv::engine::Cloneable<KKRMagicCircleManager> {
 public:
  static constexpr float MysthicEffectDuration = 3.0f;

  // The cast's effect (set in the scene); the user casting now.
  lv::engine::ParticleSystem* paritcleEffect = nullptr;
  std::string casterId;
  CountDown countdownTimer;
  // The local user's id and a player's character controller (none without a character).
  std::function<std::string()> localId;
  std::function<IKKRCharacterController*(const std::string&)> controllerOf;

  // The timer's end stops the cast.
  void Initialize();
  void StartCast(const std::string& playerId, lv::engine::Vector3 position);
  // The effect hidden and the caster told the cast is over (nobody without a controller).
  void StopCast();
  bool Casting() const { return countdownTimer.isProcessing; }

 protected:
  void Update() override;
};

}  // namespace Lumaville
