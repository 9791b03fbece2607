#pragma once
// 3D physics queries over the collider records of the loaded scenes.
//
// Rays: RaycastAll meets every enabled collider of an active object in a loaded scene whose layer
// is in the mask (by default every layer but "Ignore Raycast"), and gives the hits nearest first
// (equal distances keep the colliders' scene order). Trigger colliders are met by the rule of the
// query: Collide, Ignore, or UseGlobal (queriesHitTriggers, true unless set). Raycast gives the
// nearest hit only. A ray that starts inside a volume meets it where it leaves.
//
// Triggers: after the behaviours' FixedUpdate of every fixed step, each pair of enabled colliders
// on active objects of which at least one is a trigger is tested for overlap. A pair that begins
// to overlap sends OnTriggerEnter, one that stops (also because one side was disabled or
// deactivated) OnTriggerExit, to every enabled ITriggerHandler behaviour of both objects, each
// told the other side's collider. A destroyed collider's pairs end without a message. Colliders
// of one object never pair.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ray.hpp"

namespace lv::engine {

class SceneManager;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  // Barycentric texture coordinate on a mesh with texture coordinates; zero otherwise.
  Vector2 textureCoord;
  // The index of the triangle met on a mesh; -1 otherwise.
  int triangleIndex = -1;
  Ref<Collider> collider;

  GameObject* gameObject() const;
  Transform* transform() const;
};

// Implemented by behaviours that want the trigger messages of their object's colliders.
class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider& other) = 0;
  virtual void OnTriggerExit(Collider& other) = 0;
};

// Whether a query meets trigger colliders.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
  static constexpr std::uint32_t AllLayers = ~0u;

  // The rule of UseGlobal queries.
  static inline bool queriesHitTriggers = true;

  static std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            std::uint32_t layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The nearest hit of RaycastAll's colliders; false when the ray meets none.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // One collider against a ray; false when it misses (or is disabled).
  static bool Raycast(const Collider& collider, const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
  // Whether two colliders' volumes overlap (flags and activity not considered).
  static bool Overlaps(const Collider& a, const Collider& b);
  // The colliders RaycastAll would consider whose volume touches the sphere, in scene order.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                              std::uint32_t layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // OverlapSphere's colliders written into the caller's buffer, the first `capacity` of them in
  // scene order; the count written. Allocates nothing (a mesh counts by its bounds).
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   std::uint32_t layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The centre of the collider's world bounds; its object's position when it has no volume.
  static Vector3 BoundsCenter(const Collider& collider);
};

// Many rays against the same colliders: the colliders Physics::Raycast would consider, gathered
// once. For rays cast one after another while no collider is added, removed, turned on or off or
// moved to another layer.
class RaycastBatch {
 public:
  explicit RaycastBatch(std::uint32_t layerMask = Physics::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // As Physics::Raycast with the batch's mask and trigger rule.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity()) const;

 private:
  std::vector<Collider*> colliders_;
};

// The trigger state of one scene manager; its manager evaluates it after each fixed step.
class PhysicsScene {
 public:
  explicit PhysicsScene(SceneManager& manager) : manager_(manager) {}
  void EvaluateTriggers();
  // Pairs overlapping after the last evaluation.
  std::size_t OverlapCount() const { return pairs_.size(); }

 private:
  struct Pair {
    Ref<Collider> a;
    Ref<Collider> b;
    const Collider* rawA;
    const Collider* rawB;
  };
  SceneManager& manager_;
  std::vector<Pair> pairs_;
  std::vector<Collider*> colliders_;  // the step's colliders, kept for their memory
  // The hierarchy's change count when pairs_ was last put in the walk's order (see
  // HierarchyChanges): while it stands and the same pairs overlap, the order holds too.
  std::uint64_t pairsOrderedAt_ = 0;
};

}  // namespace lv::engine
