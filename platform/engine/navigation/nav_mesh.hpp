#pragma once
// The navigation surface: walkable triangles that characters stand and walk on, and the queries
// over every surface in force (NavMesh): the nearest surface point within a distance, and a path
// (its corners) from a point on a surface to the point of that surface nearest a target.
//
// A surface is built once from triangles (or from a polygon outline, or from rectangles) and is
// immutable; it is put in force with NavMesh::AddNavMeshData, which gives a handle that takes it
// out again when it is dropped. Triangles that share an edge (the same two vertex positions) are
// connected; a path never leaves the connected part of the surface it starts on, so a target on
// another island, or off the surface, gives a partial path to the nearest reachable point.
//
// Paths are found by A* over the triangles and straightened by a funnel pass over the portals
// between them, in the horizontal (x, z) plane; the corners keep the height of the surface. Every
// query is deterministic: the same surfaces and arguments give the same result, bit for bit.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine {

// One immutable walkable surface.
class NavMeshData {
 public:
  // Triangles as vertex index triples (three per triangle). Vertices at exactly the same position
  // are merged; degenerate triangles (no area seen from above) and indices out of range are left
  // out with a warning. The winding of the input does not matter.
  NavMeshData(std::vector<Vector3> vertices, const std::vector<int>& triangleIndices);

  // A simple polygon (no self-crossing; either winding) in the horizontal plane at height y,
  // triangulated by ear clipping. Fewer than three points, or a polygon that cannot be cut into
  // ears, gives an empty surface with a warning.
  static std::shared_ptr<NavMeshData> FromPolygon(const std::vector<Vector2>& outlineXZ, float y = 0);
  // Axis-aligned rectangles in the horizontal plane at height y, each given as (min x, min z,
  // width, depth) and split into two triangles. Rectangles that share an edge exactly are joined;
  // a rectangle that only touches another along part of an edge is not (split it so they share).
  static std::shared_ptr<NavMeshData> FromRects(const std::vector<Rect>& rectsXZ, float y = 0);
  // The two triangles of each rectangle (as FromRects takes them, those without area left out),
  // appended to vertices and their index triples.
  static void AppendRects(const std::vector<Rect>& rectsXZ, float y, std::vector<Vector3>& vertices,
                          std::vector<int>& triangleIndices);

  int triangleCount() const { return static_cast<int>(tris_.size()); }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  // The three corner positions of triangle t (counter-clockwise seen from above).
  void GetTriangle(int t, Vector3& a, Vector3& b, Vector3& c) const;
  // Number of connected parts (islands) of the surface.
  int islandCount() const { return islands_; }
  // Walkable area seen from above.
  float Area() const;

  // --- Queries of this surface (NavMesh runs them over every surface in force). ---

  // The surface point nearest `point` within maxDistance (3D distance); ties go to the triangle
  // listed first. island >= 0 limits the search to that island. False when there is none.
  // Searched through a grid over the triangles' bounds seen from above, ring by ring outwards
  // from the point's cell until no nearer triangle can lie further out.
  bool FindNearest(Vector3 point, float maxDistance, Vector3& nearest, int& triangle, int island = -1) const;
  // The same query by visiting every triangle: the reference the grid search agrees with.
  bool FindNearestLinear(Vector3 point, float maxDistance, Vector3& nearest, int& triangle, int island = -1) const;
  // The island of a triangle.
  int IslandOf(int triangle) const { return tris_[static_cast<std::size_t>(triangle)].island; }
  // The corners of the shortest corridor path from `start` (on triangle startTri) to `end` (on
  // triangle endTri of the same island), both included.
  std::vector<Vector3> FindCorners(Vector3 start, int startTri, Vector3 end, int endTri) const;
  // Moves from `start` (on triangle startTri) towards `target` along the surface, sliding along
  // its outer edges: the reachable point nearest the target, and the triangle it lies on. Only the
  // horizontal part of the move counts; the result's height is the surface's.
  Vector3 MoveAlongSurface(Vector3 start, int startTri, Vector3 target, int& endTri) const;
  // Height of the surface above (x, z) on triangle t's plane.
  float HeightAt(int t, float x, float z) const;
  // True when (x, z) lies inside triangle t seen from above (edges included).
  bool ContainsXZ(int t, float x, float z) const;

 private:
  struct Tri {
    int v[3];
    int neighbour[3];  // across edge i (v[i] -> v[i+1]); -1 on the outline
    int island = -1;
    Vector3 min, max;  // bounding box
  };

  void Build(const std::vector<int>& indices);
  void BuildGrid();
  // Considers triangle t for the nearest point: keeps it when nearer than the best so far, or as
  // near and listed first.
  void Consider(int t, Vector3 point, int island, float& best, int& bestTri, Vector3& bestPoint) const;
  // Portal of the edge between triangles a and b, as seen walking from a into b.
  void Portal(int a, int b, Vector3& left, Vector3& right) const;
  Vector3 ClosestPointOnTriangle(int t, Vector3 p) const;

  std::vector<Vector3> vertices_;
  std::vector<Tri> tris_;
  int islands_ = 0;
  // A uniform grid in the horizontal plane: cell (i, j) covers x in gridMin_.x + [i, i + 1) *
  // cellSize_ and likewise z; it lists every triangle whose bounds overlap it.
  Vector2 gridMin_;
  float cellSize_ = 1;
  int gridW_ = 0, gridH_ = 0;
  std::vector<int> cellStart_;  // gridW_ * gridH_ + 1 offsets into cellTris_
  std::vector<int> cellTris_;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// The result of a path query, reusable between queries.
class NavMeshPath {
 public:
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  // The path's length along its corners.
  float Length() const;
};

struct NavMeshHit {
  Vector3 position;
  float distance = 0;
  bool hit = false;
};

class NavMeshDataInstance;

// The surfaces in force and the queries over them. Area masks are accepted for the callers' sake;
// every triangle belongs to the one walkable area, so any mask matches it.
class NavMesh {
 public:
  NavMesh() = delete;
  static constexpr int AllAreas = -1;

  // Puts a surface in force until the returned handle is dropped or removed.
  static NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data);
  // Takes every surface out of force (their handles then do nothing).
  static void RemoveAllNavMeshData();
  // The surfaces in force, oldest first.
  static std::vector<std::shared_ptr<const NavMeshData>> Surfaces();
  // Changes whenever a surface is added or removed.
  static std::uint64_t Version();
  // Whether the surface is still in force.
  static bool IsInForce(const NavMeshData* data);

  // The point of any surface in force nearest sourcePosition within maxDistance.
  static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
  // A path from source to the point of the source's surface (and island) nearest target. The
  // source is taken to the nearest surface point within PathSourceSnapDistance; with none the
  // path is invalid and the result false. The path is complete when the target lies on the
  // surface (within OnSurfaceTolerance), otherwise partial; its last corner is the reachable
  // surface point nearest the target.
  static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);

  // How far a path's source may lie from the surface.
  static constexpr float PathSourceSnapDistance = 1.0f;
  // How far from the surface a target still counts as on it (a complete path).
  static constexpr float OnSurfaceTolerance = 0.01f;

  // Finds the surface in force and triangle nearest `point` within maxDistance.
  static bool Locate(Vector3 point, float maxDistance, std::shared_ptr<const NavMeshData>& surface,
                     int& triangle, Vector3& nearest);
};

// Keeps one surface in force while it lives (move-only).
class NavMeshDataInstance {
 public:
  NavMeshDataInstance() = default;
  ~NavMeshDataInstance() { Remove(); }
  NavMeshDataInstance(NavMeshDataInstance&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  NavMeshDataInstance& operator=(NavMeshDataInstance&& other) noexcept;
  NavMeshDataInstance(const NavMeshDataInstance&) = delete;
  NavMeshDataInstance& operator=(const NavMeshDataInstance&) = delete;

  bool valid() const;
  // Takes the surface out of force now (nothing when already out).
  void Remove();

 private:
  friend class NavMesh;
  explicit NavMeshDataInstance(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

}  // namespace lv::engine
