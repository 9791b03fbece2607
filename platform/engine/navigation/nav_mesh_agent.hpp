#pragma once
// NavMeshAgent: a behaviour that keeps its object on a navigation surface in force (NavMesh) and
// walks it along a path at its speed.
//
// - Placing: an enabled agent on an active object stands on the surface when a surface point lies
//   within PlacementDistance of its object's position; it is put on that point. Until then (no
//   surface there, its surface taken out of force) it is off the surface: isOnNavMesh() is false
//   and moves, destinations and paths are refused; it tries again whenever the surfaces in force
//   change, and when it is warped.
// - Walking: with a path, each Update moves it along the path's corners by speed x the frame's
//   delta, corner after corner, deterministically. velocity() is speed along the current leg while
//   it walks; on reaching the last corner it stands exactly there, the path is dropped, velocity()
//   is zero and remainingDistance() exactly 0. The agent never turns its object unless
//   updateRotation is set (then it faces the way it walks, about the vertical axis only).
// - Move(offset) moves it by the horizontal offset along the surface at once, sliding along the
//   surface's outline; a path keeps going from the new position.
// - Moving the object's transform from outside places the agent again at the new position (the
//   path is kept); Warp puts it somewhere and drops the path.
// - autoRepath: when its surface was taken out of force and the agent is placed on a surface
//   again, a destination it was walking to is asked for again.
// - The crowd: a walking agent with avoidOthers steers round the other walking agents on its
//   surface that come within reach (Detour's velocity sampling over their circles and velocities),
//   and never steps into one: its centre keeps the two radii from theirs. The walk's last unit is
//   walked exactly, so it ends where it leads; agents standing are walked past. An agent with no
//   other walker within reach walks its path exactly as above.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/navigation/nav_mesh.hpp"

namespace lv::engine {

class NavMeshAgent : public Cloneable<NavMeshAgent> {
 public:
  // How far from a surface an agent may stand to be put on it.
  static constexpr float PlacementDistance = 1.0f;

  // World units per second along the path.
  float speed = 3.5f;
  // Turn the object to face the way it walks (about the vertical axis).
  bool updateRotation = true;
  bool autoRepath = true;
  // Which areas paths may cross (every triangle is of the one walkable area).
  int areaMask = NavMesh::AllAreas;
  // The agent's radius in the crowd, and whether it steers round the others.
  float radius = 0.25f;
  bool avoidOthers = true;

  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent&) = default;
  ~NavMeshAgent() override;

  bool isOnNavMesh();
  bool hasPath() const { return !corners_.empty(); }
  // Status of the current (or last) path.
  NavMeshPathStatus pathStatus() const { return status_; }
  // The current path's remaining corners, from the agent's position (the first) on.
  NavMeshPath path() const;
  // Where the agent is walking to: the current path's last corner, else its position.
  Vector3 destination() const;
  // The agent's position on the surface.
  Vector3 nextPosition() const { return position_; }
  Vector3 velocity() const { return velocity_; }
  // Distance left along the path; exactly 0 without a path.
  float remainingDistance() const;

  // Walks to the surface point nearest target (a partial path when target is off the surface).
  // False when the agent is off the surface or no path can be found.
  bool SetDestination(Vector3 target);
  // Follows a path computed elsewhere (its corners are walked from the agent's position). False
  // when the agent is off the surface or the path is invalid or empty.
  bool SetPath(const NavMeshPath& path);
  void ResetPath();
  // Puts the agent at the surface point nearest position (within PlacementDistance) and drops its
  // path; false when there is none: the object is then moved to position, off the surface.
  bool Warp(Vector3 position);
  // Moves by the horizontal offset along the surface; nothing when off the surface.
  void Move(Vector3 offset);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Places the agent after the surfaces or its transform changed; true when it stands on one.
  bool Sync();
  bool Place(Vector3 position);
  // One frame's walk along the corners, step world units long; `pos` ends where it leads.
  std::size_t WalkCorners(float step, Vector3& pos) const;
  // One frame's walk round the others within reach, or false when none is: the agent then walks
  // its corners.
  bool WalkInCrowd(float dt, const Vector3& from);
  void WriteTransform();
  void Unplace();

  std::shared_ptr<const NavMeshData> surface_;
  int triangle_ = -1;
  std::uint64_t seenVersion_ = 0;
  bool placed_ = false;
  Vector3 position_;
  Vector3 seenTransform_;  // the object's position as the agent last saw or wrote it
  std::vector<Vector3> corners_;  // corners still ahead
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  Vector3 velocity_;
  bool wantsRepath_ = false;
  Vector3 repathTarget_;
  // Detour's velocity sampler, made at the agent's first walk in a crowd; a copy makes its own.
  class Sampler {
   public:
    struct Query;
    Sampler();
    Sampler(const Sampler& other);
    Sampler& operator=(const Sampler& other);
    ~Sampler();
    Query& Get();

   private:
    std::unique_ptr<Query> query_;
  };
  Sampler sampler_;
};

}  // namespace lv::engine
