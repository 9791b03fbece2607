/*
 * Finds a free slot on a piece of furniture, claims it with the match and releases it on leaving.
 * The tapped slot is asked about first; if it is taken, or nothing was tapped, the slots are
 * searched one after another, each request waiting for its answer through ResultWaiting. A free
 * slot leads, after a further walk if needed, to a save whose result starts the action.
 * CurrentInteractKey and CurrentInteractIndex describe the slot being asked about or held, so they
 * must be set before a request goes out. InteractionGatheringState offers the same load, claim and
 * release for a single key without a search.
 */
#include "room/interaction/furniture_using_state.hpp"

#include <utility>

#include <boost/json.hpp>

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/tasks/cancellation.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/grid/furniture_object_area_extension.hpp"
#include "room/interaction/interaction_state.hpp"
#include "room/room_town.hpp"
#include "town/beginner_guide_events.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/main_game_character_manager.hpp"

namespace Lumaville {

namespace bj = boost::json;

// ---- FurnitureInteractResponse

std::optional<BaseResponse> FurnitureInteractResponse::TryGetBaseResponse(const std::string& answer) {
  return BaseResponse::Read(answer);
}

bool FurnitureInteractResponse::IsDataEmpty(const BaseResponse& envelope) {
  return !envelope.Data || envelope.Data->empty() || *envelope.Data == "null";
}

std::optional<FurnitureInteractResponse> FurnitureInteractResponse::TryGetFurnitureInteractResponse(
    const BaseResponse& envelope) {
  if (IsDataEmpty(envelope)) return std::nullopt;
  bj::error_code ec;
  bj::value data = bj::parse(*envelope.Data, ec);
  // The payload may be the object itself or a JSON string that contains the object as text, so a
  // string is parsed once more. Malformed text at either level gives nullopt through the error
  // code instead of an exception.
  if (!ec && data.is_string()) {
    const std::string inner(data.get_string());
    data = bj::parse(inner, ec);
  }
  if (ec || !data.is_object()) return std::nullopt;
  const bj::object& o = data.get_object();
  FurnitureInteractResponse record;
  // A field that is missing or has another type keeps its default. This matters for value: without
  // it IsAlreadyInteract treats the slot as taken.
  if (const bj::value* key = o.if_contains("key"); key && key->is_string()) record.key = std::string(key->get_string());
  if (const bj::value* value = o.if_contains("value"); value && value->is_bool()) record.value = value->get_bool();
  if (const bj::value* owner = o.if_contains("owner"); owner && owner->is_string()) {
    record.owner = std::string(owner->get_string());
  }
  if (const bj::value* persist = o.if_contains("persist"); persist && persist->is_bool()) record.persist = persist->get_bool();
  return record;
}

// Gives true when the slot must not be used. An envelope without success counts as free; a
// successful one with no readable record, another key or no value counts as taken. With value
// true, the local user's own claim is usable and sets isOwner, while another user's claim blocks
// only if that player is active or queued here. A claim left behind by a player who is gone
// therefore does not lock the slot.
bool FurnitureInteractResponse::IsAlreadyInteract(const BaseResponse& envelope, const std::string& interactKey,
                                                   bool& isOwner) {
  isOwner = false;
  if (!envelope.Success) return false;
  const std::optional<FurnitureInteractResponse> record = TryGetFurnitureInteractResponse(envelope);
  if (!record || record->key != interactKey) return true;
  if (!record->value) return true;
  if (!*record->value) return false;
  if (record->owner == PlayerData::UserId) {
    isOwner = true;
    return false;
  }
  const MainGameCharacterManager* characters = RoomTown::Characters();
  return characters != nullptr && characters->IsPlayerActiveOrInQueue(record->owner);
}

bool FurnitureInteractResponse::ExecuteActionOnReceiveLoadState(const std::string& answer, const std::string& interactKey,
                                                                 const std::function<void(bool)>& executeAction,
                                                                 const std::function<void()>& cancelAction,
                                                                 bool isShowMaxExecute) {
  const std::optional<BaseResponse> envelope = TryGetBaseResponse(answer);
  if (!envelope) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    if (cancelAction) cancelAction();
    return false;
  }
  bool isOwner = false;
  if (!IsAlreadyInteract(*envelope, interactKey, isOwner)) {
    // The argument says whether the slot still has to be saved: true for a free slot, false when
    // the local user already owns it.
    if (executeAction) executeAction(!isOwner);
    return true;
  }
  if (isShowMaxExecute) NavigatorState::ShowNotification(LocalizationSystem::GetText("fur_max_execute", true));
  // The cancel action also runs after an unreadable answer, so callers may rely on exactly one of
  // the two actions being chosen for each answer.
  if (cancelAction) cancelAction();
  return false;
}

// ---- ResultWaiting

namespace {

lv::engine::Task<void> TimeOut(std::shared_ptr<lv::engine::CompletionSource<bool>> source,
                               lv::engine::CancellationToken token) {
  // The source is shared because this timer is not awaited and may finish after the wait. If a
  // result has already been set, the Try call changes nothing.
  co_await lv::engine::Delay(ResultWaiting::DefaultTimeOutMs, false, token);
  source->TrySetException(std::make_exception_ptr(ResultTimeout()));
}

}  // namespace

lv::engine::Task<bool> ResultWaiting::WaitForResult() {
  auto source = std::make_shared<lv::engine::CompletionSource<bool>>();
  m_WaitingStateUtcs = source;
  lv::engine::CancellationTokenSource timer;
  TimeOut(source, timer.Token()).Forget();
  // The exception is held back so that the timer is cancelled and the waiting source dropped on
  // both paths before a timeout reaches the caller.
  std::exception_ptr failure;
  bool result = false;
  try {
    result = co_await *source;
  } catch (...) {
    failure = std::current_exception();
  }
  timer.Cancel();
  // Reset only if it is still this wait's source; a newer wait may have replaced it and must stay
  // reachable for TrySetResult.
  if (m_WaitingStateUtcs == source) m_WaitingStateUtcs.reset();
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

void ResultWaiting::TrySetResult(bool value) {
  if (std::shared_ptr<lv::engine::CompletionSource<bool>> source = m_WaitingStateUtcs) source->TrySetResult(value);
}

bool ResultWaiting::IsWaiting() const { return m_WaitingStateUtcs && !m_WaitingStateUtcs->IsCompleted(); }

// ---- FurnitureUsingState

FurnitureUsingState::FurnitureUsingState(HitReader getHitCollider, BaseFurnitureObject* furniture,
                                         AutoExecute setAutoExecute, std::function<void(bool)> interactFurniture,
                                         std::function<void()> resetHitCollider)
    : getHitCollider_(std::move(getHitCollider)),
      furniture_(furniture),
      setAutoExecute_(std::move(setAutoExecute)),
      interactFurniture_(std::move(interactFurniture)),
      resetHitCollider_(std::move(resetHitCollider)) {}

// Identifies one slot in the match state: furniture f7 with index 2 gives UsingState_f7_2.
// Loading, saving and checking an answer must all use the same form.
std::string FurnitureUsingState::GetInteractKey(const std::string& furnitureId, int index) {
  return lv::Format("{0}_{1}_{2}", std::string("UsingState"), furnitureId, index);
}

// Binds an answer to a member step without keeping this object alive, so an answer that comes
// after its end is dropped. The object must be owned by a shared_ptr, as the constructor's caller
// does with make_shared.
std::function<void(const std::string&)> FurnitureUsingState::Reader(void (FurnitureUsingState::*step)(const std::string&)) {
  std::weak_ptr<FurnitureUsingState> weak = weak_from_this();
  return [weak, step](const std::string& answer) {
    if (std::shared_ptr<FurnitureUsingState> self = weak.lock()) ((*self).*step)(answer);
  };
}

std::vector<lv::engine::Collider*> FurnitureUsingState::SlotColliders() const {
  std::vector<lv::engine::Collider*> slots;
  const BaseFurnitureObject* furniture = furniture_.Get();
  if (furniture == nullptr) return slots;
  // The seat colliders named by their index, in order; a piece without them has one slot, its
  // main collider.
  for (bool more = true; more;) {
    more = false;
    for (const auto& box : furniture->BoxColliders()) {
      // The number of slots found so far is the next name to look for, so the position in the list
      // equals the name. Boxes named 1, 0 and 3 give the slots 0 and 1; the gap at 2 ends the
      // search and 3 is not counted.
      if (box && box->gameObject()->name() == std::to_string(slots.size())) {
        slots.push_back(box.Get());
        more = true;
        break;
      }
    }
  }
  if (slots.empty()) {
    if (lv::engine::Collider* main = furniture->MainBoxCollider()) slots.push_back(main);
  }
  return slots;
}

int FurnitureUsingState::SlotCount() const { return static_cast<int>(SlotColliders().size()); }

lv::engine::Collider* FurnitureUsingState::SlotCollider(int index) const {
  const std::vector<lv::engine::Collider*> slots = SlotColliders();
  if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
  return slots[static_cast<std::size_t>(index)];
}

lv::engine::Vector3 FurnitureUsingState::GetCenterArea(int index) const {
  const BaseFurnitureObject* furniture = furniture_.Get();
  if (furniture == nullptr) return {};
  return FurnitureObjectAreaExtension::GetCenterArea(*furniture, SlotCollider(index));
}

std::vector<std::string> FurnitureUsingState::GetInteractKeyListFromAllBoxCollider() const {
  std::vector<std::string> keys;
  const BaseFurnitureObject* furniture = furniture_.Get();
  if (furniture == nullptr) return keys;
  for (int i = 0; i < SlotCount(); ++i) keys.push_back(GetInteractKey(furniture->UniqueId, i));
  return keys;
}

// Stores the hit as well as testing it. GetIndexByCollider reads that stored copy, so this has to
// be called first.
bool FurnitureUsingState::HasTargetCollider() {
  hitCollider_ = getHitCollider_ ? getHitCollider_() : lv::engine::RaycastHit{};
  return hitCollider_.collider != nullptr;
}

int FurnitureUsingState::GetIndexByCollider() const {
  const BaseFurnitureObject* furniture = furniture_.Get();
  if (furniture == nullptr || !hitCollider_.collider) return 0;
  return FurnitureObjectAreaExtension::GetActiveAreaIndex(*furniture, &hitCollider_);
}

bool FurnitureUsingState::IsInteracted(bool isCheckIndex) const {
  const BaseFurnitureObject* furniture = furniture_.Get();
  if (furniture == nullptr || CurrentInteractFurnitureId != furniture->UniqueId) return false;
  if (isCheckIndex && getHitCollider_) {
    const lv::engine::RaycastHit hit = getHitCollider_();
    // Without a tapped collider the index cannot differ, and the furniture id alone decides.
    if (hit.collider && FurnitureObjectAreaExtension::GetActiveAreaIndex(*furniture, &hit) != CurrentInteractIndex) {
      return false;
    }
  }
  return true;
}

// Remembers in skipSlotIndex_ the slot the first walk led to: the tapped one, or 0 without a tap.
// The search and SetAutoExecuteExcute both depend on this value.
void FurnitureUsingState::CheckFurnitureSlot() {
  std::shared_ptr<FurnitureUsingState> self = shared_from_this();
  if (HasTargetCollider()) {
    skipSlotIndex_ = GetIndexByCollider();
    TrySetupInteractFurnitureAsync(self, skipSlotIndex_, false, Reader(&FurnitureUsingState::OnReceiveLoadState)).Forget();
    return;
  }
  skipSlotIndex_ = 0;
  CheckUsingStateForMultiSlotFurniture(self, false).Forget();
}

lv::engine::Task<bool> FurnitureUsingState::TrySetupInteractFurnitureAsync(std::shared_ptr<FurnitureUsingState> self,
                                                                           int index, bool isSetActiveAreaPosition,
                                                                           std::function<void(const std::string&)> callback) {
  // The key and index are set before the request, since the answer is compared with
  // CurrentInteractKey when it arrives.
  self->CurrentInteractIndex = index;
  const BaseFurnitureObject* furniture = self->furniture_.Get();
  self->CurrentInteractKey = GetInteractKey(furniture ? furniture->UniqueId : std::string(), index);
  if (isSetActiveAreaPosition) self->activeAreaPosition_ = self->GetCenterArea(index);
  const bool sent = co_await LoadStateAsync(self, std::move(callback));
  co_return sent;
}

lv::engine::Task<bool> FurnitureUsingState::LoadStateAsync(std::shared_ptr<FurnitureUsingState> self,
                                                           std::function<void(const std::string&)> callback) {
  RoomTown::Overlays().ShowClearOverlay();
  std::string key = self->CurrentInteractKey;
  const bool sent = co_await InteractionState::LoadFurnitureUsingState(std::move(key), std::move(callback), false);
  if (sent) co_return true;
  InteractionState::ShowPopupStateError(OpCodeLoad, true);
  // The furniture id was recorded before the request. Left in place, it would make IsInteracted
  // report a use and block the next attempt.
  self->CurrentInteractFurnitureId.clear();
  co_return false;
}

// Asks one slot at a time and stops at the first free one. With three slots and a taken slot 1
// that was tapped, isSkip leaves 1 out and the order is 0, then 2. Without a tap the order is 0,
// 1, 2.
lv::engine::Task<void> FurnitureUsingState::CheckUsingStateForMultiSlotFurniture(std::shared_ptr<FurnitureUsingState> self,
                                                                                 bool isSkip) {
  self->currentCheckSlotIndex_ = -1;
  const int count = self->SlotCount();
  for (int slot = 0; slot < count; ++slot) {
    if (isSkip && slot == self->skipSlotIndex_) continue;
    self->currentCheckSlotIndex_ = slot;
    std::function<void(const std::string&)> reader = self->Reader(&FurnitureUsingState::OnTriggerButtonInteract);
    const bool sent = co_await TrySetupInteractFurnitureAsync(self, slot, true, std::move(reader));
    if (!sent) co_return;
    bool found = false;
    bool timedOut = false;
    try {
      found = co_await self->resultWaiting_.WaitForResult();
    } catch (const ResultTimeout& timeout) {
      lv::engine::Debug::LogWarning(timeout.what());
      timedOut = true;
    }
    if (timedOut) {
      // No answer: nothing holds the player's input any longer, and no further slot is asked.
      self->CurrentInteractFurnitureId.clear();
      HideOverlay();
      co_return;
    }
    // Nothing is left to do for a free slot, because the answer's handler has already started the
    // walk or the action before it set this result.
    if (found) co_return;
  }
  self->CurrentInteractFurnitureId.clear();
  HideOverlay();
}

void FurnitureUsingState::OnReceiveLoadState(const std::string& answer) {
  std::weak_ptr<FurnitureUsingState> weak = weak_from_this();
  std::function<void(bool)> execute = [weak](bool isValidToSaveState) {
    if (std::shared_ptr<FurnitureUsingState> self = weak.lock()) self->ExecuteFurniture(isValidToSaveState);
  };
  // A taken slot that was tapped is not the end of the attempt: the cancel action goes on to
  // search the others.
  std::function<void()> cancel = [weak] {
    if (std::shared_ptr<FurnitureUsingState> self = weak.lock()) self->TryFindNewSlot();
  };
  FurnitureInteractResponse::ExecuteActionOnReceiveLoadState(answer, CurrentInteractKey, execute, cancel, false);
}

void FurnitureUsingState::TryFindNewSlot() {
  // Both the interaction's tap and the local copy are dropped, so the search result is not tied to
  // the collider that turned out to be taken.
  if (resetHitCollider_) resetHitCollider_();
  hitCollider_ = {};
  CheckUsingStateForMultiSlotFurniture(shared_from_this(), true).Forget();
}

void FurnitureUsingState::OnTriggerButtonInteract(const std::string& answer) {
  // An answer after the search gave up on it (its wait timed out) starts nothing.
  if (!resultWaiting_.IsWaiting()) {
    lv::engine::Debug::LogWarning("A slot answer came after its search ended: " + CurrentInteractKey);
    return;
  }
  RoomTown::Overlays().HideClearOverlay();
  std::weak_ptr<FurnitureUsingState> weak = weak_from_this();
  std::function<void(bool)> execute = [weak](bool isValidToSaveState) {
    if (std::shared_ptr<FurnitureUsingState> self = weak.lock()) self->SetAutoExecuteExcute(isValidToSaveState);
  };
  // Here the cancel action only hides the overlays. The waiting loop moves on to the next slot
  // itself; starting a search from here would run two at once.
  const bool free = FurnitureInteractResponse::ExecuteActionOnReceiveLoadState(answer, CurrentInteractKey, execute,
                                                                             &FurnitureUsingState::HideOverlay, false);
  resultWaiting_.TrySetResult(free);
}

void FurnitureUsingState::SetAutoExecuteExcute(bool isValidToSaveState) {
  if (BaseFurnitureObject* furniture = furniture_.Get()) furniture->ExecuteInteraction();
  // The character already stands at skipSlotIndex_ after the first walk, so that slot is acted on
  // in place. If slot 0 was the target and slot 1 is the free one, the indexes differ and the
  // character is sent to the centre of slot 1 before the action runs.
  if (CurrentInteractIndex == skipSlotIndex_ || !setAutoExecute_) {
    ExcuteActionInteract(isValidToSaveState);
    return;
  }
  std::weak_ptr<FurnitureUsingState> weak = weak_from_this();
  std::function<void()> action = [weak, isValidToSaveState] {
    if (std::shared_ptr<FurnitureUsingState> self = weak.lock()) self->ExcuteActionInteract(isValidToSaveState);
  };
  setAutoExecute_(std::move(action), activeAreaPosition_);
}

void FurnitureUsingState::ExecuteFurniture(bool isValidToSaveState) {
  RoomTown::Overlays().HideClearOverlay();
  ExcuteActionInteract(isValidToSaveState);
}

void FurnitureUsingState::ExcuteActionInteract(bool isValidToSaveState) {
  if (BeginnerGuideEvents::LocationGuideMode()) {
    HideOverlay();
    return;
  }
  // The local user already owns the slot, so the action starts without a second save.
  if (!isValidToSaveState) {
    if (interactFurniture_) interactFurniture_(true);
    return;
  }
  SaveAndActionFurniture(shared_from_this()).Forget();
}

lv::engine::Task<void> FurnitureUsingState::SaveAndActionFurniture(std::shared_ptr<FurnitureUsingState> self) {
  std::string key = self->CurrentInteractKey;
  // Copied before the wait. The match's answer to the save goes straight to this callback, so the
  // action starts only when the claim has been answered.
  std::function<void(bool)> interact = self->interactFurniture_;
  const bool sent = co_await InteractionState::SaveFurnitureUsingState(std::move(key), true, std::move(interact));
  if (!sent) InteractionState::ShowPopupStateError(OpCodeSave, true);
}

// Clears the furniture id at once, so a new use of the piece is possible before the release is
// answered. The key is copied first and no member is read after the wait, but the caller must keep
// the object alive until then, as Leave does.
lv::engine::Task<void> FurnitureUsingState::SaveLeaveInteractionAsync() {
  CurrentInteractFurnitureId.clear();
  std::string key = CurrentInteractKey;
  // Nothing was claimed (a piece acted on from afar): there is no slot to release.
  if (key.empty()) co_return;
  const bool sent = co_await InteractionState::SaveFurnitureUsingState(std::move(key), false, nullptr);
  if (!sent) InteractionState::ShowPopupStateError(OpCodeSave, false);
}

void FurnitureUsingState::ClearInteract(bool success) {
  if (success) HideOverlay();
}

void FurnitureUsingState::HideOverlay() {
  RoomTown::Overlays().HideClearOverlay();
  RoomTown::Overlays().HideAlphaOverlay();
}

// ---- InteractionGatheringState

InteractionGatheringState::InteractionGatheringState(std::function<void(bool)> executeAction,
                                                     const std::string& furnitureId, int index)
    : executeAction_(std::move(executeAction)) {
  SetInteractKey(furnitureId, index);
}

void InteractionGatheringState::SetInteractKey(const std::string& furnitureId, int index) {
  CurrentInteractKey = FurnitureUsingState::GetInteractKey(furnitureId, index);
}

// Only loads the state. The claim is made separately through SaveActionFurnitureAndTryOpenUI, and
// executeAction_ is told whether one is needed.
void InteractionGatheringState::TryLoadAndSaveExecuteInteractionAsync() { Load(shared_from_this()).Forget(); }

lv::engine::Task<void> InteractionGatheringState::Load(std::shared_ptr<InteractionGatheringState> self) {
  RoomTown::Overlays().ShowClearOverlay();
  // The reader holds the spot weakly, so an answer arriving after it is gone is ignored, while the
  // coroutine itself keeps the spot alive until the request has been made.
  std::weak_ptr<InteractionGatheringState> weak = self;
  std::function<void(const std::string&)> reader = [weak](const std::string& answer) {
    if (std::shared_ptr<InteractionGatheringState> spot = weak.lock()) spot->ReceiveLoadState(answer);
  };
  std::string key = self->CurrentInteractKey;
  const bool sent = co_await InteractionState::LoadFurnitureUsingState(std::move(key), std::move(reader), true);
  if (sent) co_return;
  InteractionState::ShowPopupStateError(FurnitureUsingState::OpCodeLoad, true);
  RoomTown::Overlays().HideClearOverlay();
}

void InteractionGatheringState::ReceiveLoadState(const std::string& answer) {
  RoomTown::Overlays().HideClearOverlay();
  // There is no other slot to try, so no cancel action is given and a taken spot shows the
  // notification instead.
  FurnitureInteractResponse::ExecuteActionOnReceiveLoadState(answer, CurrentInteractKey, executeAction_, nullptr, true);
}

void InteractionGatheringState::SaveActionFurnitureAndTryOpenUI(std::function<void(bool)> openMinigameUI) {
  Claim(CurrentInteractKey, std::move(openMinigameUI)).Forget();
}

// Static and given the key by value, so the claim does not depend on the spot's lifetime. The UI
// callback receives the result of the save.
lv::engine::Task<void> InteractionGatheringState::Claim(std::string key, std::function<void(bool)> openMinigameUI) {
  const bool sent = co_await InteractionState::SaveFurnitureUsingState(std::move(key), true, std::move(openMinigameUI));
  if (!sent) InteractionState::ShowPopupStateError(FurnitureUsingState::OpCodeSave, true);
}

lv::engine::Task<void> InteractionGatheringState::SaveLeaveInteraction() {
  // Copied before the wait, so a later SetInteractKey cannot change which slot is released.
  std::string key = CurrentInteractKey;
  const bool sent = co_await InteractionState::SaveFurnitureUsingState(std::move(key), false, nullptr);
  if (!sent) InteractionState::ShowPopupStateError(FurnitureUsingState::OpCodeSave, false);
}

}  // namespace Lumaville
