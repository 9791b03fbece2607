#pragma once
// GatheringSpot: a minigame spot of the world (fishing, bird watching, insect catching ...): the
// panel its minigame opens, the templates of its reward popup and spot animation, and, as far as
// other players' characters use it, the objects it prepares for an online player, its end
// animation and that player's reward popup. The spot kinds a piece of furniture can carry follow
// it. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "core/lifetime.hpp"
#include "engine/tasks/task.hpp"
#include "ui/navigation/node.hpp"
#include "world/characters/interactable_object_by_condition.hpp"

namespace Lumaville {

class CharacterAnimator;

enum class GatheringState : std::int32_t { Idle = 0, Waiting = 1, Playing = 2, Ending = 3, Reward = 4, Leave = 5 };

// The spot's reward and animation objects per user.
class SpotAnimationAndReward : public lv::core::WithLifetime {
 public:
  void AddMinigameObject(const std::string& userId) { users_.insert(userId); }
  // Removes that user's minigame objects (on the next pass of the frame loop).
  void RemoveMinigameObjectByUserId(const std::string& userId);
  bool HasObjectsOf(const std::string& userId) const { return users_.count(userId) != 0; }

 private:
  std::set<std::string> users_;

 public:
  ~SpotAnimationAndReward() { EndLifetime(); }
};

class GatheringSpot : public InteractableObjectByCondition {
 public:
  // The navigation node of the minigame's panel.
  ::Lumaville::Node node = ::Lumaville::Node::Unknown;
  // The panel's parameters (a seasonal zone's window: its start and end).
  std::vector<lv::DateTimeOffset> nodeParameters;
  // The reward popup's and spot animation's templates; empty: the spot's defaults.
  std::string rewardPopupPath;
  std::string spotAnimationPath;
  SpotAnimationAndReward spotAnimationAndReward;
  // The end animation and how long it lasts, in milliseconds (empty: none).
  std::string endAnimationId;
  int endAnimationDurationMs = 0;

  // Prepares the spot's reward and animation objects for that online user.
  virtual void GenerateAndSetupForOnlinePlayer(const std::string& userId, GatheringState state, Character* character);
  // Plays the end animation once (when there is one) and waits its length.
  lv::engine::Task<void> PlayEndAnimation(CharacterAnimator* characterAnimator);
  // Shows that user's reward popup with the reward item.
  lv::engine::Task<void> ShowRewardPopupForOnlinePlayer(std::string userId, std::string rewardId);

  // What the spot did for online players (tests read it).
  const std::vector<std::pair<std::string, GatheringState>>& SetupLog() const { return setupLog_; }
  const std::vector<std::pair<std::string, std::string>>& ShownRewards() const { return shownRewards_; }

 private:
  std::vector<std::pair<std::string, GatheringState>> setupLog_;
  std::vector<std::pair<std::string, std::string>> shownRewards_;
};

// The spot kinds furniture sets up; they differ from the plain spot by what their minigames do.
class FishingSpot : public GatheringSpot {};
class LoykratongSpot : public FishingSpot {};
class FightPirateSpot : public GatheringSpot {};

// A selfie point: the camera frames it; its point id names it among the server's selfie points.
class SelfieSpot : public GatheringSpot {
 public:
  std::int32_t selfieSpotId = 0;
};

}  // namespace Lumaville
