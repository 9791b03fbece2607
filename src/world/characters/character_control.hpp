#pragma once
// CharacterControl: the base of every control that drives a character (the local player's, another
// player's, the party games' own), the receiver of the match messages of its character's player;
// and CharacterAnimationController, which ties the avatar's pose to movement. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/lifetime.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/tasks/task.hpp"
#include "net/realtime/op_code_client_execute.hpp"
#include "world/characters/character_move_controller.hpp"
#include "world/characters/character_types.hpp"

namespace Lumaville {

class BubbleChat;
class ChatBubbleView;
class CharacterDuel;
class Character;
class CharacterAnimator;
class CharacterControlStateReceiver;
class BaseInteractableObject;
struct WorkAnimationData;

// The pose state that movement respects, and the poses at a point, work and face emotions.
class CharacterAnimationController : public lv::core::WithLifetime {
 public:
  CharacterAnimationController() = default;
  ~CharacterAnimationController() { EndLifetime(); }
  CharacterAnimationController(const CharacterAnimationController&) = delete;
  CharacterAnimationController& operator=(const CharacterAnimationController&) = delete;

  void InitCharacter(Character* character, CharacterMoveController* characterMoveController);

  AnimationState GetAnimationState() const { return animationState_; }
  CharacterAnimator* GetCharacterAnimator() const { return characterAnimator_; }
  Character* GetCharacter() const { return character_; }

  void Flip(FacingDirection facing);
  void ForceRotateToForword();
  // Empty front id: nothing; no back id: a front loop; both: a loop of the current facing's half.
  void SetCharacterAnimation(const std::string& animationFrontId, const std::string& animationBackId,
                             eAnimationOffsetTarget offsetTarget);
  // Poses the character at its point once it has arrived (empty id: nothing).
  void SetCharacterPosition(const std::string& animationId, FacingDirection facing, bool isActionAnimation);
  lv::engine::Task<void> SetAnimation(std::string animationId, FacingDirection facing, bool isActionAnimation);
  // The sit offset of the animation for the facing (the state Sit and the name at the sit height),
  // or the model back at the root for an animation without one; then the avatar turns.
  void SetModelOffsetPosition(const std::string& animationId, FacingDirection lookDirection);
  // With a work record: the work animation in the Action state; without: the work ends into the idle
  // id (the character's idle-front id when it is empty).
  void SetWorkAnimation(const std::optional<WorkAnimationData>& workAnimation, const std::string& idleAnimation);
  // A trigger item plays once; anything else loops as a face emotion for five seconds.
  void SetFaceEmotion(const std::string& animationId);
  // The id names an item whose main function is trigger (played once, not looped).
  static bool IsTriggerItem(const std::string& animationId);
  void SetAnimationStateToDefault();
  void SetAnimationStateToActionState();
  void SetExecuteAnimation(const std::string& animationName);
  void PlayerOneShotAnimation(const std::string& animationName, std::function<void()> onFinish);
  void ResetPose();

 private:
  Character* character_ = nullptr;
  CharacterMoveController* characterMoveController_ = nullptr;
  CharacterAnimator* characterAnimator_ = nullptr;
  AnimationState animationState_ = AnimationState::Default;
};

// The data map of a client-to-client message.
using MatchData = std::map<OperationHashKey, MatchValue>;

class CharacterControl : public lv::engine::Behaviour, public IMessageReceiver {
 public:
  // Default chat-bubble time in seconds.
  static constexpr float DefualtChatBubbleDuration = 3.0f;

  CharacterControl();
  ~CharacterControl() override;

  // Wired by the template; may be absent.
  lv::engine::Ref<BubbleChat> bubbleChat;
  lv::engine::Ref<CharacterDuel> actionGameController;
  // Holds the navigation agent (wired by the template).
  CharacterMoveController characterMoveController;

  const std::string& UserId() const override { return userId_; }
  void SetUserId(std::string userId) override { userId_ = std::move(userId); }
  void ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) override;

  // The receiver the match layer keeps for this control: it forwards while the control exists.
  std::shared_ptr<IMessageReceiver> Receiver();

  virtual void InitCharacter(Character* character);
  void InitCharacterAction();
  // The current walk and idle ids and the avatar's walk speed.
  void InitMoveAnimation();
  void SetMoveSpeed();
  virtual void MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection, const std::string& animationId);
  virtual void MoveToPosition(lv::engine::Vector3 position, std::function<void(lv::engine::Vector3)> onPathValidate,
                              std::function<void(bool)> onStopMove, std::optional<MoveAnimationData> moveAnimationData,
                              bool isManualStopMove);
  virtual void StopMoving(bool isPathComplete);
  void StopOnTravel();
  virtual void SetCharacterSpeed(float speedMultiplier);
  // A teleport; with move data, it and the facing replace the current ones.
  virtual void SetCharacterPosition(lv::engine::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                                    FacingDirection facing);
  virtual void MinigameSendRecieve(MatchOperationCode code, MatchData data, std::string targetUserId);
  virtual void ActionSendRecieve(MatchOperationCode code, MatchData data, std::string targetUserId);

  void LockMove() { isMoveLock = true; }
  void UnlockMove() { isMoveLock = false; }
  bool IsMoveLock() const { return isMoveLock; }
  void SetIsMoveToDirection(bool value);
  void SetIsMoveToPosition(bool value);
  void SetPositionValue(lv::engine::Vector3 value);
  void SetFacingDirectionValue(FacingDirection value);
  lv::engine::NavMeshAgent* NavAgent() const;
  FacingDirection CurrentFaceDirection() const;
  bool IsMoveToDirection() const;
  bool IsMoveToPosition() const;
  lv::engine::Vector3 Position() const;
  BaseInteractableObject* CurrentTarget() const;
  AnimationState GetAnimationState() const { return characterAnimationController_.GetAnimationState(); }
  BubbleChat* GetBubbleChat() const { return bubbleChat.Get(); }
  // The speech bubble of the active character of that user in the scene (the first one found);
  // none for an empty id, without such a character or before its control was bound.
  static ChatBubbleView* FindBubbleOfUser(const std::string& userId);
  CharacterDuel* ActionGameController() const { return actionGameController.Get(); }
  Character* GetCharacter() const { return character_; }
  const MoveAnimationData& GetMoveAnimationData() const { return moveAnimationData_; }
  void SetMoveAnimationData(MoveAnimationData data) { moveAnimationData_ = std::move(data); }
  lv::engine::Vector3 TempDirection() const { return tempDirection; }
  CharacterAnimationController& AnimationController() { return characterAnimationController_; }
  CharacterControlStateReceiver& StateReceiver() { return *characterControlReceiver_; }
  void SetNpcMessage(const std::string& sprite, const std::string& message, float duration);
  void TryRemoveCharacterFromGatheringSpot();
  void SetCharacterSitPosition(const std::string& animationId, FacingDirection facing);
  void SetWorkAnimation(const WorkAnimationData& work);
  void SetAnimationStateToActionState() { characterAnimationController_.SetAnimationStateToActionState(); }
  void SetModelOffsetPosition(const std::string& animationId, FacingDirection lookDirection) {
    characterAnimationController_.SetModelOffsetPosition(animationId, lookDirection);
  }
  // The character's stop subscribers, then the move controller's local stop.
  void ManualStop();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  lv::engine::Vector3 tempDirection;
  bool isMoveLock = false;

 private:
  CharacterAnimationController characterAnimationController_;
  std::unique_ptr<CharacterControlStateReceiver> characterControlReceiver_;
  std::shared_ptr<IMessageReceiver> receiver_;
  std::string userId_;
  Character* character_ = nullptr;
  MoveAnimationData moveAnimationData_;
};

}  // namespace Lumaville
