/*
 * Runs one use of a piece of furniture by the local character, from the walk to the leave, and
 * lets the manager keep one current interaction. ExecuteInteraction ends the other current piece,
 * walks, and hands over to the using state, which asks for a slot and calls back into
 * ActionFurniture with the result. Leaving goes through OnLeaveInteraction, which undoes the local
 * effects at once and then releases the slot. isBlock pairs the taking and giving back of the
 * controls, and callbacks that may run late hold Refs instead of the bare component.
 */
#include "room/interaction/furniture_interaction.hpp"

#include <utility>

#include "base/json/enum_names.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/op_code_const.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/interaction/furniture_interaction_manager.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/room_manager.hpp"
#include "room/room_town.hpp"
#include "social/chat/chat_manager.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/input/character_control_panel.hpp"

namespace Lumaville {

// ---- FurnitureInteractionManager

void FurnitureInteractionManager::EndInteractionCurrentFurniture(FurnitureInteraction* furniture) {
  // Compared by identity, so using another slot of the same piece does not make the manager leave
  // that piece first.
  if (CurrentObject.Get() != furniture) EndActionCurrentObject();
}

void FurnitureInteractionManager::EndActionCurrentObject() {
  FurnitureInteraction* current = CurrentObject.Get();
  // A manual-leave interaction is not only left running but also stays recorded as the current
  // one.
  if (current == nullptr || current->IsManualLeave()) return;
  current->EndExecuteInteraction();
  CurrentObject = nullptr;
}

void FurnitureInteractionManager::SetCurrentInteractFurniture(FurnitureInteraction* furniture) { CurrentObject = furniture; }

bool FurnitureInteractionManager::HasCurrentObject() const { return CurrentObject.Get() != nullptr; }

// Unlike EndActionCurrentObject, this also ends a manual-leave interaction, and it does not stop
// at open build mode.
lv::engine::Task<void> FurnitureInteractionManager::EndActionCurrentObjectAsync() {
  lv::engine::Ref<FurnitureInteraction> current = CurrentObject;
  if (!current) co_return;
  co_await current->EndExecuteAsync();
  CurrentObject = nullptr;
}

// ---- FurnitureInteraction

namespace {

bool IsChatOpen() {
  const TownChat* chat = RoomTown::Chat();
  return chat != nullptr && chat->IsChatOpen();
}

CharacterControlPanel* ControlPanel() {
  MainSceneDoors* doors = RoomTown::MainScene();
  return doors != nullptr ? doors->InteractionPanel() : nullptr;
}

// A free coroutine that owns its arguments: the shared pointer keeps the using state alive while
// the release is awaited, even if the component is destroyed meanwhile. The component itself is
// looked up again after the wait. A new use may not have taken the controls, hence the isBlock
// test.
lv::engine::Task<void> Leave(lv::engine::Ref<FurnitureInteraction> self, std::shared_ptr<FurnitureUsingState> usingState) {
  if (usingState) co_await usingState->SaveLeaveInteractionAsync();
  if (FurnitureInteraction* interaction = self.Get(); interaction != nullptr && interaction->isBlock) {
    interaction->CharacterFinishInteractFurniture();
  }
}

}  // namespace

FurnitureInteraction::FurnitureInteraction() { executeType = ExecuteType::OnAutoInteract; }

FurnitureInteraction::~FurnitureInteraction() = default;

BaseFurnitureObject* FurnitureInteraction::Furniture() const { return BaseFurnitureObject::Of(RefFurniture.Get()); }

void FurnitureInteraction::Init() {
  InitializeFurnitureFunction();
  PlayCurrentStateAnimation();
  InteractableObjectByCondition::Init();
}

void FurnitureInteraction::InitializeFurnitureFunction() {
  BaseFurnitureObject* furniture = Furniture();
  if (furniture != nullptr && furniture->RawData != nullptr) {
    itemFunction = furniture->RawData->masterItem.ItemFunction();
    if (itemFunction->SubItemFunction != Function::SubItemFunction::unknown) {
      FunctionId = std::string(lv::EnumName(itemFunction->SubItemFunction));
    } else {
      FunctionId = itemFunction->GetValue(0);
    }
  }
  // The using state is shared with running coroutines and can outlive this component, so its
  // callbacks capture a Ref and do nothing once the component is gone. Capturing this directly
  // would leave them with a dangling pointer.
  lv::engine::Ref<FurnitureInteraction> self(this);
  FurnitureUsingState::HitReader hit = [self] {
    FurnitureInteraction* interaction = self.Get();
    return interaction ? interaction->HitCollider : lv::engine::RaycastHit{};
  };
  FurnitureUsingState::AutoExecute walk = [self](std::function<void()> action, lv::engine::Vector3 position) {
    if (FurnitureInteraction* interaction = self.Get()) interaction->AutoExecuteOverridePosition(std::move(action), position);
  };
  std::function<void(bool)> act = [self](bool isSuccess) {
    if (FurnitureInteraction* interaction = self.Get()) interaction->ActionFurniture(isSuccess);
  };
  std::function<void()> reset = [self] {
    if (FurnitureInteraction* interaction = self.Get()) interaction->HitCollider = {};
  };
  FurnitureUsingState = std::make_shared<::Lumaville::FurnitureUsingState>(std::move(hit), furniture, std::move(walk),
                                                                          std::move(act), std::move(reset));
}

void FurnitureInteraction::PlayCurrentStateAnimation() {
  if (BaseFurnitureObject* furniture = Furniture()) furniture->PlayAnimation(IDLE_KEY);
}

// Both callbacks keep the bare manager pointer, so the manager must live as long as this
// interaction can call them. That includes OnDestroy, which may call onExecute through
// ForceLocalCharacterLeave.
void FurnitureInteraction::SetAction(FurnitureInteractionManager* furnitureInteractionManager) {
  if (furnitureInteractionManager == nullptr) return;
  onStartExecute = [furnitureInteractionManager](FurnitureInteraction* interaction) {
    furnitureInteractionManager->EndInteractionCurrentFurniture(interaction);
  };
  onExecute = [furnitureInteractionManager](FurnitureInteraction* interaction) {
    furnitureInteractionManager->SetCurrentInteractFurniture(interaction);
  };
}

bool FurnitureInteraction::ExecuteInteraction() {
  if (RoomManager::IsEditing || IsChatOpen()) return RoomManager::IsEditing;
  // Runs before the walk, so the other piece is left and its slot release is begun before this one
  // asks for a slot.
  if (onStartExecute) onStartExecute(this);
  InitializeExecuteCharacterWithMainCharacter();
  if (!FurnitureUsingState) return false;
  // A remote use skips both the walk and the slot request, so it claims nothing through the using
  // state.
  if (GetExecuteType() == ExecuteType::OnRemoteInteraction) {
    ActionFurniture(true);
    return false;
  }
  // The index is checked too: a player on slot 0 who taps slot 0 again stops here, while a tap on
  // slot 1 of the same piece goes on to the walk.
  if (FurnitureUsingState->IsInteracted(true)) return false;
  lv::engine::Ref<FurnitureInteraction> self(this);
  // Runs on arrival. The furniture id is recorded before the slot request because a failed request
  // or search clears it again; recorded afterwards, it could mark a piece as used that was never
  // obtained. The manager learns of the piece here and not at the tap, so a walk that is broken
  // off does not make it current.
  AutoExecute([self] {
    FurnitureInteraction* interaction = self.Get();
    if (interaction == nullptr || !interaction->FurnitureUsingState) return;
    BaseFurnitureObject* furniture = interaction->Furniture();
    interaction->FurnitureUsingState->SetCurrentInteractFurnitureId(furniture ? furniture->UniqueId : std::string());
    if (interaction->onExecute) interaction->onExecute(interaction);
    interaction->FurnitureUsingState->CheckFurnitureSlot();
  });
  return false;
}

void FurnitureInteraction::WalkTo(std::function<void()> excuteAction, SpotType spotType, InteractSetting setting) {
  lv::engine::Ref<FurnitureInteraction> self(this);
  std::function<void()> clear = [self] {
    if (FurnitureInteraction* interaction = self.Get()) interaction->CharacterFinishInteractFurniture();
  };
  // Held weakly, so a pending walk does not keep the using state alive; without the state there is
  // no position to offer.
  std::weak_ptr<::Lumaville::FurnitureUsingState> state = FurnitureUsingState;
  std::function<std::optional<lv::engine::Vector3>()> area = [state]() -> std::optional<lv::engine::Vector3> {
    if (std::shared_ptr<::Lumaville::FurnitureUsingState> s = state.lock()) return s->GetDefaultActiveAreaPosition();
    return std::nullopt;
  };
  OnAutoExecute(std::move(excuteAction), setting, spotType, FacingDirection::ForwardRight, clear, area);
}

void FurnitureInteraction::AutoExecute(std::function<void()> excuteAction) {
  WalkTo(std::move(excuteAction), SpotType::Around, InteractSetting::Default());
}

void FurnitureInteraction::AutoExecuteOverridePosition(std::function<void()> excuteAction, lv::engine::Vector3 position) {
  // With the default IsExecuteOnWorkArea the action runs on the spot and the controls are not
  // taken. Otherwise they stay taken until the action animation ends, the action is refused, the
  // walk breaks off or the piece is left.
  if (IsExecuteOnWorkArea()) {
    if (excuteAction) excuteAction();
    return;
  }
  CharacterStartInteractFurniture();
  SetActiveAreaPosition(position, true);
  AutoExecute(std::move(excuteAction));
}

void FurnitureInteraction::OnStopMove(bool isPathComplete, SpotType spotType, InteractSetting setting,
                                      const std::function<void()>& onReadyToExecute) {
  // Only a completed path reaches the base handler. A walk that breaks off does not run
  // onReadyToExecute from here, so the recorded id and any taken controls have to be given up in
  // this method.
  if (isPathComplete) {
    InteractableObjectByCondition::OnStopMove(isPathComplete, spotType, setting, onReadyToExecute);
    return;
  }
  if (FurnitureUsingState) FurnitureUsingState->SetCurrentInteractFurnitureId(std::string());
  CharacterFinishInteractFurniture();
}

void FurnitureInteraction::ActionFurniture(bool isSuccess) {
  if (!IsValidToActionFurniture(isSuccess)) return;
  SetupOnAction();
  ActivateFurnitureAction();
  ActionAnimation();
}

void FurnitureInteraction::ActivateFurnitureAction() { SetFurnitureInteractAnimation(); }

void FurnitureInteraction::ActionAnimation() { ActionAnimationAsync(lv::engine::Ref<FurnitureInteraction>(this)).Forget(); }

// Static and given a Ref, because the piece can be destroyed during the frame and the half second
// of waiting.
lv::engine::Task<void> FurnitureInteraction::ActionAnimationAsync(lv::engine::Ref<FurnitureInteraction> self) {
  co_await lv::engine::NextFrame();
  co_await lv::engine::Delay(std::chrono::duration<double>(DelayActionTime));
  if (FurnitureInteraction* interaction = self.Get()) interaction->CharacterFinishInteractFurniture();
}

void FurnitureInteraction::SetFurnitureInteractAnimation() { FurnitureInteractEnterSendMessage(Furniture(), ACTION_KEY); }

void FurnitureInteraction::SetFurnitureLeaveAnimation() { FurnitureInteractLeaveSendMessage(Furniture(), IDLE_KEY); }

void FurnitureInteraction::EndExecuteInteraction() {
  if (RoomManager::IsEditing) return;
  SetFurnitureLeaveAnimation();
  OnLeaveInteraction().Forget();
}

lv::engine::Task<void> FurnitureInteraction::EndExecuteAsync() {
  SetFurnitureLeaveAnimation();
  return OnLeaveInteraction();
}

// Not a coroutine itself: the menu unlock, the stamina stop and the stay cancellation happen
// during the call, even when the caller forgets the task. Only the slot release and the return of
// the controls belong to the returned task.
lv::engine::Task<void> FurnitureInteraction::OnLeaveInteraction() {
  if (onLeaveInteract) {
    // Moved out and cleared before it runs, so a leave triggered from inside the callback cannot
    // run it a second time.
    std::function<void()> leave = std::move(onLeaveInteract);
    onLeaveInteract = nullptr;
    leave();
  }
  isStayOnFurniture = false;
  StopSimulateStamina();
  CancelTask();
  return Leave(lv::engine::Ref<FurnitureInteraction>(this), FurnitureUsingState);
}

void FurnitureInteraction::LeaveManual() {
  OnLeaveInteraction().Forget();
  FurnitureInteractLeaveSendMessage(Furniture(), "");
}

void FurnitureInteraction::ForceLocalCharacterLeave() {
  if (IsManualLeave()) return;
  Character* executor = CurrentExecuteChatacter.Get();
  if (executor == nullptr || !executor->IsSelf()) return;
  // Only a piece the local character is on (or about to be on) is left.
  if (!isStayOnFurniture && !(FurnitureUsingState && FurnitureUsingState->IsInteracted(false))) return;
  executor->TriggerOnStop();
  if (CharacterControl* control = executor->Control()) control->StopMoving(false);
  OnLeaveInteraction().Forget();
  FurnitureInteractLeaveSendMessage(Furniture(), "");
  // Passing null makes the manager forget its current object, so it does not later try to end a
  // piece that has already been left.
  if (onExecute) onExecute(nullptr);
}

void FurnitureInteraction::CharacterStartInteractFurniture() {
  isBlock = true;
  if (CharacterControlPanel* panel = ControlPanel()) panel->SetEnableControlPanel(false);
  RoomTown::Overlays().ShowClearOverlay();
}

void FurnitureInteraction::CharacterFinishInteractFurniture() {
  // Several paths end here for the same use, such as the animation's end and the leave. The flag
  // lets only the first one act, so overlays and a panel state set by someone else are not touched
  // when this interaction holds no controls.
  if (!isBlock) return;
  isBlock = false;
  if (CharacterControlPanel* panel = ControlPanel()) panel->SetEnableControlPanel(true);
  RoomTown::Overlays().HideClearOverlay();
  RoomTown::Overlays().HideAlphaOverlay();
}

// The refusal path also gives the controls back, so a caller that gets false has nothing to undo.
// A missing piece does not block the action, while a piece whose ExecuteCount is 1 or more does.
bool FurnitureInteraction::IsValidToActionFurniture(bool isSuccess) {
  const BaseFurnitureObject* furniture = Furniture();
  if (isSuccess && !RoomManager::IsEditing && (furniture == nullptr || furniture->ExecuteCount < 1)) return true;
  CharacterFinishInteractFurniture();
  return false;
}

void FurnitureInteraction::SetupOnAction() {
  // The tap has been used. If it were kept, the next IsInteracted or slot search would still work
  // with the old collider.
  HitCollider = {};
  isStayOnFurniture = true;
  if (CharacterControlPanel* panel = ControlPanel()) panel->Active(false);
  if (IsLockMenuOnAction()) LockMenu();
}

void FurnitureInteraction::LockMenu() {
  MainSceneDoors* doors = RoomTown::MainScene();
  if (doors == nullptr || !doors->HasHud()) return;
  doors->LockSideButtons();
  // Replaces any leave callback already set. The scene doors are looked up again when leaving,
  // since the pointer used for locking may no longer be valid by then. Without a HUD nothing is
  // locked and no callback is stored.
  onLeaveInteract = [] {
    if (MainSceneDoors* current = RoomTown::MainScene()) current->UnlockSideButtons();
  };
}

void FurnitureInteraction::StopSimulateStamina() {
  if (!IsRegenBonusStamina()) return;
  NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, Code(OpCodeConst::opCodeFurnitureRecoverCancelState),
                                        std::string("{}"), std::string())
      .Forget();
  PlayerHub::Stamina().EndSimulateStaminaRegenBonus();
  PlayerHub::Stamina().ResetCollectiveStaminaRegenBonus();
}

void FurnitureInteraction::CancelTask() {
  if (!cancelStayTask) return;
  cancelStayTask->Cancel();
  cancelStayTask.reset();
}

lv::engine::CancellationToken FurnitureInteraction::NewStayToken() {
  // Cancelled before emplace destroys the old source, so a stay task still waiting on the earlier
  // token is told to stop.
  CancelTask();
  cancelStayTask.emplace();
  return cancelStayTask->Token();
}

void FurnitureInteraction::OnDestroy() {
  // Must come before the base's teardown, because it still uses the executing character and the
  // callbacks. CancelTask follows separately, since the forced leave returns early when the local
  // character is not on the piece.
  ForceLocalCharacterLeave();
  CancelTask();
  InteractableObjectByCondition::OnDestroy();
}

}  // namespace Lumaville
