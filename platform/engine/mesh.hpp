#pragma once
// Mesh: triangles as data (vertex positions, three vertex indices per triangle, optional texture
// coordinates) with their local bounds, shared by the components that use it; MeshFilter names the
// mesh an object's MeshRenderer draws. Bounds is an axis-aligned box by centre and extents.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {

struct Bounds {
  Vector3 center;
  // Half the size on each axis.
  Vector3 extents;

  Bounds() = default;
  Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
  static Bounds MinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

  Vector3 size() const { return extents * 2.f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  // Grows the box to hold the point.
  void Encapsulate(Vector3 point);
};

class Mesh {
 public:
  Mesh() = default;
  Mesh(std::string name_, std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector2> uv = {});

  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  // Sets the vertices and triangles; the bounds follow.
  void SetGeometry(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector2> uv = {});
  // The box around the vertices (zero without vertices).
  const Bounds& bounds() const { return bounds_; }
  // Counts the changes of the geometry: whoever keeps what it built from the mesh (a renderer's
  // vertices) knows it still holds while this stays.
  long long changeCount() const { return changeCount_; }

  // A rectangle of width x depth in the horizontal plane at height y, its minimum corner at
  // (x, z): two triangles facing up.
  static std::shared_ptr<Mesh> Quad(std::string name, float x, float z, float width, float depth, float y = 0);

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector2> uv_;
  Bounds bounds_;
  long long changeCount_ = 0;
};

// The mesh an object's renderer draws.
class MeshFilter final : public Cloneable<MeshFilter, Component> {
 public:
  MeshFilter() = default;
  std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace lv::engine
