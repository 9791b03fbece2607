/*
 * Dresses a posed figure and keeps it moving with two independent routines, one for body poses and
 * one for the face. Each of the two setters first stops its own running routine, then splits the
 * id list and starts a loop. The loop draws a random number and uses it both to pick an id and as
 * the wait before the next pick. Disabling the object stops both loops, and enabling it does not
 * restart them here, so poses and emotions must be set anew.
 */
#include "world/characters/dummy_character.hpp"

#include <sstream>

#include "avatar/view/avatar_manager.hpp"
#include "content/in_game_color_const.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "data/default_animation.hpp"
#include "engine/game_object.hpp"
#include "engine/random.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {

using InGameColor::InGameColorConst;

namespace {

// The data is taken by value because the caller forgets the task, so the coroutine must keep its
// own copy across the await.
lv::engine::Task<void> ApplyDummyAvatar(lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarManager> manager, AvatarData avatarData) {
  if (!manager) co_return;
  co_await manager->ApplyAvatarDataAsync(avatarData);
  // The manager may have gone while the avatar was being applied, so it is checked again before it
  // is shown.
  if (manager) manager->SetVisible(true);
}

// Waits the gap in milliseconds of real time; a gap of zero or less still lets a frame pass.
lv::engine::Task<void> WaitGap(int milliseconds, lv::engine::CancellationToken token) {
  if (milliseconds > 0) {
    co_await lv::engine::Delay(milliseconds, true, token);
  } else {
    // Without this yield a zero gap would spin the endless loops without ever returning to the
    // engine; NextFrame is given no token, so cancellation is checked by hand afterwards.
    co_await lv::engine::NextFrame();
    token.ThrowIfCancellationRequested();
  }
}

}  // namespace

std::vector<std::string> DummyCharacter::SplitIds(const std::string& ids) {
  std::vector<std::string> out;
  std::stringstream stream(ids);
  std::string part;
  while (std::getline(stream, part, ',')) out.push_back(part);
  // At least one id is returned, so the loops never take a remainder by zero. "a,,b" gives three
  // ids with an empty middle one, and "a," gives just "a".
  if (out.empty()) out.emplace_back();
  return out;
}

void DummyCharacter::SetAvatarData(const AvatarData& avatarData, float scale) {
  CharacterAnimator* animator = Animator();
  if (animator) {
    animator->InitAvatarAndCostumeVfx();
    animator->SetScaleAvatar(scale);
  }
  if (!avatarManager) return;
  avatarManager->InitAvatarCustomizer();
  ApplyDummyAvatar(avatarManager, avatarData).Forget();
}

void DummyCharacter::Flip(FacingDirection facingDirection) {
  if (facingDirection != FacingDirection::ForwardRight && facingDirection != FacingDirection::ForwardLeft) return;
  CharacterAnimator* animator = Animator();
  if (animator && animator->gameObject()->activeInHierarchy()) animator->Flip(facingDirection);
}

void DummyCharacter::SetPose(const std::string& actions, int minRandomGap, int maxRandomGap) {
  // Resetting comes before the empty check, so an empty list ends the current pose loop and leaves
  // the figure idle.
  ResetPose();
  if (actions.empty()) return;
  std::vector<std::string> ids = SplitIds(actions);
  playAnimation = lv::engine::Routines::Start(*this, [this, ids, minRandomGap, maxRandomGap](lv::engine::CancellationToken token) {
    return LoopAnimation(this, ids, minRandomGap, maxRandomGap, token);
  });
}

void DummyCharacter::ResetPose() {
  playAnimation.Stop();
  playAnimation = lv::engine::Routine();
  if (CharacterAnimator* animator = Animator()) {
    animator->PlayLoopAnimation(DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None),
                                true, eAnimationOffsetTarget::Skipped, true, false);
  }
}

void DummyCharacter::SetEmotion(const std::string& emotions, int minRandomGap, int maxRandomGap) {
  ResetEmotion();
  if (emotions.empty()) return;
  std::vector<std::string> ids = SplitIds(emotions);
  playEmotion = lv::engine::Routines::Start(*this, [this, ids, minRandomGap, maxRandomGap](lv::engine::CancellationToken token) {
    return LoopFace(this, ids, minRandomGap, maxRandomGap, token);
  });
}

void DummyCharacter::ResetEmotion() {
  // Unlike ResetPose, this plays nothing in place of the stopped loop.
  playEmotion.Stop();
  playEmotion = lv::engine::Routine();
}

void DummyCharacter::SetNameLabel(const std::string& text, bool isGM) {
  if (nameText) {
    nameText->SetText(text);
    if (lv::engine::Transform* parent = nameText->transform()->parent()) {
      UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(parent->gameObject());
    }
  }
  if (isGM) {
    SetNameTextColor(InGameColorConst::GmName());
    SetPopImage("icon_pop_gm");
  } else {
    SetNameTextColor(InGameColorConst::NpcName());
  }
}

void DummyCharacter::OnDisable() {
  ResetPose();
  ResetEmotion();
}

lv::engine::Task<void> DummyCharacter::LoopAnimation(DummyCharacter* self, std::vector<std::string> actions, int minRandomGap,
                                                     int maxRandomGap, lv::engine::CancellationToken token) {
  const int n = static_cast<int>(actions.size());
  while (true) {
    token.ThrowIfCancellationRequested();
    const int r = lv::engine::Random::Range(minRandomGap, maxRandomGap);
    // The gap in milliseconds also picks the id: with three ids a gap of 2500 gives index 1.
    // Adding n keeps a negative draw in range, so -1 gives index 2.
    const std::string& id = actions[static_cast<std::size_t>(((r % n) + n) % n)];
    if (CharacterAnimator* animator = self->Animator()) {
      animator->PlayLoopAnimation(id, true, eAnimationOffsetTarget::Skipped, true, false);
    }
    co_await WaitGap(r, token);
  }
}

lv::engine::Task<void> DummyCharacter::LoopFace(DummyCharacter* self, std::vector<std::string> emotions, int minRandomGap,
                                                int maxRandomGap, lv::engine::CancellationToken token) {
  const int n = static_cast<int>(emotions.size());
  while (true) {
    token.ThrowIfCancellationRequested();
    const int r = lv::engine::Random::Range(minRandomGap, maxRandomGap);
    const std::string& id = emotions[static_cast<std::size_t>(((r % n) + n) % n)];
    if (CharacterAnimator* animator = self->Animator()) animator->PlayLoopFaceEmotion(id, true, CharacterAnimator::emotionPlayTime);
    co_await WaitGap(r, token);
  }
}

}  // namespace Lumaville
