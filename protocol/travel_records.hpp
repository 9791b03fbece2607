#pragma once
// The travel master data ("Static"/"Travels"): which maps and zones are open and when. The client's
// travel menu and the world's paid warp read the same record.
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

// Whether and when a place is open.
struct OpenData {
  bool enabled = false;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
};
LV_JSON_STRUCT(OpenData, (), (enabled, startAt, endAt))

struct MapOpenData : OpenData {
  // A location id of LocationConst.
  std::string locationId;
  std::string mapId;
};
LV_JSON_STRUCT(MapOpenData, (OpenData), (locationId, mapId))

struct ZoneOpenData : OpenData {
  std::string zoneId;
  std::string mapId;
};
LV_JSON_STRUCT(ZoneOpenData, (OpenData), (zoneId, mapId))

// The value of storage key "Travels".
struct TravelStaticData {
  std::vector<MapOpenData> maps;
  std::vector<ZoneOpenData> zones;
};
LV_JSON_STRUCT(TravelStaticData, (), (maps, zones))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::OpenData, Lumaville::MapOpenData, Lumaville::ZoneOpenData, Lumaville::TravelStaticData)
