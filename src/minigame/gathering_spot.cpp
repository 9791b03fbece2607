#include "minigame/gathering_spot.hpp"

#include "avatar/view/avatar_manager.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {

void SpotAnimationAndReward::RemoveMinigameObjectByUserId(const std::string& userId) {
  const lv::core::LifetimeToken alive = AliveToken();
  lv::engine::MainThreadDispatcher::Enqueue([this, alive, userId] {
    if (alive) users_.erase(userId);
  });
}

void GatheringSpot::GenerateAndSetupForOnlinePlayer(const std::string& userId, GatheringState state, Character* character) {
  static_cast<void>(character);
  spotAnimationAndReward.AddMinigameObject(userId);
  setupLog_.emplace_back(userId, state);
}

lv::engine::Task<void> GatheringSpot::PlayEndAnimation(CharacterAnimator* characterAnimator) {
  if (endAnimationId.empty() || !characterAnimator) co_return;
  characterAnimator->PlayOneTimeAnimation(endAnimationId, nullptr, true);
  co_await lv::engine::Delay(endAnimationDurationMs);
}

lv::engine::Task<void> GatheringSpot::ShowRewardPopupForOnlinePlayer(std::string userId, std::string rewardId) {
  co_await lv::engine::SwitchToMainThread();
  shownRewards_.emplace_back(std::move(userId), std::move(rewardId));
}

}  // namespace Lumaville
