#pragma once
// The farming vocabulary the room's machines, the farming spots and the plant pushes share: a
// plot's FarmingState, read from the server's PlantStateData the way the farming spots read it, the
// request each state sends (FarmingStateOpCodeHandler), the answer entries of the plant requests
// (PlantResponseData), the settings of the system plots (SystemPlantSetting) and PlantExecute,
// which applies answers and pushes to the shown room's plant map and its farming spots. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "content/sprite_loader.hpp"
#include "data/records/npc_records.hpp"
#include "net/shared_request_records.hpp"
#include "protocol/op_code_const.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class BaseFarmingSpot;
class FurnitureManager;
class RoomPlantState;
struct ServerMessage;

enum class FarmingState : std::int32_t {
  idle = 0,
  seed = 1,
  young = 2,
  grow = 3,
  growing = 4,
  protect = 5,
  unProtect = 6,
  harvest = 7,
  dead = 8,
};

// One plant answer or push: the furniture, what happened and the plant after it, with the
// sender's player record and rewards.
struct PlantResponseData : BaseRewardResponse {
  std::string furnitureId;
  PlantActionType action = PlantActionType::none;
  std::optional<PlantStateData> areaPlant;
};
LV_JSON_STRUCT(PlantResponseData, (BaseRewardResponse), (furnitureId, action, areaPlant))

// The request a spot of that current state sends: idle 11, growing 12, protect and unProtect 13,
// dead 14; none for the drawn-only states (seed, young, grow, harvest) and unknown values.
class FarmingStateOpCodeHandler {
 public:
  static std::optional<OpCodeConst> GetActionOpCode(FarmingState state);
};

// A system plot's plant type, atlases, start state and the states it shows as the start state.
struct PlantSettingData {
  std::string PlantType;
  SpriteAtlasGroup GrowSpriteAtlasGroup = SpriteAtlasGroup::None;
  SpriteAtlasGroup DefaultSpriteAtlasGroup = SpriteAtlasGroup::None;
  FarmingState StartState = FarmingState::idle;
  std::vector<FarmingState> IgnoreStates;
};

class SystemPlantSetting {
 public:
  // "fip00015__" and "fip00022__"; null for any other item.
  static const PlantSettingData* GetSettingData(const std::string& itemId);
};

// The plot's state at `now` from its record: none or an unplanted record is idle; a plant that
// starved before it ripened is dead; before ripeness growing; a collected ripe plant dead; then
// protect until its protection ends, unProtect after.
FarmingState FarmingStateOf(const std::optional<PlantStateData>& plant, const lv::DateTimeOffset& now);
// seed to growing: what the water machine waters.
bool IsGrowingState(FarmingState state);
// protect to harvest: what the harvest machine harvests.
bool IsHarvestState(FarmingState state);

class PlantExecute {
 public:
  using PlantMap = lv::OrderedMap<std::string, PlantStateData>;

  // furnitureId -> areaPlant; a later entry of one furniture replaces an earlier one; an entry
  // without a plant state is left out.
  static PlantMap MapPlantResponseDataToDictionary(const std::vector<PlantResponseData>& responses);
  // An answer covering several plots: water-all (15), harvest-all (17) or finish-all (31). The
  // answered plots replace theirs in the plant states, then each one's farming spot (when the room
  // shows it) runs the code's step (HandleWaterAllResponse, HandleHarvestAllResponse,
  // HandleFinishAllResponse). An empty answer changes nothing. False (and nothing changed) for
  // another code or no plant states.
  static bool UpdatePlantDataAndArea(std::int32_t code, const std::vector<PlantResponseData>& responses,
                                     RoomPlantState* plantState);
  // The shown room's plant states; none outside a room.
  static RoomPlantState* CurrentPlantState();
  // The farming spot on the furniture of that id (or on one of its children) in the shown room.
  static BaseFarmingSpot* TryGetFarmingSpotByFurnitureId(const std::string& furnitureId, FurnitureManager* manager);
  static BaseFarmingSpot* TryGetFarmingSpotByFurnitureId(const std::string& furnitureId);

  // ---- the receivers of the plant pushes
  // Pushes 10, 11, 30 and one entry of a push 15: the furniture's spot applies the push and the
  // plot replaces the room's.
  static void ExecutePlotPush(const ServerMessage& push);
  // Push 1 {"areaPlants"}: the room's plant map becomes the pushed one (none: empty); every spot of
  // a pushed furniture is initialised again.
  static void ExecuteAreaInfoPush(const ServerMessage& push);
  // Push and answer 31: the array of finished plots through UpdatePlantDataAndArea.
  static void ExecuteFinishAll(const ServerMessage& message);
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::PlantResponseData)
