/*
 * Turns floor triangles and obstacle boxes into a navigation surface through Recast's voxel
 * pipeline. BakeWalkableSurface checks the settings, prepares the sources, then goes from voxel
 * grid to compact grid, regions, outlines and polygons, each stage reading the one before.
 * Obstacles are cut out between the compact grid and the erosion. The polygon corners are finally
 * set back to the height of the source triangles and split into triangles. A failed or empty stage
 * returns null, and the Recast objects are released by their unique_ptr.
 */
#include "engine/navigation/walkable_bake.hpp"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "engine/debug.hpp"
#include "engine/navigation/walkable_sources.hpp"

namespace lv::engine {

namespace {

// Returns the triangle's height at (x, z) by barycentric weights. The result means something only
// when inside is true, since 0 is also a valid height.
float HeightOn(const walkable::SourceTriangle& t, float x, float z, bool& inside) {
  const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
  inside = false;
  if (std::fabs(d) < 1e-12f) return 0;
  const float u = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
  const float v = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
  const float w = 1 - u - v;
  // A corner traced from the grid may fall a hair outside the source's edge through rounding; this
  // margin still accepts it.
  constexpr float kEdge = -1e-4f;
  if (u < kEdge || v < kEdge || w < kEdge) return 0;
  inside = true;
  return u * t.a.y + v * t.b.y + w * t.c.y;
}

}  // namespace

namespace walkable {

// Gives each kept triangle three vertices of its own, so the index triples simply count up and
// triangles, tris and areas stay in step.
Sources PrepareSources(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                       const WalkableBakeSettings& settings) {
  Sources out;
  const int count = static_cast<int>(vertices.size());
  // The y of a unit normal is the cosine of its slope, so the limit is compared as a cosine: 45
  // degrees gives about 0.707, and a 60 degree slope at 0.5 is too steep.
  const float walkableY = std::cos(settings.agentMaxSlopeDegrees * std::numbers::pi_v<float> / 180.0f);
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int ia = triangles[i], ib = triangles[i + 1], ic = triangles[i + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
    SourceTriangle s{vertices[static_cast<std::size_t>(ia)], vertices[static_cast<std::size_t>(ib)],
                     vertices[static_cast<std::size_t>(ic)]};
    Vector3 n = Vector3::Cross(s.b - s.a, s.c - s.a);
    const float length = n.magnitude();
    // Triangles without area have no normal; this also keeps the division by length below valid.
    if (length <= 1e-12f) continue;
    // Faces wound downward are turned over, so the source's winding does not decide what is
    // walkable. The corners are swapped along with the normal to keep the two consistent.
    if (n.y < 0) {
      std::swap(s.b, s.c);
      n = n * -1.0f;
    }
    const int base = out.vertexCount();
    for (const Vector3& p : {s.a, s.b, s.c}) out.verts.insert(out.verts.end(), {p.x, p.y, p.z});
    out.tris.insert(out.tris.end(), {base, base + 1, base + 2});
    // Steep triangles are kept as not walkable instead of being left out, because they still fill
    // voxels and so block the space they occupy.
    out.areas.push_back(n.y / length >= walkableY ? RC_WALKABLE_AREA : RC_NULL_AREA);
    out.triangles.push_back(s);
  }
  return out;
}

// Recast allocates these objects itself, so they must go back through its matching free functions
// and not through delete.
void RecastFree::operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
void RecastFree::operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
void RecastFree::operator()(rcContourSet* p) const { rcFreeContourSet(p); }
void RecastFree::operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
void RecastFree::operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }

// The cell sizes are divisors in FillAgentConfig, so this has to pass before it is called.
bool UsableSettings(const WalkableBakeSettings& settings) {
  if (settings.cellSize > 0 && settings.cellHeight > 0 && settings.agentRadius >= 0) return true;
  Debug::LogWarning("The walkable surface's bake has no cell size or a negative agent radius; nothing is baked");
  return false;
}

// Converts world units to whole voxels, rounding against the agent: height and radius go up, climb
// goes down. It does not set the bounds or grid size.
void FillAgentConfig(const WalkableBakeSettings& settings, rcConfig& cfg) {
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlopeDegrees;
  // In voxel heights, and at least 3, the least Recast accepts. A height of 1.62 at 0.05 per voxel
  // becomes 33.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  // A radius of 0.25 with cells of 0.1 is 2.5 cells and becomes 3, so 0.3 is kept. The small
  // subtraction stops float error from adding a cell to a radius that is already a whole number of
  // cells.
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs - 1e-4f));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  // Outlines keep within half a cell of the cells they trace, so that a narrow passage keeps its
  // margins (the radius) and an outline is not cut across a corner.
  cfg.maxSimplificationError = 0.5f;
  // Region areas are counted in cells: isolated regions under 4 cells are dropped, and regions
  // under 400 (4 square units with cells of 0.1) are merged into neighbours where possible.
  cfg.minRegionArea = 4;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
}

float FloorHeight(const Sources& sources, float x, float z, float y, const WalkableBakeSettings& settings) {
  float best = y;
  // Only heights within this gap count, 0.4 with the default settings, so a point on one storey is
  // not pulled to another. For y 1.03 and floors at 1 and 4, the result is 1. With no source that
  // near, y itself is returned.
  float bestGap = settings.agentMaxClimb + 2 * settings.cellHeight;
  for (const SourceTriangle& s : sources.triangles) {
    bool inside = false;
    const float h = HeightOn(s, x, z, inside);
    if (!inside) continue;
    const float gap = std::fabs(h - y);
    if (gap <= bestGap) {
      bestGap = gap;
      best = h;
    }
  }
  return best;
}

}  // namespace walkable

std::shared_ptr<NavMeshData> BakeWalkableSurface(const std::vector<Vector3>& vertices,
                                                 const std::vector<int>& triangles,
                                                 const std::vector<WalkableObstacle>& obstacles,
                                                 const WalkableBakeSettings& settings) {
  if (!walkable::UsableSettings(settings)) return nullptr;
  const walkable::Sources sources = walkable::PrepareSources(vertices, triangles, settings);
  if (sources.triangles.empty()) return nullptr;
  const int vertexCount = sources.vertexCount();
  const int triangleCount = sources.triangleCount();

  rcConfig cfg{};
  walkable::FillAgentConfig(settings, cfg);
  rcCalcBounds(sources.verts.data(), vertexCount, cfg.bmin, cfg.bmax);
  // The bounds of a flat floor have no height at all; this gives the grid vertical room for an
  // agent above the highest source.
  cfg.bmax[1] += settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The grid size is rounded to whole cells, so sources narrower than half a cell give zero.
  if (cfg.width <= 0 || cfg.height <= 0) return nullptr;

  // False turns off Recast's logging and timers.
  rcContext context(false);
  std::unique_ptr<rcHeightfield, walkable::RecastFree> heightfield(rcAllocHeightfield());
  if (!heightfield ||
      !rcCreateHeightfield(&context, *heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Debug::LogWarning("The walkable surface's bake could not make its voxel grid; nothing is baked");
    return nullptr;
  }
  if (!rcRasterizeTriangles(&context, sources.verts.data(), vertexCount, sources.tris.data(), sources.areas.data(),
                            triangleCount, *heightfield, cfg.walkableClimb)) {
    return nullptr;
  }
  // No ledge filter: it takes the floor's outermost cells away, and the erosion below already keeps
  // the radius from a drop as from a wall.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *heightfield);
  // Has to follow the filter above, which can make low steps walkable; those without headroom for
  // the agent are then taken out again.
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *heightfield);

  std::unique_ptr<rcCompactHeightfield, walkable::RecastFree> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *heightfield, *compact)) {
    return nullptr;
  }
  // The compact grid holds all that the later stages read, so the voxel grid's memory is given
  // back early.
  heightfield.reset();
  // Obstacles are cut before the erosion, so that the agent keeps its radius from them too.
  for (const WalkableObstacle& o : obstacles) {
    // A box's side that falls on a cell's edge cuts the cells up to it, not the next one.
    const float inset = cfg.cs * 1e-3f;
    // The lower side drops by the climb plus a voxel, so a box slightly off the floor still cuts
    // it. With the defaults, a box starting at 0.2 reaches down to -0.15 and cuts a floor at 0,
    // while one starting at 1 reaches only 0.65 and leaves it.
    const float lo[3] = {o.min.x + inset, o.min.y - settings.agentMaxClimb - cfg.ch, o.min.z + inset};
    const float hi[3] = {o.max.x - inset, o.max.y, o.max.z - inset};
    // A box no wider than the two insets together has nothing left to cut.
    if (hi[0] <= lo[0] || hi[2] <= lo[2]) continue;
    rcMarkBoxArea(&context, lo, hi, RC_NULL_AREA, *compact);
  }
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&context, cfg.walkableRadius, *compact)) return nullptr;
  // The regions grow from the distance field, so it must be built first, and after the erosion so
  // that it sees the final walkable cells. The border size is 0 because the whole surface is baked
  // in one piece.
  if (!rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return nullptr;
  }
  std::unique_ptr<rcContourSet, walkable::RecastFree> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return nullptr;
  }
  std::unique_ptr<rcPolyMesh, walkable::RecastFree> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *mesh)) return nullptr;
  // All cells were cut or eroded away, or their regions were too small to keep.
  if (mesh->npolys == 0) return nullptr;

  std::vector<Vector3> out;
  out.reserve(static_cast<std::size_t>(mesh->nverts));
  for (int i = 0; i < mesh->nverts; ++i) {
    // Mesh vertices are grid steps from bmin: (12, 3, 5) with bmin at the origin and the default
    // cell sizes is (1.2, 0.15, 0.5). The y is rounded to voxels, which is why FloorHeight
    // replaces it with the source's own.
    const unsigned short* v = &mesh->verts[i * 3];
    const float x = mesh->bmin[0] + static_cast<float>(v[0]) * mesh->cs;
    const float y = mesh->bmin[1] + static_cast<float>(v[1]) * mesh->ch;
    const float z = mesh->bmin[2] + static_cast<float>(v[2]) * mesh->cs;
    out.emplace_back(x, walkable::FloorHeight(sources, x, z, y, settings), z);
  }
  std::vector<int> indices;
  for (int p = 0; p < mesh->npolys; ++p) {
    // Each polygon takes 2 * nvp entries, its corners first and then its neighbours. Unused corner
    // slots hold RC_MESH_NULL_IDX, which ends the count.
    const unsigned short* poly = &mesh->polys[p * 2 * mesh->nvp];
    int corners = 0;
    while (corners < mesh->nvp && poly[corners] != RC_MESH_NULL_IDX) ++corners;
    // The polygons are convex, so a fan from the first corner covers them: five corners give
    // (0,1,2), (0,2,3) and (0,3,4).
    for (int k = 2; k < corners; ++k) indices.insert(indices.end(), {poly[0], poly[k - 1], poly[k]});
  }
  return std::make_shared<NavMeshData>(std::move(out), indices);
}

// Turns the rectangles into triangles at height y and takes the same path as any other source, so
// the radius is kept from their outer edges too.
std::shared_ptr<NavMeshData> BakeWalkableRects(const std::vector<Rect>& rectsXZ, float y,
                                               const std::vector<WalkableObstacle>& obstacles,
                                               const WalkableBakeSettings& settings) {
  std::vector<Vector3> verts;
  std::vector<int> indices;
  NavMeshData::AppendRects(rectsXZ, y, verts, indices);
  return BakeWalkableSurface(verts, indices, obstacles, settings);
}

}  // namespace lv::engine
