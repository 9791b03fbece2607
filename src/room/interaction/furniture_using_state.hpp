#pragma once
// FurnitureUsingState: the slots of a usable piece (its seat colliders named "0", "1", ... in that
// order, or its main collider alone when it has none), each held by one player of the match at a time through the server's record under
// "UsingState_" + the piece's unique id + "_" + the slot. Before the local character uses the piece
// a slot is found and claimed (the tapped one first, else every slot in turn, each read and its
// answer awaited before the next), and leaving releases the slot last asked for.
// InteractionGatheringState is the one-slot form of a gathering spot. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {
class Collider;
}

namespace Lumaville {

class BaseFurnitureObject;
struct BaseResponse;

// A slot's record as the server answers it.
struct FurnitureInteractResponse {
  std::string key;
  std::optional<bool> value;  // none when absent, null or not a boolean
  std::string owner;
  bool persist = false;

  // The reply envelope of an answer text; none when it is not one.
  static std::optional<BaseResponse> TryGetBaseResponse(const std::string& answer);
  static bool IsDataEmpty(const BaseResponse& envelope);
  // The envelope's data as a record (an object, or its JSON text); none when it is not one.
  static std::optional<FurnitureInteractResponse> TryGetFurnitureInteractResponse(const BaseResponse& envelope);
  // Held by someone else: an unsuccessful envelope is free; data that is no record, a record of
  // another key and a value that is no boolean are held; false is free; true is free for the local
  // player's own hold (isOwner set) and for a holder whose character is neither active in the match
  // nor waiting to be made (a player who has gone), held otherwise.
  static bool IsAlreadyInteract(const BaseResponse& envelope, const std::string& interactKey, bool& isOwner);
  // Reads an answer: one that is no envelope shows the request-failed popup and runs cancelAction
  // (false). A free slot runs executeAction with whether it still has to be claimed (true); a held
  // one shows "fur_max_execute" when isShowMaxExecute and runs cancelAction (false).
  static bool ExecuteActionOnReceiveLoadState(const std::string& answer, const std::string& interactKey,
                                              const std::function<void(bool)>& executeAction,
                                              const std::function<void()>& cancelAction, bool isShowMaxExecute);
};

// The pending result of one slot read of a search.
class ResultWaiting {
 public:
  static constexpr int DefaultTimeOutMs = 30000;

  // A new pending completion (replacing any earlier one), awaited at most 30 seconds of scaled
  // frame time: its boolean, or a ResultTimeout.
  lv::engine::Task<bool> WaitForResult();
  // Completes the pending completion with the value; nothing without one or a second time.
  void TrySetResult(bool value);
  bool IsWaiting() const;

 private:
  std::shared_ptr<lv::engine::CompletionSource<bool>> m_WaitingStateUtcs;
};

// The time-out of a slot search's wait.
class ResultTimeout : public std::runtime_error {
 public:
  ResultTimeout() : std::runtime_error("The furniture state did not answer in time") {}
};

class FurnitureUsingState : public std::enable_shared_from_this<FurnitureUsingState> {
 public:
  using HitReader = std::function<lv::engine::RaycastHit()>;
  using AutoExecute = std::function<void(std::function<void()> action, lv::engine::Vector3 position)>;

  static constexpr int OpCodeSave = 21;
  static constexpr int OpCodeLoad = 22;

  FurnitureUsingState(HitReader getHitCollider, BaseFurnitureObject* furniture, AutoExecute setAutoExecute,
                      std::function<void(bool)> interactFurniture, std::function<void()> resetHitCollider);

  static std::string GetInteractKey(const std::string& furnitureId, int index);

  // Finds and claims a slot for the local character (not awaited).
  void CheckFurnitureSlot();
  // The piece is the one the local character uses or is about to use; with isCheckIndex a tap on
  // another slot than the current one is not.
  bool IsInteracted(bool isCheckIndex) const;
  void SetCurrentInteractFurnitureId(std::string id) { CurrentInteractFurnitureId = std::move(id); }
  // Releases the slot last asked for (nothing when none was); a failed send shows the state-error
  // popup (21, False).
  lv::engine::Task<void> SaveLeaveInteractionAsync();
  std::vector<std::string> GetInteractKeyListFromAllBoxCollider() const;
  int SlotCount() const;
  lv::engine::Vector3 GetDefaultActiveAreaPosition() const { return GetCenterArea(0); }
  lv::engine::Vector3 GetCenterArea(int index) const;
  bool HasTargetCollider();
  int GetIndexByCollider() const;
  void ExecuteFurniture(bool isValidToSaveState);
  void ClearInteract(bool success);

  // The answers of a search.
  void OnReceiveLoadState(const std::string& answer);
  void OnTriggerButtonInteract(const std::string& answer);
  void SetAutoExecuteExcute(bool isValidToSaveState);
  void TryFindNewSlot();
  void ExcuteActionInteract(bool isValidToSaveState);
  static void HideOverlay();

  int CurrentInteractIndex = 0;
  std::string CurrentInteractFurnitureId;
  std::string CurrentInteractKey;
  BaseFurnitureObject* Furniture() const { return furniture_.Get(); }
  ResultWaiting& Waiting() { return resultWaiting_; }
  int CurrentCheckSlotIndex() const { return currentCheckSlotIndex_; }
  int SkipSlotIndex() const { return skipSlotIndex_; }

 // The seat collider of a slot (a piece without seat colliders: its main collider), null past the last.
  lv::engine::Collider* SlotCollider(int index) const;

 private:
  std::vector<lv::engine::Collider*> SlotColliders() const;
  // Sets the slot under test and sends its read; the step ends when it is sent (false: it could not
  // be, the state-error popup shows and the piece is no longer the current one).
  static lv::engine::Task<bool> TrySetupInteractFurnitureAsync(std::shared_ptr<FurnitureUsingState> self, int index,
                                                               bool isSetActiveAreaPosition,
                                                               std::function<void(const std::string&)> callback);
  static lv::engine::Task<bool> LoadStateAsync(std::shared_ptr<FurnitureUsingState> self,
                                               std::function<void(const std::string&)> callback);
  static lv::engine::Task<void> CheckUsingStateForMultiSlotFurniture(std::shared_ptr<FurnitureUsingState> self,
                                                                     bool isSkip);
  static lv::engine::Task<void> SaveAndActionFurniture(std::shared_ptr<FurnitureUsingState> self);
  // A reader of answers that reaches this state while it lives.
  std::function<void(const std::string&)> Reader(void (FurnitureUsingState::*step)(const std::string&));

  HitReader getHitCollider_;
  lv::engine::Ref<BaseFurnitureObject> furniture_;
  AutoExecute setAutoExecute_;
  std::function<void(bool)> interactFurniture_;
  std::function<void()> resetHitCollider_;
  ResultWaiting resultWaiting_;
  lv::engine::RaycastHit hitCollider_;
  lv::engine::Vector3 activeAreaPosition_{};
  int currentCheckSlotIndex_ = -1;
  int skipSlotIndex_ = 0;
};

// A gathering spot's one slot.
class InteractionGatheringState : public std::enable_shared_from_this<InteractionGatheringState> {
 public:
  InteractionGatheringState(std::function<void(bool)> executeAction, const std::string& furnitureId, int index);

  void SetInteractKey(const std::string& furnitureId, int index);
  // Reads the slot (not awaited): the clear overlay shows; a failed send shows the state-error
  // popup (22, True) and hides it.
  void TryLoadAndSaveExecuteInteractionAsync();
  void ReceiveLoadState(const std::string& answer);
  // Claims the slot (not awaited); the server's answer calls openMinigameUI with its value.
  void SaveActionFurnitureAndTryOpenUI(std::function<void(bool)> openMinigameUI);
  lv::engine::Task<void> SaveLeaveInteraction();

  std::string CurrentInteractKey;

 private:
  static lv::engine::Task<void> Load(std::shared_ptr<InteractionGatheringState> self);
  static lv::engine::Task<void> Claim(std::string key, std::function<void(bool)> openMinigameUI);

  std::function<void(bool)> executeAction_;
};

}  // namespace Lumaville
