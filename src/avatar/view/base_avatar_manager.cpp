/*
 * Binds an avatar to a skeleton and plays body animations on track 0 together with the tools they
 * need. Loops and one-time animations share one path: Init and tool setup, a check of the name, an
 * optional pose reset, then StartAnimation, which launches a coroutine that creates the tool
 * before the animation is set. That coroutine may outlive the avatar, so it carries a lifetime
 * token. currentAnimationName records the latest request, not what the track already shows.
 */
#include "avatar/view/base_avatar_manager.hpp"

#include "avatar/effects/costume_vfx.hpp"
#include "avatar/view/custom_spine_function.hpp"
#include "engine/game_object.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/transform.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;
using Lumaville::FacingDirection;

BaseAvatarManager::BaseAvatarManager()
    : hatAsEarringVfxException(CostumeVfx::HatAsEarringVfxException()),
      avatarCustomizer(std::make_unique<AvatarCustomizer>()),
      toolGenerator(std::make_unique<AvatarToolGenerator>()) {}

// A copy starts with its own customizer and generator (the tool settings are copied) and no skeleton.
BaseAvatarManager::BaseAvatarManager(const BaseAvatarManager& other)
    : lv::engine::Behaviour(other),
      lv::core::WithLifetime(other),
      hatAsEarringVfxException(other.hatAsEarringVfxException),
      skinType(other.skinType),
      avatarCustomizer(std::make_unique<AvatarCustomizer>()),
      toolGenerator(std::make_unique<AvatarToolGenerator>()) {
  toolGenerator->prefabGroup = other.toolGenerator->prefabGroup;
  toolGenerator->boneContainer = other.toolGenerator->boneContainer;
  toolGenerator->ordererUI = other.toolGenerator->ordererUI;
  toolGenerator->isUI = other.toolGenerator->isUI;
}

// Ends the lifetime before the members are destroyed, so that a pending SetAnimationAsync finds
// its token dead and leaves the object alone.
BaseAvatarManager::~BaseAvatarManager() { EndLifetime(); }

bool BaseAvatarManager::IsInside(const lv::engine::GameObject* obj) const {
  // The walk starts at the object itself, so the avatar's own object counts as inside; a null
  // object does not.
  for (const lv::engine::Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
    if (t == transform()) return true;
  }
  return false;
}

void BaseAvatarManager::BindSkeleton(sk::Skeleton* skel, sk::AnimationState* state) {
  skeleton = skel;
  spineAnimationState = state;
  // The customizer works on the same skeleton, so it has to be told whenever the binding changes.
  avatarCustomizer->SetAvatarCustomizerData(skeleton, skinType);
}

void BaseAvatarManager::InitActionTool() {
  if (!toolGenerator->IsInitialized()) {
    toolGenerator->Initialize(AvatarToolGenerator::DefaultBasePath, std::make_shared<ActionToolInfo>(), this);
  }
}

bool BaseAvatarManager::IsValidAnimation(const std::string& animationName) const {
  // Blank names are rejected before the lookup. Until a skeleton is bound every name is invalid,
  // so play requests made that early are dropped, not queued.
  if (animationName.find_first_not_of(" \t\r\n") == std::string::npos) return false;
  return skeleton && skeleton->data()->FindAnimation(animationName) != nullptr;
}

void BaseAvatarManager::PlayLoopAnimation(const std::string& animationId, bool, bool isResetPose) { BaseLoop(animationId, isResetPose); }

void BaseAvatarManager::BaseLoop(const std::string& animationId, bool isResetPose) {
  Init();
  InitActionTool();
  // Asking again for the current animation must not restart it, since callers may repeat the
  // request freely.
  if (animationId == currentAnimationName || !IsValidAnimation(animationId)) return;
  currentAnimationName = animationId;
  avatarCustomizer->UpdateSeparatorRenderAniamtionFixer(animationId);
  if (isResetPose) ResetSpinePose();
  StartAnimation(animationId, true, nullptr);
}

void BaseAvatarManager::PlayOneTimeAnimation(const std::string& animationId, std::function<void()> onFinish, bool isResetPose) {
  Init();
  InitActionTool();
  // Unlike a loop, the same id may be played again and starts over. For an invalid name onFinish
  // is not called, so a caller must not depend on it for such an id.
  if (!IsValidAnimation(animationId)) return;
  currentAnimationName = animationId;
  avatarCustomizer->UpdateSeparatorRenderAniamtionFixer(animationId);
  if (isResetPose) ResetSpinePose();
  StartAnimation(animationId, false, std::move(onFinish));
}

void BaseAvatarManager::StartAnimation(const std::string& animationId, bool isLoop, std::function<void()> onFinish) {
  // Nobody waits for the task: the animation may start after this returns, and errors or
  // completion are not reported here.
  SetAnimationAsync(this, animationId, isLoop, std::move(onFinish), AliveToken()).Forget();
}

// Static, with the object and its token passed in, because the avatar may be destroyed during the
// await. The strings and callback are taken by value so that they live in the coroutine and not in
// the caller.
lv::engine::Task<void> BaseAvatarManager::SetAnimationAsync(BaseAvatarManager* self, std::string animationId, bool isLoop,
                                                            std::function<void()> onFinish, lv::core::LifetimeToken alive) {
  co_await self->toolGenerator->CreateToolForAnimation(animationId);
  // Must stay directly after the await: self may be touched again only once the token proves it
  // still exists.
  if (!alive || !self->spineAnimationState) co_return;
  self->finishConnections_.clear();  // the entry being replaced completes no more
  std::shared_ptr<sk::TrackEntry> entry = self->spineAnimationState->SetAnimation(0, animationId, isLoop);
  self->toolGenerator->PlayObjAnimation();
  // Loops pass no callback. The connection is kept in finishConnections_ so that the next
  // animation can drop it.
  if (entry && onFinish) {
    self->finishConnections_.emplace_back(entry->Complete.Add([onFinish](sk::TrackEntry&) { onFinish(); }));
  }
}

void BaseAvatarManager::ResetSpinePose() {
  Init();
  if (!skeleton) return;
  skeleton->SetBonesToSetupPose();
  CustomSpineFunction::SetSlotsToSetupPose(*skeleton, false);
}

void BaseAvatarManager::SetEmptyAnimation() {
  // Forgetting the name lets the same loop be started again afterwards; BaseLoop would otherwise
  // take it as still playing.
  currentAnimationName.clear();
  toolGenerator->Clear();
  finishConnections_.clear();
  // A mix duration of 0 cuts to the empty animation at once instead of fading out.
  if (spineAnimationState) spineAnimationState->SetEmptyAnimation(0, 0);
}

void BaseAvatarManager::SetAnimationSpeed(float speed) {
  if (spineAnimationState) spineAnimationState->timeScale = speed;
}

void BaseAvatarManager::Flip(FacingDirection facingDirection) {
  Init();
  InitActionTool();
  // The customizer learns the facing even when no skeleton is bound yet; only the mirroring below
  // needs one.
  avatarCustomizer->SetFacingDirection(facingDirection);
  if (!skeleton) return;
  // Right facings are the mirrored ones: ForwardRight and BackwardRight give -1, the left facings
  // 1. Front and back do not affect the scale.
  const float x = facingDirection == FacingDirection::ForwardRight || facingDirection == FacingDirection::BackwardRight ? -1.f : 1.f;
  if (skeleton->scaleX != x) skeleton->scaleX = x;
}

void BaseAvatarManager::Clear() {
  // Resets the skin side only; the bound skeleton and the current animation name are kept.
  currentSkinId.clear();
  avatarCustomizer->ClearData(true);
  avatarCustomizer->ClearPreviousSkin();
  avatarCustomizer->ClearSkinData();
  avatarCustomizer->ClearTmp();
}

void BaseAvatarManager::SetVisible(bool isVisible) {
  if (gameObject()) gameObject()->SetActive(isVisible);
}

}  // namespace Orvenic::Hollowmere::Avatar
