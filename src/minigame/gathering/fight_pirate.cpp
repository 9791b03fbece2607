/*
 * Replaces the reward step of a gathering round for the pirate fight. It cheers, sends the reward
 * state, waits, and then either starts another round or closes the panel, depending on the event's
 * schedule and the player's resources. The reward set is ignored here.
 */
#include "minigame/gathering/fight_pirate.hpp"

#include "core/time_utils.hpp"
#include "dialog/tutorial_controller.hpp"
#include "minigame/gathering/gathering_parts.hpp"
#include "minigame/gathering/gathering_resources.hpp"
#include "minigame/gathering_spot.hpp"
#include "player/reward_set_data.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Task;

namespace {

using gathering_parts::AnimatorOf;

}  // namespace

Task<void> FightPirateController::OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) {
  static_cast<void>(rewardSet);
  Ref<BaseGatheringMinigameController> self = Self();
  // The state changes first because SendRewardState sends the current gatheringState.
  ChangeGatheringState(GatheringState::Reward);
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? AnimatorOf(spot->CurrentExecuteChatacter) : nullptr;
  if (animator != nullptr) animator->PlayOneTimeAnimation(happyAnimationId, nullptr, true);
  SendRewardState(std::string(), true, " ");
  co_await lv::engine::Delay(DelayMs);
  // The panel may be gone after the wait, so members are read again only past this check.
  if (!self) co_return;
  spot = gatheringSpot.Get();
  ResourceValidator* validator = spot != nullptr ? spot->Validator() : nullptr;
  const bool resources = validator != nullptr && validator->VerifyResourceConsumptionAndHandleErrors();
  auto* pirate = dynamic_cast<FightPirateSpot*>(spot);
  // A spot of another type, or none, falls back to the static schedule, checked against a
  // different clock call.
  const bool inSchedule = pirate != nullptr ? pirate->TimeSchedule.IsWithinSchedule(TimeUtils::ClientNowOrOverride())
                                            : FightPirateSpot::IsInSchedule(TimeUtils::Now());
  if (!inSchedule) {
    if (pirate != nullptr) pirate->OnEventEnd();
    // A new player is shown the working guide as the fight ends.
    TutorialController::CheckWorkingGuideTutorial().Forget();
    OnClose();
  } else if (resources) {
    StartGather();
  } else {
    TutorialController::CheckWorkingGuideTutorial().Forget();
    OnClose();
  }
}

}  // namespace Lumaville
