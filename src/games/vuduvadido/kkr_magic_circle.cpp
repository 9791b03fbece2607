/*
 * Toggles the circle's object and runs one timed cast at a time. StartCast restrains a local
 * caster, places the effect and starts the countdown that Update advances; its completion calls
 * StopCast. Initialize must run before the first cast, since it connects that completion.
 */
#include "games/vuduvadido/kkr_magic_circle.hpp"

#include <vector>

#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

MagicCircle* MagicCircle::Instance() {
  // The scene's one circle, found among its objects (hidden ones too).
  const std::vector<MagicCircle*> circles = lv::engine::Object::FindObjectsOfType<MagicCircle>(true);
  return circles.empty() ? nullptr : circles.front();
}

void MagicCircle::Awake() { gameObject()->SetActive(false); }

void MagicCircle::Active(bool active) {
  // Skips the call when the object already has the wanted state.
  if (gameObject()->activeSelf() != active) gameObject()->SetActive(active);
}

void KKRMagicCircleManager::Initialize() {
  countdownTimer.onComplete = [this] { StopCast(); };
}

void KKRMagicCircleManager::StartCast(const std::string& playerId, lv::engine::Vector3 position) {
  casterId = playerId;
  // Just the local player's own controller is restrained here; for another caster this method
  // shows the effect alone.
  if (localId && playerId == localId()) {
    IKKRCharacterController* caster = controllerOf ? controllerOf(playerId) : nullptr;
    if (auto* local = dynamic_cast<VuduvAdidoLocalCharacterControl*>(caster)) {
      local->SetMoveable(false);
      if (local->GetCharacter() != nullptr) local->GetCharacter()->SetIsAbleEmotional(false);
      local->isCastMythic = true;
    }
  }
  if (paritcleEffect != nullptr) {
    lv::engine::GameObject* effect = paritcleEffect->gameObject();
    effect->transform()->SetPosition(position);
    if (!effect->activeSelf()) effect->SetActive(true);
    paritcleEffect->Play();
  }
  countdownTimer.Start(MysthicEffectDuration);
}

void KKRMagicCircleManager::StopCast() {
  if (paritcleEffect != nullptr) {
    // Clearing removes particles already in the air, so none are left over when the next cast
    // plays the effect elsewhere.
    paritcleEffect->Stop(true, lv::engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    paritcleEffect->gameObject()->SetActive(false);
  }
  // The controller is looked up again at the end, as the caster may have lost it during the cast.
  if (IKKRCharacterController* caster = controllerOf ? controllerOf(casterId) : nullptr) caster->ExecuteStopCastMagicCircle();
}

void KKRMagicCircleManager::Update() {
  if (countdownTimer.isProcessing) countdownTimer.Update(lv::engine::Time::DeltaTime());
}

}  // namespace Lumaville
