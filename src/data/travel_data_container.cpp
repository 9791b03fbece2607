/*
 * Keeps the opening data of maps and zones and answers which of them a player may travel to.
 * InitTravelStaticObject builds a complete new set of tables from the stored document and then
 * swaps it in under the mutex. Queries take the current set through CurrentTables and read it
 * without the lock, so a published set must never be modified.
 */
#include "data/travel_data_container.hpp"

#include <utility>

#include "core/time_utils.hpp"
#include "data/master_data_error.hpp"
#include "data/player_state_hooks.hpp"

namespace Lumaville {

namespace {

// The start is included and the end is not: a window from 10:00 to 12:00 is open at 10:00 and
// closed at 12:00. One clock reading serves both tests, so they cannot disagree about the time.
bool IsOpenNow(const OpenData& open) {
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  return TimeUtils::IsTimePassed(open.startAt, now) && !TimeUtils::IsTimePassed(open.endAt, now);
}

}  // namespace

void TravelDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  // Read as JSON first: a document with maps but without a zone list is told from one whose zone
  // list is empty.
  storageInitializeObjects.push_back(MakeRequest<boost::json::value>(
      std::string(StorageKey),
      [this](boost::json::value record) { return InitTravelStaticObject(std::move(record)); }));
}

bool TravelDataContainer::InitTravelStaticObject(boost::json::value storageObjects) {
  if (!storageObjects.is_object()) {
    if (storageObjects.is_null()) return false;
    throw MasterDataError("TravelDataContainer: the travel data is not a JSON object");
  }
  const boost::json::value* mapsValue = storageObjects.as_object().if_contains("maps");
  // Runs before the zone check, so a document with no maps gives false even when its zones are
  // missing too. The tables in use stay as they are.
  if (mapsValue == nullptr || mapsValue->is_null() || (mapsValue->is_array() && mapsValue->as_array().empty())) {
    return false;
  }
  const boost::json::value* zonesValue = storageObjects.as_object().if_contains("zones");
  if (zonesValue == nullptr || zonesValue->is_null()) {
    throw MasterDataError("TravelDataContainer: the travel data has maps but no zones");
  }
  const TravelStaticData travel = lv::json::Read<TravelStaticData>(storageObjects);
  const std::vector<MapOpenData>& maps = travel.maps;
  const std::vector<ZoneOpenData>& zones = travel.zones;

  // Filled privately, so an exception from a duplicate id below leaves the published tables
  // untouched.
  auto tables = std::make_shared<Tables>();
  for (const auto& map : maps) {
    if (!tables->mapOpenTimeDatas.TryAdd(map.mapId, map)) {
      throw MasterDataError("TravelDataContainer: the map id \"" + map.mapId + "\" is given twice");
    }
  }
  for (const auto& zone : zones) {
    if (!tables->zoneOpenTimeDatas.TryAdd(zone.zoneId, zone)) {
      throw MasterDataError("TravelDataContainer: the zone id \"" + zone.zoneId + "\" is given twice");
    }
  }
  // Zone ids keep document order within their map. A map without zones gets an empty list, and a
  // zone naming an unknown map can still be looked up by id but appears under no location.
  for (const auto& map : maps) {
    std::vector<std::string> zoneIds;
    for (const auto& zone : zones) {
      if (zone.mapId == map.mapId) zoneIds.push_back(zone.zoneId);
    }
    tables->travelDatas[map.locationId].Set(map.mapId, std::move(zoneIds));
  }

  // The lock covers just the pointer swap; readers still holding the previous tables keep them
  // alive through their shared_ptr.
  std::lock_guard lock(mutex_);
  tables_ = std::move(tables);
  return true;
}

std::shared_ptr<const TravelDataContainer::Tables> TravelDataContainer::CurrentTables() const {
  std::lock_guard lock(mutex_);
  return tables_;
}

bool TravelDataContainer::IsMapEnable(std::string_view mapId) const {
  const auto tables = CurrentTables();
  const MapOpenData* map = tables->mapOpenTimeDatas.Find(std::string(mapId));
  if (map == nullptr) return false;
  // Developers pass even when the map is disabled, but an unknown id has already been refused for
  // everyone.
  return PlayerStateHooks::IsDeveloper() || map->enabled;
}

bool TravelDataContainer::IsMapOpen(std::string_view mapId) const {
  const auto tables = CurrentTables();
  const MapOpenData* map = tables->mapOpenTimeDatas.Find(std::string(mapId));
  if (map == nullptr) return false;
  return PlayerStateHooks::IsDeveloper() || IsOpenNow(*map);
}

// Gives developers no exemption, unlike IsMapEnable, so a disabled zone is left out of their
// travel list as well.
bool TravelDataContainer::IsZoneEnable(std::string_view zoneId) const {
  const auto tables = CurrentTables();
  const ZoneOpenData* zone = tables->zoneOpenTimeDatas.Find(std::string(zoneId));
  return zone != nullptr && zone->enabled;
}

bool TravelDataContainer::IsZoneOpen(std::string_view zoneId) const {
  const auto tables = CurrentTables();
  const ZoneOpenData* zone = tables->zoneOpenTimeDatas.Find(std::string(zoneId));
  if (zone == nullptr) return false;
  return PlayerStateHooks::IsDeveloper() || IsOpenNow(*zone);
}

TravelDataContainer::MapZones TravelDataContainer::GetMapDataDictByLocationId(std::string_view locationId) const {
  MapZones result;
  // Must be held through the loop, because maps points into it. The tests called below fetch the
  // current tables themselves.
  const auto tables = CurrentTables();
  const MapZones* maps = tables->travelDatas.Find(std::string(locationId));
  if (maps == nullptr) return result;
  for (const auto& [mapId, zoneIds] : *maps) {
    // Only the enabled flag is tested for a map here; its opening window is answered separately by
    // IsMapOpen.
    if (!IsMapEnable(mapId)) continue;
    std::vector<std::string> offered;
    for (const auto& zoneId : zoneIds) {
      if (IsZoneEnable(zoneId) && IsZoneOpen(zoneId)) offered.push_back(zoneId);
    }
    // A map with zones A (disabled) and B (enabled and open) is offered with B alone; if B closes,
    // the map drops out of the result.
    if (!offered.empty()) result.Set(mapId, std::move(offered));
  }
  return result;
}

}  // namespace Lumaville
