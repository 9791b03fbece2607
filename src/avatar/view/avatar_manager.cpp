/*
 * Drives a world avatar: its looping animations with their speed and offsets, its face emotions,
 * its work props and its costume effects. AvatarManager calls Init to bind the skeleton once it is
 * ready, passes loops to BaseLoop of the base class, and then adjusts speed, sorting and effects
 * around it. AvatarWork and AvatarFaceEmotion keep the state of their own features and reach back
 * through a callback or a manager reference. The facing stored in isFront is shared state: the
 * effect methods read it, so it has to be set before they run.
 */
#include "avatar/view/avatar_manager.hpp"

#include "avatar/avatar_town.hpp"
#include "avatar/effects/costume_vfx.hpp"
#include "avatar/separator/skin_separator.hpp"
#include "content/addressable_helper.hpp"
#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/career_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;
using Lumaville::AvatarAnimationSubtype;
using Lumaville::AvatarAnimationType;
using Lumaville::DefaultAnimation;

// ---- AvatarWork

void AvatarWork::PlayWorkAnimation(const Lumaville::WorkAnimationData& data, bool setLayer, eAnimationOffsetTarget targetAnimation,
                                   const std::function<void(const std::string&, eAnimationOffsetTarget)>& playAnimation) {
  // The data is stored before anything is played or created, so CurrentWorkAnimation already
  // reports the new work inside the playAnimation callback.
  currentWorkAnimation_ = data;
  if (workAnimationObject && !workAnimationObject->activeSelf()) workAnimationObject->SetActive(true);
  // Work without an action of its own still needs a pose, so the forward idle stands in for it.
  const std::string id =
      data.action.empty() ? DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None) : data.action;
  if (playAnimation) playAnimation(id, targetAnimation);
  lv::engine::Transform* parent = workAnimationObject ? workAnimationObject->transform() : nullptr;
  // The old prop goes before the new one is made, because propObject can track only one instance.
  // Work with an empty prop name therefore also removes the previous prop; the balloon below
  // follows the same pattern.
  ReleasePropObject();
  if (!data.prop.empty()) propObject = Lumaville::AddressableHelper::InstantiatePrefabSync(std::string(PropPath) + data.prop, parent);
  ReleaseBalloonObject();
  if (!data.balloon.empty()) {
    balloonObject = Lumaville::AddressableHelper::InstantiatePrefabSync(std::string(BalloonPath) + data.balloon, parent);
  }
  // Runs after both objects exist, since it changes the instances themselves.
  if (setLayer) {
    if (propObject) SetWorkOrderForWorkboardUI(propObject.Get());
    if (balloonObject) SetWorkOrderForWorkboardUI(balloonObject.Get());
  }
}

void AvatarWork::ReleasePropObject() {
  if (propObject) Lumaville::AddressableHelper::ReleaseInstance(propObject.Get());
  // Clearing the reference makes a second release do nothing, so callers may release without
  // checking first.
  propObject = nullptr;
}

void AvatarWork::ReleaseBalloonObject() {
  if (balloonObject) Lumaville::AddressableHelper::ReleaseInstance(balloonObject.Get());
  balloonObject = nullptr;
}

void AvatarWork::SetWorkOrderForWorkboardUI(lv::engine::GameObject* obj) {
  if (!obj) return;
  obj->SetLayer(lv::engine::LayerMask::NameToLayer(UILayerName));
  // An object without a MeshRenderer of its own gets the layer but no sorting order.
  if (auto* mesh = obj->GetComponent<lv::engine::MeshRenderer>()) SetWorkOrder(*mesh);
}

void AvatarWork::SetWorkOrder(lv::engine::MeshRenderer& renderer) {
  renderer.sortingLayerName = UILayerName;
  renderer.sortingLayerID = lv::engine::ui::SortingLayers::ValueOf(UILayerName);
  renderer.sortingOrder = 100;
}

// Undoes PlayWorkAnimation except for the body animation, which keeps playing until the caller
// starts another, as EndWorkAnimation does.
void AvatarWork::ReleaseWorkAnimation() {
  ReleasePropObject();
  ReleaseBalloonObject();
  currentWorkAnimation_.reset();
  if (workAnimationObject && workAnimationObject->activeSelf()) workAnimationObject->SetActive(false);
}

// ---- AvatarFaceEmotion

void AvatarFaceEmotion::PlayFaceEmotion(const std::string& animationName, bool isLoop, float time, BaseAvatarManager& manager,
                                        const std::string& currentSkinId) {
  sk::SkeletonAnimation* face = faceEmoSkeletonAnimation.Get();
  // The lookup comes before any state is touched, so an unknown name leaves a running emotion
  // undisturbed.
  const sk::AnimationData* animation = face && face->skeletonData() ? face->skeletonData()->FindAnimation(animationName) : nullptr;
  if (!animation) {
    lv::engine::Debug::LogWarning("Animation Not Found " + animationName);
    return;
  }
  avatarCustomizer_ = &manager.GetAvatarCustomizer();
  // Clearing or replacing the track can raise End for the previous emotion. While this flag is set
  // OnFaceEmotionEnd returns at once; otherwise the old emotion's end would hide the face that is
  // just being started.
  isNewTrack = true;
  sk::AnimationState* state = face->state();
  const auto current = state ? state->GetCurrent(0) : nullptr;
  if (!current || current->isEmptyAnimation()) {
    SetEmotionActive(true);
    manager.ApplyFaceEmotionSkin(currentSkinId);
  }
  if (state) {
    // Going back to the setup pose keeps bones and attachments posed by the previous emotion from
    // showing in the next one.
    state->ClearTrack(0);
    if (face->skeleton()) face->skeleton()->SetToSetupPose();
  }
  // With time 0 an animation of 1.5 seconds ends at 1.5; with time 5 the same animation stays on
  // its track until 5, looping or not.
  if (time == 0) time = animation->duration;
  if (state) {
    if (auto entry = state->SetAnimation(0, animationName, isLoop)) entry->trackEnd = time;
    // The handler is attached to the state, not to one entry, so a single subscription serves
    // every later emotion. Subscribing on each play would run the end handling several times.
    if (!isSetEndEmotion) {
      endConnection_ = state->End.Add([this](sk::TrackEntry&) { OnFaceEmotionEnd(); });
      isSetEndEmotion = true;
    }
  }
  isNewTrack = false;
}

void AvatarFaceEmotion::SetEmotionActive(bool isActive) {
  if (faceEmoSkeletonAnimation) faceEmoSkeletonAnimation->gameObject()->SetActive(isActive);
}

void AvatarFaceEmotion::OnFaceEmotionEnd() {
  if (isNewTrack) return;
  SetEmotionActive(false);
  if (avatarCustomizer_) avatarCustomizer_->customizerSkin().SetEmotionSkinActive(false);
}

void AvatarFaceEmotion::StopFaceEmotion(AvatarCustomizer* customizer) {
  // The customizer of the last played emotion takes precedence; the argument only fills in when
  // none was played.
  if (!avatarCustomizer_) avatarCustomizer_ = customizer;
  // The flag is set by the first emotion that reaches an animation state, so before that there is
  // nothing to stop.
  if (isSetEndEmotion) OnFaceEmotionEnd();
}

void AvatarFaceEmotion::SetEmoSortLayer(bool front) {
  if (emotionRenderer) emotionRenderer->sortingOrder = front ? FrontLayerOrder : BackLayerOrder;
}

// ---- AvatarManager

AvatarManager::AvatarManager() { BuildOffsets(); }

// Copies the wired references and settings but not running state: a current work animation, a
// playing emotion and the walk speeds start fresh. The emotion's end handler captures its own
// object, so the copy has to make its own subscription. Init fills the walk speeds when the copy
// is first used.
AvatarManager::AvatarManager(const AvatarManager& other)
    : lv::engine::Cloneable<AvatarManager, BaseAvatarManager>(other),
      skeletonAnimation(other.skeletonAnimation),
      skeletonBoneContainer(other.skeletonBoneContainer),
      shadowObject(other.shadowObject) {
  BuildOffsets();
  avatarVfx.vfxParent = other.avatarVfx.vfxParent;
  avatarWork.workAnimationObject = other.avatarWork.workAnimationObject;
  avatarFaceEmotion.faceEmoSkeletonAnimation = other.avatarFaceEmotion.faceEmoSkeletonAnimation;
  avatarFaceEmotion.emotionRenderer = other.avatarFaceEmotion.emotionRenderer;
  funtionalSkinHandler.isWorldCanvas = other.funtionalSkinHandler.isWorldCanvas;
  funtionalSkinHandler.CopySettingsFrom(other.funtionalSkinHandler);
}

void AvatarManager::BuildOffsets() {
  // Each row gives the model position, the shadow position, whether the shadow shows and whether
  // the model is moved at all. WorkBoard has the last flag false, so the model stays where it was
  // put, while WorkingInWorld also hides the shadow but moves the model to zero. Unspecified and
  // Skipped have no row, as SetOffsetAnimation handles them before the lookup.
  animationOffsetTargetDict = {
      {eAnimationOffsetTarget::Default, {{0, 0, 0}, {0, 0.25f, 0}, true, true}},
      {eAnimationOffsetTarget::SitOnFloor, {{0, -0.25f, 0}, {0, 0.7f, 0}, true, true}},
      {eAnimationOffsetTarget::WorkBoard, {{0, 0, 0}, {0, 0.25f, 0}, false, false}},
      {eAnimationOffsetTarget::WorkingInWorld, {{0, 0, 0}, {0, 0.25f, 0}, false, true}},
  };
}

void AvatarManager::Init() {
  // Only an empty table is filled, so walk speeds set earlier for other animation ids survive
  // repeated Init calls.
  if (BaseAnimationSpeed.empty()) SetBaseWalkSpeed();
  if (skeletonBoneContainer) skeletonBoneContainer->Initialize();
  // Init runs before many operations; binding happens once, and is tried again on later calls for
  // as long as the skeleton animation is not valid.
  if (!skeleton && skeletonAnimation && skeletonAnimation->valid()) BindSkeleton(skeletonAnimation->skeleton(), skeletonAnimation->state());
}

void AvatarManager::InitAvatarCustomizer() { avatarCustomizer->Init(&funtionalSkinHandler); }

lv::engine::Task<void> AvatarManager::ApplyAvatarDataAsync(Lumaville::AvatarData avatarData) {
  // Needed first, because the skeleton passed on below may not be bound yet.
  Init();
  co_await avatarCustomizer->ApplyAvatarDataAsync(Lumaville::AvatarDataV2::From(avatarData), skeleton, true, false);
  // Effects are rebuilt only after the awaited costume change has finished.
  ApplyVfxOnCostume(avatarData);
}

lv::engine::Task<void> AvatarManager::ApplyAvatarDataForRenderAsync(Lumaville::AvatarDataV2 avatarData) {
  Init();
  InitAvatarCustomizer();
  co_await avatarCustomizer->ApplyAvatarDataForRenderAsync(avatarData, skeleton);
}

lv::engine::Task<void> AvatarManager::UpdateAvatarDataAsync(Lumaville::AvatarDataV2 avatarData) {
  // Uses the skeleton as it is bound now, without calling Init, and leaves the costume effects
  // alone.
  co_await avatarCustomizer->ApplyAvatarDataAsync(avatarData, skeleton, true, false);
}

void AvatarManager::PlayLoopAnimation(const std::string& animationId, bool front, bool isResetPose) {
  isFront = front;
  BaseLoop(animationId, isResetPose);
  // BaseLoop returns early for the animation already playing, but speed and sorting are still
  // applied, so a repeat call with another facing or after a speed change takes effect.
  PlayAnimationSpeed(animationId, 1);
  SetEmoSortLayer(front);
}

void AvatarManager::PlayLoopAnimationWithOffset(const std::string& animationId, bool front, eAnimationOffsetTarget offsetTarget,
                                                bool isResetPose, bool isActionAnimation) {
  // Stored before SetVfxFaceDirection below, which reads it to choose the front or back effects.
  isFront = front;
  SetOffsetAnimation(animationId, offsetTarget);
  BaseLoop(animationId, isResetPose);
  PlayAnimationSpeed(animationId, 1);
  SetEmoSortLayer(front);
  SetVfxFaceDirection();
  if (isActionAnimation) {
    avatarVfx.HideToolVfx();
  } else {
    avatarVfx.ShowToolVfx();
  }
}

bool AvatarManager::IsUseSitOffset(const Lumaville::AvatarAnimation* avatarAnimation) {
  if (!avatarAnimation) return false;
  const auto subtype = avatarAnimation->Subtype();
  return avatarAnimation->Type() == AvatarAnimationType::Sit &&
         (subtype == AvatarAnimationSubtype::Floor || subtype == AvatarAnimationSubtype::Pray);
}

void AvatarManager::SetOffsetAnimation(const std::string& animationId, eAnimationOffsetTarget offsetTarget) {
  if (offsetTarget == eAnimationOffsetTarget::Skipped) return;
  // Derives the offset from the animation itself: a Sit animation of subtype Floor or Pray gives
  // SitOnFloor, which puts the model at y -0.25 and the shadow at y 0.7. Other ids, including ones
  // with no animation record, get Default.
  if (offsetTarget == eAnimationOffsetTarget::Unspecified) {
    offsetTarget = IsUseSitOffset(DefaultAnimation::GetAvatarAnimation(animationId)) ? eAnimationOffsetTarget::SitOnFloor
                                                                                      : eAnimationOffsetTarget::Default;
  }
  auto it = animationOffsetTargetDict.find(offsetTarget);
  if (it == animationOffsetTargetDict.end()) return;
  if (it->second.skeletonPosForce && skeletonAnimation) skeletonAnimation->transform()->SetLocalPosition(it->second.skeletonPos);
  if (shadowObject) shadowObject->transform()->SetLocalPosition(it->second.shadowPos);
  SetActiveShadow(it->second.shadowEnable);
}

void AvatarManager::SetBaseWalkSpeed() {
  SetBaseWalkSpeed(DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Walk, AvatarAnimationSubtype::None),
                   DefaultAnimation::GetBackwardAnimationId(AvatarAnimationType::Walk, AvatarAnimationSubtype::None));
}

void AvatarManager::SetBaseWalkSpeed(const std::string& moveForwardAnimationId, const std::string& moveBackwardAnimationId) {
  // Assignment drops the previous pair, so speeds for old walk ids do not linger. If both ids are
  // the same, emplace leaves the single entry in place.
  BaseAnimationSpeed = {{moveForwardAnimationId, 1.8f}};
  BaseAnimationSpeed.emplace(moveBackwardAnimationId, 1.8f);
}

void AvatarManager::PlayAnimationSpeed(const std::string& animationId, float speed) {
  float factor = 1;
  if (!animationId.empty()) {
    if (auto it = BaseAnimationSpeed.find(animationId); it != BaseAnimationSpeed.end()) factor = it->second;
  }
  SetAnimationSpeed(factor * speed);
}

void AvatarManager::SetVfxFaceDirection() {
  avatarVfx.SwapWing(isFront, false);
  if (isFront) {
    avatarVfx.ShowEyeLeftVfx();
    avatarVfx.ShowEarringFrontVfx();
    avatarVfx.AdjustRightHandPositionFrontVfx();
  } else {
    avatarVfx.HideEyeLeftVfx();
    avatarVfx.ShowEarringBackVfx();
    avatarVfx.AdjustRightHandPositionBackVfx();
  }
}

void AvatarManager::SetActiveShadow(bool isActive) {
  // Touches the object only on a real change, as offsets are applied again on each loop call.
  if (shadowObject && shadowObject->activeSelf() != isActive) shadowObject->SetActive(isActive);
}

void AvatarManager::PlayFaceEmotion(const std::string& animationName, bool isLoop, float time) {
  Init();
  avatarFaceEmotion.PlayFaceEmotion(animationName, isLoop, time, *this, currentSkinId);
}

void AvatarManager::PlayWorkAnimation(const Lumaville::WorkAnimationData& workAnimationData, bool setLayer,
                                      eAnimationOffsetTarget targetAnimation) {
  // Work is played facing front, with a pose reset and as a non-action, so tool effects stay
  // shown. The callback runs inside this call and is not stored, so capturing this is sound.
  avatarWork.PlayWorkAnimation(workAnimationData, setLayer, targetAnimation, [this](const std::string& id, eAnimationOffsetTarget target) {
    PlayLoopAnimationWithOffset(id, true, target, true, false);
  });
}

void AvatarManager::EndWorkAnimation(const std::string& idleAnimationId) {
  avatarWork.ReleaseWorkAnimation();
  PlayLoopAnimation(idleAnimationId, true, true);
}

void AvatarManager::ApplyVfxOnCostume(const Lumaville::AvatarData& avatarData) {
  // Cleared first so that effects of items no longer worn do not remain.
  avatarVfx.ClearCostumeVfx();
  const auto& items = Lumaville::AvatarTown::Database().ItemDataContainer();
  for (const auto& [subtype, itemId] : avatarData.costumes) {
    auto record = items.GetItemDataByItemId(itemId);
    if (!record) continue;  // an unknown item lights nothing; the next slots still do
    CostumeVfx::ForItem(subtype, *record, hatAsEarringVfxException, CostumeVfx::Avatar::World,
                        [this](Lumaville::eEffectSubFeature point, const std::string& asset, const std::string& id) {
                          SetActiveVfx(point, asset, id);
                        });
  }
}

void AvatarManager::SetActiveVfx(Lumaville::eEffectSubFeature effectPoint, const std::string& assetName, const std::string& itemId) {
  avatarVfx.SetActiveVfx(effectPoint, assetName, itemId, skeletonAnimation.Get());
  // A newly added effect has to match the current facing, for example when it is added while the
  // avatar shows its back.
  SetVfxFaceDirection();
}

}  // namespace Orvenic::Hollowmere::Avatar
