/*
 * Connects a character's movement, animation, speech bubble and messages. CharacterControl is the
 * entry point: it passes walking to its move controller, and sitting and work to its animation
 * controller. Awake links the two, InitCharacter gives them and the state receiver their
 * character, and Update advances the movement. The animation controller watches the move
 * controller's IsMoveToPosition flag, which holds a seat animation back until the walk has ended.
 * Messages come in through a separate receiver object that may outlive the control.
 */
#include "world/characters/character_control.hpp"

#include <utility>

#include "avatar/view/avatar_manager.hpp"
#include "data/career_records.hpp"
#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "social/chat/bubble_chat.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_duel.hpp"
#include "world/characters/character_state_receiver.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

// The receiver the match layer keeps: it forwards to the control while the control exists.
class ControlReceiver final : public IMessageReceiver {
 public:
  explicit ControlReceiver(CharacterControl* control) : control_(control) {}
  const std::string& UserId() const override {
    // UserId returns a reference, so the case without a control needs a string that outlives the
    // call.
    static const std::string none;
    return control_ ? control_->UserId() : none;
  }
  void SetUserId(std::string userId) override {
    if (control_) control_->SetUserId(std::move(userId));
  }
  void ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) override {
    if (control_) control_->ReceiveMatchStateMessage(operationCode, matchData);
  }

 private:
  // A Ref and not an owner: holding the receiver doesn't keep the control alive, and calls made
  // after the control has gone do nothing.
  lv::engine::Ref<CharacterControl> control_;
};

}  // namespace

// ---- CharacterAnimationController

void CharacterAnimationController::InitCharacter(Character* character, CharacterMoveController* characterMoveController) {
  character_ = character;
  characterMoveController_ = characterMoveController;
  // The animator is looked up once, here. A null character clears it, and the animation calls then
  // do nothing; a character that gets another animator has to be bound again.
  characterAnimator_ = character ? character->Animator() : nullptr;
}

void CharacterAnimationController::Flip(FacingDirection facing) {
  if (characterAnimator_) characterAnimator_->AnimationControl().Flip(facing);
}

void CharacterAnimationController::ForceRotateToForword() {
  if (characterAnimator_) characterAnimator_->ForceRotateToForward();
}

void CharacterAnimationController::SetCharacterAnimation(const std::string& animationFrontId,
                                                         const std::string& animationBackId,
                                                         eAnimationOffsetTarget offsetTarget) {
  // The front id is required: a back id alone plays nothing.
  if (animationFrontId.empty() || !characterAnimator_) return;
  // A clip without a back half plays as a front clip whichever way the character faces. With both
  // ids, the animation control chooses by its stored facing, so BackwardLeft gets the back id.
  if (animationBackId.empty()) {
    characterAnimator_->PlayLoopAnimation(animationFrontId, true, offsetTarget, true, false);
  } else {
    characterAnimator_->AnimationControl().PlayLoopAnimationFacing(animationFrontId, animationBackId, offsetTarget);
  }
}

void CharacterAnimationController::SetCharacterPosition(const std::string& animationId, FacingDirection facing,
                                                        bool isActionAnimation) {
  if (animationId.empty()) return;
  // The task is detached and may start the clip much later, after a walk. It takes the id by value
  // because the caller's string may be gone by then.
  SetAnimation(animationId, facing, isActionAnimation).Forget();
}

lv::engine::Task<void> CharacterAnimationController::SetAnimation(std::string animationId, FacingDirection facing,
                                                                  bool isActionAnimation) {
  // The controller goes with its control; the frame keeps the flag that tells so.
  const lv::core::LifetimeToken alive = AliveToken();
  const lv::core::LifetimeToken* living = &alive;
  // Points at the move controller's own flag instead of copying it, since the value has to change
  // while the task waits.
  const bool* walking = characterMoveController_ ? &characterMoveController_->IsMoveToPosition : nullptr;
  if (walking && *walking) {
    // The order of the two tests matters. The move controller goes with the control, so once
    // living is false the walk flag must not be read, and the short-circuit sees to that.
    co_await lv::engine::WaitUntil([living, walking] { return !*living || !*walking; });
    // The wait ends either because the walk is over or because the control has gone, so this has
    // to be settled before a member is used.
    if (!*living) co_return;
  }
  // The model is placed and turned before the clip starts, so the new pose begins in its final
  // place.
  SetModelOffsetPosition(animationId, facing);
  if (characterAnimator_) {
    characterAnimator_->PlayLoopAnimation(animationId, MoveAnimationData::IsFront(facing), eAnimationOffsetTarget::Skipped,
                                          true, isActionAnimation);
  }
}

void CharacterAnimationController::SetModelOffsetPosition(const std::string& animationId, FacingDirection lookDirection) {
  // An id without an offset entry keeps this default value, which is still written to the animator
  // below, so the offset of an earlier seat doesn't stay behind.
  lv::engine::Vector3 offset;
  AnimationModelOffset entry;
  if (AnimationModelOffset::TryGetOffset(animationId, entry)) {
    // Having an offset entry is what marks an animation as a seat. Ids without one leave the state
    // and the name's position as they were.
    animationState_ = AnimationState::Sit;
    if (character_) character_->SetNamePositionOnSit();
    offset = entry.Of(lookDirection);
  }
  if (characterAnimator_) {
    characterAnimator_->SetLocalPosition(offset);
    characterAnimator_->AnimationControl().Flip(lookDirection);
  }
}

void CharacterAnimationController::SetWorkAnimation(const std::optional<WorkAnimationData>& workAnimation,
                                                    const std::string& idleAnimation) {
  if (workAnimation) {
    // Runs before the work clip, so a seated character has its name and model back in place when
    // the work begins.
    SetAnimationStateToActionState();
    if (characterAnimator_) characterAnimator_->AnimationControl().PlayWorkAnimtion(*workAnimation);
    return;
  }
  SetAnimationStateToDefault();
  std::string idle = idleAnimation;
  // An idle id given by the caller wins. Otherwise the front idle of the control's move data is
  // used, whatever the facing.
  if (idle.empty() && character_ && character_->Control()) idle = character_->Control()->GetMoveAnimationData().IdleFrontAnimationId;
  if (characterAnimator_ && characterAnimator_->GetAvatarManager()) characterAnimator_->GetAvatarManager()->EndWorkAnimation(idle);
}

void CharacterAnimationController::SetFaceEmotion(const std::string& animationId) {
  if (animationId.empty() || !characterAnimator_) return;
  // A trigger item's face clip is played without looping and with a time of 0; other emotions loop
  // and pass emotionPlayTime.
  if (IsTriggerItem(animationId)) {
    characterAnimator_->PlayLoopFaceEmotion(animationId, false, 0);
  } else {
    characterAnimator_->PlayLoopFaceEmotion(animationId, true, CharacterAnimator::emotionPlayTime);
  }
}

bool CharacterAnimationController::IsTriggerItem(const std::string& animationId) {
  // After conversion the animation id serves as an item id, so the item data can tell the kind of
  // emotion. An id with no item counts as not a trigger, and its emotion therefore loops.
  const std::string itemId = ItemUtils::ConvertToNewItemId(animationId, "", "");
  const std::shared_ptr<const RawItemData> item = WorldTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  return item && item->masterItem.ItemFunction().MainItemFunction == Function::MainItemFunction::trigger;
}

void CharacterAnimationController::SetAnimationStateToDefault() {
  // Only leaving Sit moves the name, as the counterpart of SetNamePositionOnSit. The old state
  // must be read before the next line overwrites it.
  if (animationState_ == AnimationState::Sit && character_) character_->SetNamePositionOnStand();
  animationState_ = AnimationState::Default;
}

void CharacterAnimationController::SetAnimationStateToActionState() {
  // A seat has raised two things to undo: the name's position and the model's offset. Both depend
  // on the old state, so the test comes before the assignment at the end.
  if (animationState_ == AnimationState::Sit) {
    if (character_) character_->SetNamePositionOnStand();
    if (characterMoveController_) characterMoveController_->ResetModelPosition();
  }
  animationState_ = AnimationState::Action;
}

void CharacterAnimationController::SetExecuteAnimation(const std::string& animationName) {
  // During a walk to a point the animation control stores the id instead of playing it, so nothing
  // may be seen until the character stops.
  if (!animationName.empty() && characterAnimator_) characterAnimator_->AnimationControl().PlayExecuteAnimation(animationName);
}

void CharacterAnimationController::PlayerOneShotAnimation(const std::string& animationName, std::function<void()> onFinish) {
  // Without an animator, onFinish is dropped without being called.
  if (characterAnimator_) characterAnimator_->PlayOneTimeAnimation(animationName, std::move(onFinish), true);
}

void CharacterAnimationController::ResetPose() {
  if (characterAnimator_) characterAnimator_->ResetSpinePose();
}

// ---- CharacterControl

CharacterControl::CharacterControl() : characterControlReceiver_(std::make_unique<CharacterControlStateReceiver>()) {}

// The type behind characterControlReceiver_ is complete here, which its unique_ptr needs in order
// to delete it.
CharacterControl::~CharacterControl() = default;

std::shared_ptr<IMessageReceiver> CharacterControl::Receiver() {
  // Made on the first request and then kept, so later callers share the same object.
  if (!receiver_) receiver_ = std::make_shared<ControlReceiver>(this);
  return receiver_;
}

void CharacterControl::Awake() { characterMoveController.Init(&characterAnimationController_, nullptr); }

void CharacterControl::Update() { characterMoveController.Update(); }

void CharacterControl::OnDestroy() {
  characterMoveController.CleanUp();
  // The pointer is null for a control that never had a bubble, so it is tested first.
  if (BubbleChat* bubble = bubbleChat.Get()) bubble->TryCancelShowMessage(true);
}

void CharacterControl::InitCharacter(Character* character) {
  // This can run again for another character: the controllers and the receiver are bound anew,
  // while a bubble that is already there is kept.
  characterMoveController.InitCharacter(character);
  characterAnimationController_.InitCharacter(character, &characterMoveController);
  characterControlReceiver_->InitCharacter(character, &characterAnimationController_, actionGameController.Get());
  character_ = character;
  // Every character carries a speech bubble; a template without one gets it here.
  if (!bubbleChat && character != nullptr) bubbleChat = BubbleChat::Build(character->transform());
  // Must follow the assignment of character_, which it reads to tell the local player from the
  // others and without which it returns at once.
  InitCharacterAction();
}

ChatBubbleView* CharacterControl::FindBubbleOfUser(const std::string& userId) {
  // An empty id would otherwise match a character whose own id has not been set.
  if (userId.empty()) return nullptr;
  // Searches all the characters found on every call, so the cost grows with their number.
  for (Character* character : lv::engine::Object::FindObjectsOfType<Character>()) {
    if (character->UserId != userId) continue;
    CharacterControl* control = character->Control();
    // A match without a bubble doesn't end the search, since a later character with the same id
    // may have one.
    if (control != nullptr && control->GetBubbleChat() != nullptr) return control->GetBubbleChat();
  }
  return nullptr;
}

void CharacterControl::InitCharacterAction() {
  if (!actionGameController || !character_) return;
  if (character_->IsSelf()) {
    actionGameController->Initialize();
  } else {
    actionGameController->ResetActions();
  }
}

void CharacterControl::InitMoveAnimation() {
  moveAnimationData_.MoveFowardAnimationId = DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Walk, AvatarAnimationSubtype::None);
  moveAnimationData_.MoveBackwardAnimationId =
      DefaultAnimation::GetBackwardAnimationId(AvatarAnimationType::Walk, AvatarAnimationSubtype::None);
  moveAnimationData_.IdleFrontAnimationId = DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None);
  moveAnimationData_.IdleBackAnimationId = DefaultAnimation::GetBackwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None);
  // Comes after the ids are filled in, because it hands the two walk ids to the avatar manager.
  SetMoveSpeed();
}

// Passes on no number: the manager gets the ids of the forward and backward walk clips as the base
// for the walk speed. It does nothing until the character has an animator with a manager, and
// MoveToPosition calls it again after taking new data.
void CharacterControl::SetMoveSpeed() {
  CharacterAnimator* animator = character_ ? character_->Animator() : nullptr;
  if (animator && animator->GetAvatarManager()) {
    animator->GetAvatarManager()->SetBaseWalkSpeed(moveAnimationData_.MoveFowardAnimationId,
                                                   moveAnimationData_.MoveBackwardAnimationId);
  }
}

void CharacterControl::MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection,
                                       const std::string& animationId) {
  // A locked character ignores the request; it is not queued for later.
  if (isMoveLock) return;
  characterMoveController.MoveToDirection(direction, facingDirection, animationId);
}

void CharacterControl::MoveToPosition(lv::engine::Vector3 position, std::function<void(lv::engine::Vector3)> onPathValidate,
                                      std::function<void(bool)> onStopMove, std::optional<MoveAnimationData> moveAnimationData,
                                      bool isManualStopMove) {
  // While the lock is on, neither callback is called and the new animation data is not taken over.
  if (isMoveLock) return;
  if (moveAnimationData) {
    // The data stays in force after this walk, so the idle clip chosen when the character stops
    // also comes from it.
    moveAnimationData_ = std::move(*moveAnimationData);
    SetMoveSpeed();
  }
  // The path starts from the object's transform at the time of the call, not from the controller's
  // Position.
  characterMoveController.MoveToPosition(transform()->position(), position, std::move(onPathValidate), std::move(onStopMove),
                                         isManualStopMove);
}

void CharacterControl::StopMoving(bool isPathComplete) { characterMoveController.StopMoving(isPathComplete); }

void CharacterControl::StopOnTravel() { characterMoveController.StopOnTravel(); }

void CharacterControl::SetCharacterSpeed(float speedMultiplier) { characterMoveController.SetCharacterSpeed(speedMultiplier); }

void CharacterControl::SetCharacterPosition(lv::engine::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                                            FacingDirection facing) {
  if (moveAnimationData) {
    moveAnimationData_ = std::move(*moveAnimationData);
    // The facing counts only together with new animation data; without that data the argument is
    // ignored. It is written before the position is set.
    characterMoveController.CurrentFaceDirection = facing;
  }
  characterMoveController.SetCharacterPosition(position);
}

void CharacterControl::ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) {
  static_cast<void>(operationCode);
  static_cast<void>(matchData);
}

void CharacterControl::MinigameSendRecieve(MatchOperationCode code, MatchData data, std::string targetUserId) {
  static_cast<void>(code);
  static_cast<void>(data);
  static_cast<void>(targetUserId);
}

void CharacterControl::ActionSendRecieve(MatchOperationCode code, MatchData data, std::string targetUserId) {
  static_cast<void>(code);
  static_cast<void>(data);
  static_cast<void>(targetUserId);
}

void CharacterControl::SetNpcMessage(const std::string& sprite, const std::string& message, float duration) {
  static_cast<void>(sprite);
  static_cast<void>(message);
  static_cast<void>(duration);
}

void CharacterControl::SetIsMoveToDirection(bool value) { characterMoveController.IsMoveToDirection = value; }
// SetAnimation waits on this flag and PlayExecuteAnimation tests it. Setting it to false releases
// a waiting seat animation, while a stored action still needs a Stop.
void CharacterControl::SetIsMoveToPosition(bool value) { characterMoveController.IsMoveToPosition = value; }
void CharacterControl::SetPositionValue(lv::engine::Vector3 value) { characterMoveController.Position = value; }
// Changes only the move controller's copy. Turning the avatar and the animation control's stored
// facing as well takes a Flip.
void CharacterControl::SetFacingDirectionValue(FacingDirection value) { characterMoveController.CurrentFaceDirection = value; }
lv::engine::NavMeshAgent* CharacterControl::NavAgent() const { return characterMoveController.NavAgent(); }
FacingDirection CharacterControl::CurrentFaceDirection() const { return characterMoveController.CurrentFaceDirection; }
bool CharacterControl::IsMoveToDirection() const { return characterMoveController.IsMoveToDirection; }
bool CharacterControl::IsMoveToPosition() const { return characterMoveController.IsMoveToPosition; }
lv::engine::Vector3 CharacterControl::Position() const { return characterMoveController.Position; }
// The target comes from the state receiver and not from the movement. ExecuteWaitingAnimation
// reads it to turn the character toward its spot.
BaseInteractableObject* CharacterControl::CurrentTarget() const { return characterControlReceiver_->CurrentTarget(); }

void CharacterControl::TryRemoveCharacterFromGatheringSpot() { characterControlReceiver_->TryRemoveCharacterFromGatheringSpot(); }

void CharacterControl::SetCharacterSitPosition(const std::string& animationId, FacingDirection facing) {
  // If the character is still walking to a point, the sitting starts when that walk ends.
  characterAnimationController_.SetCharacterPosition(animationId, facing, false);
}

void CharacterControl::SetWorkAnimation(const WorkAnimationData& work) {
  // The optional made from work always holds a value, so this call can only start work; the idle
  // id is not read on that path.
  characterAnimationController_.SetWorkAnimation(work, std::string());
}

void CharacterControl::ManualStop() {
  // Triggered before the move controller's own stop, so whatever it runs still finds that
  // controller as it was.
  if (character_) character_->TriggerOnStop();
  characterMoveController.TriggerLocalCharacterStop();
}

}  // namespace Lumaville
