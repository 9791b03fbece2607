#pragma once
// AvatarManager: the world avatar every character carries. On top of the base view: walk speeds,
// model and shadow offsets per animation, face emotions on a second skeleton, the props and balloons
// of work animations, costume effects and functional skins, all turning with the avatar.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "avatar/effects/avatar_vfx.hpp"
#include "avatar/functional/avatar_functional_skin_handler.hpp"
#include "avatar/view/base_avatar_manager.hpp"
#include "data/career_records.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/math.hpp"

namespace lv::engine {
class GameObject;
class MeshRenderer;
namespace skeleton {
class SkeletonAnimation;
class TrackEntry;
}  // namespace skeleton
}  // namespace lv::engine
namespace Lumaville {
struct AvatarAnimation;
}  // namespace Lumaville

namespace Orvenic::Hollowmere::Avatar {

class SpineSkeletonBoneContainer;
class BaseAvatarManager;

enum class eAnimationOffsetTarget : int { Unspecified = 0, Skipped = 1, Default = 2, SitOnFloor = 3, WorkBoard = 4, WorkingInWorld = 5 };

// The props and balloons of work animations.
class AvatarWork {
 public:
  static constexpr const char* PropPath = "Prefabs/WorkboardAnimation/Prop/";
  static constexpr const char* BalloonPath = "Prefabs/WorkboardAnimation/Balloon/";
  static constexpr const char* UILayerName = "UI";

  lv::engine::Ref<lv::engine::GameObject> workAnimationObject;
  lv::engine::Ref<lv::engine::GameObject> propObject;
  lv::engine::Ref<lv::engine::GameObject> balloonObject;

  const std::optional<Lumaville::WorkAnimationData>& CurrentWorkAnimation() const { return currentWorkAnimation_; }
  void PlayWorkAnimation(const Lumaville::WorkAnimationData& data, bool setLayer, eAnimationOffsetTarget targetAnimation,
                         const std::function<void(const std::string&, eAnimationOffsetTarget)>& playAnimation);
  void ReleasePropObject();
  void ReleaseBalloonObject();
  // The "UI" layer and its sorting layer at order 100.
  static void SetWorkOrderForWorkboardUI(lv::engine::GameObject* obj);
  static void SetWorkOrder(lv::engine::MeshRenderer& renderer);
  void ReleaseWorkAnimation();

 private:
  std::optional<Lumaville::WorkAnimationData> currentWorkAnimation_;
};

// Face emotions on a second skeleton drawn over the body, which meanwhile wears its emotion skin.
class AvatarFaceEmotion {
 public:
  static constexpr int FrontLayerOrder = 70;
  static constexpr int BackLayerOrder = -5;

  lv::engine::Ref<lv::engine::skeleton::SkeletonAnimation> faceEmoSkeletonAnimation;
  lv::engine::Ref<lv::engine::MeshRenderer> emotionRenderer;

  // Logs "Animation Not Found " + name for an animation the face does not have. The emotion ends
  // after `time` seconds (its duration for 0), also when it loops.
  void PlayFaceEmotion(const std::string& animationName, bool isLoop, float time, BaseAvatarManager& manager,
                       const std::string& currentSkinId);
  void SetEmotionActive(bool isActive);
  void OnFaceEmotionEnd();
  void StopFaceEmotion(AvatarCustomizer* customizer);
  void SetEmoSortLayer(bool isFront);
  bool isNewTrack = false;
  bool isSetEndEmotion = false;

 private:
  AvatarCustomizer* avatarCustomizer_ = nullptr;
  lv::ScopedConnection endConnection_;
};

class AvatarManager final : public lv::engine::Cloneable<AvatarManager, BaseAvatarManager> {
 public:
  struct AnimationOffsetData {
    lv::engine::Vector3 skeletonPos;
    lv::engine::Vector3 shadowPos;
    bool shadowEnable = true;
    bool skeletonPosForce = true;
  };

  AvatarManager();
  AvatarManager(const AvatarManager& other);

  std::map<std::string, float> BaseAnimationSpeed;
  bool isFront = true;
  std::map<eAnimationOffsetTarget, AnimationOffsetData> animationOffsetTargetDict;
  lv::engine::Ref<lv::engine::skeleton::SkeletonAnimation> skeletonAnimation;
  lv::engine::Ref<SpineSkeletonBoneContainer> skeletonBoneContainer;
  Lumaville::AvatarVfx avatarVfx;
  AvatarWork avatarWork;
  AvatarFaceEmotion avatarFaceEmotion;
  AvatarFuntionalSkinMeshHandler funtionalSkinHandler;
  lv::engine::Ref<lv::engine::GameObject> shadowObject;

  SpineSkeletonBoneContainer* SkeletonBoneContainer() const { return skeletonBoneContainer.Get(); }
  lv::engine::skeleton::SkeletonAnimation* MainSkeletonAnimation() const { return skeletonAnimation.Get(); }
  lv::engine::skeleton::SkeletonAnimation* FaceSkeletonAnimation() const { return avatarFaceEmotion.faceEmoSkeletonAnimation.Get(); }
  const std::optional<Lumaville::WorkAnimationData>& CurrentWorkAnimation() const { return avatarWork.CurrentWorkAnimation(); }

  void Init() override;
  void InitAvatarCustomizer();
  lv::engine::Task<void> ApplyAvatarDataAsync(Lumaville::AvatarData avatarData);
  lv::engine::Task<void> ApplyAvatarDataForRenderAsync(Lumaville::AvatarDataV2 avatarData);
  lv::engine::Task<void> UpdateAvatarDataAsync(Lumaville::AvatarDataV2 avatarData);

  void PlayLoopAnimation(const std::string& animationId, bool isFront, bool isResetPose) override;
  void PlayLoopAnimationWithOffset(const std::string& animationId, bool isFront, eAnimationOffsetTarget offsetTarget, bool isResetPose,
                                   bool isActionAnimation);
  void SetOffsetAnimation(const std::string& animationId, eAnimationOffsetTarget offsetTarget);
  // The forward and backward walk ids at 1.8 (the default walk ids without arguments).
  void SetBaseWalkSpeed();
  void SetBaseWalkSpeed(const std::string& moveForwardAnimationId, const std::string& moveBackwardAnimationId);
  void PlayAnimationSpeed(const std::string& animationId, float speed);
  void SetEmoSortLayer(bool front) { avatarFaceEmotion.SetEmoSortLayer(front); }
  void SetVfxFaceDirection();
  static bool IsUseSitOffset(const Lumaville::AvatarAnimation* avatarAnimation);
  void SetActiveShadow(bool isActive);
  void PlayFaceEmotion(const std::string& animationName, bool isLoop, float time);
  void StopFaceEmotion() { avatarFaceEmotion.StopFaceEmotion(avatarCustomizer.get()); }
  void SetEmotionActive(bool isActive) { avatarFaceEmotion.SetEmotionActive(isActive); }
  void PlayWorkAnimation(const Lumaville::WorkAnimationData& workAnimationData, bool setLayer, eAnimationOffsetTarget targetAnimation);
  void ReleasePropObject() { avatarWork.ReleasePropObject(); }
  void ReleaseBalloonObject() { avatarWork.ReleaseBalloonObject(); }
  void EndWorkAnimation(const std::string& idleAnimationId);
  // Rebuilds the costume effects; a slot whose item is unknown is skipped.
  void ApplyVfxOnCostume(const Lumaville::AvatarData& avatarData);
  void SetActiveVfx(Lumaville::eEffectSubFeature effectPoint, const std::string& assetName, const std::string& itemId);
  void ClearCostumeVfx() { avatarVfx.ClearCostumeVfx(); }
  void ClearSkillVfx() { avatarVfx.ClearSkillVfx(); }

 private:
  void BuildOffsets();
};

}  // namespace Orvenic::Hollowmere::Avatar
