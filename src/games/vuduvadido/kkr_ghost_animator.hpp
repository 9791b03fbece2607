#pragma once
// The look of a VuduvAdido ghost. KKRGhostAnimator drives the look's animator ("Movement",
// "Attack", "Dead", "Skill", "NightmareMode") and its two forms: the second form of the shape-
// shifting ghost takes the look's other skeleton data (a full re-initialisation) and animator
// controller, its own attack effect, and gives the first form back. SpineStateBehaviour, on a
// state of the look's animator, has the player avatar kept inside the look (a disguise) play that
// state's animation. VuduvAdidoGhostCharacter is a ghost's stats holder of the scene, used by no
// other class.
#include <memory>
#include <string>

#include "engine/animator.hpp"
#include "engine/animator_state_behaviours.hpp"
#include "engine/component.hpp"

namespace lv::engine {
class GameObject;
class ParticleSystem;
}  // namespace lv::engine

namespace lv::engine::skeleton {
class SkeletonData;
class SkeletonHolder;
}  // namespace lv::engine::skeleton

namespace Lumaville {

class CharacterAnimator;
class KKRGhostCharacter;
class StatsHandler;

class KKRGhostAnimator {
 public:
  // Set on the look.
  lv::engine::Animator* animator = nullptr;
  lv::engine::skeleton::SkeletonHolder* skeletonMecanim = nullptr;
  std::shared_ptr<const lv::engine::skeleton::SkeletonData> transformSkeletonDataAsset;
  std::shared_ptr<lv::engine::AnimatorController> transformController;
  std::string attackEffectPrefab;
  std::string transformAttackEffectPrefab;
  std::string skillEffectPrefab;
  // The aura about the ghost (a looping particle system) and the trail object behind it; either
  // may be missing, and then what would show it does nothing.
  lv::engine::ParticleSystem* auraEffect = nullptr;
  lv::engine::GameObject* trailEffect = nullptr;
  // The owning body and the first form, kept by Initialize.
  KKRGhostCharacter* character = nullptr;
  std::string tempAttackEffectPrefab;
  std::shared_ptr<const lv::engine::skeleton::SkeletonData> skeletonDataAssetDefault;
  std::shared_ptr<lv::engine::AnimatorController> animatorControllerDefault;

  void Initialize(KKRGhostCharacter* owner);
  // The integer "Movement" (0 standing, 1 moving); nothing without an animator.
  void SetMovementAnimationState(int state);
  void PlayAttackAnimation();
  void PlayDeadAnimation();
  void PlaySkillEffect();
  void SetBool(const std::string& name, bool value);
  // The second form and back; each plays the transform effect. Without the second form's parts
  // (skeleton data, controller) the form stays as it is, logged.
  void TransformToNewForm();
  void TransformToDefualtForm();
  int TransformEffectPlays() const { return transformEffectPlays_; }
  void PlayAuraEffect();
  void StopAuraEffect();
  void SetAuraEffectLoop(bool loop);
  // The aura played and the trail shown, or the aura stopped and the trail hidden (a long jump
  // between rooms draws no streak).
  void ShowAllEffect();
  void HideAllEffect();
  // The ghost mesh on or off (invisibility), and the disguise mesh.
  void ActiveMeshRenderer(bool on) { meshOn_ = on; }
  bool MeshOn() const { return meshOn_; }

 private:
  void Trigger(const char* name);
  int transformEffectPlays_ = 0;
  bool meshOn_ = true;
};

class SpineStateBehaviour final : public lv::engine::StateMachineBehaviour {
 public:
  std::string animationName;
  bool isLoop = false;
  // The avatar found at the last entry (none when the look has no disguise avatar).
  CharacterAnimator* characterAnimator = nullptr;

  void OnStateEnter(lv::engine::Animator& animator, const lv::engine::AnimatorStateInfo& stateInfo) override;
};

class VuduvAdidoGhostCharacter final : public lv::engine::Cloneable<VuduvAdidoGhostCharacter> {
 public:
  StatsHandler* statsHandler = nullptr;
};

}  // namespace Lumaville
