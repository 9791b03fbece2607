#pragma once
// The farming vocabulary the room's machines and the plot answers share: a plot's FarmingState,
// read from the server's PlantStateData the way the farming spots read it, the answer entries of
// the plot requests (PlantResponseData) and PlantExecute, which puts answered plots into the shown
// room's plant states. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/records/npc_records.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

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

struct PlantResponseData {
  std::string furnitureId;
  std::int32_t action = 0;  // a PlantActionType
  std::optional<PlantStateData> areaPlant;
};
LV_JSON_STRUCT(PlantResponseData, (), (furnitureId, action, areaPlant))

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
  // The answered plots of a water-all (15) or harvest-all (17) answer replace theirs in the plant
  // states; false (and nothing changed) for another code or no plant states.
  static bool UpdatePlantDataAndArea(std::int32_t code, const std::vector<PlantResponseData>& responses,
                                     RoomPlantState* plantState);
  // The shown room's plant states; none outside a room.
  static RoomPlantState* CurrentPlantState();
  // One entry of a push 15 (another player's machine): its plot replaces the shown room's.
  static void ExecutePlotPush(const ServerMessage& push);
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::PlantResponseData)
