#include "engine/navigation/nav_mesh_surface.hpp"

#include <vector>

#include "engine/game_object.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/walkable_bake.hpp"
#include "engine/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

namespace {

// The modifier of the object or its nearest ancestor, or null.
const NavMeshModifier* ModifierOf(const GameObject* go) {
  for (const Transform* t = go ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (const auto* m = t->gameObject()->GetComponent<NavMeshModifier>()) return m;
  }
  return nullptr;
}

void AddBox(std::vector<WalkableObstacle>& boxes, const Bounds& b) {
  const Vector3 lo = b.min();
  const Vector3 hi = b.max();
  if (hi.x - lo.x <= 0 || hi.z - lo.z <= 0) return;
  boxes.push_back(WalkableObstacle{lo, hi});
}

Bounds BoxWorldBounds(const BoxCollider& box) {
  const Transform* t = box.transform();
  const Vector3 half = box.size * 0.5f;
  Bounds world(t->TransformPoint(box.center - half), Vector3{0, 0, 0});
  for (int i = 1; i < 8; ++i) {
    world.Encapsulate(t->TransformPoint(box.center + Vector3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                             (i & 4) ? half.z : -half.z}));
  }
  return world;
}

}  // namespace

void NavMeshSurface::BuildNavMesh() {
  RemoveData();
  // The sources in world space; the bake leaves out an index out of range.
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  for (MeshFilter* filter : GetComponentsInChildren<MeshFilter>()) {
    const NavMeshModifier* modifier = ModifierOf(filter->gameObject());
    if (modifier && modifier->ignoreFromBuild) continue;
    const Mesh* mesh = filter->sharedMesh.get();
    if (!mesh) continue;
    const Transform* t = filter->transform();
    const int base = static_cast<int>(vertices.size());
    const int count = static_cast<int>(mesh->vertices().size());
    for (const Vector3& v : mesh->vertices()) vertices.push_back(t->TransformPoint(v));
    for (const int i : mesh->triangles()) indices.push_back(i >= 0 && i < count ? base + i : -1);
  }
  if (indices.empty() || cellSize <= 0) return;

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

  WalkableBakeSettings settings;
  settings.cellSize = cellSize;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  data_ = BakeWalkableSurface(vertices, indices, obstacles, settings);
  if (data_) instance_ = NavMesh::AddNavMeshData(data_);
}

void NavMeshSurface::RemoveData() {
  instance_.Remove();
  data_.reset();
}

}  // namespace lv::engine
