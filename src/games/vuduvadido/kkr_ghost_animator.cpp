/*
 * Drives a ghost's animator, meshes, effects and form, and lets it wear a player's avatar. A
 * disguise is asynchronous: StartDisguise hands a completion callback to the avatar, and only when
 * that runs are the meshes swapped and the animator restarted. The restart enters the state again,
 * so SpineStateBehaviour finds the avatar now shown and plays the state's animation on it. A
 * shared counter ties each callback to the disguise that began it. Initialize has to run before a
 * change of form, since it keeps the skeleton data and controller to return to.
 */
#include "games/vuduvadido/kkr_ghost_animator.hpp"

#include "avatar/view/avatar_manager.hpp"
#include "core/camera_extension.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {

using lv::engine::Debug;

void KKRGhostAnimator::Initialize(KKRGhostCharacter* owner) {
  character = owner;
  // Read while the first form is still on; taken after TransformToNewForm, this would keep the
  // second form as the default.
  if (skeletonMecanim != nullptr) skeletonDataAssetDefault = skeletonMecanim->skeletonData();
  if (animator != nullptr) animatorControllerDefault = animator->runtimeAnimatorController();
  if (disguiseAvatar != nullptr) {
    disguiseAvatar->InitAvatarAndCostumeVfx();
    if (auto* avatar = disguiseAvatar->GetAvatarManager()) avatar->InitAvatarCustomizer();
  }
}

void KKRGhostAnimator::ActiveMeshRenderer(bool on) {
  // Recorded even without a renderer, so that Follow, which compares MeshOn with what it wants,
  // does not ask again at each call.
  meshOn_ = on;
  if (meshRenderer != nullptr) meshRenderer->enabled = on;
}

void KKRGhostAnimator::SetDisguiseMesh(bool on) {
  disguiseShown_ = on;
  if (disguiseMeshRenderer != nullptr) disguiseMeshRenderer->enabled = on;
  if (disguiseAvatar == nullptr) return;
  if (on) {
    disguiseAvatar->ShowAvatarGraphic();
  } else {
    disguiseAvatar->HideAvatarGraphic();
  }
}

void KKRGhostAnimator::StartDisguise(const AvatarData& avatar) {
  if (disguiseAvatar == nullptr) return;
  // The number this skin must still match when it completes. If this start makes it 1 and
  // StopDisguise then makes it 2, the callback arrives with 1 and shows nothing.
  const std::uint32_t disguise = ++disguise_;
  // The callback holds a bare this, so it tests the token before touching any member; a weak
  // pointer does not keep the token alive.
  const std::weak_ptr<char> alive = alive_.token;
  disguiseAvatar->ApplyAvatarDataNewSkin(avatar, [this, alive, disguise] {
    if (!alive.expired()) OnCompleteGhostSetSkin(disguise);
  });
}

void KKRGhostAnimator::OnCompleteGhostSetSkin(std::uint32_t disguise) {
  // A skin finished after its disguise ended, or after a newer one began, shows nothing: the
  // avatar stays as the newer state left it.
  if (disguise != disguise_) {
    // Hides the avatar again only if no disguise is showing; a newer one already on view is left
    // alone.
    if (!disguiseShown_) SetDisguiseMesh(false);
    return;
  }
  ActiveMeshRenderer(false);
  SetDisguiseMesh(true);
  // Must follow SetDisguiseMesh(true): the state's behaviour looks for the avatar among active
  // children and would miss a hidden one.
  Tools::AnimatorExtension::RestartCurrentState(animator);
}

// Leaves the counter and both meshes as they are; StopDisguise handles those itself, while the
// look's OnDisable calls this alone.
void KKRGhostAnimator::ClearSkin() {
  if (disguiseAvatar == nullptr) return;
  disguiseAvatar->ReleaseAvatar(true);
  Tools::AnimatorExtension::RestartCurrentState(animator);
}

void KKRGhostAnimator::StopDisguise() {
  ++disguise_;
  ClearSkin();
  ActiveMeshRenderer(true);
  SetDisguiseMesh(false);
}

void KKRGhostAnimator::SetDisguiseFloorAura(const std::string& asset) {
  auto* avatar = disguiseAvatar != nullptr ? disguiseAvatar->GetAvatarManager() : nullptr;
  if (avatar == nullptr) return;
  if (asset.empty()) {
    avatar->ClearSkillVfx();
  } else {
    avatar->SetActiveVfx(eEffectSubFeature::AuraFloor, asset, std::string());
  }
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
  // Both parts are needed, and the test comes before any change, so a refused transform leaves the
  // attack effect untouched too.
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
  // Gives up only when neither part was kept; with just one, that one is restored below.
  if (skeletonDataAssetDefault == nullptr && animatorControllerDefault == nullptr) {
    Debug::LogWarning("The ghost's look kept no first form");
    return;
  }
  attackEffectPrefab = tempAttackEffectPrefab;
  if (skeletonMecanim != nullptr && skeletonDataAssetDefault != nullptr) skeletonMecanim->Initialize(skeletonDataAssetDefault, true);
  if (animator != nullptr && animatorControllerDefault != nullptr) animator->SetRuntimeAnimatorController(animatorControllerDefault);
  // Counts both directions: one change and its return add 2.
  ++transformEffectPlays_;
}

void KKRGhostAnimator::PlayAuraEffect() {
  // Follow calls this repeatedly, so a system already emitting is not started again.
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
  // Switching the trail object off also clears its stored points through KKRGhostTrail::OnDisable,
  // so the next ribbon starts from the new place.
  if (trailEffect != nullptr) trailEffect->SetActive(false);
}

void SpineStateBehaviour::OnStateEnter(lv::engine::Animator& animator, const lv::engine::AnimatorStateInfo& stateInfo) {
  (void)stateInfo;
  // Only a shown avatar: a hidden one's object is inactive.
  characterAnimator = animator.GetComponentInChildren<CharacterAnimator>();
  // An avatar already playing this animation is left to run on, not started over from its
  // beginning.
  if (characterAnimator == nullptr || animationName.empty() || characterAnimator->GetCurrentAnimation() == animationName) return;
  characterAnimator->Stop();
  if (isLoop) {
    characterAnimator->PlayLoopAnimation(animationName, true, ::Orvenic::Hollowmere::Avatar::eAnimationOffsetTarget::Skipped,
                                         true, false);
  } else {
    characterAnimator->PlayOneTimeAnimation(animationName, nullptr, true);
  }
}

}  // namespace Lumaville
