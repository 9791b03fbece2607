/*
 * Samples the meshes under the surface's object into square floor cells, cuts out the boxes of
 * non-walkable modifiers and puts the resulting NavMeshData in force. BuildNavMesh runs in a fixed
 * order: drop the old surface, gather world triangles, gather obstacle boxes, sample cells, then
 * bring floor_ in line with both. floor_, floorCells_ and floorHeight_ outlive a bake, so an
 * unchanged floor only takes the difference between the old obstacles and the new ones. The
 * helpers above it work in world space and keep no state.
 */
#include "engine/navigation/nav_mesh_surface.hpp"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/walkable_tile_cache.hpp"
#include "engine/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

namespace {

struct Triangle {
  Vector3 a, b, c;
};

// The modifier of the object or its nearest ancestor, or null.
const NavMeshModifier* ModifierOf(const GameObject* go) {
  // The search starts at the object itself and stops at the first modifier, so a nearer one
  // without ignoreFromBuild hides an ancestor that has it set.
  for (const Transform* t = go ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (const auto* m = t->gameObject()->GetComponent<NavMeshModifier>()) return m;
  }
  return nullptr;
}

// Height of the triangle's plane above (x, z) when (x, z) lies inside it seen from above.
bool HeightInside(const Triangle& t, float x, float z, float& y) {
  // Twice the signed area of the triangle seen from above. It is near zero for upright triangles,
  // which have no single height at a point and are refused. Dividing by the signed value makes
  // either winding work.
  const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
  if (std::fabs(d) < 1e-12f) return false;
  // Barycentric weights of a, b and c. With a (0,0), b (2,0), c (0,2) in x and z, d is 4 and the
  // point (0.5, 0.5) gets u 0.5, v 0.25, w 0.25.
  const float u = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
  const float v = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
  const float w = 1 - u - v;
  // Slightly below zero, so that rounding does not drop a point on an edge shared by two triangles
  // from both of them.
  constexpr float kEdge = -1e-6f;
  if (u < kEdge || v < kEdge || w < kEdge) return false;
  y = u * t.a.y + v * t.b.y + w * t.c.y;
  return true;
}

void AddBox(std::vector<WalkableObstacle>& boxes, const Bounds& b) {
  const Vector3 lo = b.min();
  const Vector3 hi = b.max();
  // A box without width or depth covers no floor, so it never becomes an obstacle.
  if (hi.x - lo.x <= 0 || hi.z - lo.z <= 0) return;
  boxes.push_back(WalkableObstacle{lo, hi});
}

bool SameBox(const WalkableObstacle& a, const WalkableObstacle& b) { return a.min == b.min && a.max == b.max; }

Bounds BoxWorldBounds(const BoxCollider& box) {
  const Transform* t = box.transform();
  const Vector3 half = box.size * 0.5f;
  // Starts from the corner at minus half on each axis; the loop adds the other seven, the bits of
  // i choosing the sign per axis (i = 5 is +x, -y, +z). A turned box yields the upright box around
  // it, which cuts more floor than the collider itself covers.
  Bounds world(t->TransformPoint(box.center - half), Vector3{0, 0, 0});
  for (int i = 1; i < 8; ++i) {
    world.Encapsulate(t->TransformPoint(box.center + Vector3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                             (i & 4) ? half.z : -half.z}));
  }
  return world;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;
// Only the settings are copied. The copy has no surface in force and no kept floor until its own
// BuildNavMesh.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Cloneable(other), cellSize(other.cellSize), agentRadius(other.agentRadius) {}

void NavMeshSurface::BuildNavMesh() {
  // Comes first, so that each early return below leaves no surface in force. It keeps floor_,
  // which the comparison further down relies on.
  RemoveData();
  std::vector<Triangle> triangles;
  for (MeshFilter* filter : GetComponentsInChildren<MeshFilter>()) {
    const NavMeshModifier* modifier = ModifierOf(filter->gameObject());
    if (modifier && modifier->ignoreFromBuild) continue;
    const Mesh* mesh = filter->sharedMesh.get();
    if (!mesh) continue;
    const Transform* t = filter->transform();
    const std::vector<Vector3>& v = mesh->vertices();
    const std::vector<int>& idx = mesh->triangles();
    const int count = static_cast<int>(v.size());
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      if (idx[i] < 0 || idx[i + 1] < 0 || idx[i + 2] < 0 || idx[i] >= count || idx[i + 1] >= count ||
          idx[i + 2] >= count) {
        continue;
      }
      triangles.push_back(Triangle{t->TransformPoint(v[static_cast<std::size_t>(idx[i])]),
                                   t->TransformPoint(v[static_cast<std::size_t>(idx[i + 1])]),
                                   t->TransformPoint(v[static_cast<std::size_t>(idx[i + 2])])});
    }
  }
  // The cell size divides the extents below, so zero or less must stop here.
  if (triangles.empty() || cellSize <= 0) return;

  std::vector<WalkableObstacle> obstacles;
  for (NavMeshModifier* modifier : Object::FindObjectsOfType<NavMeshModifier>()) {
    if (!modifier->overrideArea || modifier->area == NavMeshModifier::kWalkableArea || modifier->ignoreFromBuild) {
      continue;
    }
    for (BoxCollider* box : modifier->GetComponentsInChildren<BoxCollider>()) {
      if (box->enabled()) AddBox(obstacles, BoxWorldBounds(*box));
    }
    for (Renderer* renderer : modifier->GetComponentsInChildren<Renderer>()) {
      if (renderer->enabled) AddBox(obstacles, renderer->bounds());
    }
  }

  float minX = std::numeric_limits<float>::max(), minZ = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
  for (const Triangle& t : triangles) {
    for (const Vector3& p : {t.a, t.b, t.c}) {
      minX = std::min(minX, p.x);
      minZ = std::min(minZ, p.z);
      maxX = std::max(maxX, p.x);
      maxZ = std::max(maxZ, p.z);
    }
  }
  // Cells aligned on multiples of the cell size, so that whole-unit obstacles cut whole cells.
  const float startX = std::floor(minX / cellSize) * cellSize;
  const float startZ = std::floor(minZ / cellSize) * cellSize;
  const int columns = static_cast<int>(std::ceil((maxX - startX) / cellSize));
  const int rows = static_cast<int>(std::ceil((maxZ - startZ) / cellSize));
  std::vector<Rect> cells;
  // One height serves the whole floor: the highest found under any cell centre. Raising one
  // walkable cell therefore changes it and makes the floor be baked again.
  float height = std::numeric_limits<float>::lowest();
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      const float x = startX + (static_cast<float>(i) + 0.5f) * cellSize;
      const float z = startZ + (static_cast<float>(j) + 0.5f) * cellSize;
      float best = std::numeric_limits<float>::lowest();
      for (const Triangle& t : triangles) {
        float y = 0;
        if (HeightInside(t, x, z, y)) best = std::max(best, y);
      }
      // Still at the starting value means that no triangle covers this cell's centre.
      if (best == std::numeric_limits<float>::lowest()) continue;
      height = std::max(height, best);
      cells.emplace_back(startX + static_cast<float>(i) * cellSize, startZ + static_cast<float>(j) * cellSize,
                         cellSize, cellSize);
    }
  }
  if (cells.empty()) {
    // Dropping the floor makes floorTiles() null and forces a full bake next time, whatever
    // floorCells_ still holds.
    floor_.reset();
    return;
  }
  WalkableBakeSettings settings;
  settings.agentRadius = std::max(agentRadius, 0.f);
  // The floor's tiles are kept between bakes: the same floor is only cut again where its
  // obstacles changed.
  if (!floor_ || floorCells_ != cells || floorHeight_ != height ||
      floor_->settings().agentRadius != settings.agentRadius) {
    floor_ = WalkableTileCache::BakeRects(cells, height, settings);
    floorCells_ = std::move(cells);
    floorHeight_ = height;
  }
  // After a bake that gave no floor, floor_ stays null and the next BuildNavMesh tries again.
  if (!floor_) return;
  // Boxes already placed are struck from the wanted list and those no longer wanted are noted by
  // id. Afterwards, obstacles holds just the new ones.
  std::vector<std::uint32_t> gone;
  for (const auto& placed : floor_->obstacles()) {
    const WalkableObstacle& box = placed.second;
    const auto kept =
        std::find_if(obstacles.begin(), obstacles.end(), [&](const WalkableObstacle& o) { return SameBox(o, box); });
    if (kept == obstacles.end()) {
      gone.push_back(placed.first);
    } else {
      // Erases a single match, so equal boxes pair off one to one: with two wanted and one placed,
      // one is still added.
      obstacles.erase(kept);
    }
  }
  for (const std::uint32_t id : gone) floor_->RemoveObstacle(id);
  for (const WalkableObstacle& box : obstacles) floor_->AddObstacle(box);
  // Runs after all removals and additions, so the surface put in force reflects the complete
  // obstacle set.
  data_ = floor_->Update();
  if (data_) instance_ = NavMesh::AddNavMeshData(data_);
}

// Leaves floor_ and its cells alone, which lets the next bake reuse the tiles.
void NavMeshSurface::RemoveData() {
  instance_.Remove();
  data_.reset();
}

}  // namespace lv::engine
