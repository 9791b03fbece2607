/*
 * Runs one farming plot, from planting through growth and protection to harvest and clearing. Init
 * reads the segment, the room's saved plant state and the durations, then starts the growing loop
 * and the graphics from them. A tap goes through ExecuteInteraction and NextState to
 * SendPlantRequest, which puts the spot into the waiting slot shared by all spots and blocks input
 * with the clear overlay until an answer, a failed send or the timeout ends the wait. Pushes and
 * the three "all" handlers change the plant without ending that wait.
 */
#include "minigame/farming/base_farming_spot.hpp"

#include <utility>

#include "core/main_game_message.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "dialog/location_guide.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "content/sprite_loader.hpp"
#include "engine/transform.hpp"
#include "localization/localization_system.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "minigame/minigame_town.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/match_codes.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/stamina.hpp"
#include "protocol/room_records.hpp"
#include "room/function/room_states.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "room/room_manager.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

BaseFarmingSpot::BaseFarmingSpot() = default;
BaseFarmingSpot::~BaseFarmingSpot() = default;

// The aliasing constructor on an empty shared_ptr gives a pointer with no owner: get() returns
// this spot, yet resetting the slot deletes nothing and holding it keeps nothing alive.
std::shared_ptr<IPlotRequester> BaseFarmingSpot::AsRequester() {
  // The slot does not own the spot: OnDestroy empties it when it still names this spot.
  return std::shared_ptr<IPlotRequester>(std::shared_ptr<void>(), static_cast<IPlotRequester*>(this));
}

// The slot is static and a later request from another spot overwrites it, so code that is about to
// empty it checks here first. The cast matters: the slot holds the IPlotRequester address of the
// spot.
bool BaseFarmingSpot::IsWaitingSlotMine() const {
  return PlantOpCodeExecute::PlantWaitingResponse.get() == static_cast<const IPlotRequester*>(this);
}

void BaseFarmingSpot::Init() {
  GatheringSpot::Init();
  InitFarmingSpot();
}

// The order counts: the owner and segment type feed the payload, the saved state feeds the
// durations, and the durations feed the step length handed to the loop and the graphics. A null
// level or segment leaves an empty owner and the System type.
void BaseFarmingSpot::InitFarmingSpot() {
  LevelController* level = MinigameTown::Level();
  const Segment* segment = level != nullptr ? level->CurrentSegment() : nullptr;
  ownerId = segment != nullptr ? segment->SegmentOwnerId() : std::string();
  segmentType = segment != nullptr ? segment->Type() : SegmentType::System;
  SetStartPlantPayload();
  SetPlantStateData(level);
  plantData.stamina = MinigameTown::Database().InteractableObjectDataContainer().GetStaminaUsgeFromPlantItemId(itemId);
  if (plantStateData) DeriveDurations(plantData, *plantStateData);
  // A loop left from an earlier Init is stopped before the new one replaces it, so two loops do
  // not drive the same spot.
  if (farmingGrowingLoop) farmingGrowingLoop->StopLoop();
  // The harvest time split into equal steps: a harvest of 600 with an animationStep of 4 would
  // give 150. It follows DeriveDurations because the saved state can change the harvest time.
  const float stepSeconds = plantData.harvest / animationStep;
  // The loop reads the plant and the current state through closures, so it sees later updates
  // without being rebuilt. They capture this unguarded, which holds because the spot owns the loop
  // and OnDestroy stops it.
  farmingGrowingLoop = std::make_unique<FarmingGrowingLoop>(
      [this] { return plantStateData; }, [this](FarmingState state) { SetState(state); }, stepSeconds,
      [this] { return farmingStateSetup.CurrentState(); });
  // A plain pointer into farmingGrowingLoop: whoever replaces the loop must hand the new one to
  // farmingStateSetup as well, as is done here, or the start closure would use a destroyed loop.
  FarmingGrowingLoop* loop = farmingGrowingLoop.get();
  farmingStateSetup.SetDataAndComponent(plantStateData, PlantType(), itemId, stepSeconds,
                                        [this](FarmingState state) { SetState(state); },
                                        [loop] { loop->StartGrowingLoop(); }, GrowSpriteAtlasGroup(),
                                        DefaultSpriteAtlasGroup());
  farmingTimeUI.SetDataAndComponent(plantStateData, plantData);
  // A plant saved in the room resumes where its elapsed time has brought it; an empty plot begins
  // in StartState.
  if (plantStateData) {
    farmingStateSetup.SetPassedState();
  } else {
    SetState(StartState());
  }
}

// Needs ownerId and segmentType to be set. In a marital house the plot is addressed by the id of
// the house visited last, not by the segment's owner. The fields that can change between requests
// are filled in by WritePayload.
void BaseFarmingSpot::SetStartPlantPayload() {
  plantPayload.userId = segmentType == SegmentType::MaritalHouse ? AreaData::LastVisitedMaritalHouseId : ownerId;
  plantPayload.furnitureId = spotGuId;
  plantPayload.seedId = itemId;
}

// Any missing link, be it the level, the room's plant state or an entry for this spot, ends in no
// plant, which InitFarmingSpot treats as an empty plot.
void BaseFarmingSpot::SetPlantStateData(LevelController* level) {
  roomManager = level != nullptr ? &level->RoomManager : nullptr;
  RoomPlantState* plants = roomManager != nullptr ? roomManager->RoomPlantState.get() : nullptr;
  plantStateData = plants != nullptr ? plants->GetPlantStateData(spotGuId) : std::nullopt;
}

// The one way into a state's graphics, also given as a callback to the growing loop and to
// farmingStateSetup, so changes made by time and by the server take the same path.
void BaseFarmingSpot::SetState(FarmingState state) {
  switch (state) {
    case FarmingState::idle: farmingStateSetup.SetIdleStateAndGraphic(); break;
    case FarmingState::seed:
    case FarmingState::young:
    case FarmingState::grow: farmingStateSetup.SetPlantAnimationAndGraphic(state, 0); break;
    case FarmingState::growing: farmingStateSetup.SetGrowingAndStartLoop(); break;
    case FarmingState::protect: farmingStateSetup.SetAndStartProtectStateAndChangeToHarvest(); break;
    case FarmingState::unProtect: farmingStateSetup.SetUnprotectStateAndChangeToHarvest(); break;
    case FarmingState::harvest: farmingStateSetup.SetHarvestGraphic(); break;
    case FarmingState::dead: farmingStateSetup.SetDeadStateAndGraphic(); break;
  }
}

// False means the tap was refused: the game is not in Playing, the spot is cooling down or the
// location guide is on. True means the checks passed, not that a request was sent; NextState can
// still turn it down.
bool BaseFarmingSpot::ExecuteInteraction() {
  if (MainGameMessageState::CurrentMessage() != MainGameMessage::Playing || isCoolDown ||
      LocationGuide::IsLocationGuideMode) {
    return false;
  }
  const ExecuteType type = GetExecuteType();
  if (type == ExecuteType::OnMouseUpAsButton) {
    NextState().Forget();
  } else if (type == ExecuteType::OnAutoInteract) {
    InitializeExecuteCharacterWithMainCharacter();
    // The step runs from a callback, possibly after the spot is gone, so it goes through a Ref and
    // not through this.
    lv::engine::Ref<BaseFarmingSpot> self(this);
    OnAutoExecute(
        [self] {
          if (BaseFarmingSpot* spot = self.Get()) spot->NextState().Forget();
        },
        InteractSetting::Default(), SpotType::Around, ExecuteDirection(), nullptr, nullptr);
  }
  return true;
}

// Puts the clear overlay up first, so every way out has to take it down or leave that to the
// answer. The refusals hide it, directly or through ShowNotiPlantProtect; a request that goes out
// keeps it up until EndExcutedResponse.
lv::engine::Task<void> BaseFarmingSpot::NextState() {
  MinigameTown::Overlays().ShowClearOverlay();
  const FarmingState state = farmingStateSetup.CurrentState();
  lv::engine::Ref<BaseFarmingSpot> self(this);
  switch (state) {
    case FarmingState::idle: {
      FurnitureInteraction* using_ = roomManager != nullptr ? roomManager->FurnitureInteractionManager.CurrentObject.Get()
                                                            : nullptr;
      // Planting is refused while the furniture in use gives bonus stamina; the player gets an
      // alert instead.
      if (using_ != nullptr && using_->IsRegenBonusStamina()) {
        MinigameTown::Overlays().HideClearOverlay();
        UIAlertPopupData popup;
        popup.message = LocalizationSystem::GetText("cannot_plant_on_interact");
        NavigatorState::ShowAlertPopup(std::move(popup));
        return lv::engine::CompletedTask();
      }
      // Just a check: the new player info arrives with the server's answer.
      if (!PlayerHub::Stamina().CheckCanConsumeStamina(plantData.stamina, true)) {
        MinigameTown::Overlays().HideClearOverlay();
        return lv::engine::CompletedTask();
      }
      break;
    }
    case FarmingState::growing: CoolDownInteract(self).Forget(); break;
    case FarmingState::protect:
      CoolDownInteract(self).Forget();
      // Someone who may not harvest sees the remaining protection time and the notice, and nothing
      // is sent. Someone who may goes on to the request.
      if (!CanHarvestOnProtectedState(plantPayload.userId)) {
        farmingTimeUI.ShowTime(FarmingState::protect);
        ShowNotiPlantProtect();
        return lv::engine::CompletedTask();
      }
      break;
    case FarmingState::unProtect:
      // The plant's own protection is over here, but the room can still be protected.
      if (IsProtected()) {
        ShowNotiPlantProtect();
        return lv::engine::CompletedTask();
      }
      break;
    case FarmingState::dead:
      // The room's record of the dead plant is dropped before the request goes out.
      if (roomManager != nullptr && roomManager->RoomPlantState) roomManager->RoomPlantState->TryRemovePlantStateData(spotGuId);
      break;
    default: break;
  }
  // A state without an action of its own sends nothing, so the overlay has to come down here.
  const std::optional<OpCodeConst> code = FarmingStateOpCodeHandler::GetActionOpCode(state);
  if (!code) {
    MinigameTown::Overlays().HideClearOverlay();
    return lv::engine::CompletedTask();
  }
  return SendPlantRequest(self, Code(*code));
}

// Club, zone and channel are read anew for each request, because the player may have changed them
// since Init. Without a club the group id is empty.
std::string BaseFarmingSpot::WritePayload() {
  const std::shared_ptr<PlayerClubInfo>& club = PlayerData::ClubInfo();
  plantPayload.groupId = club ? club->ClubUid : std::string();
  plantPayload.areaId = AreaData::CurrentZoneId;
  plantPayload.channelId = AreaData::CurrentChannel;
  return lv::json::WriteText(plantPayload);
}

lv::engine::Task<void> BaseFarmingSpot::SendPlantRequest(lv::engine::Ref<BaseFarmingSpot> self, std::int64_t code) {
  BaseFarmingSpot* spot = self.Get();
  if (spot == nullptr) co_return;
  // The slot is taken before the send, as the answer may come while the send is still awaited and
  // needs to find its spot.
  PlantOpCodeExecute::PlantWaitingResponse = spot->AsRequester();
  std::optional<std::string> body(spot->WritePayload());
  std::string currentMatch;
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, body, currentMatch);
  // The spot may have been destroyed during the await, so the old pointer is not used again before
  // this lookup.
  spot = self.Get();
  if (spot == nullptr) co_return;
  if (!sent) {
    lv::engine::Debug::LogWarning("The plant request " + std::to_string(code) + " was not sent");
    // Emptied only while it still names this spot; by now another spot's request may hold it.
    if (spot->IsWaitingSlotMine()) PlantOpCodeExecute::PlantWaitingResponse.reset();
    MinigameTown::Overlays().HideClearOverlay();
    co_return;
  }
  // Answered (or taken over by another request) while the send was reported: nothing waits.
  if (!spot->IsWaitingSlotMine()) co_return;
  spot->isWaitingResponse = true;
  // A timer from an earlier request is cancelled first, so that it cannot end the new wait too
  // early.
  spot->StopTimeout();
  spot->timeout_.emplace();
  TimeOutAsync(self, spot->timeout_->Token()).Forget();
}

// Takes a Ref because it outlives the call that started it. A cancelled delay means that the wait
// ended otherwise, by an answer, a newer request or the spot's end, and it leaves without a
// message. When the delay runs out and the spot still waits, it frees the slot, shows the failure
// popup and takes the overlay down.
lv::engine::Task<void> BaseFarmingSpot::TimeOutAsync(lv::engine::Ref<BaseFarmingSpot> self, lv::engine::CancellationToken token) {
  bool cancelled = false;
  try {
    co_await lv::engine::Delay(ResponseTimeoutMS, true, token);
  } catch (const lv::engine::OperationCanceled&) {
    cancelled = true;
  }
  if (cancelled) co_return;
  BaseFarmingSpot* spot = self.Get();
  if (spot == nullptr || !spot->isWaitingResponse) co_return;
  lv::engine::Debug::LogWarning("The plant answer for " + spot->spotGuId + " did not come in time");
  if (spot->IsWaitingSlotMine()) PlantOpCodeExecute::PlantWaitingResponse.reset();
  PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
  spot->EndExcutedResponse();
}

// Can be called at any time, also twice. Cancelling comes before the reset, so the pending delay
// wakes up and its coroutine ends.
void BaseFarmingSpot::StopTimeout() {
  if (!timeout_) return;
  timeout_->Cancel();
  timeout_.reset();
}

// While the flag is set ExecuteInteraction refuses taps. The spot is looked up again after the
// delay, as it may have been destroyed meanwhile.
lv::engine::Task<void> BaseFarmingSpot::CoolDownInteract(lv::engine::Ref<BaseFarmingSpot> self) {
  if (BaseFarmingSpot* spot = self.Get()) spot->isCoolDown = true;
  co_await lv::engine::Delay(CoolDownMS);
  if (BaseFarmingSpot* spot = self.Get()) spot->isCoolDown = false;
}

void BaseFarmingSpot::ShowNotiPlantProtect() {
  NavigatorState::ShowNotification(LocalizationSystem::GetText("plant_protect"), true, true);
  MinigameTown::Overlays().HideClearOverlay();
}

// In a marital house the player's own marriage decides and userId is not looked at, so both
// partners pass. Elsewhere the player has to be the owner.
bool BaseFarmingSpot::CanHarvestOnProtectedState(const std::string& userId) const {
  if (segmentType == SegmentType::MaritalHouse) return PlayerData::Marry.Uid == AreaData::LastVisitedMaritalHouseId;
  return userId == PlayerData::UserId;
}

bool BaseFarmingSpot::IsProtected() const {
  if (CanHarvestOnProtectedState(plantPayload.userId)) return false;
  const std::shared_ptr<RoomData> room = roomManager != nullptr ? roomManager->CurrentRoomData() : nullptr;
  // Either the flag or an end time still ahead protects the room. With an end at 12:05 the room is
  // protected at 12:04 and no longer at 12:05, as the comparison is strict.
  return room != nullptr && (room->IsProtected || room->ProtectedEndAt > TimeUtils::Now());
}

// Keeps the copies of the plant state in the spot, the graphics and the time display in step. The
// step length comes from the durations known so far; callers derive new ones afterwards.
void BaseFarmingSpot::SetFarmingState(std::optional<PlantStateData> state) {
  plantStateData = state;
  farmingStateSetup.SetUpdateData(state, plantData.harvest / animationStep);
  farmingTimeUI.SetDataAndComponent(std::move(state), plantData);
}

void BaseFarmingSpot::UpdatePlantData(std::optional<PlantStateData> state, PlantActionType action) {
  // The actions none and clear empty the plot even when the answer carries a plant.
  SetFarmingState(action == PlantActionType::none || action == PlantActionType::clear ? std::nullopt : std::move(state));
  if (plantStateData) {
    DeriveDurations(plantData, *plantStateData);
    // Handed over a second time because SetFarmingState passed the durations from before this
    // state.
    farmingTimeUI.SetDataAndComponent(plantStateData, plantData);
  }
}

void BaseFarmingSpot::ExecuteServerResponse(const std::string& plantResponseJson) {
  StopTimeout();
  PlantResponseData data;
  try {
    data = lv::json::Parse<PlantResponseData>(plantResponseJson);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("A plant answer does not read: ") + e.what());
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    EndExcutedResponse();
    return;
  }
  // Marks the answer to this spot's own request for GetAndShowReward, which must not show the
  // player's reward display for others.
  applyingOwnAnswer_ = true;
  ExecuteServerResponse(data);
  applyingOwnAnswer_ = false;
  RoomPlantState* plants = PlantExecute::CurrentPlantState();
  // The room's record is brought up to date after the spot itself. A clear is left out, since its
  // plant is gone.
  if (plants != nullptr && data.action != PlantActionType::clear && data.areaPlant) {
    plants->ReplacePlantAreaData(data.furnitureId, *data.areaPlant);
  }
}

void BaseFarmingSpot::ExecuteServerResponse(const PlantResponseData& data) {
  // Taken before UpdatePlantData overwrites the plant: a harvest without a reward set falls back
  // on the result of the plant that stood here.
  const std::optional<std::string> resultId =
      plantStateData ? std::optional<std::string>(plantStateData->resultId) : std::nullopt;
  UpdatePlantData(data.areaPlant, data.action);
  const bool waiting = isWaitingResponse;
  switch (data.action) {
    case PlantActionType::seed:
      SetState(FarmingState::growing);
      // The new plant shows in any case; the time display and the player's info change only for
      // the spot that was waiting.
      if (waiting) {
        farmingTimeUI.ShowTime(farmingStateSetup.CurrentState());
        PlayerData::UpdatePlayerInfoData(data.playerInfo, data.rewardSet);
      }
      break;
    case PlantActionType::water:
      if (waiting) {
        PlayWaterEffect();
        farmingTimeUI.ShowTime(farmingStateSetup.CurrentState());
        PlayerData::UpdatePlayerInfoData(data.playerInfo, data.rewardSet);
      }
      break;
    case PlantActionType::havest:
      GetAndShowReward(data.rewardSet, resultId);
      PlayerData::UpdatePlayerInfoData(data.playerInfo, data.rewardSet);
      break;
    case PlantActionType::clear: SetState(FarmingState::idle); break;
    case PlantActionType::finish: farmingStateSetup.SetFinishedState(); break;
    default: break;
  }
  // Last, because GetAndShowReward still reads isWaitingResponse, which this clears.
  EndExcutedResponse();
}

void BaseFarmingSpot::ExecuteServerPush(const PlantResponseData& data) {
  // Unlike the answer path, the pushed plant is stored first, so the result id below comes from
  // the push. The timeout, the overlay and the player's info are left alone: a push does not
  // answer this spot's request.
  plantStateData = data.areaPlant;
  const std::optional<std::string> resultId =
      plantStateData ? std::optional<std::string>(plantStateData->resultId) : std::nullopt;
  UpdatePlantData(data.areaPlant, data.action);
  switch (data.action) {
    case PlantActionType::seed: SetState(FarmingState::growing); break;
    case PlantActionType::water:
    case PlantActionType::water_all: PlayWaterEffect(); break;
    case PlantActionType::havest: GetAndShowReward(data.rewardSet, resultId); break;
    case PlantActionType::clear: SetState(FarmingState::idle); break;
    case PlantActionType::finish:
      ++worldFinishes;
      farmingStateSetup.SetFinishedState();
      break;
    default: break;
  }
}

void BaseFarmingSpot::EndExcutedResponse() {
  StopTimeout();
  isWaitingResponse = false;
  MinigameTown::Overlays().HideClearOverlay();
}

// Ends the wait like EndExcutedResponse, but does not touch the overlay.
void BaseFarmingSpot::OnPlantStateError() {
  StopTimeout();
  isWaitingResponse = false;
}

void BaseFarmingSpot::GetAndShowReward(const std::shared_ptr<RewardSetData>& rewardSet,
                                       const std::optional<std::string>& resultId) {
  // Only this spot's own answer shows the player's reward display: a push's set is another
  // player's (its wallet is not this player's).
  if (rewardSet && isWaitingResponse && applyingOwnAnswer_) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  // Without a set, the plant's result is the one item to drop. With a set, its items count and
  // resultId is ignored: two items give two ShowReward calls, and a set without items gives none.
  if (!rewardSet) {
    if (resultId) ShowReward(*resultId);
    return;
  }
  if (!rewardSet->Items) return;
  for (const auto& [rewardItemId, item] : *rewardSet->Items) ShowReward(rewardItemId);
}

void BaseFarmingSpot::ShowReward(const std::string& rewardItemId) {
  if (rewardItemId.empty()) return;
  // Recorded before the popup is looked for, so the id is listed even when no popup can be had.
  shownRewardPopups.push_back(rewardItemId);
  // The spot's reward popup drops the item over the spot, its picture from the spot's growth
  // group, and goes back to its pool after the drop.
  spotAnimationAndReward.SetRewardAndAnimation(transform());
  PublicMinigameRewardPopup* popup = spotAnimationAndReward.RewardPopup();
  if (popup == nullptr) return;
  // The parent is set first, so that the zero position counts from the spot.
  popup->transform()->SetParent(transform());
  popup->transform()->SetLocalPosition({0, 0, 0});
  lv::engine::Ref<BaseFarmingSpot> self(this);
  lv::engine::Ref<PublicMinigameRewardPopup> shown(popup);
  popup->ShowReward(rewardItemId, SpriteAtlasGroupName(GrowSpriteAtlasGroup()), [self, shown] {
    // A popup taken by a later item of the same harvest keeps showing it.
    if (!self || (shown && !shown->CurrentAnimation().empty())) return;
    self->spotAnimationAndReward.ReturnLocalMinigameObject();
  });
}

void BaseFarmingSpot::PlayWaterEffect() {
  ++waterEffects;
  // Falls back on the spot's own transform when no container is set.
  lv::engine::Transform* parent = vfxContainer.Get() != nullptr ? vfxContainer.Get() : transform();
  lv::engine::GameObject* effect =
      ParticleFactory::GenerateParticle(VfxName, lv::engine::Vector3::zero(), parent, lv::engine::Vector3::one());
  if (effect != nullptr) lv::engine::Object::Destroy(effect, 1.0f);
}

// Applies a watering of all plots to this one: new state, new durations, effect and time display,
// without ending a wait of its own.
void BaseFarmingSpot::HandleWaterAllResponse(std::optional<PlantStateData> state) {
  SetFarmingState(state);
  if (plantStateData) DeriveDurations(plantData, *plantStateData);
  PlayWaterEffect();
  farmingTimeUI.ShowTime(farmingStateSetup.CurrentState());
}

void BaseFarmingSpot::HandleHarvestAllResponse(std::optional<PlantStateData> state) {
  SetFarmingState(state);
  if (plantStateData) {
    DeriveDurations(plantData, *plantStateData);
    // Drops the plant's result over the spot without the player's reward display or an info
    // update.
    ShowReward(plantStateData->resultId);
  }
  // Harvested plots turn dead even when no state came with the response.
  SetState(FarmingState::dead);
}

void BaseFarmingSpot::HandleFinishAllResponse(std::optional<PlantStateData> state) {
  SetFarmingState(state);
  if (plantStateData) DeriveDurations(plantData, *plantStateData);
  ++worldFinishes;
  farmingStateSetup.SetFinishedState();
}

void BaseFarmingSpot::OnDestroy() {
  // The slot holds an address without ownership, so leaving it filled would let a later answer
  // reach a destroyed spot. The overlay is hidden only under this check, because otherwise it may
  // belong to another spot's request.
  if (IsWaitingSlotMine()) {
    PlantOpCodeExecute::PlantWaitingResponse.reset();
    if (isWaitingResponse) MinigameTown::Overlays().HideClearOverlay();
  }
  StopTimeout();
  // Stopped before the members go, since the loop's closures use this spot.
  if (farmingGrowingLoop) farmingGrowingLoop->StopLoop();
  farmingTimeUI.Release();
  GatheringSpot::OnDestroy();
}

}  // namespace Lumaville
