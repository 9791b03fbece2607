#pragma once
// FurnitureInteraction: the base of usable furniture (beds, seats, machines, boards), a component
// on a child of the piece. A use walks the local character to the piece, claims a slot through the
// using state, plays the piece's "Action" and tells the match, and 0.5 s later gives the controls
// back; leaving plays "Idle", tells the match, stops the stamina bonus and the stay task, and
// releases the slot. Subclasses override the virtual steps. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/event.hpp"
#include "data/item/item_function.hpp"
#include "engine/tasks/cancellation.hpp"
#include "world/characters/interactable_object_by_condition.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class BaseFurnitureObject;
class FurnitureInteractionManager;
class FurnitureUsingState;

class FurnitureInteraction : public InteractableObjectByCondition {
 public:
  static constexpr double DelayActionTime = 0.5;
  static constexpr const char* IDLE_KEY = "Idle";
  static constexpr const char* ACTION_KEY = "Action";
  // Wire code of the end of a rest (request 303).
  static constexpr int OpCodeFurnitureRecoverCancel = 303;

  FurnitureInteraction();
  ~FurnitureInteraction() override;

  std::shared_ptr<::Lumaville::FurnitureUsingState> FurnitureUsingState;
  std::optional<Function::ItemFunction> itemFunction;
  std::function<void(FurnitureInteraction*)> onStartExecute;
  std::function<void(FurnitureInteraction*)> onExecute;
  // Run once on leaving, then cleared.
  std::function<void()> onLeaveInteract;
  bool isBlock = false;
  bool isStayOnFurniture = false;
  std::optional<lv::engine::CancellationTokenSource> cancelStayTask;
  lv::engine::Ref<lv::engine::GameObject> actionParticle;

  // Only while build mode is closed and the chat panel is not open: the current interaction of the
  // manager ends if it is another one, the local character executes, and the piece is walked to
  // (OnAutoInteract, unless the player already uses this slot) or acted on at once
  // (OnRemoteInteraction). Gives whether build mode is open.
  bool ExecuteInteraction() override;
  // Nothing in build mode; otherwise the leave animation and the leave (not awaited).
  void EndExecuteInteraction() override;
  // InitializeFurnitureFunction, PlayCurrentStateAnimation, then the base's Init.
  void Init() override;
  // The item function of the piece, the function id (the sub-function's name, else the first value)
  // and a new using state bound to this interaction.
  void InitializeFurnitureFunction();
  void SetAction(FurnitureInteractionManager* furnitureInteractionManager);

  virtual bool IsRegenBonusStamina() const { return false; }
  virtual bool IsLockMenuOnAction() const { return false; }
  virtual bool IsExecuteOnWorkArea() const { return true; }
  virtual bool IsManualLeave() const { return false; }
  virtual bool IsSetColliderSize() const { return true; }
  virtual void PlayCurrentStateAnimation();
  // Walks to slot 0's centre (or the tapped slot's) around the piece, then runs excuteAction.
  virtual void AutoExecute(std::function<void()> excuteAction);
  // The using state's walk to another slot: at once on the work area; otherwise the controls are
  // taken, the spot is overridden with position and the walk starts.
  void AutoExecuteOverridePosition(std::function<void()> excuteAction, lv::engine::Vector3 position);
  void OnStopMove(bool isPathComplete, SpotType spotType, InteractSetting setting,
                  const std::function<void()>& onReadyToExecute) override;
  // The server's answer to the claim: when valid, the use starts.
  void ActionFurniture(bool isSuccess);
  virtual void ActivateFurnitureAction();
  // Next frame, DelayActionTime, then the controls come back (not awaited).
  virtual void ActionAnimation();
  virtual void SetFurnitureInteractAnimation();
  virtual void SetFurnitureLeaveAnimation();

  lv::engine::Task<void> EndExecuteAsync();
  // Runs onLeaveInteract, stops the stay and the stamina bonus, releases the slot and gives the
  // controls back if they are still taken.
  lv::engine::Task<void> OnLeaveInteraction();
  // From the piece's own panel: the leave and the Leave notice with no animation.
  void LeaveManual();
  // The piece goes away under the local character (not for a manual-leave interaction).
  void ForceLocalCharacterLeave();

  void CharacterStartInteractFurniture();
  void CharacterFinishInteractFurniture();
  bool IsValidToActionFurniture(bool isSuccess);
  void SetupOnAction();
  void LockMenu();
  void StopSimulateStamina();
  void CancelTask();
  // A new stay source (the earlier one cancelled).
  lv::engine::CancellationToken NewStayToken();

  // The piece this interaction belongs to.
  BaseFurnitureObject* Furniture() const;

 protected:
  void OnDestroy() override;
  // The walk with the spot type and setting of the subclass.
  void WalkTo(std::function<void()> excuteAction, SpotType spotType, InteractSetting setting);
  static lv::engine::Task<void> ActionAnimationAsync(lv::engine::Ref<FurnitureInteraction> self);
};

}  // namespace Lumaville
