#pragma once
// BaseAvatarManager: what every avatar view shares (the world avatar, the panel avatar, the icon
// avatar): its customizer, its hand-tool generator, the skeleton and animation state of its renderer,
// and named animations on track 0 (loops that are not restarted, one-shots with a finish callback),
// turning and clearing. A view initialises itself on the first operation that touches the skeleton.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/customize/avatar_customizer.hpp"
#include "avatar/tools/avatar_tool_generator.hpp"
#include "core/lifetime.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/component.hpp"

namespace lv::engine::skeleton {
class AnimationState;
class Skeleton;
}  // namespace lv::engine::skeleton

namespace Orvenic::Hollowmere::Avatar {

class BaseAvatarManager : public lv::engine::Behaviour, public lv::core::WithLifetime {
 public:
  ~BaseAvatarManager() override;

  std::vector<std::string> hatAsEarringVfxException;
  SkinType skinType = SkinType::player;

  AvatarToolGenerator& AvatarGenerator() { return *toolGenerator; }
  AvatarCustomizer& GetAvatarCustomizer() { return *avatarCustomizer; }
  const std::string& CurrentAnimationName() const { return currentAnimationName; }
  const std::string& CurrentSkinId() const { return currentSkinId; }
  const std::optional<Lumaville::AvatarDataV2>& CurrentAvatarData() const { return avatarCustomizer->CurrentAvatarData(); }
  lv::engine::skeleton::Skeleton* Skeleton() const { return skeleton; }
  lv::engine::skeleton::AnimationState* SpineAnimationState() const { return spineAnimationState; }

  // Takes the skeleton and the state from the renderer once and hands the skeleton to the customizer.
  virtual void Init() = 0;
  void InitActionTool();
  // A running loop of the same id is not restarted; an invalid id does nothing.
  virtual void PlayLoopAnimation(const std::string& animationId, bool isFront, bool isResetPose);
  // Starts the animation once whatever plays; onFinish runs at each completion of the entry.
  void PlayOneTimeAnimation(const std::string& animationId, std::function<void()> onFinish, bool isResetPose);
  bool IsValidAnimation(const std::string& animationName) const;
  bool IsAnimationPlaying(const std::string& animationName) const { return animationName == currentAnimationName; }
  void ResetSpinePose();
  void SetEmptyAnimation();
  void SetAnimationSpeed(float speed);
  void ApplyFaceEmotionSkin(const std::string& skinId) { avatarCustomizer->ApplyEmotionSkin(skinId); }
  // The customizer's facing, then horizontal scale -1 for the right-facing views, 1 otherwise.
  void Flip(Lumaville::FacingDirection facingDirection);
  void RemoveRefCurrentSkin() { currentSkinId.clear(); }
  // The skin back to the loader, the customizer emptied (functional skins included).
  void Clear();
  void SetVisible(bool isVisible);

 protected:
  BaseAvatarManager();
  BaseAvatarManager(const BaseAvatarManager& other);
  // The base's loop (not overridable): the steps of PlayLoopAnimation.
  void BaseLoop(const std::string& animationId, bool isResetPose);
  void StartAnimation(const std::string& animationId, bool isLoop, std::function<void()> onFinish);
  // A handle of a copied template may still name the original's part: it is pointed at the part of
  // that kind inside this view's own hierarchy.
  template <class T>
  void RebindInside(lv::engine::Ref<T>& ref) const {
    if (ref && IsInside(ref->gameObject())) return;
    ref = GetComponentInChildren<T>(true);
  }
  bool IsInside(const lv::engine::GameObject* obj) const;
  // The customizer knows the skeleton.
  void BindSkeleton(lv::engine::skeleton::Skeleton* skel, lv::engine::skeleton::AnimationState* state);

  std::unique_ptr<AvatarCustomizer> avatarCustomizer;
  std::unique_ptr<AvatarToolGenerator> toolGenerator;
  lv::engine::skeleton::Skeleton* skeleton = nullptr;
  lv::engine::skeleton::AnimationState* spineAnimationState = nullptr;
  std::string currentAnimationName;
  std::string currentSkinId;

 private:
  static lv::engine::Task<void> SetAnimationAsync(BaseAvatarManager* self, std::string animationId, bool isLoop,
                                                  std::function<void()> onFinish, lv::core::LifetimeToken alive);
  std::vector<lv::ScopedConnection> finishConnections_;
};

}  // namespace Orvenic::Hollowmere::Avatar
