#pragma once
// Colliders: the volumes of an object that touches and rays meet, kept as records (shape, placement
// relative to the object, enabled and trigger flags). A trigger volume reports what enters and
// leaves it instead of blocking; a disabled collider takes part in nothing. The queries over them
// (rays, trigger enter and exit) are built on these records.
#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {
class Mesh;
}

namespace lv::engine {

class Collider : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  bool isTrigger = false;
  // Centre of the volume in the object's local space.
  Vector3 center;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;

 private:
  bool enabled_ = true;
};

// A box of `size` around `center`.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
 public:
  Vector3 size = Vector3::one();
};

// A capsule: a cylinder of `radius` along an axis (0 x, 1 y, 2 z) capped by half spheres, `height`
// long from end to end (never shorter than two radii).
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;
};

// A sphere of `radius` around `center`.
class SphereCollider : public Cloneable<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
};

// A triangle mesh in the object's local space: `triangles` holds three vertex indices per
// triangle; `uv` (one per vertex, or empty) gives the texture coordinate of a ray hit. `center`
// takes no part: the vertices are placed as they are. `convex` marks a mesh used as a closed
// volume (a trigger area); rays meet its triangles either way, and overlaps use its bounds.
class MeshCollider : public Cloneable<MeshCollider, Collider> {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector2> uv;
  bool convex = false;

  // Takes the mesh's geometry (vertices, triangles, texture coordinates) and keeps the mesh;
  // null empties the collider.
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
  const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }

 private:
  std::shared_ptr<const Mesh> sharedMesh_;
};

}  // namespace lv::engine
