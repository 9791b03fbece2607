#include "engine/navigation/walkable_bake.hpp"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "engine/debug.hpp"

namespace lv::engine {

namespace {

// Recast's objects, each freed by its own function.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};

// A source triangle facing up (its normal's height positive), and whether it is walkable.
struct Source {
  Vector3 a, b, c;
};

float HeightOn(const Source& t, float x, float z, bool& inside) {
  const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
  inside = false;
  if (std::fabs(d) < 1e-12f) return 0;
  const float u = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
  const float v = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
  const float w = 1 - u - v;
  constexpr float kEdge = -1e-4f;
  if (u < kEdge || v < kEdge || w < kEdge) return 0;
  inside = true;
  return u * t.a.y + v * t.b.y + w * t.c.y;
}

// The height of the source floor under (x, z) nearest the voxel height y (within `near`), else y:
// the voxels round a floor's height up to a whole voxel, the surface keeps the floor's own.
float SnapHeight(const std::vector<Source>& sources, float x, float z, float y, float near) {
  float best = y;
  float bestGap = near;
  for (const Source& s : sources) {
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

}  // namespace

std::shared_ptr<NavMeshData> BakeWalkableSurface(const std::vector<Vector3>& vertices,
                                                 const std::vector<int>& triangles,
                                                 const std::vector<WalkableObstacle>& obstacles,
                                                 const WalkableBakeSettings& settings) {
  if (settings.cellSize <= 0 || settings.cellHeight <= 0 || settings.agentRadius < 0) {
    Debug::LogWarning("The walkable surface's bake has no cell size or a negative agent radius; nothing is baked");
    return nullptr;
  }
  const int count = static_cast<int>(vertices.size());
  const float walkableY = std::cos(settings.agentMaxSlopeDegrees * std::numbers::pi_v<float> / 180.0f);
  std::vector<Source> sources;
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int ia = triangles[i], ib = triangles[i + 1], ic = triangles[i + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
    Source s{vertices[static_cast<std::size_t>(ia)], vertices[static_cast<std::size_t>(ib)],
             vertices[static_cast<std::size_t>(ic)]};
    Vector3 n = Vector3::Cross(s.b - s.a, s.c - s.a);
    const float length = n.magnitude();
    if (length <= 1e-12f) continue;
    // A floor counts whichever way its triangles are wound.
    if (n.y < 0) {
      std::swap(s.b, s.c);
      n = n * -1.0f;
    }
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3& p : {s.a, s.b, s.c}) verts.insert(verts.end(), {p.x, p.y, p.z});
    tris.insert(tris.end(), {base, base + 1, base + 2});
    areas.push_back(n.y / length >= walkableY ? RC_WALKABLE_AREA : RC_NULL_AREA);
    sources.push_back(s);
  }
  if (sources.empty()) return nullptr;
  const int vertexCount = static_cast<int>(verts.size() / 3);
  const int triangleCount = static_cast<int>(tris.size() / 3);

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlopeDegrees;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs - 1e-4f));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  // Outlines keep within half a cell of the cells they trace, so that a narrow passage keeps its
  // margins (the radius) and an outline is not cut across a corner.
  cfg.maxSimplificationError = 0.5f;
  cfg.minRegionArea = 4;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) return nullptr;

  rcContext context(false);
  std::unique_ptr<rcHeightfield, HeightfieldFree> heightfield(rcAllocHeightfield());
  if (!heightfield ||
      !rcCreateHeightfield(&context, *heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Debug::LogWarning("The walkable surface's bake could not make its voxel grid; nothing is baked");
    return nullptr;
  }
  if (!rcRasterizeTriangles(&context, verts.data(), vertexCount, tris.data(), areas.data(), triangleCount, *heightfield,
                            cfg.walkableClimb)) {
    return nullptr;
  }
  // No ledge filter: it takes the floor's outermost cells away, and the erosion below already keeps
  // the radius from a drop as from a wall.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *heightfield);
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *heightfield);

  std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *heightfield, *compact)) {
    return nullptr;
  }
  heightfield.reset();
  // Obstacles are cut before the erosion, so that the agent keeps its radius from them too.
  for (const WalkableObstacle& o : obstacles) {
    // A box's side that falls on a cell's edge cuts the cells up to it, not the next one.
    const float inset = cfg.cs * 1e-3f;
    const float lo[3] = {o.min.x + inset, o.min.y - settings.agentMaxClimb - cfg.ch, o.min.z + inset};
    const float hi[3] = {o.max.x - inset, o.max.y, o.max.z - inset};
    if (hi[0] <= lo[0] || hi[2] <= lo[2]) continue;
    rcMarkBoxArea(&context, lo, hi, RC_NULL_AREA, *compact);
  }
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&context, cfg.walkableRadius, *compact)) return nullptr;
  if (!rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return nullptr;
  }
  std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return nullptr;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *mesh)) return nullptr;
  if (mesh->npolys == 0) return nullptr;

  std::vector<Vector3> out;
  out.reserve(static_cast<std::size_t>(mesh->nverts));
  const float near = settings.agentMaxClimb + 2 * cfg.ch;
  for (int i = 0; i < mesh->nverts; ++i) {
    const unsigned short* v = &mesh->verts[i * 3];
    const float x = mesh->bmin[0] + static_cast<float>(v[0]) * mesh->cs;
    const float y = mesh->bmin[1] + static_cast<float>(v[1]) * mesh->ch;
    const float z = mesh->bmin[2] + static_cast<float>(v[2]) * mesh->cs;
    out.emplace_back(x, SnapHeight(sources, x, z, y, near), z);
  }
  std::vector<int> indices;
  for (int p = 0; p < mesh->npolys; ++p) {
    const unsigned short* poly = &mesh->polys[p * 2 * mesh->nvp];
    int corners = 0;
    while (corners < mesh->nvp && poly[corners] != RC_MESH_NULL_IDX) ++corners;
    for (int k = 2; k < corners; ++k) indices.insert(indices.end(), {poly[0], poly[k - 1], poly[k]});
  }
  return std::make_shared<NavMeshData>(std::move(out), indices);
}

std::shared_ptr<NavMeshData> BakeWalkableRects(const std::vector<Rect>& rectsXZ, float y,
                                               const std::vector<WalkableObstacle>& obstacles,
                                               const WalkableBakeSettings& settings) {
  std::vector<Vector3> verts;
  std::vector<int> indices;
  NavMeshData::AppendRects(rectsXZ, y, verts, indices);
  return BakeWalkableSurface(verts, indices, obstacles, settings);
}

}  // namespace lv::engine
