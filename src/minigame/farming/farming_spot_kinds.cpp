#include "minigame/farming/farming_spot_kinds.hpp"

#include <algorithm>
#include <utility>

#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_set_data.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/minigame/minigame_furniture.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace {

std::optional<SpriteAtlasGroup> AtlasNamed(const std::string& name) {
  for (int i = 0; i < kSpriteAtlasGroupCount; ++i) {
    const auto group = static_cast<SpriteAtlasGroup>(i);
    if (SpriteAtlasGroupName(group) == name) return group;
  }
  return std::nullopt;
}

bool InSystemSegment() {
  LevelController* level = LevelController::Current();
  const Segment* segment = level != nullptr ? level->CurrentSegment() : nullptr;
  return segment != nullptr && segment->IsSystemSegment();
}

}  // namespace

// ---- PlotFarmingSpot

void PlotFarmingSpot::SetSpriteAtlasGroup() {
  SetGrowSpriteAtlasGroup(AtlasNamed(itemId).value_or(SpriteAtlasGroup::None));
}

void PlotFarmingSpot::SetPlotSprite(std::string& plotSprite, const std::string& farmingId) {
  plotSprite = SpriteAtlasGroupName(SpriteAtlasGroup::DefaultPlant) + "[" + farmingId + "]";
}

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
  if (plantRaycastCollider.Get() == nullptr) plantRaycastCollider = GetComponent<lv::engine::BoxCollider>();
  SetSpriteAtlasGroup();
  SetPlotSprite(plotGraphic, FarmingId);
  BaseFarmingSpot::Init();
}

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

void SystemPlantSpot::SetStartPlantPayload() {
  plantPayload.userId.clear();
  plantPayload.furnitureId = spotGuId;
  plantPayload.seedId.reset();
}

void SystemPlantSpot::SetPlantStateData(LevelController* level) {
  BaseFarmingSpot::SetPlantStateData(level);
  if (plantStateData) return;
  const std::vector<PlantChance>* chances =
      GameDatabase::Instance().InteractableObjectDataContainer().GetPlantResultDataByItemId(itemId);
  if (chances == nullptr || chances->empty()) {
    // The server decides a tap; the spot shows its start state.
    lv::engine::Debug::LogWarning("The public plant " + itemId + " has no result chances: no local record");
    return;
  }
  const PlantChance* likely = &chances->front();
  for (const PlantChance& chance : *chances) {
    if (chance.change > likely->change) likely = &chance;
  }
  // Zero times: ripe, not collected, protection over.
  PlantStateData local;
  local.resultId = likely->itemId;
  local.animationId = likely->animationId;
  local.seedId = itemId;
  plantStateData = std::move(local);
}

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
      farmingStateSetup.SetCurrentState(FarmingState::unProtect);
      farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::harvest,
                                                    plantStateData ? plantStateData->animationId : 0);
      break;
  }
}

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
  NavigatorState::ShowClearOverlay();
  if (farmingStateSetup.CurrentState() == FarmingState::unProtect) {
    return SendPlantRequest(lv::engine::Ref<BaseFarmingSpot>(this), Code(OpCodeConst::OpCodePlantSystemHarvest));
  }
  if (IsShowTime()) farmingTimeUI.ShowTime(farmingStateSetup.CurrentState());
  NavigatorState::HideClearOverlay();
  return lv::engine::CompletedTask();
}

void SystemPlantSpot::ExecuteServerResponse(const PlantResponseData& data) {
  ExecuteServerPush(data);
  PlayerData::UpdatePlayerInfoData(data.playerInfo, data.rewardSet);
  EndExcutedResponse();
}

void SystemPlantSpot::ExecuteServerPush(const PlantResponseData& data) {
  const std::optional<std::string> resultId =
      plantStateData ? std::optional<std::string>(plantStateData->resultId) : std::nullopt;
  plantStateData = data.areaPlant;
  if (plantStateData) DeriveDurations(plantData, *plantStateData);
  farmingStateSetup.SetUpdateData(plantStateData, plantData.harvest / animationStep);
  farmingTimeUI.SetDataAndComponent(plantStateData, plantData);
  if (farmingGrowingLoop) {
    // The loop's step follows the new harvest time.
    farmingGrowingLoop->StopLoop();
    farmingGrowingLoop = std::make_unique<FarmingGrowingLoop>(
        [this] { return plantStateData; }, [this](FarmingState state) { SetState(state); },
        plantData.harvest / animationStep, [this] { return farmingStateSetup.CurrentState(); });
    FarmingGrowingLoop* loop = farmingGrowingLoop.get();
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
    if (std::find(ignored.begin(), ignored.end(), state) != ignored.end()) state = _plantSettingData->StartState;
  }
  lv::engine::BoxCollider* collider = plantRaycastCollider.Get();
  switch (state) {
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
      farmingStateSetup.SetCurrentState(FarmingState::unProtect);
      farmingStateSetup.SetPlantAnimationAndGraphic(FarmingState::harvest,
                                                    plantStateData ? plantStateData->animationId : 0);
      break;
  }
}

// ---- SweepLeavesFarmingSpot

void SweepLeavesFarmingSpot::Init() {
  FunctionId = SweepLeavesId;
  // Players walk through the pile: it is no obstacle of the walkable surface.
  if (BaseFurnitureObject* furniture = RefFurniture.Get()) {
    auto* modifier = furniture->GetComponent<lv::engine::NavMeshModifier>();
    if (modifier == nullptr) modifier = furniture->gameObject()->AddComponent<lv::engine::NavMeshModifier>();
    modifier->ignoreFromBuild = true;
  }
  SystemPlantSpot::Init();
  minigameData = MinigameData();
  minigameData.MinigameId = SweepLeavesId;
  minigameData.StaminaRequest = plantData.stamina;
}

void SweepLeavesFarmingSpot::SetPlantStateData(LevelController* level) {
  SystemPlantSpot::SetPlantStateData(level);
  if (plantStateData) plantStateData->animationId = 1;
  SetExecuteType(ExecuteType::OnAutoInteract);
}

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

lv::engine::Task<void> SweepLeavesFarmingSpot::NextState() {
  if (farmingStateSetup.CurrentState() != FarmingState::unProtect) return lv::engine::CompletedTask();
  return SendSweepLeaveRequest(updateDataAndShowReward);
}

lv::engine::Task<void> SweepLeavesFarmingSpot::SendSweepLeaveRequest(ResponseStep action) {
  NavigatorState::ShowClearOverlay();
  updateDataAndShowReward = std::move(action);
  return SendPlantRequest(lv::engine::Ref<BaseFarmingSpot>(this), Code(OpCodeConst::OpCodeSweepLeaves));
}

void SweepLeavesFarmingSpot::ExecuteServerResponse(const PlantResponseData& data) {
  ExecuteServerPush(data);
  CommonResponse response;
  response.PlayerInfo = data.playerInfo;
  response.RewardSetData = data.rewardSet;
  if (updateDataAndShowReward) {
    ResponseStep step = updateDataAndShowReward;
    step(response);
  } else {
    // No panel takes the answer: the player's state is merged here.
    PlayerData::UpdatePlayerInfoData(data.playerInfo, data.rewardSet);
    if (data.rewardSet && data.rewardSet->Items) {
      for (const auto& [rewardItemId, item] : *data.rewardSet->Items) ShowReward(rewardItemId);
    }
  }
  isWaitingResponse = false;
  StopTimeout();
  NavigatorState::HideClearOverlay();
}

void SweepLeavesFarmingSpot::ExecuteServerPush(const PlantResponseData& data) {
  plantStateData = data.areaPlant;
  if (plantStateData) {
    plantStateData->animationId = 1;
    DeriveDurations(plantData, *plantStateData);
  }
  farmingStateSetup.SetUpdateData(plantStateData, plantData.harvest / animationStep);
  farmingTimeUI.SetDataAndComponent(plantStateData, plantData);
  SetState(FarmingState::growing);
}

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
  lv::engine::PrefabRegistry::Register(std::string(FarmingFurniture::TemplateFolder) + name, [name] {
    lv::engine::GameObject* root = lv::engine::GameObject::Create(name);
    root->AddComponent<lv::engine::BoxCollider>();
    root->AddComponent<SpotT>();
    return root;
  });
}

}  // namespace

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

}  // namespace Lumaville
