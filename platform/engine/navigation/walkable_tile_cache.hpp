#pragma once
// A walkable surface baked in square tiles (Detour's tile cache), so that an obstacle put on it,
// moved or taken off cuts it again without a whole re-bake: only the tiles the obstacle's box
// touches are built again, from the floor's voxels kept since the bake.
//
// The floor (the source triangles) is baked once for the agent, as the whole bake does
// (engine/navigation/walkable_bake.hpp): the cells an agent cannot stand in are left out and the
// rest eroded by the agent's radius. An obstacle cuts the cells whose floor lies within its height
// range (or just below it, by the agent's climb) and within its box widened by the radius (rounded
// up to whole cells, the corners rounded), so the agent keeps its radius from it as from a wall.
// The surface is the tiles' polygons joined into one NavMeshData (corners on a tile's side are
// shared with the neighbouring tile, so a path crosses from one tile to the next). Deterministic:
// the same floor and the same obstacles give the same surface, whatever order they came and went
// in.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/math.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/walkable_bake.hpp"

namespace lv::engine {

class WalkableTileCache {
 public:
  // The side of a tile in cells of the settings.
  static constexpr int kTileCells = 48;

  // Bakes the floor's tiles, or null when nothing is walkable (no source triangle, settings that
  // cannot bake). Bad triangles (an index out of range) are left out.
  static std::unique_ptr<WalkableTileCache> Bake(const std::vector<Vector3>& vertices,
                                                 const std::vector<int>& triangles,
                                                 const WalkableBakeSettings& settings);
  static std::unique_ptr<WalkableTileCache> BakeRects(const std::vector<Rect>& rectsXZ, float y,
                                                      const WalkableBakeSettings& settings);
  ~WalkableTileCache();
  WalkableTileCache(const WalkableTileCache&) = delete;
  WalkableTileCache& operator=(const WalkableTileCache&) = delete;

  // Puts an obstacle on the floor; its id (never 0), or 0 when the box has no area seen from above.
  // The tiles it touches are cut at the next Update.
  std::uint32_t AddObstacle(const WalkableObstacle& box);
  // Takes an obstacle off; false when there is no obstacle of that id.
  bool RemoveObstacle(std::uint32_t id);
  // The obstacles on the floor, by id.
  const std::map<std::uint32_t, WalkableObstacle>& obstacles() const { return obstacles_; }

  // Builds again the tiles the obstacles put on or taken off since the last call touched, and
  // gives the surface (null when nothing is walkable). Without a change it gives the last one.
  std::shared_ptr<NavMeshData> Update();
  // How many tiles the last Update built again (all of them at the first).
  int rebuiltTiles() const { return rebuiltTiles_; }
  // How many tiles the floor has (columns x rows, each with one layer per floor level).
  int tileCount() const;
  const WalkableBakeSettings& settings() const { return settings_; }

  struct Cache;

 private:
  explicit WalkableTileCache(std::unique_ptr<Cache> cache, const WalkableBakeSettings& settings);
  std::shared_ptr<NavMeshData> Join() const;

  std::unique_ptr<Cache> cache_;
  WalkableBakeSettings settings_;
  std::map<std::uint32_t, WalkableObstacle> obstacles_;
  std::uint32_t nextId_ = 1;
  bool changed_ = true;
  int rebuiltTiles_ = 0;
  std::shared_ptr<NavMeshData> surface_;
};

}  // namespace lv::engine
