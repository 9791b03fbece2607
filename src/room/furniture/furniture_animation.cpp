/*
 * Plays a piece's skeleton animations by their index in the skeleton data. Playing and resetting
 * look the skeleton up through Skeleton(), which caches it, while the two queries at the end read
 * only that cached handle.
 */
#include "room/furniture/furniture_animation.hpp"

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

using lv::engine::skeleton::SkeletonAnimation;

// Fills the cached handle early, since the const queries do not search for it.
void FurnitureAnimation::Awake() { Skeleton(); }

SkeletonAnimation* FurnitureAnimation::Skeleton() {
  SkeletonAnimation* skeleton = mainAnimation.Get();
  // A copy's handle still names the original's skeleton: it takes the one under its own object.
  if (skeleton == nullptr || !skeleton->transform()->IsChildOf(transform())) {
    skeleton = GetComponentInChildren<SkeletonAnimation>(true);
    mainAnimation = skeleton;
  }
  return skeleton;
}

void FurnitureAnimation::Init() {
  // Emptied first, so a piece without skeleton data ends with no names.
  animationList.clear();
  SkeletonAnimation* skeleton = Skeleton();
  if (skeleton == nullptr || !skeleton->skeletonData()) return;
  for (const auto& animation : skeleton->skeletonData()->animations) animationList.push_back(animation.name);
}

void FurnitureAnimation::PlayAnimationState(int state, bool loop) {
  SkeletonAnimation* skeleton = Skeleton();
  if (skeleton == nullptr || skeleton->state() == nullptr) return;
  // The names are gathered on first use.
  if (animationList.empty()) Init();
  // With three animations 0 to 2 are valid; an empty list rejects every state.
  if (state < 0 || state >= static_cast<int>(animationList.size())) {
    lv::engine::Debug::LogWarning("[FurnitureAnimation] " + gameObject()->name() + " has no animation " + std::to_string(state));
    return;
  }
  // Track 0 is also the one the queries read.
  skeleton->state()->SetAnimation(0, animationList[static_cast<std::size_t>(state)], loop);
}

void FurnitureAnimation::ResetAnimation() {
  SkeletonAnimation* skeleton = Skeleton();
  if (skeleton == nullptr) return;
  if (skeleton->state() != nullptr) skeleton->state()->ClearTracks();
  // Clearing the tracks leaves the last pose standing, so the setup pose is restored separately.
  if (skeleton->skeleton() != nullptr) skeleton->skeleton()->SetToSetupPose();
}

std::string FurnitureAnimation::CurrentAnimation() const {
  const SkeletonAnimation* skeleton = mainAnimation.Get();
  const auto* state = skeleton != nullptr ? skeleton->state() : nullptr;
  const auto entry = state != nullptr ? state->GetCurrent(0) : nullptr;
  // An empty animation on the track counts as none.
  return entry != nullptr && !entry->isEmptyAnimation() ? entry->animationName : std::string();
}

bool FurnitureAnimation::IsLooping() const {
  const SkeletonAnimation* skeleton = mainAnimation.Get();
  const auto* state = skeleton != nullptr ? skeleton->state() : nullptr;
  const auto entry = state != nullptr ? state->GetCurrent(0) : nullptr;
  return entry != nullptr && entry->loop;
}

}  // namespace Lumaville
