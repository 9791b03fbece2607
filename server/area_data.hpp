#pragma once
// The world's area data: the zones a player's room, a club room and a marital house may stand in,
// and the public maps with their zones and their number of channels (numbered from 1 without
// gaps). Read from assets/world/server/areas.json. Every zone it names has its layout in the
// world's content (assets/world/resources/Data/Room/ZoneLayouts.json: walkable floor and spawn
// points numbered from 1 without gaps), which the client builds the zone's room from.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Lumaville::Server {

struct AreaMap {
  std::string mapId;
  std::int32_t channels = 0;
  std::vector<std::string> zones;
};

// What the world checks of a zone's layout.
struct ZoneLayoutSummary {
  std::string zoneId;
  std::int32_t walkableRects = 0;
  std::int32_t spawnPoints = 0;
};

struct AreaData {
  std::vector<std::string> roomZones;
  std::vector<std::string> clubZones;
  std::vector<std::string> maritalZones;
  std::vector<AreaMap> maps;
  std::vector<ZoneLayoutSummary> layouts;

  // The map a zone of a public map belongs to, or none.
  const AreaMap* MapOfZone(const std::string& zoneId) const;
  bool IsRoomZone(const std::string& zoneId) const;
  bool IsClubZone(const std::string& zoneId) const;
  bool IsMaritalZone(const std::string& zoneId) const;
  const ZoneLayoutSummary* LayoutOf(const std::string& zoneId) const;

  static std::filesystem::path SourceTreeFile();
  // The zone layouts of the world's content beside the given areas file.
  static std::filesystem::path LayoutsFileOf(const std::filesystem::path& areasFile);
  // std::runtime_error naming the file when it cannot be read, a member has the wrong type, a map
  // has no zone or no channel, a zone is named twice, or a zone has no layout with a walkable
  // floor and spawn points numbered 1, 2, ... (the layouts file: LayoutsFileOf(file)).
  static AreaData Load(const std::filesystem::path& file);
};

}  // namespace Lumaville::Server
