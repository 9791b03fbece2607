/*
 * Builds two meshes from a zone's walkable rectangles, one for the floor tiles and one for the
 * wall boxes along the low-x and high-z edges. For each such edge, Build collects the spans where
 * other rectangles continue the ground, Uncovered returns the gaps between them, and AddBox
 * appends a wall for each gap. Build starts with Clear, so a rebuild replaces the earlier pair of
 * objects.
 */
#include "room/zone_shell.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "room/zone_layout.hpp"

namespace Lumaville {

namespace {

using lv::engine::Vector3;

constexpr lv::engine::Color kFloorColor{0.80f, 0.74f, 0.64f, 1};
constexpr lv::engine::Color kWallColor{0.93f, 0.89f, 0.80f, 1};

// The eight corners and twelve triangles of a box from lo to hi, added to a mesh's lists.
void AddBox(std::vector<Vector3>& vertices, std::vector<int>& triangles, Vector3 lo, Vector3 hi) {
  const int base = static_cast<int>(vertices.size());
  // Bit 0 of the corner number picks the high x, bit 1 the high y and bit 2 the high z: corner 5
  // is (hi.x, lo.y, hi.z).
  for (int i = 0; i < 8; ++i) {
    vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  }
  // Each row goes round one face by those corner numbers; the loop splits it along the diagonal
  // from its first to its third corner.
  static constexpr int kQuads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& q : kQuads) {
    for (const int k : {q[0], q[1], q[2], q[0], q[2], q[3]}) triangles.push_back(base + k);
  }
}

// The parts of [from, to) that no interval of `covered` covers.
std::vector<std::pair<float, float>> Uncovered(float from, float to, std::vector<std::pair<float, float>> covered) {
  // Sorted by start, the intervals need one sweep: at marks how far the range is settled and never
  // moves back, so overlaps do no harm. For 0 to 4 with 1 to 3 covered, it emits 0 to 1, moves to
  // 3 and leaves 3 to 4 for the end.
  std::sort(covered.begin(), covered.end());
  std::vector<std::pair<float, float>> out;
  float at = from;
  for (const auto& [a, b] : covered) {
    if (b <= at) continue;
    if (a >= to) break;
    if (a > at) out.emplace_back(at, a);
    at = std::max(at, b);
  }
  if (at < to) out.emplace_back(at, to);
  return out;
}

lv::engine::GameObject* MeshObject(const char* name, lv::engine::Transform* parent, std::vector<Vector3> vertices,
                                   std::vector<int> triangles, lv::engine::Color color) {
  auto* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::MeshFilter>()->sharedMesh =
      std::make_shared<lv::engine::Mesh>(name, std::move(vertices), std::move(triangles));
  auto material = std::make_shared<lv::engine::Material>("Universal Render Pipeline/Lit");
  material->SetColor(lv::engine::Material::kColor, color);
  object->AddComponent<lv::engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return object;
}

}  // namespace

ZoneShell::~ZoneShell() { Clear(); }

void ZoneShell::Clear() {
  // Empty references are skipped, so a second Clear does nothing.
  if (floor_) lv::engine::Object::Destroy(floor_.Get());
  if (wall_) lv::engine::Object::Destroy(wall_.Get());
  floor_ = {};
  wall_ = {};
}

void ZoneShell::Build(const ZoneLayout& layout, lv::engine::Transform* floor, lv::engine::Transform* wall) {
  Clear();
  const float y = layout.floorHeight;
  if (floor != nullptr && !layout.walkable.empty()) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (const ZoneWalkableRect& r : layout.walkable) {
      const int base = static_cast<int>(vertices.size());
      const float top = y - kFloorDepth;
      vertices.insert(vertices.end(), {{r.x, top, r.z}, {r.x, top, r.z + r.depth}, {r.x + r.width, top, r.z + r.depth},
                                       {r.x + r.width, top, r.z}});
      for (const int k : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + k);
    }
    floor_ = MeshObject("ZoneFloor", floor, std::move(vertices), std::move(triangles), kFloorColor);
  }
  if (wall == nullptr) return;
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  const float top = y + kWallHeight;
  const float t = kWallThickness;
  for (const ZoneWalkableRect& r : layout.walkable) {
    // The low-x edge: walled where no rectangle continues the ground beyond it.
    std::vector<std::pair<float, float>> covered;
    for (const ZoneWalkableRect& o : layout.walkable) {
      // A rectangle that starts lower in x and reaches this edge, touching or overlapping it,
      // continues the ground; its z span gets no wall.
      if (&o != &r && o.x < r.x && o.x + o.width >= r.x) covered.emplace_back(o.z, o.z + o.depth);
    }
    for (const auto& [a, b] : Uncovered(r.z, r.z + r.depth, covered)) AddBox(vertices, triangles, {r.x - t, y, a}, {r.x, top, b});
    // The high-z edge.
    covered.clear();
    const float far = r.z + r.depth;
    for (const ZoneWalkableRect& o : layout.walkable) {
      if (&o != &r && o.z <= far && o.z + o.depth > far) covered.emplace_back(o.x, o.x + o.width);
    }
    // Starting one thickness before r.x carries this wall to the outer face of the low-x wall,
    // which fills the corner: with r.x at 2 it begins at 1.88.
    for (const auto& [a, b] : Uncovered(r.x - t, r.x + r.width, covered)) AddBox(vertices, triangles, {a, y, far}, {b, top, far + t});
  }
  // With no gap on either kind of edge no object is made, and WallObject returns null.
  if (!triangles.empty()) wall_ = MeshObject("ZoneWall", wall, std::move(vertices), std::move(triangles), kWallColor);
}

}  // namespace Lumaville
