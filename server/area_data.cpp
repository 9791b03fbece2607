/*
 * Reads the areas file into the world's maps and its room, club and marital zones, then answers
 * which of these a zone belongs to. Load goes in two passes: it first gathers the zone names,
 * refusing one named twice across all groups, then reads the layouts file and checks that each
 * named zone has a floor and a spawn point. A failure in either pass throws, so a caller gets a
 * whole AreaData or none. The look-ups are linear searches over what Load filled.
 */
#include "server/area_data.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include <boost/json.hpp>

#include "engine/file_io.hpp"
#include "server/world_rules.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// A missing key gives an empty list, so each zone group in the areas file is optional; a member
// that is no array, or an element that is no string, throws.
std::vector<std::string> Texts(const json::object& object, std::string_view key) {
  std::vector<std::string> texts;
  const json::value* member = object.if_contains(key);
  if (!member) return texts;
  for (const json::value& text : member->as_array()) texts.emplace_back(text.as_string());
  return texts;
}

// The layouts file: each zone's walkable rectangles and spawn points (ids 1, 2, ... in any order).
std::vector<ZoneLayoutSummary> LoadLayouts(const std::filesystem::path& file) {
  std::vector<ZoneLayoutSummary> layouts;
  try {
    const json::array root = json::parse(lv::engine::File::ReadAllText(file)).as_array();
    for (const json::value& entry : root) {
      const json::object& object = entry.as_object();
      ZoneLayoutSummary layout;
      layout.zoneId = std::string(object.at("zoneId").as_string());
      if (const json::value* rects = object.if_contains("walkable")) {
        layout.walkableRects = static_cast<std::int32_t>(rects->as_array().size());
      }
      // The set sorts the ids and drops repeats, which the numbering check below relies on.
      std::set<std::int64_t> ids;
      if (const json::value* points = object.if_contains("spawnPoints")) {
        for (const json::value& point : points->as_array()) ids.insert(point.as_object().at("id").as_int64());
      }
      layout.spawnPoints = static_cast<std::int32_t>(ids.size());
      // Distinct ids that start at 1 and end at their own count have no gap: 3, 1, 2 passes, while
      // 1, 3 fails because the last id is 3 and the count 2. No spawn points at all passes here;
      // Load refuses that for the zones it names.
      if (!ids.empty() && (*ids.begin() != 1 || *ids.rbegin() != static_cast<std::int64_t>(ids.size()))) {
        throw std::runtime_error("the spawn points of " + layout.zoneId + " are not numbered 1, 2, ...");
      }
      layouts.push_back(std::move(layout));
    }
  } catch (const std::exception& error) {
    throw std::runtime_error(file.string() + ": " + error.what());
  }
  return layouts;
}

}  // namespace

// Null for a zone on no map, room, club and marital zones included. The pointer leads into maps,
// so it holds only while that list is unchanged.
const AreaMap* AreaData::MapOfZone(const std::string& zoneId) const {
  for (const AreaMap& map : maps) {
    if (std::find(map.zones.begin(), map.zones.end(), zoneId) != map.zones.end()) return &map;
  }
  return nullptr;
}

bool AreaData::IsRoomZone(const std::string& zoneId) const {
  return std::find(roomZones.begin(), roomZones.end(), zoneId) != roomZones.end();
}

bool AreaData::IsClubZone(const std::string& zoneId) const {
  return std::find(clubZones.begin(), clubZones.end(), zoneId) != clubZones.end();
}

bool AreaData::IsMaritalZone(const std::string& zoneId) const {
  return std::find(maritalZones.begin(), maritalZones.end(), zoneId) != maritalZones.end();
}

const ZoneLayoutSummary* AreaData::LayoutOf(const std::string& zoneId) const {
  for (const ZoneLayoutSummary& layout : layouts) {
    if (layout.zoneId == zoneId) return &layout;
  }
  return nullptr;
}

// Goes up from the file's folder to its parent: world/server/areas.json gives
// world/resources/Data/Room/ZoneLayouts.json.
std::filesystem::path AreaData::LayoutsFileOf(const std::filesystem::path& areasFile) {
  return areasFile.parent_path().parent_path() / "resources" / "Data" / "Room" / "ZoneLayouts.json";
}

std::filesystem::path AreaData::SourceTreeFile() { return WorldRules::SourceTreeFile().parent_path() / "areas.json"; }

AreaData AreaData::Load(const std::filesystem::path& file) {
  AreaData data;
  std::set<std::string> zones;
  auto zoneOnce = [&zones, &file](const std::string& zoneId) {
    if (!zones.insert(zoneId).second) throw std::runtime_error(file.string() + ": the zone " + zoneId + " is named twice");
  };
  try {
    const json::object root = json::parse(lv::engine::File::ReadAllText(file)).as_object();
    data.roomZones = Texts(root, "roomZones");
    for (const std::string& zone : data.roomZones) zoneOnce(zone);
    data.clubZones = Texts(root, "clubZones");
    for (const std::string& zone : data.clubZones) zoneOnce(zone);
    data.maritalZones = Texts(root, "maritalZones");
    for (const std::string& zone : data.maritalZones) zoneOnce(zone);
    if (const json::value* maps = root.if_contains("maps")) {
      for (const json::value& entry : maps->as_array()) {
        const json::object& object = entry.as_object();
        AreaMap map;
        map.mapId = std::string(object.at("mapId").as_string());
        map.channels = static_cast<std::int32_t>(object.at("channels").as_int64());
        map.zones = Texts(object, "zones");
        // Texts returns an empty list for a map without "zones", so that case is refused here too.
        if (map.zones.empty() || map.channels < 1) {
          throw std::runtime_error("the map " + map.mapId + " needs a zone and a channel");
        }
        for (const std::string& zone : map.zones) zoneOnce(zone);
        data.maps.push_back(std::move(map));
      }
    }
  } catch (const std::runtime_error& error) {
    // Messages thrown by zoneOnce already begin with the file's path and pass on unchanged;
    // others, such as the map check's, get the path put in front.
    const std::string what = error.what();
    if (what.rfind(file.string(), 0) == 0) throw;
    throw std::runtime_error(file.string() + ": " + what);
  } catch (const std::exception& error) {
    throw std::runtime_error(file.string() + ": " + error.what());
  }
  // Outside the try, since LoadLayouts names its own file in its errors.
  data.layouts = LoadLayouts(LayoutsFileOf(file));
  // Only zones named in the areas file are checked; a layout for another zone is kept without
  // complaint.
  for (const std::string& zone : zones) {
    const ZoneLayoutSummary* layout = data.LayoutOf(zone);
    if (!layout || layout->walkableRects < 1 || layout->spawnPoints < 1) {
      throw std::runtime_error(file.string() + ": the zone " + zone + " has no layout with a walkable floor and a spawn point");
    }
  }
  return data;
}

}  // namespace Lumaville::Server
