/*
 * Turns triangles into a walkable surface and answers nearest-point, path and sliding-move queries
 * on it. Construction merges equal vertices, winds each kept triangle counter-clockwise seen from
 * above, links neighbours, numbers connected islands and fills a lookup grid; the queries rely on
 * all of these. Surfaces in use sit in one registry shared by the static queries and the instance
 * handles, with a version number that rises when the set changes. A path request locates the
 * source on a surface, finds the nearest point to the target on the same island, then searches
 * triangles and pulls the route tight.
 */
#include "engine/navigation/nav_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <cstdint>
#include <cstring>
#include <queue>
#include <string>
#include <utility>

#include "engine/debug.hpp"

namespace lv::engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Twice the signed area of (a, b, c) in the horizontal plane, x and z taken as a plane's x and y:
// positive when c lies to the left of a -> b (counter-clockwise).
float Cross2(Vector3 a, Vector3 b, Vector3 c) {
  // Heights play no part, so turns, containment and areas are judged as seen from above. With a
  // (0,0), b (1,0) and c (0,1) as x,z the result is 1.
  return (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
}

bool SameXZ(Vector3 a, Vector3 b) { return a.x == b.x && a.z == b.z; }

// Squared horizontal distance from p to the segment a-b, and the segment parameter of the
// nearest point.
float DistPointSegmentSqrXZ(Vector3 p, Vector3 a, Vector3 b, float& t) {
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  const float len = dx * dx + dz * dz;
  // A segment of zero length has no direction to project on, so its first end is taken instead of
  // dividing by zero.
  t = len > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len : 0.f;
  t = Mathf::Clamp01(t);
  const float nx = a.x + t * dx - p.x;
  const float nz = a.z + t * dz - p.z;
  return nx * nx + nz * nz;
}

// Squared distance to an axis-aligned box, 0 inside it. No point of a triangle within the box can
// be nearer than this, which lets Consider skip triangles cheaply.
float DistanceSqrToBox(Vector3 p, Vector3 lo, Vector3 hi) {
  const float dx = p.x < lo.x ? lo.x - p.x : (p.x > hi.x ? p.x - hi.x : 0.f);
  const float dy = p.y < lo.y ? lo.y - p.y : (p.y > hi.y ? p.y - hi.y : 0.f);
  const float dz = p.z < lo.z ? lo.z - p.z : (p.z > hi.z ? p.z - hi.z : 0.f);
  return dx * dx + dy * dy + dz * dz;
}

struct Registered {
  std::uint64_t id;
  std::shared_ptr<const NavMeshData> data;
};

// The list is built on the first call, so a surface registered during static initialization
// elsewhere still finds it ready. Entries stay in the order they were added.
std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}
// Ids start at 1 because a handle holding 0 counts as empty, and they are not handed out again
// after a removal, so an old handle cannot match a later surface.
std::uint64_t g_nextId = 1;
std::uint64_t g_version = 0;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

namespace {

// A position's coordinates as bits, 0 and -0 alike, so that positions equal as numbers compare
// equal; a position with a NaN coordinate equals no other.
std::uint32_t PositionBits(float f) {
  // -0 compares equal to 0 but has its sign bit set; the assignment leaves plain 0 for both.
  if (f == 0.f) f = 0.f;
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

NavMeshData::NavMeshData(std::vector<Vector3> vertices, const std::vector<int>& triangleIndices) {
  // Merge vertices at exactly the same position so that triangles built apart still connect. The
  // vertices sorted by position put each position's copies side by side, the first given first;
  // the merged vertices keep the order of their first copies.
  struct Keyed {
    std::uint32_t x, y, z;
    std::uint32_t at;
    // Comparing bits as unsigned numbers does not sort negative coordinates by value, which does
    // not matter: only equal positions have to end up side by side. The index as last key puts the
    // earliest copy first.
    bool operator<(const Keyed& o) const {
      if (x != o.x) return x < o.x;
      if (y != o.y) return y < o.y;
      if (z != o.z) return z < o.z;
      return at < o.at;
    }
  };
  std::vector<Keyed> keyed;
  keyed.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vector3 v = vertices[i];
    // A vertex with a NaN coordinate stays out of the sort and so keeps itself as its first copy,
    // unmerged.
    if (std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) continue;
    keyed.push_back({PositionBits(v.x), PositionBits(v.y), PositionBits(v.z), static_cast<std::uint32_t>(i)});
  }
  std::sort(keyed.begin(), keyed.end());
  // first[i]: the first copy of vertex i's position (i itself when it is the first).
  std::vector<std::uint32_t> first(vertices.size());
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint32_t>(i);
  for (std::size_t k = 1; k < keyed.size(); ++k) {
    const Keyed& a = keyed[k - 1];
    const Keyed& b = keyed[k];
    // The first copy is handed down the run: for copies at 2, 5 and 9, first[5] becomes 2, then
    // first[9] takes first[5], also 2.
    if (a.x == b.x && a.y == b.y && a.z == b.z) first[b.at] = first[a.at];
  }
  // Maps given indices to merged ones. A first copy comes before its repeats, so its entry is
  // filled when they need it: positions A, B, A, C give first 0, 1, 0, 3, remap 0, 1, 0, 2 and the
  // vertices A, B, C.
  std::vector<int> remap(vertices.size(), -1);
  vertices_.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (first[i] == i) {
      remap[i] = static_cast<int>(vertices_.size());
      vertices_.push_back(vertices[i]);
    } else {
      remap[i] = remap[first[i]];
    }
  }
  std::vector<int> indices;
  indices.reserve(triangleIndices.size());
  bool badIndex = false;
  // Whole triples only: with 7 indices the loop takes those at 0 and 3 and leaves the seventh.
  for (std::size_t i = 0; i + 2 < triangleIndices.size(); i += 3) {
    int t[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      const int raw = triangleIndices[i + static_cast<std::size_t>(k)];
      // The range is that of the vertices as given, before merging, since the caller's indices
      // refer to those.
      if (raw < 0 || static_cast<std::size_t>(raw) >= remap.size()) {
        ok = false;
        break;
      }
      t[k] = remap[static_cast<std::size_t>(raw)];
    }
    if (!ok) {
      badIndex = true;
      continue;
    }
    indices.insert(indices.end(), {t[0], t[1], t[2]});
  }
  if (badIndex) Debug::LogWarning("Navigation surface: triangles with a vertex index out of range were left out");
  if (triangleIndices.size() % 3 != 0) {
    Debug::LogWarning("Navigation surface: the index count is not a multiple of three; the rest was left out");
  }
  Build(indices);
}

// Takes indices into the merged vertices_, already checked for range. The steps depend on their
// order: winding is settled before edges are numbered, links before islands, and triangles are all
// in place before the grid stores their indices.
void NavMeshData::Build(const std::vector<int>& indices) {
  int degenerate = 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Tri t{};
    t.v[0] = indices[i];
    t.v[1] = indices[i + 1];
    t.v[2] = indices[i + 2];
    const float area = Cross2(vertices_[static_cast<std::size_t>(t.v[0])], vertices_[static_cast<std::size_t>(t.v[1])],
                              vertices_[static_cast<std::size_t>(t.v[2])]);
    // Area is measured from above, so an upright triangle is dropped as well as a sliver. Merging
    // can also have made two corners the same vertex.
    if (std::fabs(area) <= 1e-12f || t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2]) {
      ++degenerate;
      continue;
    }
    // Swapping two corners reverses a clockwise triangle. ContainsXZ, Portal and the path's left
    // and right all assume the counter-clockwise order.
    if (area < 0) std::swap(t.v[1], t.v[2]);
    t.neighbour[0] = t.neighbour[1] = t.neighbour[2] = -1;
    t.min = t.max = vertices_[static_cast<std::size_t>(t.v[0])];
    for (int k = 1; k < 3; ++k) {
      const Vector3 p = vertices_[static_cast<std::size_t>(t.v[k])];
      t.min = {std::min(t.min.x, p.x), std::min(t.min.y, p.y), std::min(t.min.z, p.z)};
      t.max = {std::max(t.max.x, p.x), std::max(t.max.y, p.y), std::max(t.max.z, p.z)};
    }
    tris_.push_back(t);
  }
  if (degenerate > 0) {
    Debug::LogWarning("Navigation surface: " + std::to_string(degenerate) +
                      " triangles without area were left out");
  }
  // Connect triangles across shared edges: every edge keyed by its two vertices (the lower first)
  // and sorted, so that the sides of one edge lie together in the order they were given. The
  // first two join; an edge shared by more triangles joins only those.
  struct Side {
    // Both triangles see a shared edge in opposite directions, yet 7 -> 3 and 3 -> 7 give the same
    // key, with 3 in the upper half and 7 in the lower.
    std::uint64_t key;
    // Edge 2 of triangle 4 is slot 14, and 14 / 3 and 14 % 3 give the two back.
    int slot;  // triangle * 3 + edge
    bool operator<(const Side& o) const { return key != o.key ? key < o.key : slot < o.slot; }
  };
  std::vector<Side> sides;
  sides.reserve(tris_.size() * 3);
  for (int t = 0; t < static_cast<int>(tris_.size()); ++t) {
    for (int e = 0; e < 3; ++e) {
      const int a = tris_[static_cast<std::size_t>(t)].v[e];
      const int b = tris_[static_cast<std::size_t>(t)].v[(e + 1) % 3];
      const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(a, b))) << 32) |
                                static_cast<std::uint32_t>(std::max(a, b));
      sides.push_back({key, t * 3 + e});
    }
  }
  std::sort(sides.begin(), sides.end());
  bool nonManifold = false;
  for (std::size_t k = 0; k < sides.size();) {
    std::size_t end = k + 1;
    while (end < sides.size() && sides[end].key == sides[k].key) ++end;
    // A key that occurs once is an outline edge; its neighbour stays -1, which the searches read
    // as a wall.
    if (end - k >= 2) {
      const int t = sides[k + 1].slot / 3, e = sides[k + 1].slot % 3;
      const int other = sides[k].slot / 3, otherEdge = sides[k].slot % 3;
      tris_[static_cast<std::size_t>(t)].neighbour[e] = other;
      tris_[static_cast<std::size_t>(other)].neighbour[otherEdge] = t;
      if (end - k > 2) nonManifold = true;
    }
    k = end;
  }
  if (nonManifold) Debug::LogWarning("Navigation surface: an edge shared by more than two triangles joins only the first two");
  // Islands.
  for (int t = 0; t < static_cast<int>(tris_.size()); ++t) {
    if (tris_[static_cast<std::size_t>(t)].island >= 0) continue;
    // Flood fill with an explicit stack, so a large surface cannot exhaust the call stack. A
    // triangle gets its number when it is pushed, not when it is popped, so it is pushed once.
    std::vector<int> stack{t};
    tris_[static_cast<std::size_t>(t)].island = islands_;
    while (!stack.empty()) {
      const int cur = stack.back();
      stack.pop_back();
      for (int nb : tris_[static_cast<std::size_t>(cur)].neighbour) {
        if (nb < 0 || tris_[static_cast<std::size_t>(nb)].island >= 0) continue;
        tris_[static_cast<std::size_t>(nb)].island = islands_;
        stack.push_back(nb);
      }
    }
    ++islands_;
  }
  BuildGrid();
}

// The second coordinate of an outline point becomes z. Either winding is accepted, and an outline
// that cannot be used gives an empty surface with a warning, not a null pointer.
std::shared_ptr<NavMeshData> NavMeshData::FromPolygon(const std::vector<Vector2>& outlineXZ, float y) {
  std::vector<Vector3> pts;
  for (Vector2 p : outlineXZ) {
    const Vector3 v{p.x, y, p.y};
    if (!pts.empty() && SameXZ(pts.back(), v)) continue;
    pts.push_back(v);
  }
  // An outline closed by repeating its first point loses the repeat. One removal is enough,
  // because the loop above left no equal points next to each other.
  if (pts.size() > 1 && SameXZ(pts.front(), pts.back())) pts.pop_back();
  if (pts.size() < 3) {
    Debug::LogWarning("Navigation surface: a polygon needs three points; the surface is empty");
    return std::make_shared<NavMeshData>(std::vector<Vector3>{}, std::vector<int>{});
  }
  // The sum is twice the signed area, and only its sign is used. The square (0,0), (1,0), (1,1),
  // (0,1) sums to 2, so it is counter-clockwise already; a negative sum reverses the ring, so that
  // a positive turn below means a convex corner.
  float area = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vector3 a = pts[i];
    const Vector3 b = pts[(i + 1) % pts.size()];
    area += a.x * b.z - b.x * a.z;
  }
  std::vector<int> ring(pts.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  if (area < 0) std::reverse(ring.begin(), ring.end());
  std::vector<int> indices;
  // Ear clipping: cut a convex corner whose triangle holds no other outline point, until three
  // points are left.
  while (ring.size() > 3) {
    bool cut = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      const int ia = ring[(i + n - 1) % n];
      const int ib = ring[i];
      const int ic = ring[(i + 1) % n];
      const Vector3 a = pts[static_cast<std::size_t>(ia)];
      const Vector3 b = pts[static_cast<std::size_t>(ib)];
      const Vector3 c = pts[static_cast<std::size_t>(ic)];
      const float turn = Cross2(a, b, c);
      if (turn < 0) continue;  // reflex corner
      if (turn == 0) {
        // A straight corner is no corner: drop the point.
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        cut = true;
        break;
      }
      bool inside = false;
      for (int other : ring) {
        if (other == ia || other == ib || other == ic) continue;
        const Vector3 p = pts[static_cast<std::size_t>(other)];
        // An outline may pass through the same position twice, as when a slit leads to a hole.
        // Such a copy of a corner must not block the ear; other points on the triangle's border do
        // block it.
        if (SameXZ(p, a) || SameXZ(p, b) || SameXZ(p, c)) continue;
        if (Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      indices.insert(indices.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    // A full round without a cut would repeat for ever, since the ring has not changed.
    if (!cut) {
      Debug::LogWarning("Navigation surface: the polygon cannot be triangulated (does it cross itself?); the surface is empty");
      return std::make_shared<NavMeshData>(std::vector<Vector3>{}, std::vector<int>{});
    }
  }
  indices.insert(indices.end(), {ring[0], ring[1], ring[2]});
  return std::make_shared<NavMeshData>(std::move(pts), indices);
}

// Rectangles connect only along an edge whose two corners they share. One spanning x 0 to 2 and z
// 0 to 1 joins one spanning x 2 to 4 with the same z range, but not one with z 0 to 3, which
// merely touches it.
std::shared_ptr<NavMeshData> NavMeshData::FromRects(const std::vector<Rect>& rectsXZ, float y) {
  std::vector<Vector3> verts;
  std::vector<int> indices;
  AppendRects(rectsXZ, y, verts, indices);
  return std::make_shared<NavMeshData>(std::move(verts), indices);
}

void NavMeshData::AppendRects(const std::vector<Rect>& rectsXZ, float y, std::vector<Vector3>& verts,
                              std::vector<int>& indices) {
  for (const Rect& r : rectsXZ) {
    // Without width or depth the rectangle would yield only triangles that Build drops with a
    // warning.
    if (r.width == 0 || r.height == 0) continue;
    // Indices count from what the arrays already hold, so calls can add to the same pair, for
    // instance at different heights. With 8 vertices present the new triangles are 8, 9, 10 and 8,
    // 10, 11.
    const int base = static_cast<int>(verts.size());
    verts.emplace_back(r.xMin(), y, r.yMin());
    verts.emplace_back(r.xMax(), y, r.yMin());
    verts.emplace_back(r.xMax(), y, r.yMax());
    verts.emplace_back(r.xMin(), y, r.yMax());
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// The index is not checked; it must be from 0 to triangleCount() - 1.
void NavMeshData::GetTriangle(int t, Vector3& a, Vector3& b, Vector3& c) const {
  const Tri& tri = tris_[static_cast<std::size_t>(t)];
  a = vertices_[static_cast<std::size_t>(tri.v[0])];
  b = vertices_[static_cast<std::size_t>(tri.v[1])];
  c = vertices_[static_cast<std::size_t>(tri.v[2])];
}

// The area covered as seen from above: a slope counts by its footprint. Cross2 gives twice the
// area, hence the half, and the common winding keeps the terms from cancelling.
float NavMeshData::Area() const {
  float sum = 0;
  for (int t = 0; t < triangleCount(); ++t) {
    Vector3 a, b, c;
    GetTriangle(t, a, b, c);
    sum += Cross2(a, b, c) * 0.5f;
  }
  return sum;
}

// ---------------------------------------------------------------------------------------------
// Queries of one surface

bool NavMeshData::ContainsXZ(int t, float x, float z) const {
  Vector3 a, b, c;
  GetTriangle(t, a, b, c);
  const Vector3 p{x, 0, z};
  // Border points count as inside, so a point on a shared edge belongs to both triangles and no
  // gap opens between them.
  return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

float NavMeshData::HeightAt(int t, float x, float z) const {
  Vector3 a, b, c;
  GetTriangle(t, a, b, c);
  const float area = Cross2(a, b, c);
  if (area == 0) return a.y;
  const Vector3 p{x, 0, z};
  // Each corner weighs as much as the part of the area opposite it. For corners (0,0), (2,0),
  // (0,2) at heights 0, 2, 4 and the point (0.5,1), area is 4, the weights are 0.25, 0.25 and 0.5,
  // and the height is 2.5. Outside the triangle the same formula continues its plane.
  const float wa = Cross2(b, c, p) / area;
  const float wb = Cross2(c, a, p) / area;
  const float wc = 1.f - wa - wb;
  return wa * a.y + wb * b.y + wc * c.y;
}

Vector3 NavMeshData::ClosestPointOnTriangle(int t, Vector3 p) const {
  // The nearest point of a triangle by its Voronoi regions: a corner, an edge or the face.
  Vector3 a, b, c;
  GetTriangle(t, a, b, c);
  // Distance here is in space, height included, unlike the tests from above. The dot products
  // place p against the corners and edges; the order of the tests matters, because the face case
  // at the end assumes that all the others have failed.
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from a to
  // b. The other two edges work the same way.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// A triangle's bounds are compared with the best distance so far with a little slack, so that a
// rounding difference between the bounds' distance and the nearest point's never drops a
// triangle: both searches then pick the least (distance, index) of the same candidates.
constexpr float kPruneSlack = 1.0001f;

// Offers one triangle to a search. best is a squared distance that starts as the search limit and
// shrinks, so later calls reject more by their bounds alone. A negative island admits every
// triangle.
void NavMeshData::Consider(int t, Vector3 point, int island, float& best, int& bestTri, Vector3& bestPoint) const {
  const Tri& tri = tris_[static_cast<std::size_t>(t)];
  if (island >= 0 && tri.island != island) return;
  // The small constant keeps some slack when best is 0, where the factor alone would give none.
  if (DistanceSqrToBox(point, tri.min, tri.max) > best * kPruneSlack + 1e-12f) return;
  const Vector3 q = ClosestPointOnTriangle(t, point);
  const float d = (q - point).sqrMagnitude();
  // The first find may lie exactly at the limit. After that, equal distances go to the lower
  // index, so neither the order of the visits nor meeting a triangle twice changes the result.
  if (bestTri < 0 ? d <= best : (d < best || (d == best && t < bestTri))) {
    best = d;
    bestTri = t;
    bestPoint = q;
  }
}

// Tests every triangle without the grid. The outputs are written only on success.
bool NavMeshData::FindNearestLinear(Vector3 point, float maxDistance, Vector3& nearest, int& triangle,
                                    int island) const {
  // Squaring would turn a limit of -2 into a reach of 2, so a negative limit is marked and refused
  // first.
  float best = maxDistance < 0 ? -1.f : (std::isinf(maxDistance) ? kInf : maxDistance * maxDistance);
  if (best < 0) return false;
  int bestTri = -1;
  Vector3 bestPoint;
  for (int t = 0; t < triangleCount(); ++t) Consider(t, point, island, best, bestTri, bestPoint);
  if (bestTri < 0) return false;
  nearest = bestPoint;
  triangle = bestTri;
  return true;
}

// Lists, cell by cell, the triangles whose bounds overlap it, all in one array: those of cell c
// run from cellStart_[c] up to but not including cellStart_[c + 1].
void NavMeshData::BuildGrid() {
  if (tris_.empty()) return;
  Vector2 lo{kInf, kInf}, hi{-kInf, -kInf};
  for (const Tri& t : tris_) {
    lo = {std::min(lo.x, t.min.x), std::min(lo.y, t.min.z)};
    hi = {std::max(hi.x, t.max.x), std::max(hi.y, t.max.z)};
  }
  // About one triangle per cell, at most 256 cells a side.
  const float w = std::max(hi.x - lo.x, 1e-3f), h = std::max(hi.y - lo.y, 1e-3f);
  // For 100 triangles over 100 x 4 the first term is sqrt(400 / 100) = 2 and the second about
  // 0.39, so cells are 2 wide and the grid is 51 x 3. On a long, finely divided strip the second
  // term takes over and limits the number of cells.
  cellSize_ = std::max(std::sqrt(w * h / static_cast<float>(tris_.size())), std::max(w, h) / 256.f);
  gridMin_ = lo;
  gridW_ = std::clamp(static_cast<int>(w / cellSize_) + 1, 1, 257);
  gridH_ = std::clamp(static_cast<int>(h / cellSize_) + 1, 1, 257);
  auto cellOf = [&](float v, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / cellSize_)), 0, count - 1);
  };
  std::vector<int> counts(static_cast<std::size_t>(gridW_ * gridH_) + 1, 0);
  // The first pass counts entries per cell, the second writes them. Going through the triangles in
  // order also leaves each cell's list ascending.
  for (int pass = 0; pass < 2; ++pass) {
    for (int t = 0; t < triangleCount(); ++t) {
      const Tri& tri = tris_[static_cast<std::size_t>(t)];
      const int i0 = cellOf(tri.min.x, gridMin_.x, gridW_), i1 = cellOf(tri.max.x, gridMin_.x, gridW_);
      const int j0 = cellOf(tri.min.z, gridMin_.y, gridH_), j1 = cellOf(tri.max.z, gridMin_.y, gridH_);
      for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
          const auto cell =
              static_cast<std::size_t>(j) * static_cast<std::size_t>(gridW_) + static_cast<std::size_t>(i);
          if (pass == 0) ++counts[cell + 1];
          else
            cellTris_[static_cast<std::size_t>(cellStart_[cell]) + static_cast<std::size_t>(counts[cell]++)] = t;
        }
      }
    }
    if (pass == 0) {
      // Counts sit one place late so that running sums become starts: cells with 2, 0 and 3
      // triangles have counts 0, 2, 0, 3 and starts 0, 2, 2, 5, the last being the total.
      cellStart_.assign(counts.size(), 0);
      for (std::size_t c = 1; c < counts.size(); ++c) cellStart_[c] = cellStart_[c - 1] + counts[c];
      cellTris_.assign(static_cast<std::size_t>(cellStart_.back()), 0);
      // The second pass uses counts again, now as the number of entries already written to each
      // cell, so it must begin at zero.
      std::fill(counts.begin(), counts.end(), 0);
    }
  }
}

// Gives the same answer as FindNearestLinear, but visits cells in square rings around the point
// and stops once nothing farther out can win.
bool NavMeshData::FindNearest(Vector3 point, float maxDistance, Vector3& nearest, int& triangle, int island) const {
  if (gridW_ == 0 || !std::isfinite(point.x) || !std::isfinite(point.z)) {
    return FindNearestLinear(point, maxDistance, nearest, triangle, island);
  }
  float best = maxDistance < 0 ? -1.f : (std::isinf(maxDistance) ? kInf : maxDistance * maxDistance);
  if (best < 0) return false;
  int bestTri = -1;
  Vector3 bestPoint;
  // The point's cell, or the nearest cell when the point lies outside the grid.
  const float fx = std::floor((point.x - gridMin_.x) / cellSize_);
  const float fz = std::floor((point.z - gridMin_.y) / cellSize_);
  // Clamped while still a float: converting a value beyond the range of int is undefined, and a
  // finite point can lie that far off.
  const int ci = static_cast<int>(std::clamp(fx, 0.f, static_cast<float>(gridW_ - 1)));
  const int cj = static_cast<int>(std::clamp(fz, 0.f, static_cast<float>(gridH_ - 1)));
  auto visit = [&](int i, int j) {
    const auto cell = static_cast<std::size_t>(j) * static_cast<std::size_t>(gridW_) + static_cast<std::size_t>(i);
    for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
      Consider(cellTris_[static_cast<std::size_t>(k)], point, island, best, bestTri, bestPoint);
    }
  };
  for (int r = 0;; ++r) {
    const int i0 = ci - r, i1 = ci + r, j0 = cj - r, j1 = cj + r;
    for (int i = std::max(i0, 0); i <= std::min(i1, gridW_ - 1); ++i) {
      // Top and bottom rows of the ring, corners included; the columns below leave those rows out.
      // The inequality tests keep ring 0, a single cell, from being visited twice.
      if (j0 >= 0) visit(i, j0);
      if (j1 < gridH_ && j1 != j0) visit(i, j1);
    }
    for (int j = std::max(j0 + 1, 0); j <= std::min(j1 - 1, gridH_ - 1); ++j) {
      if (i0 >= 0) visit(i0, j);
      if (i1 < gridW_ && i1 != i0) visit(i1, j);
    }
    // Every cell outside the rings so far lies beyond one of the block's open sides; a triangle
    // met only there overlaps such a cell, so its bounds are at least that far away seen from
    // above. Sides at the grid's edge have nothing beyond them.
    float reach = kInf;
    // With cells of 2 from origin 0 and the point at x 5, ring 0 reaches 1 to either side and ring
    // 1 reaches 3. A triangle found at squared distance 2.25 does not stop the search after ring 0
    // (1 < 2.25) but does after ring 1 (9 > 2.25), if z reaches as far.
    if (i0 > 0) reach = std::min(reach, point.x - (gridMin_.x + static_cast<float>(i0) * cellSize_));
    if (i1 < gridW_ - 1) reach = std::min(reach, gridMin_.x + static_cast<float>(i1 + 1) * cellSize_ - point.x);
    if (j0 > 0) reach = std::min(reach, point.z - (gridMin_.y + static_cast<float>(j0) * cellSize_));
    if (j1 < gridH_ - 1) reach = std::min(reach, gridMin_.y + static_cast<float>(j1 + 1) * cellSize_ - point.z);
    if (std::isinf(reach)) break;
    // Less the rounding of the cell edges at these coordinates.
    reach -= 1e-5f * (std::fabs(point.x) + std::fabs(point.z) + std::fabs(gridMin_.x) + std::fabs(gridMin_.y) +
                      cellSize_ * static_cast<float>(gridW_ + gridH_));
    // A negative reach would turn into a false distance when squared and could end the search too
    // early.
    reach = std::max(reach, 0.f);
    if (reach * reach > best * kPruneSlack) break;
  }
  if (bestTri < 0) return false;
  nearest = bestPoint;
  triangle = bestTri;
  return true;
}

void NavMeshData::Portal(int a, int b, Vector3& left, Vector3& right) const {
  const Tri& tri = tris_[static_cast<std::size_t>(a)];
  for (int e = 0; e < 3; ++e) {
    if (tri.neighbour[e] != b) continue;
    // The triangle lies to the left of its edge v[e] -> v[e+1]; walking out across it, v[e+1] is
    // on the walker's left.
    right = vertices_[static_cast<std::size_t>(tri.v[e])];
    left = vertices_[static_cast<std::size_t>(tri.v[(e + 1) % 3])];
    return;
  }
  // Reached when b is no neighbour of a. FindCorners asks only about triangles that follow each
  // other in its corridor, which are linked.
  left = right = vertices_[static_cast<std::size_t>(tri.v[0])];
}

std::vector<Vector3> NavMeshData::FindCorners(Vector3 start, int startTri, Vector3 end, int endTri) const {
  // A triangle is convex, so the straight line between two of its points stays inside.
  if (startTri == endTri) return {start, end};
  // A* over triangles; a triangle is entered at the middle of the edge crossed.
  const std::size_t n = tris_.size();
  std::vector<float> g(n, kInf);
  std::vector<int> parent(n, -1);
  std::vector<Vector3> entry(n);
  std::vector<char> closed(n, 0);
  using Item = std::pair<float, int>;
  // The smallest cost plus estimate comes out first. A triangle is pushed again when a cheaper way
  // in turns up, and the outdated entry is skipped by the closed test when it surfaces.
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  g[static_cast<std::size_t>(startTri)] = 0;
  entry[static_cast<std::size_t>(startTri)] = start;
  open.push({0.f, startTri});
  bool found = false;
  while (!open.empty()) {
    const int cur = open.top().second;
    open.pop();
    if (closed[static_cast<std::size_t>(cur)]) continue;
    closed[static_cast<std::size_t>(cur)] = 1;
    if (cur == endTri) {
      found = true;
      break;
    }
    const Tri& tri = tris_[static_cast<std::size_t>(cur)];
    for (int e = 0; e < 3; ++e) {
      const int nb = tri.neighbour[e];
      if (nb < 0 || closed[static_cast<std::size_t>(nb)]) continue;
      const Vector3 mid = (vertices_[static_cast<std::size_t>(tri.v[e])] +
                           vertices_[static_cast<std::size_t>(tri.v[(e + 1) % 3])]) *
                          0.5f;
      float cost = g[static_cast<std::size_t>(cur)] + Vector3::Distance(entry[static_cast<std::size_t>(cur)], mid);
      float heuristic = Vector3::Distance(mid, end);
      // The last leg is known exactly, so it moves from the estimate into the cost, and ways into
      // the end triangle compete by whole length: entering at 5 with 2 to go counts 7 and loses to
      // entering at 6 with 0.5 to go.
      if (nb == endTri) {
        cost += heuristic;
        heuristic = 0;
      }
      if (cost < g[static_cast<std::size_t>(nb)]) {
        g[static_cast<std::size_t>(nb)] = cost;
        parent[static_cast<std::size_t>(nb)] = cur;
        entry[static_cast<std::size_t>(nb)] = mid;
        open.push({cost + heuristic, nb});
      }
    }
  }
  // Without a link between the two triangles a single point is returned, which CalculatePath takes
  // as failure.
  if (!found) return {start};
  std::vector<int> corridor;
  // The start triangle is closed first and so never gets a parent; its -1 ends the walk back.
  for (int t = endTri; t >= 0; t = parent[static_cast<std::size_t>(t)]) corridor.push_back(t);
  std::reverse(corridor.begin(), corridor.end());

  // Portals: the start, each crossed edge (left, right), the end.
  std::vector<std::pair<Vector3, Vector3>> portals;
  portals.reserve(corridor.size() + 1);
  portals.emplace_back(start, start);
  for (std::size_t i = 0; i + 1 < corridor.size(); ++i) {
    Vector3 left, right;
    Portal(corridor[i], corridor[i + 1], left, right);
    portals.emplace_back(left, right);
  }
  // An end portal without width makes the funnel close on the target, so a last corner still in
  // the way is found.
  portals.emplace_back(end, end);

  // Funnel pass: keep the apex and the two sides of the funnel; a portal that narrows a side
  // moves it, one that crosses the other side makes that side's point a corner and the new apex.
  std::vector<Vector3> corners{start};
  Vector3 apex = start, left = start, right = start;
  std::size_t leftIndex = 0, rightIndex = 0;
  // A side crossed the other: that side's point becomes a corner and the apex, and the scan goes on
  // from its portal.
  auto restartFrom = [&](Vector3 point, std::size_t index) {
    corners.push_back(point);
    apex = left = right = point;
    leftIndex = rightIndex = index;
    // The loop's own increment follows, so the scan resumes at the portal after the one that gave
    // the corner, even if later ones were already looked at.
    return index;
  };
  for (std::size_t i = 1; i < portals.size(); ++i) {
    const Vector3 pl = portals[i].first;
    const Vector3 pr = portals[i].second;
    // Right side.
    if (Cross2(apex, right, pr) >= 0) {
      // Here pr does not widen the funnel. It is accepted while that side still sits on the apex
      // or pr stays right of the left side; otherwise the path must bend around the left point.
      if (!(SameXZ(apex, right) || Cross2(apex, left, pr) < 0)) {
        i = restartFrom(left, leftIndex);
        continue;
      }
      right = pr;
      rightIndex = i;
    }
    // Left side.
    if (Cross2(apex, left, pl) <= 0) {
      // Mirror of the right side. From apex (0,0) with left (-1,2) and right (1,2), a portal with
      // left (2.5,4) and right (3,4) leaves the right side alone, as it would widen it; its left
      // point lies beyond the right side (cross -1), so (1,2) becomes a corner.
      if (!(SameXZ(apex, left) || Cross2(apex, right, pl) > 0)) {
        i = restartFrom(right, rightIndex);
        continue;
      }
      left = pl;
      leftIndex = i;
    }
  }
  corners.push_back(end);
  // Drop repeated points (a corner at the start or the end); a path keeps two corners at least.
  std::vector<Vector3> out;
  out.reserve(corners.size());
  for (const Vector3& c : corners) {
    // Height is compared too, so points one above the other both stay.
    if (!out.empty() && SameXZ(out.back(), c) && out.back().y == c.y) continue;
    out.push_back(c);
  }
  if (out.size() == 1) out.push_back(end);
  return out;
}

Vector3 NavMeshData::MoveAlongSurface(Vector3 start, int startTri, Vector3 target, int& endTri) const {
  // Search the triangles near the move (those whose crossing edges touch the circle around the
  // move's middle) for the target; failing that, the outline point nearest it.
  endTri = startTri;
  // The usual short step ends in the same triangle and needs no search.
  if (ContainsXZ(startTri, target.x, target.z)) return {target.x, HeightAt(startTri, target.x, target.z), target.z};
  const Vector3 centre{(start.x + target.x) * 0.5f, 0, (start.z + target.z) * 0.5f};
  const float dx = target.x - start.x, dz = target.z - start.z;
  // The small addition keeps edges that pass through the start within the circle despite rounding,
  // even when the move is tiny.
  const float radius = std::sqrt(dx * dx + dz * dz) * 0.5f + 0.001f;
  const float radiusSqr = radius * radius;

  // Serves as work list and as record of visited triangles, so entries are never removed. The loop
  // goes by index because push_back may move the storage.
  std::vector<int> queue{startTri};
  float bestDist = kInf;
  Vector3 best{start.x, HeightAt(startTri, start.x, start.z), start.z};
  int bestTri = startTri;
  for (std::size_t qi = 0; qi < queue.size(); ++qi) {
    const int cur = queue[qi];
    if (ContainsXZ(cur, target.x, target.z)) {
      endTri = cur;
      return {target.x, HeightAt(cur, target.x, target.z), target.z};
    }
    const Tri& tri = tris_[static_cast<std::size_t>(cur)];
    for (int e = 0; e < 3; ++e) {
      const Vector3 a = vertices_[static_cast<std::size_t>(tri.v[e])];
      const Vector3 b = vertices_[static_cast<std::size_t>(tri.v[(e + 1) % 3])];
      const int nb = tri.neighbour[e];
      float t = 0;
      if (nb < 0) {
        // Stopping at the outline point nearest the target makes a blocked move slide: from (0,0)
        // towards (1,2), with a wall along z = 1, it ends at (1,1).
        const float d = DistPointSegmentSqrXZ(target, a, b, t);
        if (d < bestDist) {
          bestDist = d;
          const float x = a.x + (b.x - a.x) * t;
          const float z = a.z + (b.z - a.z) * t;
          best = {x, HeightAt(cur, x, z), z};
          bestTri = cur;
        }
        continue;
      }
      if (std::find(queue.begin(), queue.end(), nb) != queue.end()) continue;
      // Crossing only edges near the move keeps it from reaching the target by a long way round,
      // such as behind a wall.
      if (DistPointSegmentSqrXZ(centre, a, b, t) > radiusSqr) continue;
      queue.push_back(nb);
    }
  }
  endTri = bestTri;
  return best;
}

// Measured in space, climbs included; 0 with fewer than two corners.
float NavMeshPath::Length() const {
  float sum = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
  return sum;
}

// ---------------------------------------------------------------------------------------------
// The surfaces in force

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<const NavMeshData> data) {
  // Nothing is registered for a null pointer, so the other functions can use each entry's data
  // without testing it.
  if (!data) return {};
  const std::uint64_t id = g_nextId++;
  Registry().push_back({id, std::move(data)});
  ++g_version;
  return NavMeshDataInstance(id);
}

// Handles given out earlier keep their ids, but valid() no longer finds them and their Remove()
// changes nothing.
void NavMesh::RemoveAllNavMeshData() {
  if (Registry().empty()) return;
  Registry().clear();
  ++g_version;
}

// The copied pointers keep the surfaces alive for the caller even if they are removed meanwhile.
std::vector<std::shared_ptr<const NavMeshData>> NavMesh::Surfaces() {
  std::vector<std::shared_ptr<const NavMeshData>> out;
  for (const auto& r : Registry()) out.push_back(r.data);
  return out;
}

std::uint64_t NavMesh::Version() { return g_version; }

bool NavMesh::IsInForce(const NavMeshData* data) {
  for (const auto& r : Registry()) {
    if (r.data.get() == data) return true;
  }
  return false;
}

// Asks each registered surface for its nearest point and keeps the closest. On a tie the surface
// added first wins, and the outputs stay untouched when none is within maxDistance.
bool NavMesh::Locate(Vector3 point, float maxDistance, std::shared_ptr<const NavMeshData>& surface, int& triangle,
                     Vector3& nearest) {
  float best = kInf;
  bool found = false;
  for (const auto& r : Registry()) {
    Vector3 q;
    int t = -1;
    if (!r.data->FindNearest(point, maxDistance, q, t)) continue;
    const float d = (q - point).sqrMagnitude();
    if (!found || d < best) {
      found = true;
      best = d;
      surface = r.data;
      triangle = t;
      nearest = q;
    }
  }
  return found;
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  // Cleared first, so a failed call does not leave an earlier result behind.
  hit = NavMeshHit{};
  // Only the lowest bit of the mask counts: 1, 3 and -1 pass, 2 and 0 fail.
  if ((areaMask & 1) == 0) return false;
  std::shared_ptr<const NavMeshData> surface;
  int t = -1;
  Vector3 q;
  if (!Locate(sourcePosition, maxDistance, surface, t, q)) return false;
  hit.position = q;
  hit.distance = Vector3::Distance(q, sourcePosition);
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
  path.ClearCorners();
  if ((areaMask & 1) == 0) return false;
  std::shared_ptr<const NavMeshData> surface;
  int startTri = -1;
  Vector3 start;
  if (!Locate(source, PathSourceSnapDistance, surface, startTri, start)) return false;
  Vector3 end;
  int endTri = -1;
  // Limiting the search to the start's island picks an end that can be walked to. There is no
  // distance limit, so a target off the island still gives a path to the nearest point, marked
  // partial below.
  if (!surface->FindNearest(target, kInf, end, endTri, surface->IslandOf(startTri))) return false;
  path.corners = surface->FindCorners(start, startTri, end, endTri);
  if (path.corners.size() < 2) {
    path.ClearCorners();
    return false;
  }
  path.status = Vector3::Distance(end, target) <= OnSurfaceTolerance ? NavMeshPathStatus::PathComplete
                                                                      : NavMeshPathStatus::PathPartial;
  return true;
}

NavMeshDataInstance& NavMeshDataInstance::operator=(NavMeshDataInstance&& other) noexcept {
  // Moving a handle onto itself must not reach Remove(), which would take its own surface out of
  // force. Otherwise the old surface is given up first, and the source is emptied so that one
  // handle alone holds the id.
  if (this != &other) {
    Remove();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

// Looks the id up each time, because RemoveAllNavMeshData empties the registry without telling the
// handles.
bool NavMeshDataInstance::valid() const {
  if (id_ == 0) return false;
  for (const auto& r : Registry()) {
    if (r.id == id_) return true;
  }
  return false;
}

// Can be called repeatedly: the id is cleared at the end, and the version rises only if an entry
// was really erased.
void NavMeshDataInstance::Remove() {
  if (id_ == 0) return;
  auto& reg = Registry();
  const auto it = std::find_if(reg.begin(), reg.end(), [&](const Registered& r) { return r.id == id_; });
  if (it != reg.end()) {
    reg.erase(it);
    ++g_version;
  }
  id_ = 0;
}

}  // namespace lv::engine
