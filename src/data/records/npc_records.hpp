#pragma once
// The NPC records (an NPC of the local data file with its master-data part, the protocol's), the
// onsen soak table row, and the plant records of farming (plant kinds, chances, a plot's state).
#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "base/time_span.hpp"
#include "protocol/npc_records.hpp"

namespace Lumaville {

struct NpcData {
  std::string id;
  std::vector<std::string> talkIds;
  std::string relationshipId;
  bool isShowInRelation = false;
  RawNpcData rawData;
  // Seconds of the day.
  std::int32_t activeHourStart = 0;
  std::int32_t activeHourEnd = 0;
  // The two above as durations; set by the NPC container, not part of the JSON.
  lv::TimeSpan ActiveHourStart;
  lv::TimeSpan ActiveHourEnd;
};
LV_JSON_STRUCT(NpcData, (), (id, talkIds, relationshipId, isShowInRelation, rawData, activeHourStart, activeHourEnd))

struct OnsenSoakDataMasterdata {
  std::string skillId;
  std::int32_t soakDuration = 0;
};
LV_JSON_STRUCT(OnsenSoakDataMasterdata, (), (skillId, soakDuration))

struct PlantChance {
  std::string itemId;
  std::int32_t animationId = 0;
  float change = 0;
};
LV_JSON_STRUCT(PlantChance, (), (itemId, animationId, change))

struct PlantData {
  std::uint8_t stamina = 0;
  std::vector<PlantChance> plantChances;
  // Seconds; filled by the farming features from a PlantStateData, not part of the JSON.
  float harvest = 0;
  float hungry = 0;
  float protect = 0;
};
LV_JSON_STRUCT(PlantData, (), (stamina, plantChances))

struct PlantStateData {
  lv::DateTimeOffset plantBeginAt;
  lv::DateTimeOffset plantRipeAt;
  lv::DateTimeOffset hungryBeginAt;
  lv::DateTimeOffset hungryEndAt;
  lv::DateTimeOffset protectedEndAt;
  lv::DateTimeOffset collectedAt;
  std::string resultId;
  std::string seedId;
  std::int32_t animationId = 0;
  std::int32_t resultAmount = 0;
};
LV_JSON_STRUCT(PlantStateData, (),
               (plantBeginAt, plantRipeAt, hungryBeginAt, hungryEndAt, protectedEndAt, collectedAt, resultId, seedId,
                animationId, resultAmount))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::NpcData,
               Lumaville::OnsenSoakDataMasterdata, Lumaville::PlantChance, Lumaville::PlantData,
               Lumaville::PlantStateData)
