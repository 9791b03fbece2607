#pragma once
// The world's area data: the zones a player's room may stand in, and the public maps with their
// zones and their number of channels (numbered from 1 without gaps). Read from
// assets/world/server/areas.json.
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

struct AreaData {
  std::vector<std::string> roomZones;
  std::vector<AreaMap> maps;

  // The map a zone of a public map belongs to, or none.
  const AreaMap* MapOfZone(const std::string& zoneId) const;
  bool IsRoomZone(const std::string& zoneId) const;

  static std::filesystem::path SourceTreeFile();
  // std::runtime_error naming the file when it cannot be read, a member has the wrong type, a map
  // has no zone or no channel, or a zone is named twice.
  static AreaData Load(const std::filesystem::path& file);
};

}  // namespace Lumaville::Server
