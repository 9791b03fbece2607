#pragma once
// The bake of a walkable surface for an agent of a given size: the source triangles (the floors)
// are sampled in a grid of voxels, the cells an agent of the given height cannot stand in and the
// obstacles' boxes are cut out, the rest is eroded by the agent's radius (so an agent's centre that
// keeps to the surface keeps its radius from every wall, ledge and obstacle), and its outline is
// traced into convex polygons, split into the triangles of a NavMeshData. Deterministic: the same
// sources give the same surface.
#include <memory>
#include <vector>

#include "engine/math.hpp"
#include "engine/navigation/nav_mesh.hpp"

namespace lv::engine {

struct WalkableBakeSettings {
  // The side of a voxel seen from above, and its height, in world units.
  float cellSize = 0.1f;
  float cellHeight = 0.05f;
  // The agent: its radius, height, the step it climbs, and the steepest slope it walks.
  float agentRadius = 0.25f;
  float agentHeight = 1.6f;
  float agentMaxClimb = 0.3f;
  float agentMaxSlopeDegrees = 45.0f;
};

// An obstacle: its world box; the walkable cells whose floor lies within its height range (or just
// below it, by the agent's climb) are cut out.
struct WalkableObstacle {
  Vector3 min, max;
};

// The surface of the sources (vertex positions, and index triples), or null when nothing is left
// walkable (no source triangle, or every cell cut or eroded away). Bad triangles (an index out of
// range) are left out.
std::shared_ptr<NavMeshData> BakeWalkableSurface(const std::vector<Vector3>& vertices,
                                                 const std::vector<int>& triangles,
                                                 const std::vector<WalkableObstacle>& obstacles,
                                                 const WalkableBakeSettings& settings);

// The same for axis-aligned floor rectangles in the horizontal plane at height y, each given as
// (min x, min z, width, depth).
std::shared_ptr<NavMeshData> BakeWalkableRects(const std::vector<Rect>& rectsXZ, float y,
                                               const std::vector<WalkableObstacle>& obstacles,
                                               const WalkableBakeSettings& settings);

}  // namespace lv::engine
