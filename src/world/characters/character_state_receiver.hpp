#pragma once
// The receivers that replay another player's match messages on its character:
// CharacterControlStateReceiver with its four parts, UnitMoveReceiver (movement records),
// ActionStateReceiver (actions, emotions, poses), MinigameStateReceiver (gathering spots) and
// ActionGameReceiver (duels). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/lifetime.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "net/realtime/match_message.hpp"
#include "world/characters/character_types.hpp"
#include "world/characters/unit_move_component.hpp"

namespace Lumaville {

class BaseInteractableObject;
class Character;
class CharacterAnimationController;
class CharacterDuel;
class GatheringPlace;
class InteractableObjectByCondition;
enum class GatheringState : std::int32_t;
struct WorkAnimationData;

using MatchData = std::map<OperationHashKey, MatchValue>;

class UnitMoveReceiver {
 public:
  void InitCharacter(Character* character, CharacterAnimationController* characterAnimationController);
  lv::engine::Task<void> UnitMoveStateHandle(MatchData data);
  // The Value1 entry's JSON text read as a movement record.
  static bool TryGetUnitMoveComponent(const MatchData& data, UnitMoveComponent& component);
  void MessageMoveToPosition(lv::engine::Vector3 position, const std::string& animationName, bool isWorking,
                             const std::optional<WorkAnimationData>& workAnimation, FacingDirection facingDirection,
                             const std::optional<MoveAnimationData>& moveAnimationData, UnitMoveType moveType);
  void OnStopMove(bool isPathComplete, bool isWorking, FacingDirection facingDirection,
                  const std::optional<WorkAnimationData>& workAnimation, const std::string& animationName);
  void SetCharacterAnimationState(bool hasAnimationState, const std::string& animationName, FacingDirection facingDirection);
  // A club tuple in Value4 marks the club room's editor, only when it names this character's player.
  void UpdateClubBuildState(const MatchData& data);
  // The animation of the gathering spot the player plays at (empty when none): a stop replayed at
  // the spot keeps it rather than falling back to idle.
  void SetSpotAnimationSource(std::function<std::string()> source) { spotAnimation_ = std::move(source); }
  lv::engine::Vector3 LastSyncPosition;

 private:
  std::function<std::string()> spotAnimation_;
  Character* character_ = nullptr;
  CharacterAnimationController* characterAnimationController_ = nullptr;
  lv::engine::Ref<lv::engine::Object> host_;
};

class ActionStateReceiver {
 public:
  void InitCharacter(CharacterAnimationController* characterAnimationController, std::function<void()> stopCharacter);
  void ActionStateHandle(const MatchData& data, const std::string& targetUserId);
  // The "Action" case.
  void ActionStateHandle(const std::string& animationFront, const std::string& animationIdBack, bool isOneShot);
  void SetAlive(lv::core::LifetimeToken alive) { alive_ = std::move(alive); }

 private:
  lv::core::LifetimeToken alive_;
  CharacterAnimationController* characterAnimationController_ = nullptr;
  std::function<void()> stopCharacter_;
};

class MinigameStateReceiver {
 public:
  void InitCharacter(Character* character, CharacterAnimationController* characterAnimationController,
                     std::function<void()> onCharacterLeaveMatch, std::function<void(BaseInteractableObject*)> setTargetCharacter);
  void MinigameStateHandle(MatchOperationCode code, const MatchData& data, const std::string& targetUserId);
  static bool TryGetGatheringSpot(const MatchData& data, GatheringPlace*& spot);
  static bool TryGetGatheringState(const MatchData& data, GatheringState& state);
  static bool TryGetFacingDirection(const MatchData& data, FacingDirection& facing);
  // A boolean as it is; an integer is good only when it is 0; any other text is not good.
  static bool TryGetIsGoodReward(const MatchData& data, bool& isGood);
  static bool TryGetRewardId(const MatchData& data, std::string& rewardId);
  void ExecuteWaitingState(MatchOperationCode code, FacingDirection facingDirection, bool isFlip);
  void ExecutePlayingState(MatchOperationCode code, FacingDirection facingDirection, bool isFlip);
  // The spot's place is looked at only while its object lives.
  lv::engine::Task<void> ExecuteRewardState(lv::engine::Ref<InteractableObjectByCondition> object, GatheringPlace* spot,
                                            std::string targetUserId, bool isGood, std::string rewardId);
  // The animation the last Waiting or Playing state gave the character, until its Leave.
  const std::string& SpotAnimation() const { return spotAnimation_; }

 private:
  std::string spotAnimation_;
  Character* character_ = nullptr;
  CharacterAnimationController* characterAnimationController_ = nullptr;
  std::function<void()> onCharacterLeaveMatch_;
  std::function<void(BaseInteractableObject*)> setTargetCharacter_;
};

class ActionGameReceiver {
 public:
  void InitCharacter(Character* character, CharacterDuel* duel);
  void ActionGameHandle(MatchOperationCode operationCode, const MatchData& data);
  void SetAlive(lv::core::LifetimeToken alive) { alive_ = std::move(alive); }

 private:
  lv::core::LifetimeToken alive_;
  Character* character_ = nullptr;
  lv::engine::Ref<CharacterDuel> duel_;
};

class CharacterControlStateReceiver : public lv::core::WithLifetime {
 public:
  CharacterControlStateReceiver();
  ~CharacterControlStateReceiver();

  void InitCharacter(Character* character, CharacterAnimationController* characterAnimationController,
                     CharacterDuel* duel);
  void UnitMoveReceiver(const MatchData& data);
  void ActionStateRecieve(MatchOperationCode code, const MatchData& data, const std::string& targetUserId);
  lv::engine::Task<void> WorkStateRecieve(MatchData data);
  void MinigameStateRecieve(MatchOperationCode code, const MatchData& data, const std::string& targetUserId);
  void ActionGameReceiver(MatchOperationCode operationCode, const MatchData& data);
  // Queued: the character's visibility from the IsVisible entry.
  void OnGetSetVisibleMessage(const MatchData& data);
  void TryRemoveCharacterFromGatheringSpot();
  void SetCurrentTargetCharacter(BaseInteractableObject* target);
  BaseInteractableObject* CurrentTarget() const;
  lv::engine::Vector3 LastSyncPosition() const { return unitMoveReceiver_.LastSyncPosition; }

 private:
  ::Lumaville::MinigameStateReceiver minigameStateReceiver_;
  ::Lumaville::ActionStateReceiver actionStateReceiver_;
  ::Lumaville::UnitMoveReceiver unitMoveReceiver_;
  ::Lumaville::ActionGameReceiver actionGameReceiver_;
  lv::engine::Ref<BaseInteractableObject> currentTarget_;
  Character* character_ = nullptr;
  CharacterAnimationController* characterAnimationController_ = nullptr;
};

}  // namespace Lumaville
