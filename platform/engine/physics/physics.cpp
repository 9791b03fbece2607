/*
 * Answers ray and overlap queries over the scene's colliders and sends the trigger enter and exit
 * messages. For most tests a collider is first turned into a world-space Shape with bounds, and
 * the tests then work on pairs of shapes or on a ray and a shape; rays against meshes instead go
 * into the mesh's own space, which spares placing its vertices in the world. The scene-wide
 * queries share one filter for activity, layer and trigger flag. EvaluateTriggers compares the
 * overlapping pairs with those kept from its previous run, so its messages depend on that stored
 * state.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/hierarchy_changes.hpp"
#include "engine/mesh.hpp"
#include "engine/physics/handlers.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

namespace {

// Compared with lengths in some tests and with squared lengths in others: ClosestOnSegment squares
// it first, while SegmentSegmentDistance2 holds squared lengths against it directly, so there a
// segment up to about 0.001 long counts as a point.
constexpr float kEpsilon = 1e-6f;

// Gives the one scale a round shape can take: a scale of (1, -3, 2) yields 3.
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// A direction other than 0 or 2 falls back to the y axis, so an out-of-range value still gives a
// unit vector.
Vector3 Axis(int direction) {
  if (direction == 0) return Vector3{1, 0, 0};
  if (direction == 2) return Vector3{0, 0, 1};
  return Vector3{0, 1, 0};
}

// A collider in world space: a swept sphere (sphere, capsule), an oriented box, or triangles.
struct Shape {
  enum class Kind { Segment, Box, Mesh } kind = Kind::Segment;
  // Segment: a sphere of `radius` swept from a to b.
  Vector3 a, b;
  float radius = 0;
  // Box: centre, unit axes, half extents.
  Vector3 center;
  std::array<Vector3, 3> axes{Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}};
  Vector3 half;
  // Mesh: world vertices and the collider's indices and texture coordinates.
  std::vector<Vector3> vertices;
  // Borrowed from the collider the shape was made from, so the shape must not outlive it.
  const MeshCollider* mesh = nullptr;
  // World bounds.
  Vector3 min, max;
};

// The bounds start inside out and shrink onto the points, so the first point sets both ends.
// `grow` widens each point by a radius, which turns the ends of a swept sphere into its full
// bounds.
void BoundsOfPoints(Shape& s, const Vector3* points, std::size_t count, float grow) {
  s.min = Vector3{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::max()};
  s.max = -s.min;
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3 p = points[i];
    s.min = Vector3{std::min(s.min.x, p.x - grow), std::min(s.min.y, p.y - grow), std::min(s.min.z, p.z - grow)};
    s.max = Vector3{std::max(s.max.x, p.x + grow), std::max(s.max.y, p.y + grow), std::max(s.max.z, p.z + grow)};
  }
}

// The collider as one of its kinds (null when it is another), through the cast kept per type: the
// trigger check makes every collider's shape each fixed step.
template <class Kind>
const Kind* As(const Collider& collider) {
  // The cached cast takes a mutable object; the const is put back on the result, and nothing is
  // written through it.
  return detail::CachedCast<Kind>(const_cast<Collider*>(&collider));
}

// `boundsOnly` leaves a mesh's world vertices out (its bounds are all an overlap test uses).
bool MakeShape(const Collider& collider, Shape& s, bool boundsOnly = false) {
  const Transform* t = collider.transform();
  // Callers must drop the collider on false, since the shape is then incomplete: there is no
  // transform, the mesh has no vertices, or the collider is of no kind known here.
  if (!t) return false;
  const Vector3 scale = t->lossyScale();
  if (const auto* box = As<BoxCollider>(collider)) {
    s.kind = Shape::Kind::Box;
    s.center = t->TransformPoint(box->center);
    const Quaternion r = t->rotation();
    s.axes = {r * Vector3{1, 0, 0}, r * Vector3{0, 1, 0}, r * Vector3{0, 0, 1}};
    // Half extents must not be negative, because ClampToBox and RayBox use them as the range -half
    // to +half. A size of 2 under a scale of -3 gives 3.
    s.half = Vector3{std::fabs(box->size.x * scale.x), std::fabs(box->size.y * scale.y),
                     std::fabs(box->size.z * scale.z)} * 0.5f;
    Vector3 corners[8];
    // The three low bits of i choose the side on each axis: i = 5 (binary 101) is the corner at
    // +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
      corners[i] = s.center + s.axes[0] * ((i & 1) ? s.half.x : -s.half.x) +
                   s.axes[1] * ((i & 2) ? s.half.y : -s.half.y) + s.axes[2] * ((i & 4) ? s.half.z : -s.half.z);
    }
    BoundsOfPoints(s, corners, 8, 0);
    return true;
  }
  if (const auto* sphere = As<SphereCollider>(collider)) {
    s.kind = Shape::Kind::Segment;
    // Equal ends mark a plain sphere, which RayShape recognises and sends to the simpler test.
    s.a = s.b = t->TransformPoint(sphere->center);
    s.radius = std::fabs(sphere->radius) * MaxAbs(scale);
    BoundsOfPoints(s, &s.a, 1, s.radius);
    return true;
  }
  if (const auto* capsule = As<CapsuleCollider>(collider)) {
    s.kind = Shape::Kind::Segment;
    const float radius = std::fabs(capsule->radius);
    // Half the distance between the cap centres. Height 2 and radius 0.5 give 0.5; height 0.8
    // would give -0.1, is held at 0, and the capsule becomes a sphere.
    const float halfLine = std::max(0.f, std::fabs(capsule->height) * 0.5f - radius);
    const Vector3 axis = Axis(capsule->direction);
    // The ends go through the whole transform, so the object's scale along the axis stretches the
    // line, while the radius takes the largest scale of the three axes.
    s.a = t->TransformPoint(capsule->center - axis * halfLine);
    s.b = t->TransformPoint(capsule->center + axis * halfLine);
    s.radius = radius * MaxAbs(scale);
    const Vector3 ends[2] = {s.a, s.b};
    BoundsOfPoints(s, ends, 2, s.radius);
    return true;
  }
  if (const auto* mesh = As<MeshCollider>(collider)) {
    s.kind = Shape::Kind::Mesh;
    s.mesh = mesh;
    // This branch leaves s.vertices empty, so a shape made this way may go to ShapesOverlap but
    // not to RayShape, which would find no triangle to meet.
    if (boundsOnly) {
      if (mesh->vertices.empty()) return false;
      s.min = Vector3{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::max()};
      s.max = -s.min;
      for (const Vector3& v : mesh->vertices) {
        const Vector3 p = t->TransformPoint(v);
        s.min = Vector3{std::min(s.min.x, p.x), std::min(s.min.y, p.y), std::min(s.min.z, p.z)};
        s.max = Vector3{std::max(s.max.x, p.x), std::max(s.max.y, p.y), std::max(s.max.z, p.z)};
      }
      return true;
    }
    s.vertices.reserve(mesh->vertices.size());
    for (const Vector3& v : mesh->vertices) s.vertices.push_back(t->TransformPoint(v));
    // Without points the bounds would stay inside out.
    if (s.vertices.empty()) return false;
    BoundsOfPoints(s, s.vertices.data(), s.vertices.size(), 0);
    return true;
  }
  return false;
}

// Smallest t >= 0 with |o + t d - c| = r (d unit); the far root when o lies inside.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
  const Vector3 m = o - c;
  const float b = Vector3::Dot(m, d);
  const float cc = Vector3::Dot(m, m) - r * r;
  // With d of unit length the equation is t² + 2bt + cc = 0. From (0, 0, -5) along +z at a unit
  // sphere in the origin, b = -5 and cc = 24, so disc = 1 and the roots are 4 and 6.
  const float disc = b * b - cc;
  if (disc < 0) return false;
  const float root = std::sqrt(disc);
  const float t0 = -b - root;
  const float t1 = -b + root;
  if (t0 >= 0) {
    t = t0;
    return true;
  }
  if (t1 >= 0) {
    t = t1;
    return true;
  }
  return false;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float len2 = Vector3::Dot(ab, ab);
  // A segment this short has no usable direction, and dividing by its squared length would blow
  // up.
  if (len2 <= kEpsilon * kEpsilon) return a;
  const float u = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.f, 1.f);
  return a + ab * u;
}

// Collects the roots of the infinite cylinder and of the two end spheres, and keeps the smallest
// one that lies on the capsule's real surface. Roots on the hidden half of an end sphere or on the
// cylinder beyond the ends fail that test.
bool RayCapsule(Vector3 o, Vector3 d, const Shape& s, float& t, Vector3& normal) {
  float best = std::numeric_limits<float>::infinity();
  auto consider = [&](float candidate) {
    if (candidate < 0 || candidate >= best) return;
    const Vector3 p = o + d * candidate;
    const Vector3 q = ClosestOnSegment(p, s.a, s.b);
    // The point must be one radius away from the core line. The tolerance grows with the radius,
    // since rounding does too, but does not drop below 0.001.
    if (std::fabs((p - q).magnitude() - s.radius) > 1e-3f * std::max(1.f, s.radius)) return;
    best = candidate;
  };
  const Vector3 ab = s.b - s.a;
  const float len = ab.magnitude();
  if (len > kEpsilon) {
    // The body: the infinite cylinder's roots, kept by ClosestOnSegment's surface test.
    const Vector3 axis = ab * (1.f / len);
    const Vector3 m = o - s.a;
    // Taking out the part along the axis leaves a circle problem in the plane across it, solved by
    // the quadratic below.
    const Vector3 dp = d - axis * Vector3::Dot(d, axis);
    const Vector3 mp = m - axis * Vector3::Dot(m, axis);
    const float qa = Vector3::Dot(dp, dp);
    const float qb = 2 * Vector3::Dot(dp, mp);
    const float qc = Vector3::Dot(mp, mp) - s.radius * s.radius;
    const float disc = qb * qb - 4 * qa * qc;
    // A ray along the axis has almost no part across it, so qa would be a near-zero divisor; such
    // a ray can meet only the end spheres.
    if (qa > kEpsilon && disc >= 0) {
      const float root = std::sqrt(disc);
      consider((-qb - root) / (2 * qa));
      consider((-qb + root) / (2 * qa));
    }
  }
  for (const Vector3& c : {s.a, s.b}) {
    const Vector3 mm = o - c;
    const float b = Vector3::Dot(mm, d);
    const float disc = b * b - (Vector3::Dot(mm, mm) - s.radius * s.radius);
    if (disc < 0) continue;
    const float root = std::sqrt(disc);
    consider(-b - root);
    consider(-b + root);
  }
  if (!std::isfinite(best)) return false;
  t = best;
  const Vector3 p = o + d * t;
  normal = (p - ClosestOnSegment(p, s.a, s.b)).normalized();
  return true;
}

// Cuts the ray against the three pairs of parallel faces and keeps the stretch common to them: lo
// is the latest entry, hi the earliest exit. With half.x = 1, a ray from x = -5 along +x enters at
// 4 and leaves at 6.
bool RayBox(Vector3 o, Vector3 d, const Shape& s, float& t, Vector3& normal) {
  const Vector3 rel = o - s.center;
  float lo = -std::numeric_limits<float>::infinity();
  float hi = std::numeric_limits<float>::infinity();
  int loAxis = -1, hiAxis = -1;
  float loSign = 0, hiSign = 0;
  const float half[3] = {s.half.x, s.half.y, s.half.z};
  for (int i = 0; i < 3; ++i) {
    const float e = Vector3::Dot(rel, s.axes[i]);
    const float f = Vector3::Dot(d, s.axes[i]);
    // Running parallel to this pair of faces, the ray is either between them for its whole length
    // or misses the box; dividing by f would be meaningless.
    if (std::fabs(f) < kEpsilon) {
      if (e < -half[i] || e > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - e) / f;
    float t2 = (half[i] - e) / f;
    float sign1 = -1, sign2 = 1;
    // A ray travelling against the axis meets the positive face first, so the face signs change
    // places along with the distances.
    if (t1 > t2) {
      std::swap(t1, t2);
      std::swap(sign1, sign2);
    }
    if (t1 > lo) {
      lo = t1;
      loAxis = i;
      loSign = sign1;
    }
    if (t2 < hi) {
      hi = t2;
      hiAxis = i;
      hiSign = sign2;
    }
    if (lo > hi) return false;
  }
  if (hi < 0) return false;
  // An entry ahead of the origin is the hit. From inside the box the entry lies behind, so the
  // exit is reported with that face's outward normal.
  if (lo >= 0 && loAxis >= 0) {
    t = lo;
    normal = s.axes[loAxis] * loSign;
  } else if (hiAxis >= 0) {
    t = hi;
    normal = s.axes[hiAxis] * hiSign;
  } else {
    return false;
  }
  return true;
}

// Solves for the distance and the weights u and v of the second and third corner in one go for
// each triangle (the Möller-Trumbore method). The distance counts in lengths of d, which need not
// be a unit vector; RayMeshLocal relies on that. The outputs mean something only when the result
// is true.
bool RayMesh(Vector3 o, Vector3 d, const std::vector<Vector3>& vertices, const MeshCollider& mesh, float& t,
             Vector3& normal, Vector2& uv, int& triangle) {
  const std::vector<int>& idx = mesh.triangles;
  const int vertexCount = static_cast<int>(vertices.size());
  float best = std::numeric_limits<float>::infinity();
  // One or two indices left over at the end form no triangle and are passed over.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const int i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
    // Triangles with an index outside the vertex list are skipped, but they still count in the
    // triangle numbering, which follows the position in the index list.
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const Vector3 v0 = vertices[i0], e1 = vertices[i1] - v0, e2 = vertices[i2] - v0;
    const Vector3 p = Vector3::Cross(d, e2);
    const float det = Vector3::Dot(e1, p);
    // Near zero means the ray runs in the triangle's plane or the triangle has no area. The sign
    // is not tested, so both faces can be met.
    if (std::fabs(det) < 1e-12f) continue;
    const float inv = 1.f / det;
    const Vector3 tv = o - v0;
    // Edges count as inside, within rounding: a ray through a shared edge or a mesh's border meets it.
    constexpr float kEdge = 1e-5f;
    const float u = Vector3::Dot(tv, p) * inv;
    if (u < -kEdge || u > 1 + kEdge) continue;
    const Vector3 q = Vector3::Cross(tv, e1);
    const float v = Vector3::Dot(d, q) * inv;
    if (v < -kEdge || u + v > 1 + kEdge) continue;
    const float candidate = Vector3::Dot(e2, q) * inv;
    // On equal distances the triangle listed first is kept.
    if (candidate < 0 || candidate >= best) continue;
    best = candidate;
    triangle = static_cast<int>(i / 3);
    Vector3 n = Vector3::Cross(e1, e2).normalized();
    // The normal is turned to face the ray's origin, whichever way the triangle is wound.
    if (Vector3::Dot(n, d) > 0) n = -n;
    normal = n;
    const std::vector<Vector2>& uvs = mesh.uv;
    // Texture coordinates are used when there is one per vertex; otherwise the hit reports the
    // weights themselves.
    if (static_cast<int>(uvs.size()) == vertexCount) {
      uv = uvs[i0] * (1 - u - v) + uvs[i1] * u + uvs[i2] * v;
    } else {
      uv = Vector2{u, v};
    }
  }
  if (!std::isfinite(best)) return false;
  t = best;
  return true;
}

// The collider is not set here: Physics::Raycast adds it once the distance limit has been passed.
void FillHit(RaycastHit& hit, const Ray& ray, float distance, Vector3 normal, Vector2 uv, int triangle) {
  hit.point = ray.GetPoint(distance);
  hit.normal = normal;
  hit.distance = distance;
  hit.textureCoord = uv;
  hit.triangleIndex = triangle;
}

bool RayShape(const Shape& s, const Ray& ray, RaycastHit& hit) {
  float t = 0;
  Vector3 normal;
  Vector2 uv;
  // Stays -1 for shapes without triangles.
  int triangle = -1;
  bool met = false;
  switch (s.kind) {
    case Shape::Kind::Segment:
      if ((s.b - s.a).sqrMagnitude() <= kEpsilon * kEpsilon) {
        met = RaySphere(ray.origin, ray.direction, s.a, s.radius, t);
        if (met) normal = (ray.GetPoint(t) - s.a).normalized();
      } else {
        met = RayCapsule(ray.origin, ray.direction, s, t, normal);
      }
      break;
    case Shape::Kind::Box:
      met = RayBox(ray.origin, ray.direction, s, t, normal);
      break;
    case Shape::Kind::Mesh:
      met = RayMesh(ray.origin, ray.direction, s.vertices, *s.mesh, t, normal, uv, triangle);
      break;
  }
  if (!met) return false;
  FillHit(hit, ray, t, normal, uv, triangle);
  return true;
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistance2(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEpsilon && e <= kEpsilon) return Vector3::Dot(r, r);
  if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments make denom 0, as every s then has an equally near partner before
      // clamping; 0 is taken and the clamping of t below corrects s where needed.
      s = denom != 0 ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      // The best t on the infinite line fell outside the second segment, so it is held at that end
      // and s is worked out again for the fixed point.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  const Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return Vector3::Dot(diff, diff);
}

Vector3 ClampToBox(Vector3 p, const Shape& box) {
  const Vector3 rel = p - box.center;
  const float half[3] = {box.half.x, box.half.y, box.half.z};
  Vector3 q = box.center;
  // Holds the point's coordinate on each box axis within the half extent. A point inside comes
  // back as itself up to rounding, which gives a distance of about zero.
  for (int i = 0; i < 3; ++i) q += box.axes[i] * std::clamp(Vector3::Dot(rel, box.axes[i]), -half[i], half[i]);
  return q;
}

// Distance from a segment to a box by alternating projections (both sets are convex).
float SegmentBoxDistance2(Vector3 a, Vector3 b, const Shape& box) {
  Vector3 p = (a + b) * 0.5f;
  Vector3 q = ClampToBox(p, box);
  // Each round moves to the nearest point on the other body, so the distance does not grow. It
  // stops when the box point moves less than a millionth of a unit, or after 16 rounds with the
  // nearest result so far.
  for (int i = 0; i < 16; ++i) {
    p = ClosestOnSegment(q, a, b);
    const Vector3 next = ClampToBox(p, box);
    if ((next - q).sqrMagnitude() < 1e-12f) {
      q = next;
      break;
    }
    q = next;
  }
  return (p - q).sqrMagnitude();
}

// Two boxes are apart exactly when some axis separates their projections, and the 15 candidates
// suffice: three face directions of each box and nine cross products of their edges.
bool BoxBox(const Shape& a, const Shape& b) {
  const float ha[3] = {a.half.x, a.half.y, a.half.z};
  const float hb[3] = {b.half.x, b.half.y, b.half.z};
  const Vector3 d = b.center - a.center;
  std::vector<Vector3> axes;
  axes.reserve(15);
  for (int i = 0; i < 3; ++i) axes.push_back(a.axes[i]);
  for (int i = 0; i < 3; ++i) axes.push_back(b.axes[i]);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Vector3 c = Vector3::Cross(a.axes[i], b.axes[j]);
      // Parallel edges have no cross product to normalise; the face directions already cover that
      // case.
      if (c.sqrMagnitude() > 1e-8f) axes.push_back(c.normalized());
    }
  }
  for (const Vector3& l : axes) {
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += ha[i] * std::fabs(Vector3::Dot(a.axes[i], l));
      rb += hb[i] * std::fabs(Vector3::Dot(b.axes[i], l));
    }
    // Boxes that just touch count as overlapping, since only a real gap separates them.
    if (std::fabs(Vector3::Dot(d, l)) > ra + rb) return false;
  }
  return true;
}

// A mesh overlaps as its world bounds.
Shape AsBox(const Shape& s) {
  if (s.kind != Shape::Kind::Mesh) return s;
  // The axes keep their defaults, which are the world's, as the bounds are aligned to the world.
  Shape box;
  box.kind = Shape::Kind::Box;
  box.center = (s.min + s.max) * 0.5f;
  box.half = (s.max - s.min) * 0.5f;
  box.min = s.min;
  box.max = s.max;
  return box;
}

bool ShapesOverlap(const Shape& x, const Shape& y) {
  // The bounds are compared first because this is cheap and rules out distant pairs. It also means
  // that both shapes need valid bounds, including a sphere built by hand as in OverlapSphere.
  if (x.max.x < y.min.x || y.max.x < x.min.x || x.max.y < y.min.y || y.max.y < x.min.y ||
      x.max.z < y.min.z || y.max.z < x.min.z) {
    return false;
  }
  const Shape a = AsBox(x);
  const Shape b = AsBox(y);
  if (a.kind == Shape::Kind::Segment && b.kind == Shape::Kind::Segment) {
    const float r = a.radius + b.radius;
    // Both sides are squared, which saves a root.
    return SegmentSegmentDistance2(a.a, a.b, b.a, b.b) <= r * r;
  }
  if (a.kind == Shape::Kind::Segment) return SegmentBoxDistance2(a.a, a.b, b) <= a.radius * a.radius;
  if (b.kind == Shape::Kind::Segment) return SegmentBoxDistance2(b.a, b.b, a) <= b.radius * b.radius;
  return BoxBox(a, b);
}

// Decides whether a collider takes part in scene queries and triggers: alive, enabled, and on an
// active object that belongs to a scene.
bool Takes(const Collider* c) {
  if (!c || !c->IsAlive() || !c->enabled()) return false;
  const GameObject* go = c->gameObject();
  return go && go->activeInHierarchy() && go->scene() != nullptr;
}

void Deliver(Collider& at, Collider& other, bool enter) {
  detail::DeliverToHandlers<ITriggerHandler>(at, other, [enter](ITriggerHandler& handler, Collider& with) {
    if (enter) {
      handler.OnTriggerEnter(with);
    } else {
      handler.OnTriggerExit(with);
    }
  });
}

}  // namespace

// Reads null once the collider has been destroyed, so a stored hit can be asked later.
GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.Get();
  return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.Get();
  return c ? c->transform() : nullptr;
}

namespace {

// A ray against a mesh in the mesh's own space: the ray's origin and direction are taken there
// (the direction keeps the world length, so distances stay world distances) and only the met
// triangle is placed in the world, for its normal.
bool RayMeshLocal(const MeshCollider& mesh, const Ray& ray, RaycastHit& hit) {
  const Transform* t = mesh.transform();
  if (t == nullptr || mesh.vertices.empty()) return false;
  const Vector3 o = t->InverseTransformPoint(ray.origin);
  // Moving two points and subtracting cancels the translation. Under a uniform scale of 2 a unit
  // direction becomes 0.5 long, and a hit 3 local units away gives 3 / 0.5 = 6, the world
  // distance.
  const Vector3 d = t->InverseTransformPoint(ray.origin + ray.direction) - o;
  float distance = 0;
  Vector3 normal;
  Vector2 uv;
  int triangle = -1;
  if (!RayMesh(o, d, mesh.vertices, mesh, distance, normal, uv, triangle)) return false;
  const std::size_t first = static_cast<std::size_t>(triangle) * 3;
  // The normal is built from world corners because an uneven scale would tilt a normal carried
  // over from local space. RayMesh has already checked these three indices.
  const Vector3 a = t->TransformPoint(mesh.vertices[static_cast<std::size_t>(mesh.triangles[first])]);
  const Vector3 b = t->TransformPoint(mesh.vertices[static_cast<std::size_t>(mesh.triangles[first + 1])]);
  const Vector3 c = t->TransformPoint(mesh.vertices[static_cast<std::size_t>(mesh.triangles[first + 2])]);
  Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  if (Vector3::Dot(n, ray.direction) > 0) n = -n;
  FillHit(hit, ray, distance, n, uv, triangle);
  return true;
}

}  // namespace

// Tests this one collider without looking at layers, the trigger flag or whether its object is
// active. `hit` may be filled even when the result is false because the distance exceeds the
// limit, so it should be read only after true.
bool Physics::Raycast(const Collider& collider, const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (!collider.enabled()) return false;
  if (const auto* mesh = As<MeshCollider>(collider)) {
    if (!RayMeshLocal(*mesh, ray, hit) || hit.distance > maxDistance) return false;
    hit.collider = Ref<Collider>(const_cast<Collider*>(&collider));
    return true;
  }
  Shape shape;
  if (!MakeShape(collider, shape)) return false;
  if (!RayShape(shape, ray, hit) || hit.distance > maxDistance) return false;
  hit.collider = Ref<Collider>(const_cast<Collider*>(&collider));
  return true;
}

namespace {

// The colliders a ray query considers, in scene order.
std::vector<Collider*> QueryColliders(std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
  std::vector<Collider*> found;
  for (Collider* c : Object::FindObjectsOfType<Collider>()) {
    if (!Takes(c)) continue;
    if (c->isTrigger && !hitTriggers) continue;
    const int layer = c->gameObject()->layer();
    // The range check comes first because shifting a 32-bit value by a negative amount or by 32
    // and more is undefined. A mask of 8 lets through layer 3 alone.
    if (layer < 0 || layer > 31 || ((layerMask >> layer) & 1u) == 0) continue;
    found.push_back(c);
  }
  return found;
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (ray.direction.sqrMagnitude() <= 0) return hits;
  for (Collider* c : QueryColliders(layerMask, triggers)) {
    RaycastHit hit;
    if (Raycast(*c, ray, hit, maxDistance)) hits.push_back(std::move(hit));
  }
  // The stable sort keeps colliders at equal distance in scene order, so the result does not vary
  // between calls.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

namespace {

// The nearest hit among the colliders, in their order on equal distances.
bool NearestHit(const std::vector<Collider*>& colliders, const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (ray.direction.sqrMagnitude() <= 0) return false;
  bool met = false;
  for (Collider* c : colliders) {
    // Each collider gets its own record, since a failed Raycast may already have written to it.
    RaycastHit candidate;
    if (!Physics::Raycast(*c, ray, candidate, maxDistance)) continue;
    if (met && candidate.distance >= hit.distance) continue;
    hit = std::move(candidate);
    met = true;
  }
  return met;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  // Tested before the colliders are gathered, which would search the scenes for nothing.
  if (ray.direction.sqrMagnitude() <= 0) return false;
  return NearestHit(QueryColliders(layerMask, triggers), ray, hit, maxDistance);
}

// The filter runs once here and the collider pointers are then reused for each ray. Colliders
// added later are not seen, and the batch must not be used after one of its colliders has been
// destroyed.
RaycastBatch::RaycastBatch(std::uint32_t layerMask, QueryTriggerInteraction triggers)
    : colliders_(QueryColliders(layerMask, triggers)) {}

bool RaycastBatch::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  return NearestHit(colliders_, ray, hit, maxDistance);
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  if (!sharedMesh_) {
    vertices.clear();
    triangles.clear();
    uv.clear();
    return;
  }
  // The geometry is copied into the collider, so RayMesh and MakeShape work on these lists and not
  // on the mesh.
  vertices = sharedMesh_->vertices();
  triangles = sharedMesh_->triangles();
  uv = sharedMesh_->uv();
}

// Compares the shapes alone: enabled flags, layers and activity play no part.
bool Physics::Overlaps(const Collider& a, const Collider& b) {
  Shape x, y;
  if (!MakeShape(a, x) || !MakeShape(b, y)) return false;
  return ShapesOverlap(x, y);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> met;
  // Written this way round so that a radius that is not a number is refused along with negative
  // ones.
  if (!(radius >= 0)) return met;
  Shape sphere;
  sphere.kind = Shape::Kind::Segment;
  sphere.a = center;
  sphere.b = center;
  sphere.radius = radius;
  BoundsOfPoints(sphere, &center, 1, radius);
  for (Collider* c : QueryColliders(layerMask, triggers)) {
    Shape s;
    if (MakeShape(*c, s) && ShapesOverlap(sphere, s)) met.push_back(c);
  }
  return met;
}

namespace {

// What one sphere search carries through the scene walk. The results array belongs to the caller;
// the first `count` places are filled.
struct SphereOverlapVisit {
  Shape sphere;
  Collider** results = nullptr;
  int capacity = 0;
  int count = 0;
  std::uint32_t layerMask = 0;
  bool hitTriggers = false;
};

bool VisitSphereOverlap(Component* component, void* context) {
  auto& visit = *static_cast<SphereOverlapVisit*>(context);
  if (visit.count >= visit.capacity) return false;
  // Needs no check because the walk is started with the test for Collider, so other components do
  // not reach this visitor.
  auto* c = static_cast<Collider*>(component);
  if (!Takes(c) || (c->isTrigger && !visit.hitTriggers)) return true;
  const int layer = c->gameObject()->layer();
  if (layer < 0 || layer > 31 || ((visit.layerMask >> layer) & 1u) == 0) return true;
  Shape s;
  if (MakeShape(*c, s, true) && ShapesOverlap(visit.sphere, s)) visit.results[visit.count++] = c;
  // Returning false ends the walk as soon as the array is full.
  return visit.count < visit.capacity;
}

}  // namespace

// Fills the array with the first matches in walk order, not the nearest ones, and returns how many
// were written; the places after them are left untouched. A result equal to the capacity may
// therefore mean that more colliders overlap.
int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  if (!(radius >= 0) || results == nullptr || capacity <= 0) return 0;
  SphereOverlapVisit visit;
  visit.sphere.kind = Shape::Kind::Segment;
  visit.sphere.a = center;
  visit.sphere.b = center;
  visit.sphere.radius = radius;
  BoundsOfPoints(visit.sphere, &center, 1, radius);
  visit.results = results;
  visit.capacity = capacity;
  visit.layerMask = layerMask;
  visit.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
  Object::VisitSceneComponentsOfType(typeid(Collider), Object::IsOfType<Collider>, false, VisitSphereOverlap, &visit);
  return visit.count;
}

Vector3 Physics::BoundsCenter(const Collider& collider) {
  Shape s;
  // A collider without a shape, such as an empty mesh, answers with its object's position, or the
  // origin without a transform.
  if (!MakeShape(collider, s, true)) {
    const Transform* t = collider.transform();
    return t ? t->position() : Vector3{};
  }
  return (s.min + s.max) * 0.5f;
}

// One step runs in this order: gather the colliders, find the overlapping pairs, compare them with
// pairs_, store the new pairs, then send the messages. pairs_ is the memory between steps, so a
// pair that lasts sends nothing.
void PhysicsScene::EvaluateTriggers() {
  // Only pairs with a trigger side overlap in messages: with no trigger taking part, no shape is
  // made and every kept pair ends. The colliders come from the scene manager's list of attached
  // ones (a walk of the scenes, made again whenever an object changes, was most of a step while
  // a scene loads); the pairs are then put in the order the walk would have met them.
  std::vector<Collider*>& colliders = colliders_;
  colliders.clear();
  bool anyTrigger = false;
  for (Collider* c : manager_.AttachedColliders()) {
    if (!Takes(c) || !manager_.VisitKeyOf(c)) continue;
    colliders.push_back(c);
    anyTrigger = anyTrigger || c->isTrigger;
  }
  if (!anyTrigger) colliders.clear();
  // With pairs still kept the step goes on even without colliders, as those pairs have to send
  // their exits.
  if (colliders.empty() && pairs_.empty()) return;
  std::vector<Shape> shapes;
  if (!colliders.empty()) {
    std::size_t kept = 0;
    shapes.reserve(colliders.size());
    for (Collider* c : colliders) {
      Shape s;
      if (!MakeShape(*c, s, true)) continue;
      // Closes the gaps left by colliders without a shape, so that colliders[i] and shapes[i] keep
      // belonging together.
      colliders[kept++] = c;
      shapes.push_back(std::move(s));
    }
    colliders.resize(kept);
  }
  // The overlapping pairs, each by its two colliders' places in the list.
  std::vector<std::pair<std::size_t, std::size_t>> overlaps;
  const std::size_t n = colliders.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const Collider* a = colliders[i];
      const Collider* b = colliders[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      // Colliders on the same object do not trigger each other.
      if (a->gameObject() == b->gameObject()) continue;
      if (!ShapesOverlap(shapes[i], shapes[j])) continue;
      overlaps.emplace_back(i, j);
    }
  }
  // The same pairs as the step before, with the hierarchy as it was: nothing enters or exits and
  // the kept pairs are already in the walk's order.
  const std::uint64_t hierarchy = HierarchyChanges();
  // Equal counts together with each new pair found among the old ones mean the two sets are the
  // same. The order is also still right, because the hierarchy counter has not moved.
  if (hierarchy == pairsOrderedAt_ && overlaps.size() == pairs_.size() &&
      std::all_of(overlaps.begin(), overlaps.end(), [&](const std::pair<std::size_t, std::size_t>& o) {
        const Collider* a = colliders[o.first];
        const Collider* b = colliders[o.second];
        if (std::less<const Collider*>{}(b, a)) std::swap(a, b);
        return std::any_of(pairs_.begin(), pairs_.end(),
                           [&](const Pair& old) { return old.a && old.b && old.rawA == a && old.rawB == b; });
      })) {
    return;
  }
  if (overlaps.size() > 1) {
    // In the walk's order: by the place of the pair's collider met first, then the other's.
    std::vector<std::vector<std::size_t>> keys(n);
    std::vector<bool> keyed(n, false);
    const auto keyOf = [&](std::size_t i) -> const std::vector<std::size_t>& {
      // Keys are made on first use and kept, as sorting asks for the same one many times. The
      // outer list already has its full size, so the returned references stay valid while two keys
      // are compared.
      if (!keyed[i]) {
        manager_.VisitKeyOf(colliders[i], &keys[i]);
        keyed[i] = true;
      }
      return keys[i];
    };
    for (auto& [i, j] : overlaps) {
      if (keyOf(j) < keyOf(i)) std::swap(i, j);
    }
    std::sort(overlaps.begin(), overlaps.end(), [&](const auto& x, const auto& y) {
      if (x.first != y.first) return keyOf(x.first) < keyOf(y.first);
      return keyOf(x.second) < keyOf(y.second);
    });
  }
  std::vector<Pair> now;
  now.reserve(overlaps.size());
  for (const auto& [i, j] : overlaps) {
    Collider* a = colliders[i];
    Collider* b = colliders[j];
    // Pairs are stored with the lower address first, so the same two colliders compare equal
    // whichever of them the walk met first. std::less gives an order for unrelated pointers, which
    // a plain < does not promise.
    if (std::less<Collider*>{}(b, a)) std::swap(a, b);
    now.push_back(Pair{Ref<Collider>(a), Ref<Collider>(b), a, b});
  }
  auto same = [](const Pair& x, const Pair& y) { return x.rawA == y.rawA && x.rawB == y.rawB; };
  std::vector<Pair> exits;
  for (const Pair& old : pairs_) {
    if (!old.a || !old.b) continue;  // destroyed: ends without a message
    if (std::none_of(now.begin(), now.end(), [&](const Pair& p) { return same(p, old); })) exits.push_back(old);
  }
  std::vector<Pair> enters;
  for (const Pair& p : now) {
    const bool known = std::any_of(pairs_.begin(), pairs_.end(),
                                   [&](const Pair& old) { return old.a && old.b && same(p, old); });
    if (!known) enters.push_back(p);
  }
  // Stored before any message goes out, so the handlers run against the finished state of this
  // step; the messages below use the separate exit and enter lists.
  pairs_ = std::move(now);
  pairsOrderedAt_ = hierarchy;
  for (const Pair& p : exits) {
    if (p.a && p.b) Deliver(*p.a.Get(), *p.b.Get(), false);
    // Checked again because the handlers just called may have destroyed either collider.
    if (p.a && p.b) Deliver(*p.b.Get(), *p.a.Get(), false);
  }
  // Enters follow the exits, so an object that moves from one area to another in a single step
  // leaves the first before it enters the second.
  for (const Pair& p : enters) {
    if (p.a && p.b) Deliver(*p.a.Get(), *p.b.Get(), true);
    if (p.a && p.b) Deliver(*p.b.Get(), *p.a.Get(), true);
  }
}

}  // namespace lv::engine
