#pragma once
// CharacterAnimator: the avatar front-end of a character (a component on the avatar's child
// object, the avatar's figure of it), with its two helpers: CharacterAnimationControl (facing,
// walk, idle, loops and the action waiting for the end of a walk) and CharacterAvatarSkinControl
// (the skin built from the owner's look, or the onsen outfit). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "avatar/view/avatar_figure.hpp"
#include "core/lifetime.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/tasks/task.hpp"
#include "world/characters/character_types.hpp"

namespace Orvenic::Hollowmere::Avatar {
class AvatarManager;
}  // namespace Orvenic::Hollowmere::Avatar

namespace Lumaville {

struct WorkAnimationData;
class CharacterAnimator;
class Character;

// Facing, walk, idle and loops, from the character's point of view.
class CharacterAnimationControl {
 public:
  using AvatarManager = ::Orvenic::Hollowmere::Avatar::AvatarManager;

  void Init(AvatarManager* avatarManager, Character* playerCharacter);
  void SetAnimator(CharacterAnimator* animator) { animator_ = animator; }

  FacingDirection GetFacingDirection() const { return facingDirection_; }
  void SetFacingDirection(FacingDirection facing) { facingDirection_ = facing; }
  const std::string& WaitingExecuteAnimationId() const { return waitingExecuteAnimationId_; }

  // Loops the walk id for the facing's half (offset Default, no pose reset).
  void PlayWalkingAnimation(const std::string& animationId, FacingDirection facing);
  // The animator state Normal, then Flip.
  void SetDirection(FacingDirection facing);
  void SetAnimationDirection(const std::string& animationId, FacingDirection facing);
  // The owner's move controller and this control take the facing; the avatar turns.
  void Flip(FacingDirection facing);
  void PlayLoopAnimation(const std::string& animationId, bool isFront, eAnimationOffsetTarget offsetTarget,
                         bool isResetPose, bool isActionAnimation);
  // (front, true) for front facings, (back, false) for back facings, ("", false) otherwise.
  static std::pair<std::string, bool> GetCorrespondentAnimationWithFacingDir(const std::string& front,
                                                                             const std::string& back,
                                                                             FacingDirection facing);
  void PlayLoopAnimationFacing(const std::string& front, const std::string& back, eAnimationOffsetTarget offsetTarget);
  // Loops the action at once, or keeps it for the next Stop while the owner walks to a point.
  void PlayExecuteAnimation(const std::string& animationId);
  // Back to idle at the position (or the waiting action, turned toward the current target).
  void Stop(lv::engine::Vector3 position);
  void ExecuteWaitingAnimation(lv::engine::Vector3 position);
  std::string GetIdleAnimation() const;
  // Turns to ForwardLeft and plays the work animation.
  void PlayWorkAnimtion(const WorkAnimationData& work);
  void PlayOneTimeAnimation(const std::string& animationName, std::function<void()> onFinish, bool isResetPose);
  void SetEmoSortLayer(bool isFront);
  void PlayLoopFaceEmotion(const std::string& animationName, bool isLoop, float time);

 private:
  AvatarManager* avatarManager_ = nullptr;
  Character* playerCharacter_ = nullptr;
  CharacterAnimator* animator_ = nullptr;
  FacingDirection facingDirection_ = FacingDirection::ForwardRight;
  std::string waitingExecuteAnimationId_;
};

// The skin of a character: the owner's look, or the onsen outfit over the owner's appearance.
class CharacterAvatarSkinControl {
 public:
  using AvatarManager = ::Orvenic::Hollowmere::Avatar::AvatarManager;

  void Init(CharacterAnimator* mono, Character* playerCharacter, AvatarManager* avatarManager);
  bool IsOnsenSkin() const { return isOnsenSkin_; }
  bool Bound() const { return mono_ != nullptr; }

  // The owner's look, or the onsen outfit while the area is in onsen mode and it is not ignored.
  void ApplyAvatar(bool ignoreOnsenMode);
  lv::engine::Task<void> GetAndApplyAvatarDataAsync();
  lv::engine::Task<void> ApplyOnsenSkin();
  // Builds the skin; when it is on: the loading screen fades out for the local player, the chat
  // boxes are refreshed, the avatar queue hears of it and the avatar is shown; then onComplete.
  void ApplyAvatarDataNewSkin(const AvatarData& avatarData, std::function<void()> onComplete);
  // Hides the avatar, builds the skin and shows it again; then onComplete.
  void ApplyExistOrNewSkin(const AvatarData& avatarData, std::function<void()> onComplete);
  void OnApplySkinComplete();
  void SetActiveAvatarGraphic(bool isActive);
  // The look applied last (none before).
  const std::optional<AvatarData>& CurrentAvatarData() const;

 private:
  static lv::engine::Task<void> ApplyAsync(CharacterAvatarSkinControl* self, AvatarData avatarData, bool newSkin,
                                           std::function<void()> onComplete, lv::engine::Ref<CharacterAnimator> host);

  CharacterAnimator* mono_ = nullptr;
  Character* playerCharacter_ = nullptr;
  AvatarManager* avatarManager_ = nullptr;
  bool isOnsenSkin_ = false;
};

class CharacterAnimator : public AvatarFigure, public lv::core::WithLifetime {
 public:
  CharacterAnimator();
  ~CharacterAnimator() override;

  bool IgnoreOnsenMode = false;

  CharacterAvatarSkinControl& AvatarSkinControl() { return *avatarSkinControl_; }
  CharacterAnimationControl& AnimationControl() { return *avatarAnimationControl_; }
  Character* GetPlayerCharacter() const { return playerCharacter_; }
  bool OnCharacter() const override { return playerCharacter_ != nullptr; }
  // The owner's control into its action state.
  void SetCharacterActionState() override;
  CharacterAnimationState GetCharacterAnimationState() const { return characterAnimationState_; }
  void SetCharacterAnimationState(CharacterAnimationState state) { characterAnimationState_ = state; }

  // Binds the owner and applies its look (the customizer is initialised again unless the owner is
  // the local player's character initialised before).
  lv::engine::Task<void> Init(Character* playerCharacter);
  void InitAvatarAndCostumeVfx() override;
  void ApplyPlayerVfxFromSkill();
  void HideAvatarGraphic() override;
  void ShowAvatarGraphic();
  bool IsAvatarShown() const { return avatarShown_; }
  void ApplyAvatarDataNewSkin(const AvatarData& avatarData, std::function<void()> onComplete) override;
  void ApplyExistOrNewSkin(const AvatarData& avatarData, std::function<void()> onComplete) override;
  const std::optional<AvatarData>& CurrentAvatarData() const { return appliedAvatarData_; }
  // Releases the avatar for the character's next player: the pose reset, the avatar hidden and on
  // its empty animation; a full release also forgets the applied look and clears the avatar's skins
  // and customizer data, otherwise only the current skin's id is forgotten.
  void ReleaseAvatar(bool fully);

  void SetAnimationDirection(const std::string& animationId, FacingDirection facing);
  void SetDirection(FacingDirection facing);
  void Flip(FacingDirection facing);
  void SetFacingDirection(FacingDirection facing);
  FacingDirection GetFacingDirection() const;
  void ForceRotateToForward() override;
  void PlayOneTimeAnimation(const std::string& animationName, std::function<void()> onFinish,
                            bool isResetPose) override;
  void PlayLoopFaceEmotion(const std::string& animationName, bool isLoop, float time) override;
  void SetEmoSortLayer(bool isFront) override;
  void PlayLoopAnimation(const std::string& animationId, bool isFront, eAnimationOffsetTarget offsetTarget,
                         bool isResetPose, bool isActionAnimation) override;
  void PlayLoopAnimationFacing(const std::string& animationIdFront, const std::string& animationIdBack,
                               eAnimationOffsetTarget offsetTarget) override;
  void PlayExecuteAnimation(const std::string& animationId);
  // Back to idle at the animator's world position.
  void Stop();
  void PlayWorkAnimation(const WorkAnimationData& work);
  void ResetSpinePose();
  void SetAnimationSpeed(float speed);
  void SetScaleAvatar(float scale);
  std::string GetCurrentAnimation() const;
  std::optional<WorkAnimationData> GetCurrentWorkAnimation() const;
  void SetLocalPosition(lv::engine::Vector3 pos);
  lv::engine::Vector3 GetLocalPosition() const;
  // Writes the object's active state only when it differs.
  void TrySetActive(bool isActive);
  void ResetAnimationState() { characterAnimationState_ = CharacterAnimationState::Normal; }

 private:
  friend class CharacterAvatarSkinControl;

  std::unique_ptr<CharacterAvatarSkinControl> avatarSkinControl_;
  std::unique_ptr<CharacterAnimationControl> avatarAnimationControl_;
  Character* playerCharacter_ = nullptr;
  CharacterAnimationState characterAnimationState_ = CharacterAnimationState::Normal;
  bool avatarShown_ = true;
  std::optional<AvatarData> appliedAvatarData_;
};

}  // namespace Lumaville
