#pragma once
// TravelDataContainer: the travel master data ("Static"/"Travels"): which maps belong to which
// location, which zones to which map, and whether and when each map and zone is open. The
// channel-select popup and the warp areas ask it; developer accounts see every known map and zone
// as open.
#include <boost/json/value.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/records/room_records.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class TravelDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kTravels;
  // Map id -> the zone ids of that map, in the order of the zones.
  using MapZones = lv::OrderedMap<std::string, std::vector<std::string>>;

  // One request: "Static"/"Travels" (a TravelStaticData), received by InitTravelStaticObject.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // The maps of a location that are enabled for this account, each with its zones that are enabled
  // and open now; a map without such a zone is left out. Empty for an unknown location.
  MapZones GetMapDataDictByLocationId(std::string_view locationId) const;
  // False for an unknown id. Developer accounts: maps are enabled and open, zones open.
  bool IsMapEnable(std::string_view mapId) const;
  bool IsMapOpen(std::string_view mapId) const;
  bool IsZoneEnable(std::string_view zoneId) const;
  bool IsZoneOpen(std::string_view zoneId) const;

 private:
  struct Tables {
    lv::OrderedMap<std::string, MapOpenData> mapOpenTimeDatas;
    lv::OrderedMap<std::string, ZoneOpenData> zoneOpenTimeDatas;
    lv::OrderedMap<std::string, MapZones> travelDatas;
  };

  // An absent value or one without maps: false, the tables stay. A repeated map or zone id, or maps
  // without a zone list, throw MasterDataError and the tables stay. Worker thread.
  bool InitTravelStaticObject(boost::json::value storageObjects);
  std::shared_ptr<const Tables> CurrentTables() const;

  mutable std::mutex mutex_;
  std::shared_ptr<const Tables> tables_ = std::make_shared<Tables>();
};

}  // namespace Lumaville
