/*
 * Implements a timing-bar round and the panels that use it. Setup draws the handle's speed and the
 * hit window; Update runs the value up and back; a tap or the return to 0 goes to EndMinigame,
 * which settles fever once and leaves the reporting to DelayGather. The two controllers set the
 * spot's look direction before the base turns the character, and adjust the animations and the
 * request around the base behaviour.
 */
#include "minigame/gathering/fishing.hpp"

#include <algorithm>
#include <utility>

#include "avatar/view/avatar_manager.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "minigame/gathering/gathering_parts.hpp"
#include "minigame/gathering_spot.hpp"
#include "player/reward_set_data.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Task;

namespace {

using gathering_parts::AnimatorOf;

}  // namespace

// ---- fishing

void FishingGameplay::Setup() {
  value_ = StartValue;
  isFever = false;
  speedSign_ = true;
  time_ = 0;
  speed_ = lv::engine::Random::Range(DefaultSliderSpeed, 1.0f);
  SetupHitZone();
}

void FishingGameplay::SetupHitZone() {
  // With the default sizes the spare room is 800 - 16 - 400 = 384, so the zone starts between 16
  // and 400; the max keeps the range from turning negative on a narrow bar.
  const float redX = DefaultRedZonePosX + lv::engine::Random::Range(0.0f, std::max(0.0f, barWidth - DefaultRedZonePosX - redZoneWidth));
  const float fill = lv::engine::Random::Range(StartFillSlider, 1.0f);
  const float hitX = lv::engine::Random::Range(redX, redX + fill * redZoneWidth);
  // By default half is 30 + 20 = 50, so a centre at 200 accepts handle positions strictly between
  // 150 and 250.
  const float half = hitZoneWidth * 0.5f + handleWidth / 3.0f;
  preferedValue_ = lv::engine::Vector2(hitX - half, hitX + half);
}

void FishingGameplay::OnTapArea() { EndMinigame(true); }

void FishingGameplay::Update() {
  if (!isPlaying) return;
  const float dt = lv::engine::Time::DeltaTime();
  time_ += dt;
  value_ = std::clamp(value_ + (speedSign_ ? speed_ : -speed_) * dt, 0.0f, 1.0f);
  if (value_ >= 1.0f) speedSign_ = !speedSign_;
  // A round starts at 0 too, so the direction is tested to end it only on the way back.
  if (value_ <= 0.0f && !speedSign_) {
    speedSign_ = !speedSign_;
    EndMinigame(false);
  }
}

void FishingGameplay::EndMinigame(bool tapped) {
  // Ignores a second end, such as a tap that follows the return to 0.
  if (!isPlaying) return;
  isPlaying = false;
  isFever = tapped && IsInsideWindow();
  if (BaseGatheringMinigameController* owner = Controller()) owner->ChangeGatheringState(GatheringState::Ending);
  DelayGather(Ref<BaseGatheringMinigameGameplay>(this), time_).Forget();
}

// ---- fishing and the float festival

void FishingController::SetFacingDirection() {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot == nullptr) return;
  spot->LookDirection = FacingDirection::ForwardRight;
  BaseGatheringMinigameController::SetFacingDirection();
}

Task<void> FishingController::OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) {
  Ref<BaseGatheringMinigameController> self = Self();
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot == nullptr) co_return;
  co_await spot->PlayEndAnimation(AnimatorOf(spot->CurrentExecuteChatacter));
  if (!self) co_return;
  co_await BaseGatheringMinigameController::OnGetRewardId(std::move(rewardSet));
}

void LoykratongController::SetFacingDirection() {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot == nullptr) return;
  spot->LookDirection = FacingDirection::ForwardLeft;
  BaseGatheringMinigameController::SetFacingDirection();
}

void LoykratongController::PlayStartAnimation() {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? AnimatorOf(spot->CurrentExecuteChatacter) : nullptr;
  if (animator == nullptr || spot->startAnimationId.empty()) return;
  // The callback holds a Ref to test, as the animator may be destroyed before the animation ends.
  lv::engine::Ref<CharacterAnimator> playing(animator);
  const std::string idle = spot->idleAnimationId;
  animator->PlayOneTimeAnimation(
      spot->startAnimationId,
      [playing, idle] {
        if (playing && !idle.empty()) playing->PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Skipped, false, false);
      },
      false);
}

MinigameRequest LoykratongController::BuildRequest(bool fever) const {
  MinigameRequest request = BaseGatheringMinigameController::BuildRequest(fever);
  // Only the equipment is dropped; bait, spot and club stay as the base filled them.
  request.equipmentId.clear();
  return request;
}

}  // namespace Lumaville
