#pragma once
// The walkable bakes' common steps (the whole bake, engine/navigation/walkable_bake.hpp, and the
// tile cache, engine/navigation/walkable_tile_cache.hpp): the source triangles as Recast takes
// them, the voxel settings of an agent, and the floor height a baked corner is put back on.
#include <vector>

#include "engine/math.hpp"
#include "engine/navigation/walkable_bake.hpp"

struct rcConfig;
struct rcHeightfield;
struct rcCompactHeightfield;
struct rcContourSet;
struct rcPolyMesh;
struct rcHeightfieldLayerSet;

namespace lv::engine::walkable {

// Recast's objects, each freed by its own function.
struct RecastFree {
  void operator()(rcHeightfield* p) const;
  void operator()(rcCompactHeightfield* p) const;
  void operator()(rcContourSet* p) const;
  void operator()(rcPolyMesh* p) const;
  void operator()(rcHeightfieldLayerSet* p) const;
};

// One source triangle facing up.
struct SourceTriangle {
  Vector3 a, b, c;
};

// The source triangles with a usable index triple and an area, each wound to face up (a floor
// counts whichever way it is wound), flat arrays as Recast takes them, and each one's area:
// walkable when no steeper than the agent's slope.
struct Sources {
  std::vector<SourceTriangle> triangles;
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  int vertexCount() const { return static_cast<int>(verts.size() / 3); }
  int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

Sources PrepareSources(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                       const WalkableBakeSettings& settings);

// False (with a warning) when the settings cannot bake: no cell size or a negative radius.
bool UsableSettings(const WalkableBakeSettings& settings);

// The voxel settings of the agent (cells, height, climb, radius in cells, the outlines' error),
// without bounds or grid size.
void FillAgentConfig(const WalkableBakeSettings& settings, rcConfig& cfg);

// The height of the source floor under (x, z) nearest the voxel height y (within the agent's climb
// and two voxels), else y: the voxels round a floor's height up to a whole voxel, the surface keeps
// the floor's own.
float FloorHeight(const Sources& sources, float x, float z, float y, const WalkableBakeSettings& settings);

}  // namespace lv::engine::walkable
