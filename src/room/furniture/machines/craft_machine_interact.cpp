/*
 * Turns the machine's stored state and the current time into an interaction type, shows that type,
 * and acts on it when the player taps. SetMachineAnimation records the shown type in
 * currentInteractType; MachineInteract reloads the states, works the type out again and goes on
 * only if the two agree. Claim and clean send a request, write the answer into the room's craft
 * states, and then call SetMachineAnimation so that the shown type follows the stored one. The
 * steps that wait are coroutines holding a Ref to the machine, which they read again after a wait
 * because the machine may be gone by then.
 */
#include "room/furniture/machines/craft_machine_interact.hpp"

#include <utility>
#include <vector>

#include "core/firebase_analytics_manager.hpp"
#include "core/pooling.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "net/realtime/network_service.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/function/room_states.hpp"
#include "room/furniture/machines/machine_rules.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/room_manager.hpp"
#include "room/room_town.hpp"
#include "town/room_doors.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

namespace {

std::string HoursMinutesSeconds(double seconds) { return TimeUtils::GetHMSTimeFormatFromDiff(seconds, 0); }

}  // namespace

// ---- AdvanceCraftStateText

std::string AdvanceCraftStateText::TimerText(const AdvanceCraftStateData& data, const lv::DateTimeOffset& now) {
  // Both times are clamped at zero before formatting. With a craft ending in 90 seconds and a
  // protection that ended 10 seconds ago, the values are 90 and max(0, -10) = 0, so the lines read
  // 00:01:30 and 00:00:00.
  const double craftLeft = std::max(0.0, (data.craftEndAt - now).TotalSeconds());
  const double protectLeft = std::max(0.0, (data.protectedEndAt - now).TotalSeconds());
  return "<color=#06F304>" + HoursMinutesSeconds(craftLeft) + "</color>\n<color=#0FF1F0>" +
         HoursMinutesSeconds(protectLeft) + "</color>";
}

void AdvanceCraftStateText::Init(AdvanceCraftStateData data, std::string itemName) {
  data_ = std::move(data);
  topic_ = LocalizationSystem::GetText("advance_craft_time_topic") + " " + itemName;
  // The text is built here as well as in the refresh loop, so Text() already matches the new data
  // before Show is called. It reads data_ because the parameter has been moved from.
  text_ = TimerText(data_, TimeUtils::Now());
}

void AdvanceCraftStateText::Show() {
  // An earlier run left going would reach its own hiding step and cut the new display short. A
  // second tap therefore restarts the full count of refreshes.
  if (cts_) cts_->Cancel();
  cts_.emplace();
  shown_ = true;
  gameObject()->SetActive(true);
  RefreshAsync(lv::engine::Ref<AdvanceCraftStateText>(this), cts_->Token()).Forget();
}

lv::engine::Task<void> AdvanceCraftStateText::RefreshAsync(lv::engine::Ref<AdvanceCraftStateText> self,
                                                           lv::engine::CancellationToken token) {
  // The text is written before each wait, so it is updated at about 0, 1 and 2 seconds and hidden
  // at about 3. The Ref is read again on each round because the object may be destroyed during the
  // delay.
  for (int i = 0; i < RefreshCount; ++i) {
    AdvanceCraftStateText* text = self.Get();
    if (text == nullptr) co_return;
    text->text_ = TimerText(text->data_, TimeUtils::Now());
    co_await lv::engine::Delay(RefreshIntervalMS, false, token);
  }
  if (AdvanceCraftStateText* text = self.Get()) {
    text->shown_ = false;
    text->gameObject()->SetActive(false);
  }
}

void AdvanceCraftStateText::OnDestroy() {
  if (cts_) cts_->Cancel();
  cts_.reset();
}

// ---- CraftMachineInteract

CraftMachineInteract* CraftMachineInteract::Of(const BaseFurnitureObject& furniture) {
  // The cast yields null when the piece has another kind of interaction, so callers must check the
  // result.
  return dynamic_cast<CraftMachineInteract*>(RestingFurniture::InteractionOf(furniture));
}

void CraftMachineInteract::Init() {
  // This has to come before the base initialisation, which shows the current state and for that
  // needs roomCraftState and machineStep_ to be set.
  SetupComponents();
  FurnitureInteraction::Init();
}

void CraftMachineInteract::SetupComponents() {
  LevelController* level = RoomTown::Level();
  // A borrowed pointer: the room manager keeps ownership. Without a level it stays null,
  // StoredState then gives nothing, and a tap ends in LeaveManual.
  roomCraftState = level != nullptr ? level->RoomManager.RoomCraftState.get() : nullptr;
  if (roomCraftState == nullptr) lv::engine::Debug::LogWarning("The craft machine finds no craft states of the room");
  // A previous step display is disposed before it is replaced, so a repeated setup does not leave
  // its effect showing.
  if (machineStep_) machineStep_->Dispose();
  machineStep_ = std::make_shared<::Lumaville::MachineStep>(Furniture(), transform());
}

std::optional<AdvanceCraftStateData> CraftMachineInteract::StoredState() const {
  const BaseFurnitureObject* furniture = Furniture();
  if (roomCraftState == nullptr || furniture == nullptr) return std::nullopt;
  return roomCraftState->GetCraftMachineData(furniture->UniqueId);
}

FurnitureInteractType CraftMachineInteract::GetInteractType() const {
  // Nothing is cached here: the answer depends on the clock as well as on the stored state, so two
  // calls can differ without any update in between. The type last shown is kept apart in
  // currentInteractType.
  return StateChecker::GetFurnitureInteractType(StoredState(), TimeUtils::Now());
}

void CraftMachineInteract::SetMachineAnimation() {
  const FurnitureInteractType type = GetInteractType();
  // Stored before the rest because ResetAndShowMachineStep reads it, and because MachineInteract
  // later compares it with a fresh type to notice a change.
  currentInteractType = type;
  const bool remote = type == FurnitureInteractType::Process || type == FurnitureInteractType::Reward ||
                      type == FurnitureInteractType::Dirty;
  const ExecuteType execute = remote ? ExecuteType::OnRemoteInteraction : ExecuteType::OnAutoInteract;
  SetExecuteType(execute);
  BaseFurnitureObject* furniture = Furniture();
  if (furniture != nullptr) {
    furniture->SetExecutionType(execute);
    furniture->PlayAnimation(AnimationNameOf(type));
  }
  ResetAndShowMachineStep();
}

void CraftMachineInteract::ResetAndShowMachineStep() {
  if (!machineStep_) return;
  // The old step effect is cleared before the type is checked, so a machine that has just become
  // Dirty or Idle loses the effect of its former state even though no new one is shown.
  machineStep_->Dispose();
  if (currentInteractType != FurnitureInteractType::Process && currentInteractType != FurnitureInteractType::Reward) {
    return;
  }
  if (std::optional<AdvanceCraftStateData> state = StoredState()) ::Lumaville::MachineStep::ShowMachineStep(machineStep_, std::move(*state));
}

void CraftMachineInteract::SetFurnitureInteractAnimation() { FurnitureInteractEnterSendMessage(Furniture(), ""); }

void CraftMachineInteract::SetFurnitureLeaveAnimation() { FurnitureInteractLeaveSendMessage(Furniture(), ""); }

void CraftMachineInteract::ActivateFurnitureAction() {
  std::string shopId;
  if (!itemFunction || !itemFunction->TryGetValue(0, shopId)) {
    // A machine without a shop does nothing; the player is not kept at it.
    lv::engine::Debug::LogWarning("The craft machine " + (Furniture() ? Furniture()->ItemId : std::string()) +
                                  " names no shop");
    LeaveManual();
    return;
  }
  // The coroutine outlives this call, so it gets a Ref instead of a bare pointer and its own copy
  // of the shop id.
  MachineInteract(lv::engine::Ref<CraftMachineInteract>(this), std::move(shopId)).Forget();
}

lv::engine::Task<void> CraftMachineInteract::MachineInteract(lv::engine::Ref<CraftMachineInteract> self, std::string shopId) {
  CraftMachineInteract* machine = self.Get();
  if (machine == nullptr) co_return;
  RoomCraftState* states = machine->roomCraftState;
  if (states == nullptr) {
    machine->LeaveManual();
    co_return;
  }
  bool loaded = true;
  try {
    co_await states->LoadCraftMachineStateDataFromStorage();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("The craft machines' states do not read: ") + e.what());
    // The failure is only noted here and handled after the Ref has been read again, since the
    // machine may have been destroyed while the load was running.
    loaded = false;
  }
  machine = self.Get();
  if (machine == nullptr) co_return;
  if (!loaded) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    machine->SetMachineAnimation();
    machine->LeaveManual();
    co_return;
  }
  // Must be read before SetMachineAnimation, which overwrites currentInteractType; the choice of
  // popup and the decision to leave below both need the old value. For example, if Reward was
  // shown and the reloaded state gives Dirty, the popup is AlreadyClaimed, the machine redraws as
  // Dirty, and no claim is sent.
  const FurnitureInteractType shown = machine->currentInteractType;
  const FurnitureInteractType type = machine->GetInteractType();
  if (type != shown) {
    // Someone else changed the machine since it was shown: it only shows its new state.
    PopupManager::ShowMessagePopup(shown == FurnitureInteractType::Reward ? PopupMessageType::AlreadyClaimed
                                                                          : PopupMessageType::RequestFailed);
    machine->SetMachineAnimation();
    // A machine walked to is let go, so its slot is not kept.
    if (shown == FurnitureInteractType::Idle || shown == FurnitureInteractType::Input) machine->LeaveManual();
    co_return;
  }
  switch (type) {
    // The two panel branches let the player go themselves, either when the panel closes or when it
    // cannot be opened, so there is no LeaveManual here.
    case FurnitureInteractType::Idle: machine->GoToExchangePanel(shopId); break;
    case FurnitureInteractType::Input: machine->GoToAdvanceCraftPanel(); break;
    case FurnitureInteractType::Process:
      // The state is fetched after the reload, so the timer uses the fresh end times.
      if (std::optional<AdvanceCraftStateData> state = machine->StoredState()) {
        machine->TryCreateStateText();
        machine->ShowAdvanceCraftStateText(*state);
      }
      break;
    case FurnitureInteractType::Reward:
      if (std::optional<AdvanceCraftStateData> state = machine->StoredState()) {
        co_await CollectCraftItem(self, std::move(*state));
      }
      break;
    case FurnitureInteractType::Dirty: co_await CleanCraftMachine(self); break;
    case FurnitureInteractType::Action: break;
  }
}

std::string CraftMachineInteract::VisitingClubId() {
  const RoomDoors* doors = RoomTown::Door<RoomDoors>();
  return doors != nullptr ? doors->VisitingClubId() : std::string();
}

bool CraftMachineInteract::IsClubMember() {
  const std::shared_ptr<PlayerClubInfo>& club = PlayerData::ClubInfo();
  // The check for an empty ClubUid matters: without room doors VisitingClubId is empty too, and a
  // player without a club would otherwise match it and count as a member.
  return club != nullptr && !club->ClubUid.empty() && club->ClubUid == VisitingClubId();
}

bool CraftMachineInteract::CanNonMemberCollectCraftItem(const AdvanceCraftStateData& data, const lv::DateTimeOffset& now) {
  // With 30 seconds of protection left the answer is false; at exactly zero the item is free and
  // the room's own flag decides. A missing level or missing room data counts as an unprotected
  // room.
  if ((data.protectedEndAt - now).TotalSeconds() > 0) return false;
  LevelController* level = RoomTown::Level();
  const std::shared_ptr<RoomData>* room = level != nullptr ? &level->RoomManager.CurrentRoomData() : nullptr;
  return room == nullptr || *room == nullptr || !(*room)->IsProtected;
}

AdvancedCraftRequest CraftMachineInteract::Request() const {
  const BaseFurnitureObject* furniture = Furniture();
  return AdvancedCraftRequest{VisitingClubId(), AreaData::CurrentZoneId,
                              furniture != nullptr ? furniture->UniqueId : std::string()};
}

void CraftMachineInteract::LeaveWithoutPermission() {
  NavigatorState::ShowNotification(LocalizationSystem::GetText("no_permission"));
  LeaveManual();
}

SceneNavigator* CraftMachineInteract::PanelNavigator() {
  // Membership is checked before anything else, so a visitor gets the notice and is let go. Both
  // panel functions must be present even though a caller uses just one of them.
  if (!IsClubMember()) {
    LeaveWithoutPermission();
    return nullptr;
  }
  SceneNavigator* navigator = RoomTown::Navigator();
  if (navigator == nullptr || RoomTown::Own().fillExchangePanel == nullptr ||
      RoomTown::Own().fillAdvanceCraftPanel == nullptr) {
    lv::engine::Debug::LogWarning("The craft machine finds no navigator or panel to open");
    LeaveManual();
    return nullptr;
  }
  // Sent after every check has passed, so a player who is turned away never announces an Enter.
  FurnitureInteractEnterSendMessage(Furniture(), "");
  return navigator;
}

void CraftMachineInteract::GoToExchangePanel(const std::string& shopId) {
  SceneNavigator* navigator = PanelNavigator();
  if (navigator == nullptr) return;
  lv::engine::Ref<CraftMachineInteract> self(this);
  lv::engine::Ref<BaseFurnitureObject> furniture(Furniture());
  // The fill function is copied and the machine and piece are held by Ref, because the navigator's
  // callback and the closing callback may run after this method has returned.
  const auto fill = RoomTown::Own().fillExchangePanel;
  navigator->GoToNode(Node::CraftMachine, [fill, self, furniture, shopId](NavigationNode* node) {
    BaseFurnitureObject* piece = furniture.Get();
    if (piece == nullptr) return;
    std::function<void()> onClose = [self] {
      if (CraftMachineInteract* machine = self.Get()) {
        // The machine is redrawn from its stored state before the player is let go, so
        // currentInteractType matches what is stored when the next tap comes.
        machine->SetMachineAnimation();
        machine->LeaveManual();
      }
    };
    fill(node, shopId, piece, std::move(onClose),
         RoomTown::Database().InteractableObjectDataContainer().GetAdvanceCraftDatasByMachineId(piece->ItemId),
         ExchangeType::Default);
  });
}

void CraftMachineInteract::GoToAdvanceCraftPanel() {
  SceneNavigator* navigator = PanelNavigator();
  if (navigator == nullptr) return;
  lv::engine::Ref<CraftMachineInteract> self(this);
  lv::engine::Ref<BaseFurnitureObject> furniture(Furniture());
  const auto fill = RoomTown::Own().fillAdvanceCraftPanel;
  navigator->GoToNode(Node::AdvanceCraftMachine, [fill, self, furniture](NavigationNode* node) {
    BaseFurnitureObject* piece = furniture.Get();
    if (piece == nullptr) return;
    fill(node, piece, [self] {
      if (CraftMachineInteract* machine = self.Get()) machine->LeaveManual();
    });
  });
}

void CraftMachineInteract::TryCreateStateText() {
  // One text object is made on first need and then reused by later taps; ShowAdvanceCraftStateText
  // fills it anew each time. It hangs under the machine's parent, 2 units above that parent's
  // origin.
  if (advanceCraftStateText) return;
  lv::engine::Transform* parent = transform()->parent();
  lv::engine::GameObject* holder = lv::engine::GameObject::Create("AdvanceCraftStateText", parent);
  holder->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
  advanceCraftStateText = holder->AddComponent<AdvanceCraftStateText>();
}

void CraftMachineInteract::ShowAdvanceCraftStateText(const AdvanceCraftStateData& data) {
  AdvanceCraftStateText* text = advanceCraftStateText.Get();
  if (text == nullptr) return;
  // Init must precede Show, because the refresh loop started by Show reads the data stored by
  // Init.
  text->Init(data, LocalizationSystem::GetItemName(data.itemId));
  text->Show();
}

void CraftMachineInteract::ClaimRewardProcessParticle(const std::string& rewardId) {
  if (machineStep_) machineStep_->ClearFinishParticle();
  // Recorded before the popup is attempted, so ShownRewardId reports the claim even when no popup
  // can be shown.
  shownRewardId_ = rewardId;
  ShowPopupRewardAsync(lv::engine::Ref<CraftMachineInteract>(this), rewardId).Forget();
}

lv::engine::Task<void> CraftMachineInteract::ShowPopupRewardAsync(lv::engine::Ref<CraftMachineInteract> self,
                                                                  std::string itemId) {
  CraftMachineInteract* machine = self.Get();
  if (machine == nullptr) co_return;
  const RoomKinds& kinds = RoomTown::Own();
  // The template is fetched on the first claim and kept. Its name is the pool key for taking a
  // popup and, in ReturnToPool, for giving it back, so the two must stay the same.
  if (!machine->rewardPopupPrefab && kinds.rewardPopupTemplate != nullptr) {
    machine->rewardPopupPrefab = kinds.rewardPopupTemplate();
  }
  const lv::engine::GameObject* prefab = machine->rewardPopupPrefab.Get();
  Pooling* pooling = RoomTown::Pools();
  if (prefab == nullptr || pooling == nullptr || kinds.showRewardDrop == nullptr) {
    lv::engine::Debug::LogWarning(std::string("[CraftMachineInteract] No reward popup to show ") + itemId);
    co_return;
  }
  // A claim during an earlier drop takes a popup of its own; each goes back after its drop.
  lv::engine::Transform* at = machine->Furniture() != nullptr ? machine->Furniture()->transform() : machine->transform();
  lv::engine::GameObject* popup = pooling->GetObject(prefab->name(), prefab, at);
  if (popup == nullptr) co_return;
  popup->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  // Names the newest popup only. Earlier ones that are still dropping are known just to their own
  // closing callback.
  machine->rewardPopup = popup;
  lv::engine::Ref<lv::engine::GameObject> shown(popup);
  std::function<void()> onClose = [self, shown] {
    if (!self) return;
    // If popup A is still dropping when a second claim shows B, rewardPopup is B. Closing A finds
    // a different object and returns A directly, leaving B tracked; closing B matches and goes
    // through ReturnReward, which also clears the field.
    if (self->rewardPopup.Get() == shown.Get()) {
      self->ReturnReward();
    } else if (shown) {
      self->ReturnToPool(shown.Get());
    }
  };
  std::string group = RewardAtlasGroup;
  co_await kinds.showRewardDrop(shown, std::move(itemId), std::move(group), std::move(onClose));
}

void CraftMachineInteract::ReturnReward() {
  lv::engine::GameObject* popup = rewardPopup.Get();
  // Cleared before the object goes back, so the field never points at a pooled popup and a second
  // call passes null, which ReturnToPool ignores.
  rewardPopup = nullptr;
  ReturnToPool(popup);
}

void CraftMachineInteract::ReturnToPool(lv::engine::GameObject* popup) const {
  Pooling* pooling = RoomTown::Pools();
  if (popup == nullptr || pooling == nullptr) return;
  const lv::engine::GameObject* prefab = rewardPopupPrefab.Get();
  pooling->ReturnObject(prefab != nullptr ? prefab->name() : popup->name(), popup);
}

// The request is taken by value so that it lives in the coroutine while the call is pending.
// Callers must check success before they use the result.
lv::engine::Task<RpcOutcome<AdvancedCraftResponse>> CraftMachineInteract::SendRequest(eNetworkApi api,
                                                                                    AdvancedCraftRequest request) {
  RpcOutcome<AdvancedCraftResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<AdvancedCraftResponse, AdvancedCraftRequest>(api, request, true);
  co_return outcome;
}

lv::engine::Task<void> CraftMachineInteract::CollectCraftItem(lv::engine::Ref<CraftMachineInteract> self,
                                                             AdvanceCraftStateData data) {
  // Members skip the protection check; a visitor must pass it before any request is sent. The data
  // was fetched by MachineInteract just after its reload.
  if (!IsClubMember() && !CanNonMemberCollectCraftItem(data, TimeUtils::Now())) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("advance_craft_protect"), nullptr);
    co_return;
  }
  CraftMachineInteract* machine = self.Get();
  if (machine == nullptr) co_return;
  // Built before the wait and kept, so its furnitureUid still names the right machine afterwards,
  // even if the machine object has gone.
  const AdvancedCraftRequest request = machine->Request();
  RpcOutcome<AdvancedCraftResponse> outcome = co_await SendRequest(eNetworkApi::RpcAdvancedCraftClaim, request);
  if (!outcome.success) co_return;
  AdvancedCraftResponse& answer = outcome.result;
  // An answer without items stops here, before player data, stored state or messages are touched.
  if (!answer.rewardSet || !answer.rewardSet->Items || answer.rewardSet->Items->empty()) {
    lv::engine::Debug::LogWarning("The claim of " + request.furnitureUid + " gave no item");
    co_return;
  }
  // The first entry stands for the whole claim in the popup, the analytics event and the message
  // to the room. The complete set is still used for the player's data, the reward display and the
  // club chat.
  const std::string rewardId = answer.rewardSet->Items->begin()->first;
  // Unlike in CleanCraftMachine, a vanished machine does not end the method: the player has the
  // reward by now, so the player data, reward display and chat lines below still run. Only the
  // steps on the machine itself are skipped.
  machine = self.Get();
  BaseFurnitureObject* furniture = machine != nullptr ? machine->Furniture() : nullptr;
  // With no state in the answer, a default one goes into the room message, but the stored state
  // further down is left as it was.
  const AdvanceCraftStateData newState = answer.areaAdvancedCraft.value_or(AdvanceCraftStateData());
  FirebaseAnalyticsManager::LogEventAdvanceCraft(furniture != nullptr ? furniture->ItemId : std::string(), "Claim", rewardId);
  if (machine != nullptr) {
    machine->ClaimRewardProcessParticle(rewardId);
    MachineRewardClaimSendMessage(furniture, rewardId, newState, AnimationNameOf(FurnitureInteractType::Dirty));
  }
  // The player info is moved out here, so nothing below may read answer.playerInfo. The reward set
  // is passed without a move because the display and the chat still need it.
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), answer.rewardSet);
  if (machine != nullptr && machine->roomCraftState != nullptr && answer.areaAdvancedCraft) {
    machine->roomCraftState->UpdateCraftMachineData(request.furnitureUid, *answer.areaAdvancedCraft);
  }
  RewardSetDisplay::ShowRewardFromData(*answer.rewardSet);
  SendClubActivityChat(answer);
  // Comes after UpdateCraftMachineData because it derives the type from the stored state; run
  // earlier, it would show the state from before the claim.
  if (machine != nullptr) machine->SetMachineAnimation();
}

lv::engine::Task<void> CraftMachineInteract::CleanCraftMachine(lv::engine::Ref<CraftMachineInteract> self) {
  if (!IsClubMember()) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("no_permission"));
    co_return;
  }
  CraftMachineInteract* machine = self.Get();
  if (machine == nullptr) co_return;
  const AdvancedCraftRequest request = machine->Request();
  RpcOutcome<AdvancedCraftResponse> outcome = co_await SendRequest(eNetworkApi::RpcAdvancedCraftClean, request);
  if (!outcome.success) co_return;
  machine = self.Get();
  // There is no reward to book, so a machine destroyed during the request ends the method here.
  if (machine == nullptr) co_return;
  // Read before the update below replaces the state, since the analytics event needs the item that
  // was crafted.
  const std::optional<AdvanceCraftStateData> before = machine->StoredState();
  BaseFurnitureObject* furniture = machine->Furniture();
  FirebaseAnalyticsManager::LogEventAdvanceCraft(furniture != nullptr ? furniture->ItemId : std::string(), "Clean",
                                                 before ? before->itemId : std::string());
  // An answer without a state is taken as a default one, and here that default is also stored,
  // whereas a claim keeps the old state in that case.
  const AdvanceCraftStateData newState = outcome.result.areaAdvancedCraft.value_or(AdvanceCraftStateData());
  MachineCraftSendMessage(furniture, newState);
  if (machine->roomCraftState != nullptr) machine->roomCraftState->UpdateCraftMachineData(request.furnitureUid, newState);
  machine->SetMachineAnimation();
}

void CraftMachineInteract::SendClubActivityChat(const AdvancedCraftResponse& answer) {
  // Only a member posts to the club's activity line.
  if (!IsClubMember() || !answer.rewardSet || !answer.rewardSet->Items) return;
  const ItemDataContainer& items = RoomTown::Database().ItemDataContainer();
  for (const auto& [itemId, instance] : *answer.rewardSet->Items) {
    const std::shared_ptr<const RawItemData> item = items.GetItemDataByItemId(itemId);
    // An id missing from the item data is skipped and the others are still posted. Each known item
    // gets its own line, so a reward of two known items makes two posts; a missing instance is
    // written as amount 0.
    if (item == nullptr) continue;
    if (RoomDoors* doors = RoomTown::Door<RoomDoors>()) {
      doors->PostClubActivity(ClubActivityAction::craft_claim,
                              {PlayerData::Name, ItemUtils::GetItemNameTextWithColorTier(*item),
                               std::to_string(instance ? instance->amount : 0)});
    }
  }
}

void CraftMachineInteract::OnDestroy() {
  // Disposed explicitly because the step is a shared pointer that is also handed to
  // ShowMachineStep, so dropping this reference alone need not end its effect.
  if (machineStep_) machineStep_->Dispose();
  machineStep_.reset();
  // Must run before rewardPopupPrefab is cleared, because ReturnToPool takes the pool key from the
  // template's name and would otherwise fall back to the popup's own name.
  ReturnReward();
  rewardPopupPrefab = nullptr;
  FurnitureInteraction::OnDestroy();
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::AdvancedCraftResponse)
