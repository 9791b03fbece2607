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
// - The crowd: a walking agent with avoidOthers steers round the other agents on its surface that
//   come within reach, walking, standing or moved by Move (Detour's velocity sampling over their
//   circles and velocities), and never steps into a walking or moved one: its centre keeps the two
//   radii from theirs. One of the crowd standing that it still meets steps aside (along the
//   surface, pushing on those standing behind it). The walk's last unit is walked exactly, so it
//   ends where it leads (a seat, the spot one stands on): one standing that it meets there steps
//   aside, and of two walking there the one with farther to go makes way. An agent with no other
//   within reach walks its path exactly as above. An agent moved by Move with avoidOthers does not
//   step into the others (it slides round them), and keeps the velocity of its move for the
//   others to steer by. Two put on one spot part as the first walks. Without avoidOthers an agent
//   is out of the crowd: it walks through the others and they through it.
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
  // In the crowd: it steers round the others and they round it.
  bool InCrowd() const;
  // No path, and not walked or moved by Move this frame or the last (one just arrived is seen
  // where it arrived).
  bool Standing() const;
  // Whether it (of the crowd) steps aside for the walker rather than the walker keeping clear of
  // it: one standing does, and on the walker's last stretch so does one with farther to go.
  bool MakesWayFor(const NavMeshAgent& walker, bool lastStretch) const;
  struct Neighbour {
    float gap;  // between the two circles
    NavMeshAgent* agent;
  };
  // The other agents of the crowd on its surface whose circle lies within reach of its circle at
  // `from`, nearest first, at most the sampler's count.
  std::vector<Neighbour> Neighbours(const Vector3& from, float reach) const;
  // The neighbours it keeps clear of, and those that make way for it.
  void SplitByWay(const std::vector<Neighbour>& near, bool lastStretch, std::vector<Neighbour>& keepClearOf,
                  std::vector<Neighbour>& makingWay) const;
  // The target, for a step from `from`, moved out of the neighbours' circles widened by its radius
  // (not nearer than it was to one it already overlapped).
  Vector3 KeepClear(const Vector3& from, Vector3 target, const std::vector<Neighbour>& near) const;
  // Steps out of the walker's circle along the surface, sideways off its heading (straight away
  // from it when it stands still), not into another walker's; those of the crowd standing where
  // it steps step aside for it in turn, depth more in a row.
  void StepAside(const NavMeshAgent& walker, const Vector3& heading, int depth);
  // Those making way that it now overlaps step aside, off the way it heads.
  void MakeWay(const std::vector<Neighbour>& makingWay, const Vector3& heading);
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
  Vector3 seenTransform_;         // the object's position as the agent last saw or wrote it
  std::vector<Vector3> corners_;  // corners still ahead
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  Vector3 velocity_;
  std::int64_t movedFrame_ = -2;  // the frame of the last step or Move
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
