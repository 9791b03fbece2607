#pragma once
// The records of the advanced crafting machines: a machine's running state and one of its recipes
// with the resources it takes.
#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

struct AdvanceCraftStateData {
  std::string itemId;
  std::int32_t amount = 0;
  std::int32_t clubPoint = 0;
  lv::DateTimeOffset craftBeginAt;
  lv::DateTimeOffset craftEndAt;
  lv::DateTimeOffset protectedEndAt;
  lv::DateTimeOffset collectedAt;
  // Item id -> amount held by the machine, in the order of the source.
  lv::OrderedMap<std::string, std::int32_t> storageItems;
};
LV_JSON_STRUCT(AdvanceCraftStateData, (),
               (itemId, amount, clubPoint, craftBeginAt, craftEndAt, protectedEndAt, collectedAt, storageItems))

struct RawAdvanceCraftResource {
  std::string itemId;
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(RawAdvanceCraftResource, (), (itemId, amount))

struct RawAdvanceCraftData {
  std::string machineId;
  std::string itemId;
  std::int32_t amount = 0;
  std::int32_t clubPoint = 0;
  std::vector<RawAdvanceCraftResource> resources;
  // Seconds.
  float harvestSec = 0;
  float protectSec = 0;
  std::string conditionItemId;
};
LV_JSON_STRUCT(RawAdvanceCraftData, (),
               (machineId, itemId, amount, clubPoint, resources, harvestSec, protectSec, conditionItemId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AdvanceCraftStateData, Lumaville::RawAdvanceCraftResource, Lumaville::RawAdvanceCraftData)
