#pragma once
// The layout record of a zone, as the world's content stores it until rooms are built from their
// furniture: the walkable floor (rectangles on the ground, joined where they share a whole edge),
// the numbered spawn points and the number of floors. Read from the local data file
// "Data/Room/ZoneLayouts" (a list of records).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine {
class NavMeshData;
}

namespace Lumaville {

struct ZoneWalkableRect {
  float x = 0;
  float z = 0;
  float width = 0;
  float depth = 0;
};

struct ZoneSpawnPoint {
  std::int32_t id = 0;
  float x = 0;
  float y = 0;
  float z = 0;
  lv::engine::Vector3 Position() const { return {x, y, z}; }
};

struct ZoneLayout {
  std::string zoneId;
  std::int32_t floorCount = 1;
  float floorHeight = 0;
  std::vector<ZoneWalkableRect> walkable;
  std::vector<ZoneSpawnPoint> spawnPoints;

  // The walking surface of the layout, baked for a character's radius (empty without walkable
  // rectangles).
  std::shared_ptr<lv::engine::NavMeshData> BuildSurface() const;
};

class ZoneLayouts {
 public:
  ZoneLayouts() = delete;
  static constexpr std::string_view kDataPath = "Data/Room/ZoneLayouts";

  // The layout of a zone, read from the data file on first use; nothing for a zone the file does
  // not list. A missing or unreadable file is logged once and lists no zone.
  static std::optional<ZoneLayout> Find(std::string_view zoneId);
  // Parses a data file's text: every record, or nothing (with the reason in `error`) when the text
  // is not a list of layouts or a layout is unsound (no zone id, a zone named twice, a spawn point
  // id below 1 or repeated, a rectangle without area).
  static std::optional<std::vector<ZoneLayout>> Parse(std::string_view text, std::string& error);
  // Forgets what was read (tests that change the loader).
  static void ResetForTests();
};

}  // namespace Lumaville
