#pragma once
// 2D physics: rigid bodies and colliders on the plane of x and y, simulated in the fixed-step phase.
//
// Bodies: a `Rigidbody2D` makes its object a body that moves by the simulation (Dynamic: gravity,
// forces and contacts; Kinematic: its velocity only, pushing dynamic bodies but never pushed). The
// colliders of the object and of its children are the body's shapes. A collider with no body above it
// is fixed where its transform is and follows the transform when it moves (a collider parented to a
// turning wheel turns with it).
//
// The step: after the behaviours' FixedUpdate of each fixed step, the scene's 2D world takes the
// components as they are now (bodies and colliders made, changed, disabled or destroyed; transforms
// moved by hand), advances one fixed step, and writes the bodies' positions, z rotations and
// velocities back. A force given with `AddForce` acts over the next step only. Given the same
// components and the same steps, the world moves the same way: it advances on the fixed step of the
// frame loop, so on the virtual clock of tests as on the real one.
//
// Contacts: a contact that begins between two colliders sends OnCollisionEnter2D after the step. Two
// colliders without a dynamic body between them never touch, nor do colliders of one body.
//
// Triggers: a trigger collider meets any other collider (body or none, trigger or not) of another
// body and another object whose shape overlaps it, so widgets' rectangles on a canvas meet as bodies
// do. The overlaps are taken after each step and once each frame after the behaviours' LateUpdate
// (what moved in the frame counts). A pair that begins to overlap sends OnTriggerEnter2D, one that
// ends (also by a side disabled or deactivated) OnTriggerExit2D; a destroyed collider's pairs end
// without a message. A pair that goes on overlapping, however its sides moved, sends nothing more.
//
// Every message goes to the enabled ICollisionHandler2D behaviours of both objects (the earlier made
// collider's first), each told the other collider (its object's name and tag); exits before enters.
//
// Queries see the components as they are when asked (transforms moved since the last step count).
// They meet enabled colliders of active objects whose layer is in the mask, triggers included.
// A step or a query of a scene whose components are unchanged (transforms moved aside) takes nothing
// from the heap: the world keeps its lists from call to call, and a query's results go into the
// caller's buffer or the returned record.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {

class SceneManager;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic };
// Force: the force acts over one fixed step (velocity += force / mass * step). Impulse: the velocity
// changes at once by impulse / mass.
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Cloneable<Rigidbody2D, Component> {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  // Gravity (Physics2D::gravity) times this scale.
  float gravityScale = 1.f;

  float mass() const { return mass_; }
  // A mass of at most zero is refused with an error.
  void SetMass(float mass);

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 value);
  // Degrees a second, counter-clockwise.
  float angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(float degreesPerSecond);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

 private:
  friend class PhysicsScene2D;
  float mass_ = 1.f;
  Vector2 velocity_;
  float angularVelocity_ = 0;
  bool velocitySet_ = false;
  bool angularVelocitySet_ = false;
  Vector2 force_;
  Vector2 impulse_;
};

class Collider2D : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  // A trigger reports what enters it instead of blocking.
  bool isTrigger = false;
  // The shape's centre in the object's local space.
  Vector2 offset;

  // The body the collider belongs to (on its object or above it); null when it has none.
  Rigidbody2D* attachedRigidbody() const;

 protected:
  Collider2D() = default;
  Collider2D(const Collider2D&) = default;

 private:
  bool enabled_ = true;
};

// A rectangle of `size` around `offset`.
class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
 public:
  Vector2 size = Vector2::one();
};

// A circle of `radius` around `offset` (scaled by the larger of the object's x and y scales).
class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5f;
};

// A convex polygon of 3 to 8 points in the object's local space, moved by `offset`. Points that make
// no convex polygon leave the collider out of the world (logged once per shape).
class PolygonCollider2D : public Cloneable<PolygonCollider2D, Collider2D> {
 public:
  std::vector<Vector2> points;
};

// Implemented by behaviours that want the contact and trigger messages of their object's colliders.
class ICollisionHandler2D {
 public:
  virtual ~ICollisionHandler2D() = default;
  virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;

  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr std::uint32_t AllLayers = ~0u;
  // The world's gravity; read at each step.
  static inline Vector2 gravity{0.f, -9.81f};

  // The first collider (the earliest made) that contains the point; null when none does.
  static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = AllLayers);
  // The nearest collider met along the ray within `distance` (a collider that holds the origin is met
  // at distance 0). A zero direction asks for the collider at the origin, as OverlapPoint.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              std::uint32_t layerMask = AllLayers);
  // The colliders that overlap the circle, the earliest made first, written into `results` (at most
  // its size); returns how many were written.
  static int OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results,
                           std::uint32_t layerMask = AllLayers);
};

// The 2D world of one scene manager; its manager steps it after each fixed step's behaviours. Made
// the first time a scene holds a 2D body or collider.
class PhysicsScene2D {
 public:
  explicit PhysicsScene2D(SceneManager& manager);
  ~PhysicsScene2D();
  PhysicsScene2D(const PhysicsScene2D&) = delete;
  PhysicsScene2D& operator=(const PhysicsScene2D&) = delete;

  // Takes the components as they are now and advances the world by `seconds`.
  void Step(float seconds);
  // Takes the components as they are now, without advancing.
  void Sync();
  // Takes the components as they are now and sends the trigger overlaps that began or ended since the
  // last time (the frame's pass; a step does the same after it advances).
  void EvaluateTriggers();

  std::size_t BodyCount() const;
  std::size_t ColliderCount() const;

  Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask);
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask);
  int OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, std::uint32_t layerMask);

  struct State;

 private:
  SceneManager& manager_;
  std::unique_ptr<State> state_;
};

}  // namespace lv::engine
