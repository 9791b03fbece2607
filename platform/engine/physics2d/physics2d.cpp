/*
 * Mirrors the scene's Rigidbody2D and Collider2D components into a Box2D world, steps that world,
 * and answers point, ray and circle queries from it. Steps and queries begin with a sync that
 * carries component changes into the world: bodies first, then the removal of bodies no longer
 * wanted, then the colliders' fixtures, which need those bodies. A step then applies the gathered
 * forces, simulates, writes poses and velocities back to the components, and lastly sends
 * collision and trigger messages. Entries keyed by instance id link both sides, and Box2D's user
 * data points back at them. Where order matters, the lower id comes first.
 */
#include "engine/physics2d/physics2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/handlers.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

// ---------------------------------------------------------------------------------------------
// Components

void Rigidbody2D::SetMass(float mass) {
  // Written as a negation so that NaN is refused along with zero and negative masses; the old mass
  // then stays.
  if (!(mass > 0)) {
    Debug::LogError("Rigidbody2D: a mass must be above zero; " + std::to_string(mass) + " is refused");
    return;
  }
  mass_ = mass;
}

// The value waits here until the next sync, which hands it to the body and clears the flag. After
// a step WriteBack overwrites it with the simulated velocity.
void Rigidbody2D::SetVelocity(Vector2 value) {
  velocity_ = value;
  velocitySet_ = true;
}

// Kept in degrees per second; the sync converts to the radians Box2D works in.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  angularVelocitySet_ = true;
}

// Calls add up until the next step consumes both sums. A mode other than Force lands in the
// impulse sum.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  Vector2& into = mode == ForceMode2D::Force ? force_ : impulse_;
  into = Vector2{into.x + force.x, into.y + force.y};
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

// ---------------------------------------------------------------------------------------------
// The world

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A ray "without end" is cast this far: further than any scene.
constexpr float kLongestRay = 100000.f;

// The order matters: the object is asked for only once the component is known to be alive. The
// enabled flag is not looked at here; SyncColliders tests it itself.
bool Takes(const Component* c) {
  if (!c || !c->IsAlive()) return false;
  const GameObject* go = c->gameObject();
  return go && go->activeInHierarchy() && go->scene() != nullptr;
}

// The range test comes before the shift, since shifting a 32-bit value by a negative count or by
// 32 and more is undefined. Layer 3 tests bit 8 of the mask.
bool InMask(const Collider2D& c, std::uint32_t mask) {
  const int layer = c.gameObject()->layer();
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

b2Vec2 ToB2(Vector2 v) { return b2Vec2(v.x, v.y); }
// Whatever is not Dynamic becomes kinematic. Static bodies are made only for colliders that have
// no rigidbody to sit on.
b2BodyType BodyTypeOf(const Rigidbody2D& rb) {
  return rb.bodyType == RigidbodyType2D::Dynamic ? b2_dynamicBody : b2_kinematicBody;
}
Vector2 FromB2(const b2Vec2& v) { return Vector2{v.x, v.y}; }

float ZDegrees(const Transform& t) {
  const Vector3 e = t.eulerAngles();
  return e.z;
}

// Whether the points keep, once points closer than the world's tolerance are merged, a hull of at
// least three corners around an area: the world's polygon takes nothing less. At most
// b2_maxPolygonVertices points; worked on the stack.
bool MakesPolygon(const b2Vec2* points, std::size_t count) {
  std::array<b2Vec2, b2_maxPolygonVertices> kept;
  std::size_t keptCount = 0;
  // Half the slop is the distance under which Box2D's own polygon merges points; at the default
  // slop of 0.005 that is 0.0025. Both sides are compared squared, which spares the root.
  const float weld = 0.5f * b2_linearSlop;
  for (std::size_t i = 0; i < count && i < kept.size(); ++i) {
    const b2Vec2& p = points[i];
    const bool near = std::any_of(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(keptCount),
                                  [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld * weld; });
    if (!near) kept[keptCount++] = p;
  }
  if (keptCount < 3) return false;
  // Twice the hull's area by the monotone chain.
  // By x, then y: an insertion sort, as there are 8 points at most.
  const auto before = [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
  for (std::size_t i = 1; i < keptCount; ++i) {
    const b2Vec2 p = kept[i];
    std::size_t j = i;
    for (; j > 0 && before(p, kept[j - 1]); --j) kept[j] = kept[j - 1];
    kept[j] = p;
  }
  // Above zero when o, a, b turn left, zero when they lie on one line.
  auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); };
  std::array<b2Vec2, 2 * b2_maxPolygonVertices> hull;
  std::size_t k = 0;
  // The lower side, left to right. A corner is dropped while the turn through it is not strictly
  // left, so for (0,0), (1,0), (2,0) the middle point goes.
  for (std::size_t i = 0; i < keptCount; ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], kept[i]) <= 0) --k;
    hull[k++] = kept[i];
  }
  // The upper side, right to left, ending on the first corner again. The bound t keeps this pass
  // from popping corners of the lower side.
  for (std::size_t i = keptCount - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], kept[i - 1]) <= 0) --k;
    hull[k++] = kept[i - 1];
  }
  // A triangle gives k = 4. Three points on one line end with k = 3 and are refused here.
  if (k < 4) return false;  // the first corner closes the chain
  // The chain runs counter-clockwise, so the sum is positive: the unit square gives 0 + 1 + 1 + 0
  // = 2, twice its area.
  float area2 = 0;
  for (std::size_t i = 0; i + 1 < k; ++i) area2 += b2Cross(hull[i], hull[i + 1]);
  return area2 > 4 * b2_epsilon;
}

// What a fixture is made from: remade when any of it changes.
// Held in place (no heap): the placement's seven values, then a box's size, a circle's radius or a
// polygon's points (a polygon of more points than the world takes keeps only its count).
struct ShapeKey {
  // A default key has a count of 0, while MakeShape enters the seven placement values before it
  // can refuse, so a default key equals no key it has filled.
  static constexpr std::size_t kMaxValues = 7 + 2 * b2_maxPolygonVertices;
  int kind = 0;  // 1 box, 2 circle, 3 polygon
  std::array<float, kMaxValues> values{};
  std::size_t count = 0;
  std::size_t points = 0;
  bool trigger = false;
  // Instance id of the rigidbody the fixture sits on, 0 for a body of its own. Moving a collider
  // under another rigidbody therefore changes the key and remakes the fixture.
  std::int64_t body = 0;

  void Add(float value) {
    if (count < values.size()) values[count++] = value;
  }
  // Only the first count values are compared; what lies behind them carries no meaning. The counts
  // are compared first, so both ranges are equally long.
  friend bool operator==(const ShapeKey& a, const ShapeKey& b) {
    return a.kind == b.kind && a.count == b.count && a.points == b.points && a.trigger == b.trigger && a.body == b.body &&
           std::equal(a.values.begin(), a.values.begin() + static_cast<std::ptrdiff_t>(a.count), b.values.begin());
  }
};

}  // namespace

// Triggers are met by the scene's own overlap pass: the world makes no contact of a trigger.
struct NoTriggerContacts : b2ContactFilter {
  // Without the sensor tests BeginContact would record trigger overlaps as collisions. Solid pairs
  // still pass Box2D's default filter.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return !a->IsSensor() && !b->IsSensor() && b2ContactFilter::ShouldCollide(a, b);
  }
};

// Bodies and fixtures hold the addresses of entries in the two maps. An unordered_map does not
// move its elements when it grows, so these stay good until an entry is erased; the body or
// fixture must therefore be destroyed before its entry is.
struct PhysicsScene2D::State : b2ContactListener {
  struct BodyEntry {
    Ref<Rigidbody2D> component;
    b2Body* body = nullptr;
    // The pose on which transform and body last agreed. The sync compares the transform with it to
    // find moves by hand, WriteBack compares the body with it to find simulated ones.
    b2Vec2 writtenPosition{0, 0};
    float writtenAngle = 0;
    // Cleared at the start of a sync and set for each component met; entries left unset are
    // removed.
    bool seen = false;
  };
  struct ColliderEntry {
    Ref<Collider2D> component;
    Collider2D* raw = nullptr;
    std::int64_t id = 0;
    b2Fixture* fixture = nullptr;
    b2Body* ownBody = nullptr;  // a collider without a body has a static body of its own
    std::int64_t bodyId = 0;
    ShapeKey key;
    bool seen = false;
    // Holds the warning to one per entry, however often the shape is refused. The entry goes when
    // a sync finds the collider disabled, so the warning can come again after that.
    bool refusedLogged = false;
  };
  struct Begin {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
  };
  // Two overlapping colliders of which one at least is a trigger, the earlier made first.
  struct TriggerPair {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    std::int64_t idA = 0;
    std::int64_t idB = 0;
    // Order and equality use the ids alone, so pairs can still be sorted and matched after one of
    // their components has been destroyed.
    friend bool operator<(const TriggerPair& x, const TriggerPair& y) {
      return x.idA < y.idA || (x.idA == y.idA && x.idB < y.idB);
    }
    friend bool operator==(const TriggerPair& x, const TriggerPair& y) { return x.idA == y.idA && x.idB == y.idB; }
  };

  NoTriggerContacts filter;
  // This gravity is only a start value: Step sets Physics2D::gravity before it simulates.
  b2World world{b2Vec2(0, -9.81f)};
  std::unordered_map<std::int64_t, BodyEntry> bodies;        // by the component's instance id
  std::unordered_map<std::int64_t, ColliderEntry> colliders;  // by the component's instance id
  // Filled by BeginContact while the world steps, emptied by DeliverBegins afterwards.
  std::vector<Begin> begins;
  // Kept from call to call, so that a step or a query of an unchanged scene takes nothing from the
  // heap: the scene's bodies and colliders, the contacts being delivered, and a query's finds.
  std::vector<Rigidbody2D*> sceneBodies;
  std::vector<Collider2D*> sceneColliders;
  std::vector<Begin> delivering;
  std::vector<ColliderEntry*> queryFound;
  std::vector<ColliderEntry*> queryKept;
  // The trigger overlaps of the last pass (sorted), those of this pass, and the messages to send.
  std::vector<TriggerPair> triggerPairs;
  std::vector<TriggerPair> triggerNow;
  std::vector<TriggerPair> triggerExits;
  std::vector<TriggerPair> triggerEnters;
  std::vector<b2Fixture*> triggerFound;
  // Whether the last look at the components found a trigger (before the first look: maybe).
  bool anyTrigger = true;

  State() {
    world.SetContactListener(this);
    world.SetContactFilter(&filter);
  }
  ~State() override {
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
  }

  // Box2D calls this in the middle of a step, when the world is locked and bodies or fixtures may
  // not be made or destroyed. The pair is only noted, and handlers run after the step. The
  // references let delivery notice a collider destroyed in between.
  void BeginContact(b2Contact* contact) override {
    auto* a = reinterpret_cast<ColliderEntry*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<ColliderEntry*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!a || !b) return;
    if (b->id < a->id) std::swap(a, b);  // the earlier made hears first
    begins.push_back(Begin{a->component, b->component});
  }

  // Takes a collider out of the world, along with the static body if it had one. Both pointers are
  // null afterwards, so a second call does nothing. The key is left to the caller.
  void DestroyFixture(ColliderEntry& e) {
    if (e.fixture) {
      b2Body* body = e.fixture->GetBody();
      body->DestroyFixture(e.fixture);
      e.fixture = nullptr;
      // Box2D recomputes a body's mass from its remaining shapes when a fixture goes, so the
      // component's mass has to be put back.
      if (body != e.ownBody) ApplyMass(body);
    }
    if (e.ownBody) {
      world.DestroyBody(e.ownBody);
      e.ownBody = nullptr;
    }
  }

  // The body's mass is the component's, spread as its shapes spread it.
  static void ApplyMass(b2Body* body) {
    // The static bodies of lone colliders carry no user data and leave here, as do kinematic
    // bodies, which have no mass to set.
    auto* entry = reinterpret_cast<BodyEntry*>(body->GetUserData().pointer);
    if (!entry || body->GetType() != b2_dynamicBody) return;
    const Rigidbody2D* rb = entry->component.Get();
    const float mass = rb ? rb->mass() : 1.f;
    b2MassData data;
    body->ResetMassData();  // from the shapes at density 1
    body->GetMassData(&data);
    const float shapesMass = data.mass;
    if (shapesMass > 0) {
      const float centerSq = b2Dot(data.center, data.center);
      // Box2D gives the inertia about the body's origin, so the centre's share is taken off before
      // scaling and added again for the new mass. With shapes of mass 4, I = 6 and a squared
      // centre distance of 1, the centre's inertia is 2; for a mass of 2 the result is 2 * 0.5 + 2
      // * 1 = 3.
      const float inertiaAtCenter = data.I - shapesMass * centerSq;
      data.I = inertiaAtCenter * (mass / shapesMass) + mass * centerSq;
    } else {
      // Without shapes the mass sits at the origin. Zero inertia means that forces move the body
      // but do not turn it.
      data.center.SetZero();
      data.I = 0;
    }
    data.mass = mass;
    body->SetMassData(&data);
  }

  // Makes or updates a body for each active rigidbody and marks its entry. The others stay
  // unmarked for DropUnseenBodies.
  void SyncBodies() {
    for (auto& [id, e] : bodies) e.seen = false;
    sceneBodies.clear();
    Object::VisitSceneComponentsOfType(typeid(Rigidbody2D), Object::IsOfType<Rigidbody2D>, false,
                                       Object::AllOfType<Rigidbody2D>, &sceneBodies);
    for (Rigidbody2D* rb : sceneBodies) {
      if (!Takes(rb)) continue;
      const Transform* t = rb->transform();
      const Vector3 p = t->position();
      const float angle = ZDegrees(*t) * kRadiansPerDegree;
      auto [it, made] = bodies.try_emplace(rb->GetInstanceID());
      BodyEntry& e = it->second;
      e.seen = true;
      if (made) {
        e.component = rb;
        b2BodyDef def;
        def.type = BodyTypeOf(*rb);
        def.position.Set(p.x, p.y);
        def.angle = angle;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
        e.body = world.CreateBody(&def);
        // The new body already stands where its transform is, so the comparison below finds no
        // move.
        e.writtenPosition = def.position;
        e.writtenAngle = angle;
        ApplyMass(e.body);
      }
      b2Body* body = e.body;
      // SetType makes Box2D recompute the mass from the shapes, so the component's mass is applied
      // again. The other branch catches a mass changed through SetMass.
      if (body->GetType() != BodyTypeOf(*rb)) {
        body->SetType(BodyTypeOf(*rb));
        ApplyMass(body);
      } else if (body->GetType() == b2_dynamicBody && body->GetMass() != rb->mass()) {
        ApplyMass(body);
      }
      body->SetGravityScale(rb->gravityScale);
      // A transform moved by hand since the last step places the body there.
      const b2Vec2 now(p.x, p.y);
      // Exact comparison is meant: the written pose was read from the transform itself, so an
      // untouched transform gives the same numbers again.
      if (now != e.writtenPosition || angle != e.writtenAngle) {
        body->SetTransform(now, angle);
        e.writtenPosition = now;
        e.writtenAngle = angle;
      }
      // Only a velocity set since the last sync is handed over; otherwise the body keeps its
      // simulated one. A query's sync may be the one to hand it over, and the body then holds it
      // until the next step.
      if (rb->velocitySet_) body->SetLinearVelocity(ToB2(rb->velocity_));
      if (rb->angularVelocitySet_) body->SetAngularVelocity(rb->angularVelocity_ * kRadiansPerDegree);
      rb->velocitySet_ = rb->angularVelocitySet_ = false;
    }
  }

  // Must run before SyncColliders, which would otherwise work with fixtures that died with their
  // body.
  void DropUnseenBodies() {
    for (auto it = bodies.begin(); it != bodies.end();) {
      if (it->second.seen) {
        ++it;
        continue;
      }
      // Its colliders' fixtures go with the body.
      for (auto& [cid, c] : colliders) {
        if (c.fixture && c.fixture->GetBody() == it->second.body) {
          // DestroyBody frees its fixtures, so the pointer would dangle. The reset key makes the
          // next collider sync build the shape anew, on another body or on one of its own.
          c.fixture = nullptr;
          c.key = ShapeKey{};
        }
      }
      world.DestroyBody(it->second.body);
      it = bodies.erase(it);
    }
  }

  // The shape of a collider in its body's frame (the frame of its own transform when it has none).
  bool MakeShape(const Collider2D& c, const Transform* bodyTransform, ShapeKey& key, b2PolygonShape& polygon,
                 b2CircleShape& circle, b2Shape*& shape) {
    // Fills the key in each case and returns false when no shape can be made. On success, shape
    // points at whichever of the caller's two shapes was set up.
    const Transform* t = c.transform();
    const Vector3 scale = t->lossyScale();
    // The collider's placement relative to the body.
    Vector2 at{0, 0};
    float angle = 0;
    // For a collider without a rigidbody the placement stays zero, because its own static body
    // carries position and angle. Moving such a collider leaves the key as it was, and the sync
    // only has to move the body.
    if (bodyTransform && bodyTransform != t) {
      const Vector3 local = bodyTransform->InverseTransformPoint(t->position());
      at = Vector2{local.x, local.y};
      angle = (ZDegrees(*t) - ZDegrees(*bodyTransform)) * kRadiansPerDegree;
    }
    const float ca = std::cos(angle);
    const float sa = std::sin(angle);
    // Scales, then turns, then shifts. With scale (2, 2), angle 90 degrees and at = (3, 0), the
    // point (1, 0) becomes (2, 0), then (0, 2), then (3, 2).
    auto place = [&](Vector2 v) {
      const Vector2 s{v.x * scale.x, v.y * scale.y};
      return b2Vec2(at.x + ca * s.x - sa * s.y, at.y + sa * s.x + ca * s.y);
    };
    // The key is filled before the size checks, so a refused shape can be recognised too and is
    // not tried again until a value changes.
    key.count = 0;
    for (float v : {at.x, at.y, angle, scale.x, scale.y, c.offset.x, c.offset.y}) key.Add(v);
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
      key.kind = 1;
      key.Add(box->size.x);
      key.Add(box->size.y);
      // SetAsBox takes half sizes. The absolute value covers mirrored objects: size 1 at scale -2
      // gives 1. The negated comparisons below also refuse NaN.
      const float hx = std::fabs(box->size.x * scale.x) * 0.5f;
      const float hy = std::fabs(box->size.y * scale.y) * 0.5f;
      if (!(hx > b2_linearSlop * 0.5f) || !(hy > b2_linearSlop * 0.5f)) return false;
      const b2Vec2 center = place(c.offset);
      polygon.SetAsBox(hx, hy, center, angle);
      shape = &polygon;
      return true;
    }
    if (const auto* round = dynamic_cast<const CircleCollider2D*>(&c)) {
      key.kind = 2;
      key.Add(round->radius);
      // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5 at
      // scale (2, 3) becomes 1.5.
      const float r = round->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
      if (!(r > 0)) return false;
      circle.m_radius = r;
      circle.m_p = place(c.offset);
      shape = &circle;
      return true;
    }
    if (const auto* poly = dynamic_cast<const PolygonCollider2D*>(&c)) {
      key.kind = 3;
      key.points = poly->points.size();
      // Leaves before any point is added, so for such a polygon only the count and the placement
      // are compared. Eight points are the limit at Box2D's default setting.
      if (poly->points.size() < 3 || poly->points.size() > b2_maxPolygonVertices) return false;
      for (Vector2 p : poly->points) {
        key.Add(p.x);
        key.Add(p.y);
      }
      std::array<b2Vec2, b2_maxPolygonVertices> points;
      std::size_t n = 0;
      for (Vector2 p : poly->points) points[n++] = place(Vector2{p.x + c.offset.x, p.y + c.offset.y});
      // Checked first because Box2D's Set asserts on points that enclose no area. Set keeps the
      // convex hull, so a point inside the others adds no corner.
      if (!MakesPolygon(points.data(), n)) return false;
      polygon.Set(points.data(), static_cast<int32>(n));
      shape = &polygon;
      return true;
    }
    // A collider type other than the three above keeps kind 0 and is refused.
    return false;
  }

  // Brings the fixtures in line with the active, enabled colliders, and remakes a fixture only
  // when its key has changed. Relies on bodies that are already synced.
  void SyncColliders() {
    anyTrigger = false;
    for (auto& [id, e] : colliders) e.seen = false;
    sceneColliders.clear();
    Object::VisitSceneComponentsOfType(typeid(Collider2D), Object::IsOfType<Collider2D>, false,
                                       Object::AllOfType<Collider2D>, &sceneColliders);
    for (Collider2D* c : sceneColliders) {
      if (!Takes(c) || !c->enabled()) continue;
      anyTrigger = anyTrigger || c->isTrigger;
      auto [it, made] = colliders.try_emplace(c->GetInstanceID());
      ColliderEntry& e = it->second;
      e.seen = true;
      if (made) {
        e.component = c;
        e.raw = c;
        e.id = c->GetInstanceID();
      }
      Rigidbody2D* rb = c->attachedRigidbody();
      BodyEntry* bodyEntry = nullptr;
      // A rigidbody that takes no part, such as one on an inactive object, counts as none, and the
      // collider gets a static body instead.
      if (rb && Takes(rb)) {
        auto found = bodies.find(rb->GetInstanceID());
        if (found != bodies.end()) bodyEntry = &found->second;
      }
      const Transform* t = c->transform();
      ShapeKey key;
      key.trigger = c->isTrigger;
      key.body = bodyEntry ? rb->GetInstanceID() : 0;
      b2PolygonShape polygon;
      b2CircleShape circle;
      b2Shape* shape = nullptr;
      const bool shaped = MakeShape(*c, bodyEntry ? rb->transform() : nullptr, key, polygon, circle, shape);
      // An own body exists only after a shape was made, so an equal key means that its fixture
      // still fits.
      if (!bodyEntry && e.ownBody && key == e.key) {
        // A collider without a body follows its transform.
        const Vector3 p = t->position();
        const b2Vec2 now(p.x, p.y);
        const float angle = ZDegrees(*t) * kRadiansPerDegree;
        if (now != e.ownBody->GetPosition() || angle != e.ownBody->GetAngle()) e.ownBody->SetTransform(now, angle);
        continue;
      }
      // Nothing to do: the fixture still fits, or the same values have already been refused.
      if (key == e.key && (e.fixture || !shaped)) continue;
      // Also removes a static body left from before, so a collider that has come under a rigidbody
      // does not stay in the world twice.
      DestroyFixture(e);
      e.key = key;
      if (!shaped) {
        if (!e.refusedLogged) {
          Debug::LogWarning("Physics2D: the collider of \"" + c->gameObject()->name() +
                            "\" makes no shape (a size of zero, or points that make no convex polygon of 3 to 8); "
                            "it takes no part in the world");
          e.refusedLogged = true;
        }
        continue;
      }
      b2Body* body = nullptr;
      if (bodyEntry) {
        body = bodyEntry->body;
      } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vector3 p = t->position();
        def.position.Set(p.x, p.y);
        def.angle = ZDegrees(*t) * kRadiansPerDegree;
        e.ownBody = world.CreateBody(&def);
        body = e.ownBody;
      }
      b2FixtureDef def;
      def.shape = shape;
      // The density only weighs a body's shapes against each other; ApplyMass scales their total
      // to the component's mass. Trigger shapes count in that spread as well.
      def.density = 1.f;
      def.friction = 0.4f;
      def.isSensor = c->isTrigger;
      def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
      // CreateFixture copies the shape, so the shapes on the stack may end with this turn of the
      // loop. It also resets the body's mass, hence the ApplyMass after it.
      e.fixture = body->CreateFixture(&def);
      if (bodyEntry) ApplyMass(body);
    }
    // Colliders that were disabled, deactivated or destroyed were not marked above. The fixture
    // goes first, as its user data points into the entry.
    for (auto it = colliders.begin(); it != colliders.end();) {
      if (it->second.seen) {
        ++it;
        continue;
      }
      DestroyFixture(it->second);
      it = colliders.erase(it);
    }
  }

  void Sync() {
    SyncBodies();
    DropUnseenBodies();
    SyncColliders();
  }

  // Runs once per step, after the sync. For a mass of 2 and a step of 0.02 s, a force of 10 adds
  // 0.1 to the velocity, an impulse of 10 adds 5.
  void ApplyForces() {
    for (auto& [id, e] : bodies) {
      Rigidbody2D* rb = e.component.Get();
      if (!rb) continue;
      if (e.body->GetType() == b2_dynamicBody) {
        // The zero tests matter because the last argument wakes the body: without them a resting
        // body could not stay asleep.
        if (rb->force_.x != 0 || rb->force_.y != 0) e.body->ApplyForceToCenter(ToB2(rb->force_), true);
        if (rb->impulse_.x != 0 || rb->impulse_.y != 0) e.body->ApplyLinearImpulseToCenter(ToB2(rb->impulse_), true);
      }
      // Cleared for kinematic bodies too, so what was gathered there does not burst out if the
      // body turns dynamic later.
      rb->force_ = rb->impulse_ = Vector2{};
    }
  }

  // Carries the simulated poses and velocities to the components. The transform's z and its x and
  // y angles are kept, since the world knows nothing of them.
  void WriteBack() {
    for (auto& [id, e] : bodies) {
      Rigidbody2D* rb = e.component.Get();
      if (!rb) continue;
      Transform* t = rb->transform();
      const b2Vec2 p = e.body->GetPosition();
      const float angle = e.body->GetAngle();
      if (p != e.writtenPosition || angle != e.writtenAngle) {
        const Vector3 old = t->position();
        const Vector3 euler = t->eulerAngles();
        t->SetPositionAndRotation(Vector3{p.x, p.y, old.z},
                                  Quaternion::Euler(euler.x, euler.y, angle / kRadiansPerDegree));
        // What the transform reads back, so rounding of the rotation is no move by hand.
        const Vector3 now = t->position();
        // If a body at -10 degrees reads back as 350, then 350 is what is stored, and the next
        // sync sees no move.
        e.writtenPosition = b2Vec2(now.x, now.y);
        e.writtenAngle = ZDegrees(*t) * kRadiansPerDegree;
      }
      rb->velocity_ = FromB2(e.body->GetLinearVelocity());
      rb->angularVelocity_ = e.body->GetAngularVelocity() / kRadiansPerDegree;
    }
  }

  enum class Message { Collision, TriggerEnter, TriggerExit };

  static void Deliver(Collider2D& at, Collider2D& other, Message message) {
    detail::DeliverToHandlers<ICollisionHandler2D>(at, other, [message](ICollisionHandler2D& handler, Collider2D& with) {
      switch (message) {
        case Message::Collision: handler.OnCollisionEnter2D(with); break;
        case Message::TriggerEnter: handler.OnTriggerEnter2D(with); break;
        case Message::TriggerExit: handler.OnTriggerExit2D(with); break;
      }
    });
  }

  // The swap empties begins before any handler runs, and both lists keep their memory.
  void DeliverBegins() {
    delivering.clear();
    delivering.swap(begins);
    for (const Begin& b : delivering) {
      // Both sides are tested again before the second message, because a handler of the first may
      // have destroyed either collider.
      if (b.a && b.b) Deliver(*b.a.Get(), *b.b.Get(), Message::Collision);
      if (b.a && b.b) Deliver(*b.b.Get(), *b.a.Get(), Message::Collision);
    }
    delivering.clear();
  }

  // The overlaps of every trigger with the colliders of other bodies and objects, as the world holds
  // them now; the pairs that began and ended since the last pass are told.
  void EvaluateTriggers() {
    // Without triggers this list stays empty, and every pair of the last pass then ends below.
    triggerNow.clear();
    if (anyTrigger) {
      struct Callback : b2QueryCallback {
        std::vector<b2Fixture*>* found = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
          found->push_back(fixture);
          return true;
        }
      } callback;
      callback.found = &triggerFound;
      for (auto& [id, e] : colliders) {
        if (!e.fixture || !e.fixture->IsSensor()) continue;
        const b2Fixture* trigger = e.fixture;
        const b2Body* body = trigger->GetBody();
        b2AABB box;
        trigger->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        triggerFound.clear();
        // The world reports fixtures whose enlarged bounds touch the box, so these are candidates
        // only; b2TestOverlap decides on the real shapes.
        world.QueryAABB(&callback, box);
        for (b2Fixture* fixture : triggerFound) {
          auto* other = reinterpret_cast<ColliderEntry*>(fixture->GetUserData().pointer);
          if (!other || other == &e || fixture->GetBody() == body) continue;
          // Two triggers meet once, from the earlier made one.
          if (fixture->IsSensor() && other->id < e.id) continue;
          Collider2D* mine = e.component.Get();
          Collider2D* theirs = other->component.Get();
          // Colliders of one object without a rigidbody sit on separate static bodies, so the body
          // test above does not catch them.
          if (!mine || !theirs || mine->gameObject() == theirs->gameObject()) continue;
          if (!b2TestOverlap(trigger->GetShape(), 0, fixture->GetShape(), 0, body->GetTransform(),
                             fixture->GetBody()->GetTransform())) {
            continue;
          }
          // The lower id goes first whichever side is the trigger: a trigger 9 over a collider 4
          // is stored as (4, 9). Otherwise the pair could not be matched with the last pass.
          const bool mineFirst = e.id < other->id;
          triggerNow.push_back(mineFirst ? TriggerPair{e.component, other->component, e.id, other->id}
                                         : TriggerPair{other->component, e.component, other->id, e.id});
        }
      }
      // The map's order is arbitrary, and the comparison below needs both lists sorted.
      std::sort(triggerNow.begin(), triggerNow.end());
      triggerNow.erase(std::unique(triggerNow.begin(), triggerNow.end()), triggerNow.end());
    }
    if (triggerNow.empty() && triggerPairs.empty()) return;
    // The sorted lists side by side: a pair of the last pass only ended, one of this pass only began.
    triggerExits.clear();
    triggerEnters.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // With (1,2), (3,4) before and (3,4), (5,6) now, (1,2) exits, (3,4) is in both and passes
    // silently, and (5,6) enters.
    while (i < triggerPairs.size() || j < triggerNow.size()) {
      if (j == triggerNow.size() || (i < triggerPairs.size() && triggerPairs[i] < triggerNow[j])) {
        triggerExits.push_back(triggerPairs[i++]);
      } else if (i == triggerPairs.size() || triggerNow[j] < triggerPairs[i]) {
        triggerEnters.push_back(triggerNow[j++]);
      } else {
        ++i;
        ++j;
      }
    }
    // Done before any message goes out, so the new pairs already stand when handlers run.
    triggerPairs.swap(triggerNow);
    // A destroyed side ends its pairs without a message.
    for (const TriggerPair& p : triggerExits) {
      // A collider that was only disabled is still alive, so its pair does get the exit message.
      // Exits all go out before the first enter.
      if (p.a && p.b) Deliver(*p.a.Get(), *p.b.Get(), Message::TriggerExit);
      if (p.a && p.b) Deliver(*p.b.Get(), *p.a.Get(), Message::TriggerExit);
    }
    for (const TriggerPair& p : triggerEnters) {
      if (p.a && p.b) Deliver(*p.a.Get(), *p.b.Get(), Message::TriggerEnter);
      if (p.a && p.b) Deliver(*p.b.Get(), *p.a.Get(), Message::TriggerEnter);
    }
    triggerExits.clear();
    triggerEnters.clear();
  }

  // The entries of fixtures in the box that pass the test, the earliest made first: the state's
  // kept list, good until the next query.
  template <class Test>
  const std::vector<ColliderEntry*>& Query(const b2AABB& box, std::uint32_t mask, Test&& test) {
    struct Callback : b2QueryCallback {
      std::vector<ColliderEntry*>* found = nullptr;
      bool ReportFixture(b2Fixture* fixture) override {
        if (auto* e = reinterpret_cast<ColliderEntry*>(fixture->GetUserData().pointer)) found->push_back(e);
        return true;
      }
    } callback;
    // The world's finds are gathered first and filtered afterwards. The test comes last, so it is
    // run only for living colliders in the mask. Triggers are not sorted out: queries find them
    // like other colliders.
    queryFound.clear();
    callback.found = &queryFound;
    world.QueryAABB(&callback, box);
    queryKept.clear();
    for (ColliderEntry* e : queryFound) {
      Collider2D* c = e->component.Get();
      if (!c || !InMask(*c, mask) || !test(*e)) continue;
      queryKept.push_back(e);
    }
    // The world reports finds in the order of its internal tree; sorting by id makes the result
    // independent of it.
    std::sort(queryKept.begin(), queryKept.end(), [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; });
    return queryKept;
  }

  const std::vector<ColliderEntry*>& AtPoint(Vector2 point, std::uint32_t mask) {
    // A small box only gathers candidates around the point; TestPoint then decides on the exact
    // shape.
    b2AABB box;
    box.lowerBound = b2Vec2(point.x - b2_linearSlop, point.y - b2_linearSlop);
    box.upperBound = b2Vec2(point.x + b2_linearSlop, point.y + b2_linearSlop);
    const b2Vec2 p = ToB2(point);
    return Query(box, mask, [&](ColliderEntry& e) { return e.fixture->TestPoint(p); });
  }
};

PhysicsScene2D::PhysicsScene2D(SceneManager& manager) : manager_(manager), state_(std::make_unique<State>()) {}
// Defined here, where State is a complete type, as the unique_ptr must be able to delete it.
PhysicsScene2D::~PhysicsScene2D() = default;

void PhysicsScene2D::Sync() { state_->Sync(); }

void PhysicsScene2D::Step(float seconds) {
  (void)manager_;
  State& s = *state_;
  s.Sync();
  // A step of zero, a negative one or NaN still syncs the world, but simulates nothing and sends
  // no messages.
  if (!(seconds > 0)) return;
  s.world.SetGravity(ToB2(Physics2D::gravity));
  s.ApplyForces();
  s.world.Step(seconds, kVelocityIterations, kPositionIterations);
  // Comes before the messages, so handlers read the poses and velocities after the step.
  s.WriteBack();
  s.DeliverBegins();
  s.EvaluateTriggers();
}

void PhysicsScene2D::EvaluateTriggers() {
  State& s = *state_;
  // With no trigger now nor any overlap to end, there is nothing to look at.
  if (!s.anyTrigger && s.triggerPairs.empty()) return;
  s.Sync();
  s.EvaluateTriggers();
}

std::size_t PhysicsScene2D::BodyCount() const { return state_->bodies.size(); }

// Refused colliders keep an entry without a fixture and are not counted.
std::size_t PhysicsScene2D::ColliderCount() const {
  std::size_t n = 0;
  for (const auto& [id, e] : state_->colliders) n += e.fixture ? 1 : 0;
  return n;
}

// Syncs first, so transforms moved since the last step are taken into account. Of several
// colliders at the point the earliest made is returned.
Collider2D* PhysicsScene2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  state_->Sync();
  const auto& found = state_->AtPoint(point, layerMask);
  return found.empty() ? nullptr : found.front()->component.Get();
}

RaycastHit2D PhysicsScene2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
  State& s = *state_;
  s.Sync();
  RaycastHit2D hit;
  const auto& inside = s.AtPoint(origin, layerMask);
  // An origin inside a collider hits at once, even with a zero direction or distance. The normal
  // faces back along the ray: direction (3, 4) gives (-0.6, -0.8).
  if (!inside.empty()) {
    hit.collider = inside.front()->component.Get();
    hit.point = origin;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    hit.normal = length > 0 ? Vector2{-direction.x / length, -direction.y / length} : Vector2{};
    return hit;
  }
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!(length > 0) || !(distance > 0)) return hit;
  const float reach = std::isfinite(distance) ? distance : kLongestRay;
  const b2Vec2 from = ToB2(origin);
  // The direction is brought to length 1 first, so its own length has no effect on how far the ray
  // goes.
  const b2Vec2 to(origin.x + direction.x / length * reach, origin.y + direction.y / length * reach);
  struct Callback : b2RayCastCallback {
    std::uint32_t mask = 0;
    State::ColliderEntry* best = nullptr;
    // Above the range of 0 to 1 that Box2D reports, so the first hit is taken.
    float fraction = 2;
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0};
    float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
      auto* e = reinterpret_cast<State::ColliderEntry*>(fixture->GetUserData().pointer);
      Collider2D* c = e ? e->component.Get() : nullptr;
      if (!c || !InMask(*c, mask)) return -1;  // passed over
      // The nearest; of two at one distance the earliest made.
      if (f < fraction || (f == fraction && best && e->id < best->id)) {
        best = e;
        fraction = f;
        point = p;
        normal = n;
      }
      // Returning the fraction shortens the ray to this hit, so the world can skip whatever lies
      // beyond it.
      return f;
    }
  } callback;
  callback.mask = layerMask;
  s.world.RayCast(&callback, from, to);
  if (!callback.best) return hit;
  hit.collider = callback.best->component.Get();
  hit.point = FromB2(callback.point);
  hit.normal = FromB2(callback.normal);
  // The fraction is a share of the cast length: 0.25 of a reach of 40 is a distance of 10.
  hit.distance = callback.fraction * reach;
  return hit;
}

int PhysicsScene2D::OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results,
                                  std::uint32_t layerMask) {
  State& s = *state_;
  s.Sync();
  // The negated test also catches a NaN radius. A radius of zero is allowed.
  if (!(radius >= 0) || results.empty()) return 0;
  b2CircleShape circle;
  circle.m_radius = radius;
  // The circle sits at its own origin, and the transform below carries the centre.
  circle.m_p.SetZero();
  b2Transform at;
  at.Set(ToB2(center), 0);
  b2AABB box;
  box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
  box.upperBound = b2Vec2(center.x + radius, center.y + radius);
  const auto& found = s.Query(box, layerMask, [&](State::ColliderEntry& e) {
    const b2Fixture* f = e.fixture;
    return b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform());
  });
  // With five colliders found and room for three, the three earliest made are written and 3 is
  // returned. Slots past the count are left as they were.
  const std::size_t n = std::min(found.size(), results.size());
  for (std::size_t i = 0; i < n; ++i) results[i] = found[i]->component.Get();
  return static_cast<int>(n);
}

// ---------------------------------------------------------------------------------------------
// Queries on the current scene manager's world

namespace {
// Null when there is no current scene manager; the queries below then answer as if nothing was
// met.
PhysicsScene2D* CurrentWorld() {
  SceneManager* manager = SceneManager::Current();
  return manager ? &manager->physics2d() : nullptr;
}
}  // namespace

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  PhysicsScene2D* world = CurrentWorld();
  return world ? world->OverlapPoint(point, layerMask) : nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
  PhysicsScene2D* world = CurrentWorld();
  return world ? world->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

int Physics2D::OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, std::uint32_t layerMask) {
  PhysicsScene2D* world = CurrentWorld();
  return world ? world->OverlapCircle(center, radius, results, layerMask) : 0;
}

}  // namespace lv::engine
