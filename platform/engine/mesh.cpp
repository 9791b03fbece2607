/*
 * Fills a mesh with geometry, both constructors with data going through SetGeometry so that the
 * arrays, the change count and the bounds are renewed together.
 */
#include "engine/mesh.hpp"

#include <algorithm>

namespace lv::engine {

void Bounds::Encapsulate(Vector3 point) {
  // Both corners are read before the assignment below replaces the centre and extents they come
  // from.
  const Vector3 lo = min();
  const Vector3 hi = max();
  *this = MinMax(Vector3{std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
                 Vector3{std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
}

Mesh::Mesh(std::string name_, std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector2> uv)
    : name(std::move(name_)) {
  SetGeometry(std::move(vertices), std::move(triangles), std::move(uv));
}

void Mesh::SetGeometry(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector2> uv) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  uv_ = std::move(uv);
  ++changeCount_;
  bounds_ = Bounds();
  if (vertices_.empty()) return;
  // The box starts as a point on the first vertex; starting from the default one would stretch it
  // to take in that box's centre even when the mesh lies far away.
  bounds_ = Bounds(vertices_.front(), Vector3{0, 0, 0});
  for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

std::shared_ptr<Mesh> Mesh::Quad(std::string name, float x, float z, float width, float depth, float y) {
  std::vector<Vector3> vertices{{x, y, z}, {x, y, z + depth}, {x + width, y, z + depth}, {x + width, y, z}};
  std::vector<int> triangles{0, 1, 2, 0, 2, 3};
  std::vector<Vector2> uv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(triangles), std::move(uv));
}

}  // namespace lv::engine
