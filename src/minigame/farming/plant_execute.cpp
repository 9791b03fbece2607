/*
 * Works out a plot's state from its server record and the time, and carries plant answers and
 * pushes into the shown room. A change has two targets: the room's RoomPlantState, which maps
 * furniture ids to records, and the BaseFarmingSpot on the furniture. Spots are looked up by id at
 * the moment of use; where none is found, the map alone changes.
 */
#include "minigame/farming/plant_execute.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "minigame/farming/base_farming_spot.hpp"
#include "minigame/minigame_town.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/op_code_const.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/function/room_states.hpp"
#include "room/layout/segment_spawner.hpp"
#include "room/room_manager.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

namespace {

// A date the server left unset (the zero date) reads as before every real time.
bool IsSet(const lv::DateTimeOffset& time) { return time.Year() > 1; }

}  // namespace

// The first matching check wins, so their order is part of the rule. The result is idle, growing,
// protect, unProtect or dead; the other states never come from here. A seed without a ripening
// date counts as idle.
FarmingState FarmingStateOf(const std::optional<PlantStateData>& plant, const lv::DateTimeOffset& now) {
  if (!plant || plant->seedId.empty() || !IsSet(plant->plantRipeAt)) return FarmingState::idle;
  // Has to stand ahead of the growing check, which would hide a starved plant until its ripening
  // time. With ripening at 12:00 and hunger ending at 11:00, the plot is growing at 10:59 and dead
  // from 11:00 on; with hunger ending at 12:00 or later it ripens.
  if (IsSet(plant->hungryEndAt) && plant->hungryEndAt < plant->plantRipeAt && now >= plant->hungryEndAt) {
    return FarmingState::dead;
  }
  if (now < plant->plantRipeAt) return FarmingState::growing;
  if (IsSet(plant->collectedAt)) return FarmingState::dead;
  // An unset protectedEndAt is the zero date, so such a plot is unProtect as soon as it is ripe.
  return now < plant->protectedEndAt ? FarmingState::protect : FarmingState::unProtect;
}

// Both range checks rest on the numeric order of FarmingState: 1 to 4 here, 5 to 7 below, with
// idle 0 and dead 8 in neither. Moving or inserting an enum value changes what the machines act
// on.
bool IsGrowingState(FarmingState state) { return state >= FarmingState::seed && state <= FarmingState::growing; }
bool IsHarvestState(FarmingState state) { return state >= FarmingState::protect && state <= FarmingState::harvest; }

std::optional<OpCodeConst> FarmingStateOpCodeHandler::GetActionOpCode(FarmingState state) {
  switch (state) {
    case FarmingState::idle: return OpCodeConst::OpCodePlantSeed;
    case FarmingState::growing: return OpCodeConst::OpCodePlantWater;
    case FarmingState::protect:
    case FarmingState::unProtect: return OpCodeConst::OpCodePlantHarvest;
    case FarmingState::dead: return OpCodeConst::OpCodePlantClear;
    default: return std::nullopt;
  }
}

// The settings are built on the first call and live until the program ends, so a caller may keep
// the pointer but must not delete it.
const PlantSettingData* SystemPlantSetting::GetSettingData(const std::string& itemId) {
  static const PlantSettingData kPlot{"plot", SpriteAtlasGroup::DefaultPlant, SpriteAtlasGroup::fip00015__,
                                      FarmingState::young, {FarmingState::seed, FarmingState::dead}};
  static const PlantSettingData kOwn{"fip00022__", SpriteAtlasGroup::fip00022__, SpriteAtlasGroup::fip00022__,
                                     FarmingState::young, {FarmingState::seed, FarmingState::dead}};
  if (itemId == "fip00015__") return &kPlot;
  if (itemId == "fip00022__") return &kOwn;
  return nullptr;
}

PlantExecute::PlantMap PlantExecute::MapPlantResponseDataToDictionary(const std::vector<PlantResponseData>& responses) {
  PlantMap plots;
  for (const PlantResponseData& response : responses) {
    if (response.areaPlant) plots[response.furnitureId] = *response.areaPlant;
  }
  return plots;
}

bool PlantExecute::UpdatePlantDataAndArea(std::int32_t code, const std::vector<PlantResponseData>& responses,
                                          RoomPlantState* plantState) {
  using Step = void (BaseFarmingSpot::*)(std::optional<PlantStateData>);
  Step step = nullptr;
  switch (static_cast<OpCodeConst>(code)) {
    case OpCodeConst::OpCodePlantWaterAll: step = &BaseFarmingSpot::HandleWaterAllResponse; break;
    case OpCodeConst::OpCodePlantHarvestAll: step = &BaseFarmingSpot::HandleHarvestAllResponse; break;
    case OpCodeConst::OpCodePlantFinishAll: step = &BaseFarmingSpot::HandleFinishAllResponse; break;
    default: return false;
  }
  if (plantState == nullptr) return false;
  const PlantMap plots = MapPlantResponseDataToDictionary(responses);
  // An empty answer leaves the room's plants as they are.
  if (plots.empty()) return true;
  // The records are replaced first, so a step that looks at the room's map finds the new ones. The
  // loop runs over the merged map, so two entries for one furniture run its step once, with the
  // later plot.
  plantState->ReplacePlantAreaDatas(plots);
  for (const auto& [furnitureId, plot] : plots) {
    if (BaseFarmingSpot* spot = TryGetFarmingSpotByFurnitureId(furnitureId)) (spot->*step)(plot);
  }
  return true;
}

RoomPlantState* PlantExecute::CurrentPlantState() {
  LevelController* level = MinigameTown::Level();
  return level != nullptr ? level->RoomManager.RoomPlantState.get() : nullptr;
}

BaseFarmingSpot* PlantExecute::TryGetFarmingSpotByFurnitureId(const std::string& furnitureId, FurnitureManager* manager) {
  if (manager == nullptr) return nullptr;
  BaseFurnitureObject* furniture = nullptr;
  if (!manager->TryGetFurnitureObjectById(furnitureId, furniture) || furniture == nullptr) return nullptr;
  return furniture->GetComponentInChildren<BaseFarmingSpot>(true);
}

BaseFarmingSpot* PlantExecute::TryGetFarmingSpotByFurnitureId(const std::string& furnitureId) {
  LevelController* level = MinigameTown::Level();
  SegmentSpawner* spawner = level != nullptr ? level->RoomManager.SegmentSpawner() : nullptr;
  return spawner != nullptr ? TryGetFarmingSpotByFurnitureId(furnitureId, &spawner->FurnitureManager()) : nullptr;
}

void PlantExecute::ExecutePlotPush(const ServerMessage& push) {
  const PlantResponseData entry = lv::json::Parse<PlantResponseData>(push.data);
  BaseFarmingSpot* spot = TryGetFarmingSpotByFurnitureId(entry.furnitureId);
  // The spot gets the push while the room's map still holds the previous record. An entry without
  // areaPlant reaches the spot too, but leaves the map alone.
  if (spot != nullptr) spot->ExecuteServerPush(entry);
  RoomPlantState* plantState = CurrentPlantState();
  if (plantState == nullptr || !entry.areaPlant) return;
  plantState->ReplacePlantAreaData(entry.furnitureId, *entry.areaPlant);
}

namespace {

struct AreaPlantsPush {
  std::optional<PlantExecute::PlantMap> areaPlants;
};
LV_JSON_STRUCT(AreaPlantsPush, (), (areaPlants))

}  // namespace

void PlantExecute::ExecuteAreaInfoPush(const ServerMessage& push) {
  const AreaPlantsPush pushed = lv::json::Parse<AreaPlantsPush>(push.data);
  RoomPlantState* plantState = CurrentPlantState();
  if (plantState == nullptr) return;
  // Set before the loop, so that an Init that reads the room's records sees the pushed ones.
  // Furniture absent from the push is not initialised again.
  plantState->TrySetOrInitailizePlantAreaDatas(pushed.areaPlants);
  if (!pushed.areaPlants) return;
  for (const auto& [furnitureId, plot] : *pushed.areaPlants) {
    if (BaseFarmingSpot* spot = TryGetFarmingSpotByFurnitureId(furnitureId)) spot->Init();
  }
}

void PlantExecute::ExecuteFinishAll(const ServerMessage& message) {
  std::string data = message.data;
  if (message.type == OpCodeType::ServerResponse) {
    std::optional<BaseResponse> envelope = BaseResponse::Read(message.data);
    if (!envelope || !envelope->Success) {
      lv::engine::Debug::LogWarning("A refused finish-all answer changes no plant");
      return;
    }
    // An answer wraps the array in an envelope, while a push carries it bare. A successful answer
    // without data becomes an empty array, which UpdatePlantDataAndArea accepts without changing a
    // plant.
    data = envelope->Data.value_or("[]");
  }
  const std::vector<PlantResponseData> entries = lv::json::Parse<std::vector<PlantResponseData>>(data);
  UpdatePlantDataAndArea(static_cast<std::int32_t>(OpCodeConst::OpCodePlantFinishAll), entries, CurrentPlantState());
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::PlantResponseData)
