#pragma once
// The plant requests in a segment match as the client writes them and the world reads them (JSON
// keys: the member names).
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// The body of every plant request: the plants' owner ("" for public plants), the furniture (none
// for a machine: all plots), the seed (the spot's item; none for public plants and machines), and
// the player's club, zone and channel as they are when the request is written.
struct PlantPayload {
  std::string userId;
  std::string furnitureId;
  std::optional<std::string> seedId;
  std::string groupId;
  std::string areaId;
  std::int32_t channelId = 0;
};
LV_JSON_STRUCT(PlantPayload, (), (userId, furnitureId, seedId, groupId, areaId, channelId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::PlantPayload)
