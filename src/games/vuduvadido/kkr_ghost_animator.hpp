#pragma once
// The look of a VuduvAdido ghost. KKRGhostAnimator drives the look's animator ("Movement",
// "Attack", "Dead", "Skill", "NightmareMode") and its two forms: the second form of the shape-
// shifting ghost takes the look's other skeleton data (a full re-initialisation) and animator
// controller, its own attack effect, and gives the first form back. A disguise dresses the player
// avatar kept inside the look in a player's look: once that skin is built the ghost's own mesh goes
// and the avatar shows, and the animator restarts its state so that the avatar takes it up.
// SpineStateBehaviour, on a state of the look's controller, has that avatar play the state's
// animation. VuduvAdidoGhostCharacter is a ghost's stats holder of the scene, used by no other
// class.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animator.hpp"
#include "engine/component.hpp"

namespace lv::engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace lv::engine

namespace lv::engine::skeleton {
class SkeletonData;
class SkeletonHolder;
}  // namespace lv::engine::skeleton

namespace Lumaville {

class AvatarData;
class CharacterAnimator;
class KKRGhostCharacter;
class StatsHandler;

class KKRGhostAnimator {
 public:
  // Set on the look. The ghost's own mesh; the player avatar a disguise wears and its mesh (none
  // on a look that never disguises itself).
  lv::engine::MeshRenderer* meshRenderer = nullptr;
  lv::engine::Animator* animator = nullptr;
  CharacterAnimator* disguiseAvatar = nullptr;
  lv::engine::MeshRenderer* disguiseMeshRenderer = nullptr;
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
  // The ghost mesh on or off (invisibility).
  void ActiveMeshRenderer(bool on);
  bool MeshOn() const { return meshOn_; }

  // The disguise avatar takes the player's look as a new skin; once it is built the ghost's mesh
  // goes, the avatar shows and the animator restarts its state. Nothing without a disguise avatar.
  void StartDisguise(const AvatarData& avatar);
  // The avatar's skin cleared (a skin still being built is dropped: it never shows), the ghost's
  // mesh back, the avatar hidden.
  void StopDisguise();
  // The avatar's skin cleared and the animator's state restarted.
  void ClearSkin();
  // The player's look shows in place of the ghost's.
  bool DisguiseShown() const { return disguiseShown_; }
  // The disguise avatar's floor aura (a skill's asset); empty takes the avatar's skill effects off.
  void SetDisguiseFloorAura(const std::string& asset);

 private:
  void Trigger(const char* name);
  void OnCompleteGhostSetSkin(std::uint32_t disguise);
  void SetDisguiseMesh(bool on);
  int transformEffectPlays_ = 0;
  bool meshOn_ = true;
  bool disguiseShown_ = false;
  // Counts the disguises begun and ended: a skin built for an earlier one is not shown.
  std::uint32_t disguise_ = 0;
  // Alive while this look is (a copy has its own): a skin that completes after the look went finds
  // it gone.
  struct Alive {
    std::shared_ptr<char> token = std::make_shared<char>();
    Alive() = default;
    Alive(const Alive&) : Alive() {}
    Alive& operator=(const Alive&) { return *this; }
  };
  Alive alive_;
};

class SpineStateBehaviour final : public lv::engine::StateMachineBehaviour {
 public:
  std::string animationName;
  bool isLoop = false;
  // The avatar found at the last entry (none when the look shows no disguise avatar).
  CharacterAnimator* characterAnimator = nullptr;

  void OnStateEnter(lv::engine::Animator& animator, const lv::engine::AnimatorStateInfo& stateInfo) override;
};

class VuduvAdidoGhostCharacter final : public lv::engine::Cloneable<VuduvAdidoGhostCharacter> {
 public:
  StatsHandler* statsHandler = nullptr;
};

}  // namespace Lumaville
