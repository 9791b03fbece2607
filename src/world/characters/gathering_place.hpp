#pragma once
// GatheringPlace: what another player's character asks of the gathering spot it plays at (a fishing
// or mining spot, a minigame's object of the world) when that player's states at the spot arrive:
// the spot's objects for the player made, the reward held while its end animation and popup show,
// and the player's objects given back when the player leaves the match. Main thread.
#include <cstdint>
#include <string>

#include "engine/tasks/task.hpp"

namespace Lumaville {

class Character;
class CharacterAnimator;

// A player's state at a gathering spot, as the spot's messages carry it.
enum class GatheringState : std::int32_t { Idle = 0, Waiting = 1, Playing = 2, Ending = 3, Reward = 4, Leave = 5 };

class GatheringPlace {
 public:
  virtual ~GatheringPlace() = default;

  // Prepares the spot's reward and animation objects for that online user.
  virtual void GenerateAndSetupForOnlinePlayer(const std::string& userId, GatheringState state,
                                               Character* character) = 0;
  // Plays the end animation once (when there is one) and waits its length.
  virtual lv::engine::Task<void> PlayEndAnimation(CharacterAnimator* characterAnimator) = 0;
  // Shows that user's reward popup with the reward item (nothing when the user has none).
  virtual lv::engine::Task<void> ShowRewardPopupForOnlinePlayer(std::string userId, std::string rewardId) = 0;
  // The user's objects kept while its reward shows, then released; taken away when it leaves.
  virtual void HoldForReward(const std::string& userId) = 0;
  virtual void ReleaseAfterReward(const std::string& userId) = 0;
  virtual void RemoveOnlinePlayer(const std::string& userId) = 0;
};

}  // namespace Lumaville
