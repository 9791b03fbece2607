#include "games/vuduvadido/kkr_ghost_animator.hpp"

#include "avatar/view/avatar_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {

using lv::engine::Debug;

void KKRGhostAnimator::Initialize(KKRGhostCharacter* owner) {
  character = owner;
  if (skeletonMecanim != nullptr) skeletonDataAssetDefault = skeletonMecanim->skeletonData();
  if (animator != nullptr) animatorControllerDefault = animator->runtimeAnimatorController();
}

void KKRGhostAnimator::SetMovementAnimationState(int state) {
  if (animator != nullptr) animator->SetInteger("Movement", state);
}

void KKRGhostAnimator::Trigger(const char* name) {
  if (animator != nullptr) animator->SetTrigger(name);
}

void KKRGhostAnimator::PlayAttackAnimation() { Trigger("Attack"); }
void KKRGhostAnimator::PlayDeadAnimation() { Trigger("Dead"); }
void KKRGhostAnimator::PlaySkillEffect() { Trigger("Skill"); }

void KKRGhostAnimator::SetBool(const std::string& name, bool value) {
  if (animator != nullptr) animator->SetBool(name, value);
}

void KKRGhostAnimator::TransformToNewForm() {
  if (transformSkeletonDataAsset == nullptr || transformController == nullptr) {
    Debug::LogWarning("The ghost's look has no second form");
    return;
  }
  tempAttackEffectPrefab = attackEffectPrefab;
  attackEffectPrefab = transformAttackEffectPrefab;
  if (skeletonMecanim != nullptr) skeletonMecanim->Initialize(transformSkeletonDataAsset, true);
  if (animator != nullptr) animator->SetRuntimeAnimatorController(transformController);
  ++transformEffectPlays_;
}

void KKRGhostAnimator::TransformToDefualtForm() {
  if (skeletonDataAssetDefault == nullptr && animatorControllerDefault == nullptr) {
    Debug::LogWarning("The ghost's look kept no first form");
    return;
  }
  attackEffectPrefab = tempAttackEffectPrefab;
  if (skeletonMecanim != nullptr && skeletonDataAssetDefault != nullptr) skeletonMecanim->Initialize(skeletonDataAssetDefault, true);
  if (animator != nullptr && animatorControllerDefault != nullptr) animator->SetRuntimeAnimatorController(animatorControllerDefault);
  ++transformEffectPlays_;
}

void KKRGhostAnimator::PlayAuraEffect() {
  if (auraEffect != nullptr && !auraEffect->isEmitting()) auraEffect->Play();
}

void KKRGhostAnimator::StopAuraEffect() {
  if (auraEffect != nullptr && auraEffect->isEmitting()) auraEffect->Stop();
}

void KKRGhostAnimator::SetAuraEffectLoop(bool loop) {
  if (auraEffect != nullptr) auraEffect->main.loop = loop;
}

void KKRGhostAnimator::ShowAllEffect() {
  PlayAuraEffect();
  if (trailEffect != nullptr) trailEffect->SetActive(true);
}

void KKRGhostAnimator::HideAllEffect() {
  StopAuraEffect();
  if (trailEffect != nullptr) trailEffect->SetActive(false);
}

void SpineStateBehaviour::OnStateEnter(lv::engine::Animator& animator, const lv::engine::AnimatorStateInfo& stateInfo) {
  (void)stateInfo;
  characterAnimator = animator.GetComponentInChildren<CharacterAnimator>();
  if (characterAnimator == nullptr || characterAnimator->GetCurrentAnimation() == animationName) return;
  characterAnimator->Stop();
  if (isLoop) {
    characterAnimator->PlayLoopAnimation(animationName, true, ::Orvenic::Hollowmere::Avatar::eAnimationOffsetTarget::Skipped,
                                         true, false);
  } else {
    characterAnimator->PlayOneTimeAnimation(animationName, nullptr, true);
  }
}

}  // namespace Lumaville
