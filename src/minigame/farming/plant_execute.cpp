#include "minigame/farming/plant_execute.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "protocol/op_code_const.hpp"
#include "room/function/room_states.hpp"
#include "room/room_manager.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

namespace {

// A date the server left unset (the zero date) reads as before every real time.
bool IsSet(const lv::DateTimeOffset& time) { return time.Year() > 1; }

}  // namespace

FarmingState FarmingStateOf(const std::optional<PlantStateData>& plant, const lv::DateTimeOffset& now) {
  if (!plant || plant->seedId.empty() || !IsSet(plant->plantRipeAt)) return FarmingState::idle;
  if (IsSet(plant->hungryEndAt) && plant->hungryEndAt < plant->plantRipeAt && now >= plant->hungryEndAt) {
    return FarmingState::dead;
  }
  if (now < plant->plantRipeAt) return FarmingState::growing;
  if (IsSet(plant->collectedAt)) return FarmingState::dead;
  return now < plant->protectedEndAt ? FarmingState::protect : FarmingState::unProtect;
}

bool IsGrowingState(FarmingState state) { return state >= FarmingState::seed && state <= FarmingState::growing; }
bool IsHarvestState(FarmingState state) { return state >= FarmingState::protect && state <= FarmingState::harvest; }

PlantExecute::PlantMap PlantExecute::MapPlantResponseDataToDictionary(const std::vector<PlantResponseData>& responses) {
  PlantMap plots;
  for (const PlantResponseData& response : responses) {
    if (response.areaPlant) plots[response.furnitureId] = *response.areaPlant;
  }
  return plots;
}

bool PlantExecute::UpdatePlantDataAndArea(std::int32_t code, const std::vector<PlantResponseData>& responses,
                                          RoomPlantState* plantState) {
  if (code != Code(OpCodeConst::OpCodePlantWaterAll) && code != Code(OpCodeConst::OpCodePlantHarvestAll)) return false;
  if (plantState == nullptr) return false;
  const PlantMap plots = MapPlantResponseDataToDictionary(responses);
  if (plots.empty()) return true;
  plantState->ReplacePlantAreaDatas(plots);
  return true;
}

RoomPlantState* PlantExecute::CurrentPlantState() {
  LevelController* level = LevelController::Current();
  return level != nullptr ? level->RoomManager.RoomPlantState.get() : nullptr;
}

void PlantExecute::ExecutePlotPush(const ServerMessage& push) {
  const PlantResponseData entry = lv::json::Parse<PlantResponseData>(push.data);
  RoomPlantState* plantState = CurrentPlantState();
  if (plantState == nullptr || !entry.areaPlant) return;
  plantState->ReplacePlantAreaData(entry.furnitureId, *entry.areaPlant);
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::PlantResponseData)
