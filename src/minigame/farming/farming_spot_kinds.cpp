/*
 * Gives each kind of planted spot its own way of drawing states, answering taps and applying the
 * server's answers, and registers the templates they are built from. A state change enters through
 * SetState, which sizes or disables the tap collider where the kind has one and passes the graphic
 * to farmingStateSetup. A tap enters through NextState, and the answer comes back through
 * ExecuteServerResponse, which hands the plant's part to ExecuteServerPush. The leaf pile adds a
 * detour: its tap opens a SweepLeavesSpot, whose panel asks the pile to send the request and
 * receives the answer through a stored callback. plantStateData is the record they all share, so
 * it and the durations derived from it must be renewed before anything is redrawn.
 */
#include "minigame/farming/farming_spot_kinds.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/interaction_records.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tasks.hpp"
#include "minigame/minigame_town.hpp"
#include "net/realtime/chat_records.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "minigame/minigame_furniture.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "social/chat/chat_record_notice.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace {

// Finds the atlas group whose name equals the given text by trying the values 0 to
// kSpriteAtlasGroupCount - 1, so the enum's values must stay contiguous from zero. The match is
// exact; a name that fits no group gives nullopt.
std::optional<SpriteAtlasGroup> AtlasNamed(const std::string& name) {
  for (int i = 0; i < kSpriteAtlasGroupCount; ++i) {
    const auto group = static_cast<SpriteAtlasGroup>(i);
    if (SpriteAtlasGroupName(group) == name) return group;
  }
  return std::nullopt;
}

// False as well when there is no level or no current segment, so a caller does nothing while the
// town is not loaded.
bool InSystemSegment() {
  LevelController* level = MinigameTown::Level();
  const Segment* segment = level != nullptr ? level->CurrentSegment() : nullptr;
  return segment != nullptr && segment->IsSystemSegment();
}

}  // namespace

// ---- PlotFarmingSpot

void PlotFarmingSpot::SetSpriteAtlasGroup() {
  // The plant's item id doubles as the name of its atlas. A plant without an atlas of that name
  // gets None instead of failing.
  SetGrowSpriteAtlasGroup(AtlasNamed(itemId).value_or(SpriteAtlasGroup::None));
}

// Writes the result into plotSprite in the "ATLAS[NAME]" form: a farmingId of "plot_a" gives the
// DefaultPlant group's name followed by "[plot_a]".
void PlotFarmingSpot::SetPlotSprite(std::string& plotSprite, const std::string& farmingId) {
  plotSprite = SpriteAtlasGroupName(SpriteAtlasGroup::DefaultPlant) + "[" + farmingId + "]";
}

// sizeY is the height of the collider's centre, not a size; the extent comes from size. The
// centre's x and z keep their values, and a collider that an earlier state switched off is enabled
// again.
void PlotFarmingSpot::SetSizaAndCenterCollider(lv::engine::BoxCollider* collider, float sizeY, lv::engine::Vector3 size) {
  if (collider == nullptr) return;
  if (!collider->enabled()) collider->SetEnabled(true);
  collider->size = size;
  collider->center.y = sizeY;
}

void PlotFarmingSpot::DisableCollider(lv::engine::BoxCollider* collider) {
  if (collider != nullptr && collider->enabled()) collider->SetEnabled(false);
}

void PlotFarmingSpot::Init() {
  // A collider that is already assigned is kept; only an empty reference is looked up on this
  // object.
  if (plantRaycastCollider.Get() == nullptr) plantRaycastCollider = GetComponent<lv::engine::BoxCollider>();
  SetSpriteAtlasGroup();
  SetPlotSprite(plotGraphic, FarmingId);
  // The base set-up comes last, so the atlas and the plot graphic are already in place when it
  // runs.
  BaseFarmingSpot::Init();
}

// The collider follows the drawn plant: off for idle and seed, then a separate box for young, for
// grow and dead, and for harvest. A missing collider is tolerated, since both helpers accept null.
void PlotFarmingSpot::SetState(FarmingState state) {
  lv::engine::BoxCollider* collider = plantRaycastCollider.Get();
  switch (state) {
    case FarmingState::idle:
      DisableCollider(collider);
      farmingStateSetup.SetIdleStateAndGraphic();
      break;
    case FarmingState::seed:
      DisableCollider(collider);
      farmingStateSetup.SetPlantAnimationAndGraphic(state, 0);
      break;
    case FarmingState::young:
      SetSizaAndCenterCollider(collider, YoungYSize, YoungSize);
      farmingStateSetup.SetPlantAnimationAndGraphic(state, 0);
      break;
    case FarmingState::grow:
      SetSizaAndCenterCollider(collider, GrowAndDeadYSize, GrowAndDeadSize);
      farmingStateSetup.SetPlantAnimationAndGraphic(state, 0);
      break;
    case FarmingState::harvest:
      SetSizaAndCenterCollider(collider, HarvestYSize, HarvestSize);
      farmingStateSetup.SetHarvestGraphic();
      break;
    case FarmingState::dead:
      SetSizaAndCenterCollider(collider, GrowAndDeadYSize, GrowAndDeadSize);
      farmingStateSetup.SetDeadStateAndGraphic();
      break;
    // Growing, protect and unProtect land here. They leave the collider as it is; the base decides
    // what follows.
    default: BaseFarmingSpot::SetState(state); break;
  }
}

void PlotFarmingSpot::GetAndShowReward(const std::shared_ptr<RewardSetData>& rewardSet,
                                       const std::optional<std::string>& resultId) {
  BaseFarmingSpot::GetAndShowReward(rewardSet, resultId);
  // A harvested plot shows the dead plant until it is cleared.
  SetState(FarmingState::dead);
}

// ---- SystemPlantSpot

SystemPlantSpot::SystemPlantSpot() {
  SetGrowSpriteAtlasGroup(SpriteAtlasGroup::System);
  SetDefaultSpriteAtlasGroup(SpriteAtlasGroup::DefaultPlant);
}

// The growing and the default graphics share one atlas here, as they do for the pineapple and the
// sheep, whereas SystemPlantSpot takes its default graphics from DefaultPlant.
EasterEggSpot::EasterEggSpot() {
  SetGrowSpriteAtlasGroup(SpriteAtlasGroup::Easter);
  SetDefaultSpriteAtlasGroup(SpriteAtlasGroup::Easter);
}

PineAppleSpot::PineAppleSpot() {
  SetGrowSpriteAtlasGroup(SpriteAtlasGroup::PineApple);
  SetDefaultSpriteAtlasGroup(SpriteAtlasGroup::PineApple);
}

SheepFarmingSpot::SheepFarmingSpot() {
  SetGrowSpriteAtlasGroup(SpriteAtlasGroup::Sheep);
  SetDefaultSpriteAtlasGroup(SpriteAtlasGroup::Sheep);
}

// A public plant belongs to no player and is not sown by one, so the payload names the spot alone:
// the user id is emptied and no seed is given.
void SystemPlantSpot::SetStartPlantPayload() {
  plantPayload.userId.clear();
  plantPayload.furnitureId = spotGuId;
  plantPayload.seedId.reset();
}

void SystemPlantSpot::SetPlantStateData(LevelController* level) {
  BaseFarmingSpot::SetPlantStateData(level);
  // A record found by the base wins; the local one below only fills the gap.
  if (plantStateData) return;
  const std::vector<PlantChance>* chances =
      MinigameTown::Database().InteractableObjectDataContainer().GetPlantResultDataByItemId(itemId);
  if (chances == nullptr || chances->empty()) {
    // The server decides a tap; the spot shows its start state.
    lv::engine::Debug::LogWarning("The public plant " + itemId + " has no result chances: no local record");
    return;
  }
  const PlantChance* likely = &chances->front();
  for (const PlantChance& chance : *chances) {
    // The comparison is strict, so the first of equal chances stays: with chances 20, 50 and 50
    // the second entry is taken. The outcome is fixed, not drawn at random, so the same plant gets
    // the same local record each time.
    if (chance.change > likely->change) likely = &chance;
  }
  // Zero times: ripe, not collected, protection over.
  PlantStateData local;
  local.resultId = likely->itemId;
  local.animationId = likely->animationId;
  local.seedId = itemId;
  plantStateData = std::move(local);
}

// Folds the states into four outcomes: the grow graphic, the seed graphic, the running loop, or a
// plant ready to collect.
void SystemPlantSpot::SetSeasonalState(FarmingState state) {
  switch (state) {
    case FarmingState::idle:
    case FarmingState::grow: farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::grow, 0); break;
    case FarmingState::seed:
    case FarmingState::young:
    case FarmingState::dead: farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::seed, 0); break;
    case FarmingState::growing: farmingStateSetup.SetGrowingAndStartLoop(); break;
    case FarmingState::protect:
    case FarmingState::unProtect:
    case FarmingState::harvest:
      // Protect and harvest are stored as unProtect too, because NextState sends the harvest only
      // when the current state is unProtect.
      farmingStateSetup.SetCurrentState(FarmingState::unProtect);
      farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::harvest,
                                                    plantStateData ? plantStateData->animationId : 0);
      break;
  }
}

// The five states without fruit share the grow graphic, so this plant is not shown as a seed or as
// dead. The other four go on to SetSeasonalState.
void SystemPlantSpot::SetState(FarmingState state) {
  switch (state) {
    case FarmingState::idle:
    case FarmingState::seed:
    case FarmingState::young:
    case FarmingState::grow:
    case FarmingState::dead: farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::grow, 0); break;
    default: SetSeasonalState(state); break;
  }
}

lv::engine::Task<void> SystemPlantSpot::NextState() {
  if (!InSystemSegment()) return lv::engine::CompletedTask();
  // The overlay goes up before the state is looked at. On the harvest path it is left up while the
  // request is under way; on the other path it is taken down again before returning.
  MinigameTown::Overlays().ShowClearOverlay();
  if (farmingStateSetup.CurrentState() == FarmingState::unProtect) {
    return SendPlantRequest(lv::engine::Ref<BaseFarmingSpot>(this), Code(OpCodeConst::OpCodePlantSystemHarvest));
  }
  // Not ready to collect: nothing is sent, and the tap at most brings up the panel with the
  // remaining times.
  if (IsShowTime()) farmingTimeUI.ShowTime(farmingStateSetup.CurrentState());
  MinigameTown::Overlays().HideClearOverlay();
  return lv::engine::CompletedTask();
}

// The plant's part is applied first, then the player's data and reward are merged, and the request
// is closed last.
void SystemPlantSpot::ExecuteServerResponse(const PlantResponseData& data) {
  ExecuteServerPush(data);
  PlayerData::UpdatePlayerInfoData(data.playerInfo, data.rewardSet);
  EndExcutedResponse();
}

void SystemPlantSpot::ExecuteServerPush(const PlantResponseData& data) {
  // Read before the record is replaced: the reward belongs to the plant just harvested, while
  // data.areaPlant describes the one that follows it.
  const std::optional<std::string> resultId =
      plantStateData ? std::optional<std::string>(plantStateData->resultId) : std::nullopt;
  plantStateData = data.areaPlant;
  // Must precede the divisions by animationStep below, which use the harvest time derived here.
  // Without a record the earlier durations stay.
  if (plantStateData) DeriveDurations(plantData, *plantStateData);
  // The second argument is the length of one growth step in seconds. A harvest of 120 with an
  // animationStep of 4 would give 30, and a plant begun 70 seconds ago would then be at step 2 (70
  // / 30 truncated).
  farmingStateSetup.SetUpdateData(plantStateData, plantData.harvest / animationStep);
  farmingTimeUI.SetDataAndComponent(plantStateData, plantData);
  if (farmingGrowingLoop) {
    // The loop's step follows the new harvest time.
    farmingGrowingLoop->StopLoop();
    // The step length is handed over at construction, so a new loop is needed for a new one. It
    // reads the record and the state through callbacks and so sees later changes to both.
    farmingGrowingLoop = std::make_unique<FarmingGrowingLoop>(
        [this] { return plantStateData; }, [this](FarmingState state) { SetState(state); },
        plantData.harvest / animationStep, [this] { return farmingStateSetup.CurrentState(); });
    FarmingGrowingLoop* loop = farmingGrowingLoop.get();
    // The assignment above destroyed the old loop, and the previous callback may still point at
    // it. It has to be bound to the new loop before GetAndShowReward sets the growing state, which
    // starts the loop.
    farmingStateSetup.startGrowingLoop = [loop] { loop->StartGrowingLoop(); };
  }
  GetAndShowReward(data.rewardSet, resultId);
}

void SystemPlantSpot::GetAndShowReward(const std::shared_ptr<RewardSetData>& rewardSet,
                                       const std::optional<std::string>& resultId) {
  BaseFarmingSpot::GetAndShowReward(rewardSet, resultId);
  // After a harvest the plant grows again; its loop finds it ripe.
  SetState(FarmingState::growing);
}

// ---- PlotSystemFarmingSpot

void PlotSystemFarmingSpot::Init() {
  _plantSettingData = SystemPlantSetting::GetSettingData(itemId);
  if (_plantSettingData == nullptr) {
    lv::engine::Debug::LogWarning("The system plot " + itemId + " has no settings: left unused");
    // Returning before SystemPlantSpot::Init leaves the spot without its set-up. _plantSettingData
    // stays null, which SetState checks for.
    return;
  }
  if (plantRaycastCollider.Get() == nullptr) plantRaycastCollider = GetComponent<lv::engine::BoxCollider>();
  SetGrowSpriteAtlasGroup(_plantSettingData->GrowSpriteAtlasGroup);
  SetDefaultSpriteAtlasGroup(_plantSettingData->DefaultSpriteAtlasGroup);
  PlotFarmingSpot::SetPlotSprite(plotGraphic, FarmingId);
  SystemPlantSpot::Init();
}

void PlotSystemFarmingSpot::SetState(FarmingState state) {
  if (_plantSettingData != nullptr) {
    const std::vector<FarmingState>& ignored = _plantSettingData->IgnoreStates;
    // The swap comes before the collider is chosen, so box and graphic both follow the
    // replacement. If seed is ignored and StartState is grow, a seed request enables the grow box
    // instead of disabling the collider. StartState itself is not checked against the list again.
    if (std::find(ignored.begin(), ignored.end(), state) != ignored.end()) state = _plantSettingData->StartState;
  }
  lv::engine::BoxCollider* collider = plantRaycastCollider.Get();
  switch (state) {
    // Idle looks like a grown plant here and can be tapped, unlike in PlotFarmingSpot, where idle
    // disables the collider.
    case FarmingState::idle:
    case FarmingState::grow:
      PlotFarmingSpot::SetSizaAndCenterCollider(collider, PlotFarmingSpot::GrowAndDeadYSize, PlotFarmingSpot::GrowAndDeadSize);
      farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::grow, 0);
      break;
    case FarmingState::seed:
    case FarmingState::dead:
      PlotFarmingSpot::DisableCollider(collider);
      farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::seed, 0);
      break;
    case FarmingState::young:
      PlotFarmingSpot::SetSizaAndCenterCollider(collider, PlotFarmingSpot::YoungYSize, PlotFarmingSpot::YoungSize);
      farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::young, 0);
      break;
    case FarmingState::growing: farmingStateSetup.SetGrowingAndStartLoop(); break;
    case FarmingState::protect:
    case FarmingState::unProtect:
    case FarmingState::harvest:
      PlotFarmingSpot::SetSizaAndCenterCollider(collider, PlotFarmingSpot::HarvestYSize, PlotFarmingSpot::HarvestSize);
      // As in SetSeasonalState, the stored state must be unProtect for the next tap to harvest.
      farmingStateSetup.SetCurrentState(FarmingState::unProtect);
      farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::harvest,
                                                    plantStateData ? plantStateData->animationId : 0);
      break;
  }
}

// ---- SweepLeavesFarmingSpot

void SweepLeavesFarmingSpot::Init() {
  FunctionId = SweepLeavesId;
  SystemPlantSpot::Init();
  minigameData = MinigameData();
  minigameData.MinigameId = SweepLeavesId;
  minigameData.StaminaRequest = plantData.stamina;
  // The global qualifier is needed because the member InteractableObjectData hides the type of the
  // same name inside this class.
  std::shared_ptr<::Lumaville::InteractableObjectData> data;
  if (InteractableObjectData) {
    // Copied rather than changed in place, so that other holders of the shared record do not
    // receive the sweep's minigame data.
    data = std::make_shared<::Lumaville::InteractableObjectData>(*InteractableObjectData);
  } else {
    data = std::make_shared<::Lumaville::InteractableObjectData>();
    data->Id = SweepLeavesId;
    data->OpCode = static_cast<std::int32_t>(MatchOperationCode::SweepLeaves);
  }
  // A snapshot: later changes to minigameData do not reach the record unless it is built again.
  data->MinigameData = std::make_shared<const MinigameData>(minigameData);
  InteractableObjectData = data;
  SetupMinigameSpot();
}

void SweepLeavesFarmingSpot::InitGatheringSpot() {
  FurniturePiece* furniture = RefFurniture.Get();
  // Without furniture no interaction state is set up here; NextState has its own path for a
  // missing one.
  if (furniture == nullptr) return;
  // Players walk through the pile: it is no obstacle of the walkable surface.
  auto* modifier = furniture->GetComponent<lv::engine::NavMeshModifier>();
  if (modifier == nullptr) modifier = furniture->gameObject()->AddComponent<lv::engine::NavMeshModifier>();
  modifier->ignoreFromBuild = true;
  InitInteractionState(furniture->UniqueId, 0);
}

// Can be called repeatedly: it reuses the spot it holds, then one found among the children, and
// creates a new child only when both are missing. The fields are written again on each call, so a
// changed record reaches the existing spot.
void SweepLeavesFarmingSpot::SetupMinigameSpot() {
  SweepLeavesSpot* spot = sweepLeavesSpot.Get();
  if (spot == nullptr) spot = GetComponentInChildren<SweepLeavesSpot>(true);
  if (spot == nullptr) {
    lv::engine::GameObject* holder = lv::engine::GameObject::Create("SweepLeavesSpot");
    holder->transform()->SetParent(transform(), false);
    spot = holder->AddComponent<SweepLeavesSpot>();
  }
  sweepLeavesSpot = spot;
  spot->sweepLeavesFarmingSpot = lv::engine::Ref<SweepLeavesFarmingSpot>(this);
  spot->node = ::Lumaville::Node::SweepLeaves;
  spot->RefFurniture = RefFurniture;
  spot->FunctionId = FarmingId.empty() ? std::string(SweepLeavesId) : FarmingId;
  // The default reward popup and spot animation.
  spot->rewardPopupPath.clear();
  spot->spotAnimationPath.clear();
  // This record already carries its MinigameData, which makes
  // SweepLeavesSpot::LoadInteractableData keep it instead of loading another.
  spot->InteractableObjectData = InteractableObjectData;
  // The pile takes the taps; its minigame spot is opened by the pile only.
  spot->SetExecuteType(ExecuteType::Ignore);
  spot->Init();
}

void SweepLeavesFarmingSpot::SetPlantStateData(LevelController* level) {
  SystemPlantSpot::SetPlantStateData(level);
  // The pile has one look, so the id from the server or from the local record is overwritten.
  // ExecuteServerPush does the same with each new record.
  if (plantStateData) plantStateData->animationId = 1;
  // The first set-up runs inside Init, which sets the minigame spot up once its record is made.
  if (!minigameData.MinigameId.empty()) SetupMinigameSpot();
  SetExecuteType(ExecuteType::OnAutoInteract);
}

bool SweepLeavesFarmingSpot::ExecuteInteraction() {
  lv::engine::Ref<Character> own = MainCharacterControl::GetCharacter();
  CurrentExecuteChatacter = own;
  // The minigame spot needs the character as well: the panel plays the happy or sad animation on
  // the spot's CurrentExecuteChatacter, not on the pile's.
  if (SweepLeavesSpot* spot = sweepLeavesSpot.Get()) spot->CurrentExecuteChatacter = own;
  return SystemPlantSpot::ExecuteInteraction();
}

void SweepLeavesFarmingSpot::ExecuteSpot(bool isValidToSaveState) {
  if (SweepLeavesSpot* spot = sweepLeavesSpot.Get()) spot->ExecuteSpot(isValidToSaveState);
}

// The pile takes interactions only while it is ready to sweep. The execute type and IsEnable
// change together in each branch, so a growing pile neither reacts by itself nor counts as
// enabled.
void SweepLeavesFarmingSpot::SetState(FarmingState state) {
  switch (state) {
    case FarmingState::protect:
    case FarmingState::unProtect:
    case FarmingState::harvest:
      SetExecuteType(ExecuteType::OnAutoInteract);
      IsEnable = true;
      farmingStateSetup.SetCurrentState(FarmingState::unProtect);
      farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::harvest, plantStateData ? plantStateData->animationId : 0);
      break;
    case FarmingState::growing:
      SetExecuteType(ExecuteType::Ignore);
      IsEnable = false;
      farmingStateSetup.SetGrowingAndStartLoop();
      break;
    case FarmingState::idle:
    case FarmingState::seed:
    case FarmingState::young:
    case FarmingState::grow:
    case FarmingState::dead:
      SetExecuteType(ExecuteType::Ignore);
      IsEnable = false;
      farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::grow, 0);
      break;
  }
}

// Sends nothing itself, unlike SystemPlantSpot::NextState. The request goes out later, when the
// panel's Gather reaches SendSweepLeaveRequest.
lv::engine::Task<void> SweepLeavesFarmingSpot::NextState() {
  if (farmingStateSetup.CurrentState() != FarmingState::unProtect) return lv::engine::CompletedTask();
  // Whether another player sweeps the pile now; when not, its minigame opens (ExecuteSpot).
  if (InteractionGatheringState* state = InteractionState()) {
    state->TryLoadAndSaveExecuteInteractionAsync();
  } else {
    ExecuteSpot(true);
  }
  return lv::engine::CompletedTask();
}

lv::engine::Task<void> SweepLeavesFarmingSpot::SendSweepLeaveRequest(ResponseStep action) {
  MinigameTown::Overlays().ShowClearOverlay();
  // Stored before the request is sent, because both the answer and the failure path look for the
  // callback in this member.
  updateDataAndShowReward = std::move(action);
  return SendPlantRequest(lv::engine::Ref<BaseFarmingSpot>(this), Code(OpCodeConst::OpCodeSweepLeaves));
}

void SweepLeavesFarmingSpot::ExecuteServerResponse(const PlantResponseData& data) {
  // The pile is set to growing before the panel gets its answer, so the reward plays over a pile
  // that is already swept.
  ExecuteServerPush(data);
  CommonResponse response;
  response.PlayerInfo = data.playerInfo;
  response.RewardSetData = data.rewardSet;
  if (updateDataAndShowReward) {
    // Called through a local copy, so the running callback survives if the member is replaced or
    // cleared during the call.
    ResponseStep step = updateDataAndShowReward;
    step(response);
  } else {
    // No panel takes the answer: the player's state is merged here.
    PlayerData::UpdatePlayerInfoData(data.playerInfo, data.rewardSet);
    if (data.rewardSet && data.rewardSet->Items) {
      for (const auto& [rewardItemId, item] : *data.rewardSet->Items) ShowReward(rewardItemId);
    }
  }
  // The request is closed by hand because this class's EndExcutedResponse reports a failure;
  // calling it here would show the failure popup after a successful sweep.
  isWaitingResponse = false;
  StopTimeout();
  MinigameTown::Overlays().HideClearOverlay();
}

// Shows no reward: that is left to the panel's callback or, without one, to ExecuteServerResponse.
void SweepLeavesFarmingSpot::ExecuteServerPush(const PlantResponseData& data) {
  plantStateData = data.areaPlant;
  if (plantStateData) {
    plantStateData->animationId = 1;
    DeriveDurations(plantData, *plantStateData);
  }
  // Comes after DeriveDurations, since the step length is computed from the harvest time it sets.
  farmingStateSetup.SetUpdateData(plantStateData, plantData.harvest / animationStep);
  farmingTimeUI.SetDataAndComponent(plantStateData, plantData);
  SetState(FarmingState::growing);
  MainSceneDoors* doors = MinigameTown::MainScene();
  if (CharacterControlPanel* panel = doors != nullptr ? doors->InteractionPanel() : nullptr) {
    // Growing has just turned interaction with the pile off, so a panel still offering it is taken
    // down. Without a main scene or a panel there is nothing to hide.
    panel->HideInteractionPanel();
  }
}

// Treats the end of a request as a failure. The waiting panel gets an empty response, without
// player data or a reward, so that it is not left waiting; then the popup appears and the base
// closes the request.
void SweepLeavesFarmingSpot::EndExcutedResponse() {
  if (updateDataAndShowReward) {
    ResponseStep step = updateDataAndShowReward;
    step(CommonResponse());
  }
  PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
  BaseFarmingSpot::EndExcutedResponse();
}

// ---- the templates

namespace {

template <class SpotT>
void RegisterKind(const char* name) {
  // The lambda keeps the bare pointer and runs later, so name must outlive the registration;
  // string literals do.
  lv::engine::PrefabRegistry::Register(std::string(FarmingFurniture::TemplateFolder) + name, [name] {
    lv::engine::GameObject* root = lv::engine::GameObject::Create(name);
    // The collider is added before the spot, whose Init may look it up on the same object.
    root->AddComponent<lv::engine::BoxCollider>();
    auto* spot = root->AddComponent<SpotT>();
    // The growing times' panel above the spot.
    spot->farmingTimeUI.BuildPanel(root->transform());
    return root;
  });
}

}  // namespace

// The names are the keys under which templates are registered, so renaming one breaks lookups by
// the old name. Three names build a plain SystemPlantSpot and differ in nothing but the name.
void FarmingTemplates::RegisterTemplates() {
  RegisterKind<PlotFarmingSpot>("PlotFarmingFurniturePrefab");
  RegisterKind<PlotSystemFarmingSpot>("PlotSystemFarmingFurniturePrefab");
  RegisterKind<SheepFarmingSpot>("SheepFarmingFurniturePrefab");
  RegisterKind<SystemPlantSpot>("CoconutFurniturePrefab");
  RegisterKind<SystemPlantSpot>("DefaultSystemFurniturePrefab");
  RegisterKind<EasterEggSpot>("EasterEggFurniturePrefab");
  RegisterKind<PineAppleSpot>("PineAppleFurniturePrefab");
  RegisterKind<SystemPlantSpot>("ChefPlantFurniturePrefab");
  RegisterKind<SweepLeavesFarmingSpot>("SweepLeavesPrefab");
}

// ---- the sweep minigame


namespace sweep_round {

CharacterAnimator* SweepAnimatorOf(const lv::engine::Ref<Character>& character) {
  return character ? character->Animator() : nullptr;
}

// Touches the object only when its visibility really changes; a missing object is ignored.
void ShowSweepObject(const lv::engine::Ref<lv::engine::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// The panel's step for the sweep's answer, which it does not await.
lv::engine::Task<void> SweepRound(lv::engine::Ref<SweepLeavesController> panel, lv::engine::Ref<SweepLeavesSpot> spot) {
  // The callback holds a Ref and resolves it when the answer arrives, because the panel may have
  // been closed and destroyed by then. In that case the answer is dropped.
  SweepLeavesSpot::ResponseStep step = [panel](const CommonResponse& response) {
    if (SweepLeavesController* controller = panel.Get()) controller->ReceiveServerResponse(response).Forget();
  };
  if (!spot) co_return;
  co_await spot->SendAndGetFarmingReward(std::move(step));
}

}  // namespace sweep_round

// ---- the spot

void SweepLeavesSpot::LoadInteractableData() {
  if (InteractableObjectData && InteractableObjectData->MinigameData) return;
  GatheringSpot::LoadInteractableData();
}

lv::engine::Task<void> SweepLeavesSpot::SendAndGetFarmingReward(ResponseStep updateDataAndShowReward) {
  SweepLeavesFarmingSpot* pile = sweepLeavesFarmingSpot.Get();
  // Without a pile nothing is sent and the callback is discarded, so the caller gets a finished
  // task but no response.
  if (pile == nullptr) return lv::engine::CompletedTask();
  return pile->SendSweepLeaveRequest(std::move(updateDataAndShowReward));
}

void SweepLeavesSpot::OnGatheringStateChange(GatheringState state) {
  // Idle stops here, so the base's handling of that state does not run for a sweep.
  if (state == GatheringState::Idle) return;
  GatheringSpot::OnGatheringStateChange(state);
}

// ---- the panel

void SweepLeavesController::SetFacingDirection() {
  GatheringSpot* spot = gatheringSpot.Get();
  if (spot == nullptr) return;
  // The direction is stored on the spot and also applied to the character at once, if it has an
  // animator.
  spot->LookDirection = FacingDirection::ForwardLeft;
  if (CharacterAnimator* animator = sweep_round::SweepAnimatorOf(spot->MainCharacter)) animator->Flip(FacingDirection::ForwardLeft);
}

lv::engine::Task<void> SweepLeavesController::StartGatherAsync() {
  // A panel that was closed before its start, or that has no spot, does not begin a round.
  if (!gatheringSpot || isClosed) return lv::engine::CompletedTask();
  PlayStartAnimation();
  SetFacingDirection();
  ChangeGatheringState(GatheringState::Waiting);
  if (gameplay) gameplay->SetupTapOverUIException();
  // The sweep starts at once: no wait before the gameplay.
  StartMinigame();
  return lv::engine::CompletedTask();
}

void SweepLeavesController::Gather(bool fever) {
  // The sweep's reward does not depend on the gameplay's verdict.
  static_cast<void>(fever);
  // The cast gives null for another kind of spot, and SweepRound then sends nothing. The task is
  // not awaited; the answer comes back through ReceiveServerResponse.
  auto* spot = dynamic_cast<SweepLeavesSpot*>(gatheringSpot.Get());
  sweep_round::SweepRound(lv::engine::Ref<SweepLeavesController>(this), lv::engine::Ref<SweepLeavesSpot>(spot)).Forget();
}

lv::engine::Task<void> SweepLeavesController::OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) {
  // Checked after each wait below, because the panel can be destroyed in the meantime; past that
  // point its members must not be touched.
  lv::engine::Ref<BaseGatheringMinigameController> self = Self();
  std::string itemId;
  // The first entry alone decides the animation, the notice and the reward state. The whole set is
  // shown further down.
  if (rewardSet && rewardSet->Items && !rewardSet->Items->empty()) itemId = rewardSet->Items->begin()->first;
  const std::shared_ptr<const RawItemData> item =
      itemId.empty() ? nullptr : MinigameTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  // Covers a missing set, an empty one and an unknown item alike. Past this check rewardSet is not
  // null, which the dereference near the end relies on.
  if (item == nullptr) {
    lv::engine::Debug::LogWarning("[Minigame] The sweep's reward item \"" + itemId + "\" is not known; the panel closes");
    OnClose();
    co_return;
  }
  lastRewardId = itemId;
  ChangeGatheringState(GatheringState::Reward);
  const std::int32_t tier = item->masterItem.tier;
  lastRewardTier = tier;
  GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? sweep_round::SweepAnimatorOf(spot->CurrentExecuteChatacter) : nullptr;
  // Tier 0 plays the sad animation and is reported with false. Tiers 1 to 3 play the happy one and
  // are reported with true, and tier 4 or higher also posts a notice to the chat.
  if (tier < 1) {
    if (animator != nullptr) animator->PlayOneTimeAnimation(sadAnimationId, nullptr, true);
  } else {
    if (tier > 3) {
      postedItemNotice = true;
      if (TownChat* chat = MinigameTown::Chat()) chat->SendGetItemNotice(NoticeType::Activity, itemId);
    }
    if (animator != nullptr) animator->PlayOneTimeAnimation(happyAnimationId, nullptr, true);
  }
  SendRewardState(itemId, tier > 0, itemId);
  if (spot != nullptr) co_await ShowRewardAsync(itemId);
  if (!self) co_return;
  // The fever text follows every sweep.
  sweep_round::ShowSweepObject(feverText, true);
  co_await lv::engine::Delay(DelayShowResult);
  if (!self) co_return;
  sweep_round::ShowSweepObject(feverText, false);
  // Shown only after the fever text has gone, so the two do not overlap; a second wait of the same
  // length leaves time to see the rewards before the panel closes.
  RewardSetDisplay::ShowRewardFromData(*rewardSet);
  co_await lv::engine::Delay(DelayShowResult);
  if (!self) co_return;
  OnClose();
}

}  // namespace Lumaville
