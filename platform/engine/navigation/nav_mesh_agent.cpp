#include "engine/navigation/nav_mesh_agent.hpp"

#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/player_loop.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

namespace {

// The enabled agents, in the order they were enabled: the crowd a walking agent looks round.
std::vector<NavMeshAgent*>& Crowd() {
  static std::vector<NavMeshAgent*> agents;
  return agents;
}

void LeaveCrowd(NavMeshAgent* agent) {
  std::vector<NavMeshAgent*>& crowd = Crowd();
  crowd.erase(std::remove(crowd.begin(), crowd.end(), agent), crowd.end());
}

// Another agent is in reach when the gap between the two can close within this many seconds of
// walking; the nearest kMaxNeighbours of those are steered round.
constexpr float kReachSeconds = 1.5f;
constexpr int kMaxNeighbours = 8;
// The walk's last stretch, walked without steering.
constexpr float kLastStretch = 1.0f;
// Two centres nearer than this stand on one spot.
constexpr float kTogether = 1e-3f;
// How many in a row one stepping aside may push on (each steps aside for the last).
constexpr int kStepAsideDepth = 3;

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The velocity sampler's weights: the desired velocity, the current one, the side it passes on and
// the time to a collision, over an adaptive pattern of samples.
dtObstacleAvoidanceParams SamplerWeights() {
  dtObstacleAvoidanceParams params{};
  params.velBias = 0.4f;
  params.weightDesVel = 2.0f;
  params.weightCurVel = 0.75f;
  params.weightSide = 0.75f;
  params.weightToi = 2.5f;
  params.horizTime = 2.5f;
  params.gridSize = 33;
  params.adaptiveDivs = 7;
  params.adaptiveRings = 2;
  params.adaptiveDepth = 5;
  return params;
}

}  // namespace

struct NavMeshAgent::Sampler::Query {
  Query() : query(dtAllocObstacleAvoidanceQuery()) { query->init(kMaxNeighbours, 0); }
  ~Query() { dtFreeObstacleAvoidanceQuery(query); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  dtObstacleAvoidanceQuery* query;
};

NavMeshAgent::Sampler::Sampler() = default;
NavMeshAgent::Sampler::Sampler(const Sampler& /*other*/) {}
NavMeshAgent::Sampler& NavMeshAgent::Sampler::operator=(const Sampler& /*other*/) { return *this; }
NavMeshAgent::Sampler::~Sampler() = default;

NavMeshAgent::Sampler::Query& NavMeshAgent::Sampler::Get() {
  if (!query_) query_ = std::make_unique<Query>();
  return *query_;
}

NavMeshAgent::~NavMeshAgent() { LeaveCrowd(this); }

bool NavMeshAgent::Place(Vector3 position) {
  std::shared_ptr<const NavMeshData> surface;
  int triangle = -1;
  Vector3 nearest;
  if (!NavMesh::Locate(position, PlacementDistance, surface, triangle, nearest)) {
    Unplace();
    return false;
  }
  surface_ = std::move(surface);
  triangle_ = triangle;
  position_ = nearest;
  placed_ = true;
  WriteTransform();
  return true;
}

void NavMeshAgent::Unplace() {
  placed_ = false;
  surface_.reset();
  triangle_ = -1;
  corners_.clear();
  velocity_ = Vector3::zero();
}

void NavMeshAgent::WriteTransform() {
  transform()->SetPosition(position_);
  seenTransform_ = transform()->position();
}

bool NavMeshAgent::Sync() {
  if (!isActiveAndEnabled()) return false;
  const std::uint64_t version = NavMesh::Version();
  const Vector3 at = transform()->position();
  const bool moved = !(at == seenTransform_);
  if (placed_ && version != seenVersion_ && !NavMesh::IsInForce(surface_.get())) {
    if (autoRepath && !corners_.empty()) {
      wantsRepath_ = true;
      repathTarget_ = corners_.back();
    }
    Unplace();
  }
  const bool retry = !placed_ && (version != seenVersion_ || moved);
  seenVersion_ = version;
  if (placed_ && moved) {
    // Moved from outside: stand where the object now is, keeping the path.
    auto keep = std::move(corners_);
    const auto keepStatus = status_;
    if (Place(at)) {
      corners_ = std::move(keep);
      status_ = keepStatus;
    }
  } else if (retry) {
    seenTransform_ = at;
    if (Place(at) && wantsRepath_) {
      wantsRepath_ = false;
      SetDestination(repathTarget_);
    }
  }
  return placed_;
}

bool NavMeshAgent::isOnNavMesh() { return Sync(); }

NavMeshPath NavMeshAgent::path() const {
  NavMeshPath p;
  if (corners_.empty()) {
    p.status = status_;
    return p;
  }
  p.corners.reserve(corners_.size() + 1);
  p.corners.push_back(position_);
  p.corners.insert(p.corners.end(), corners_.begin(), corners_.end());
  p.status = status_;
  return p;
}

Vector3 NavMeshAgent::destination() const { return corners_.empty() ? position_ : corners_.back(); }

float NavMeshAgent::remainingDistance() const {
  if (corners_.empty()) return 0.f;
  float sum = Vector3::Distance(position_, corners_.front());
  for (std::size_t i = 1; i < corners_.size(); ++i) sum += Vector3::Distance(corners_[i - 1], corners_[i]);
  return sum;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!Sync()) return false;
  Vector3 end;
  int endTri = -1;
  if (!surface_->FindNearest(target, std::numeric_limits<float>::infinity(), end, endTri,
                             surface_->IslandOf(triangle_))) {
    return false;
  }
  NavMeshPath p;
  p.corners = surface_->FindCorners(position_, triangle_, end, endTri);
  if (p.corners.size() < 2) return false;
  p.status = Vector3::Distance(end, target) <= NavMesh::OnSurfaceTolerance ? NavMeshPathStatus::PathComplete
                                                                            : NavMeshPathStatus::PathPartial;
  return SetPath(p);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
  if (!Sync()) return false;
  if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) return false;
  corners_.clear();
  for (const Vector3& c : path.corners) {
    if (corners_.empty() && c == position_) continue;  // corners already reached
    corners_.push_back(c);
  }
  status_ = path.status;
  velocity_ = Vector3::zero();
  wantsRepath_ = false;
  return true;
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  velocity_ = Vector3::zero();
  wantsRepath_ = false;
}

bool NavMeshAgent::Warp(Vector3 position) {
  ResetPath();
  if (!isActiveAndEnabled()) return false;
  seenVersion_ = NavMesh::Version();
  if (Place(position)) return true;
  // No surface there: the object still goes where it was sent, off the surface.
  position_ = position;
  WriteTransform();
  return false;
}

void NavMeshAgent::Move(Vector3 offset) {
  if (!Sync()) return;
  const Vector3 from = position_;
  Vector3 target{position_.x + offset.x, position_.y, position_.z + offset.z};
  // Moved by the player, it does not step into the others (it slides round them); they see it in
  // their crowd and steer round it.
  if (InCrowd()) target = KeepClear(from, target, Neighbours(from, std::hypot(offset.x, offset.z)));
  position_ = surface_->MoveAlongSurface(from, triangle_, target, triangle_);
  const float dt = Time::DeltaTime();
  velocity_ = dt > 0 ? Vector3{(position_.x - from.x) / dt, 0, (position_.z - from.z) / dt} : Vector3::zero();
  movedFrame_ = Time::FrameCount();
  WriteTransform();
}

void NavMeshAgent::OnEnable() {
  placed_ = false;
  seenVersion_ = NavMesh::Version();
  seenTransform_ = transform()->position();
  Place(seenTransform_);
  LeaveCrowd(this);
  Crowd().push_back(this);
}

void NavMeshAgent::OnDisable() {
  Unplace();
  wantsRepath_ = false;
  LeaveCrowd(this);
}

std::size_t NavMeshAgent::WalkCorners(float step, Vector3& pos) const {
  std::size_t reached = 0;
  while (step > 0 && reached < corners_.size()) {
    const Vector3 corner = corners_[reached];
    const float d = Vector3::Distance(pos, corner);
    if (d <= step) {
      pos = corner;
      step -= d;
      ++reached;
    } else {
      pos = pos + (corner - pos) * (step / d);
      step = 0;
    }
  }
  return reached;
}

bool NavMeshAgent::InCrowd() const { return avoidOthers && radius > 0; }

bool NavMeshAgent::Standing() const { return corners_.empty() && movedFrame_ < Time::FrameCount() - 1; }

bool NavMeshAgent::MakesWayFor(const NavMeshAgent& walker, bool lastStretch) const {
  if (Standing()) return true;
  if (!lastStretch || corners_.empty()) return false;
  // Two on their last stretch: the one with farther to go (or as far, in the crowd after the
  // other) gives way, so that both arrive in turn.
  const float mine = remainingDistance();
  const float theirs = walker.remainingDistance();
  if (mine != theirs) return mine > theirs;
  const std::vector<NavMeshAgent*>& crowd = Crowd();
  return std::find(crowd.begin(), crowd.end(), &walker) < std::find(crowd.begin(), crowd.end(), this);
}

std::vector<NavMeshAgent::Neighbour> NavMeshAgent::Neighbours(const Vector3& from, float reach) const {
  std::vector<Neighbour> near;
  for (NavMeshAgent* other : Crowd()) {
    // Walking, standing or moved by the player: every other agent of the crowd on the surface.
    if (other == this || !other->placed_ || other->surface_ != surface_ || !other->InCrowd()) continue;
    const float gap = Flat(from, other->position_) - radius - other->radius;
    if (gap <= reach) near.push_back(Neighbour{gap, other});
  }
  std::stable_sort(near.begin(), near.end(), [](const Neighbour& a, const Neighbour& b) { return a.gap < b.gap; });
  if (near.size() > static_cast<std::size_t>(kMaxNeighbours)) near.resize(kMaxNeighbours);
  return near;
}

void NavMeshAgent::SplitByWay(const std::vector<Neighbour>& near, bool lastStretch, std::vector<Neighbour>& keepClearOf,
                              std::vector<Neighbour>& makingWay) const {
  for (const Neighbour& n : near) (n.agent->MakesWayFor(*this, lastStretch) ? makingWay : keepClearOf).push_back(n);
}

Vector3 NavMeshAgent::KeepClear(const Vector3& from, Vector3 target, const std::vector<Neighbour>& near) const {
  // Never into another: the centre keeps the two radii from the other's. Pushed out of one it may
  // be pushed into the next, so the others are looked at again, a few rounds at most.
  for (int round = 0; round < 4; ++round) {
    bool pushed = false;
    for (const Neighbour& n : near) {
      const NavMeshAgent* other = n.agent;
      // One already closer (both put there) is not stepped any closer to; two on one spot may part
      // either way.
      const float before = Flat(from, other->position_);
      const float least = std::min(radius + other->radius, before);
      if (least <= kTogether) continue;
      const Vector3 away{target.x - other->position_.x, 0, target.z - other->position_.z};
      const float length = away.magnitude();
      if (length >= least) continue;
      // Through its centre: back to the side it came from.
      const Vector3 out = length > 1e-6f
                              ? away * (least / length)
                              : Vector3{from.x - other->position_.x, 0, from.z - other->position_.z} * (least / before);
      target = Vector3{other->position_.x + out.x, target.y, other->position_.z + out.z};
      pushed = true;
    }
    if (!pushed) break;
  }
  return target;
}

void NavMeshAgent::StepAside(const NavMeshAgent& walker, const Vector3& heading, int depth) {
  const float least = radius + walker.radius;
  const Vector3 d{position_.x - walker.position_.x, 0, position_.z - walker.position_.z};
  const float length = d.magnitude();
  if (length >= least) return;
  const float headingLength = std::hypot(heading.x, heading.z);
  const Vector3 from = position_;
  Vector3 target;
  if (headingLength > 0) {
    // Off the walker's way, sideways to the side it stands on (the right one when in line): the
    // least step across the heading that takes it out of the walker's circle.
    Vector3 side{heading.z / headingLength, 0, -heading.x / headingLength};
    float across = d.x * side.x + d.z * side.z;
    if (across < 0) {
      side = side * -1.f;
      across = -across;
    }
    const float step = -across + std::sqrt(across * across - length * length + least * least);
    target = Vector3{from.x + side.x * step, from.y, from.z + side.z * step};
  } else if (length > kTogether) {
    target = Vector3{walker.position_.x + d.x * (least / length), from.y, walker.position_.z + d.z * (least / length)};
  } else {
    target = Vector3{walker.position_.x + least, from.y, walker.position_.z};
  }
  // Out of the walker's way, not into another walker's; those standing where it steps step aside
  // in turn.
  std::vector<Neighbour> near = Neighbours(from, least);
  near.erase(std::remove_if(near.begin(), near.end(), [&walker](const Neighbour& n) { return n.agent == &walker; }),
             near.end());
  std::vector<Neighbour> keepClearOf;
  std::vector<Neighbour> makingWay;
  if (depth > 0) {
    SplitByWay(near, false, keepClearOf, makingWay);
  } else {
    keepClearOf = near;
  }
  position_ = surface_->MoveAlongSurface(from, triangle_, KeepClear(from, target, keepClearOf), triangle_);
  WriteTransform();
  const Vector3 pushed{position_.x - from.x, 0, position_.z - from.z};
  for (const Neighbour& n : makingWay) n.agent->StepAside(*this, pushed, depth - 1);
}

void NavMeshAgent::MakeWay(const std::vector<Neighbour>& makingWay, const Vector3& heading) {
  for (const Neighbour& n : makingWay) n.agent->StepAside(*this, heading, kStepAsideDepth);
}

bool NavMeshAgent::WalkInCrowd(float dt, const Vector3& from) {
  if (!InCrowd() || dt <= 0 || speed <= 0) return false;
  // The walk's last stretch is walked as it is, so that a walk always ends where it leads (a seat,
  // an NPC, a spot another stands on).
  if (remainingDistance() <= kLastStretch) return false;
  const std::vector<Neighbour> near = Neighbours(from, speed * kReachSeconds);
  if (near.empty()) return false;
  std::vector<Neighbour> keepClearOf;
  std::vector<Neighbour> makingWay;
  SplitByWay(near, false, keepClearOf, makingWay);

  const Vector3 toCorner{corners_.front().x - from.x, 0, corners_.front().z - from.z};
  const float toCornerLength = toCorner.magnitude();
  const float pace = std::min(speed, toCornerLength / dt);
  const Vector3 desired = toCornerLength > 0 ? toCorner * (pace / toCornerLength) : Vector3::zero();
  dtObstacleAvoidanceQuery& query = *sampler_.Get().query;
  query.reset();
  const Vector3 end = corners_.back();
  for (const Neighbour& n : near) {
    const NavMeshAgent* other = n.agent;
    // One on its very spot has no side to be steered round (the sampler cannot tell which way it
    // lies): the walker leaves it whichever way its walk goes.
    if (Flat(from, other->position_) <= kTogether) continue;
    // Those standing by the walk's end are not steered round (the walk would circle them): they
    // step aside when it arrives.
    if (other->Standing() && Flat(end, other->position_) <= kLastStretch + radius + other->radius) {
      continue;
    }
    const float p[3] = {other->position_.x, other->position_.y, other->position_.z};
    const float v[3] = {other->velocity_.x, 0, other->velocity_.z};
    query.addCircle(p, other->radius, v, v);
  }
  const float pos[3] = {from.x, from.y, from.z};
  const float vel[3] = {velocity_.x, 0, velocity_.z};
  const float dvel[3] = {desired.x, 0, desired.z};
  float nvel[3] = {desired.x, 0, desired.z};
  if (query.getObstacleCircleCount() > 0) {
    const dtObstacleAvoidanceParams params = SamplerWeights();
    query.sampleVelocityAdaptive(pos, radius, speed, vel, dvel, nvel, &params);
  }

  const Vector3 target = KeepClear(from, Vector3{from.x + nvel[0] * dt, from.y, from.z + nvel[2] * dt}, keepClearOf);
  position_ = surface_->MoveAlongSurface(from, triangle_, target, triangle_);
  velocity_ = Vector3{(position_.x - from.x) / dt, 0, (position_.z - from.z) / dt};
  // Those standing that it still meets step aside.
  MakeWay(makingWay, velocity_);

  // Corners that come within half a step are passed (the last one is beyond the last stretch).
  const float step = speed * dt;
  while (corners_.size() > 1 && Flat(position_, corners_.front()) <= step * 0.5f) corners_.erase(corners_.begin());
  return true;
}

void NavMeshAgent::Update() {
  if (!Sync()) return;
  if (corners_.empty()) {
    // Moved by the player this frame or the last, it keeps the velocity of its move.
    if (movedFrame_ < Time::FrameCount() - 1) velocity_ = Vector3::zero();
    return;
  }
  const Vector3 from = position_;
  const float dt = Time::DeltaTime();
  movedFrame_ = Time::FrameCount();
  if (!WalkInCrowd(dt, from)) {
    Vector3 pos = position_;
    std::size_t reached = WalkCorners(speed * dt, pos);
    // Walked as it leads, it keeps clear of those who do not make way for it (a walker nearer its
    // end); the others it meets (on the walk's last stretch, one standing on the spot it walks to)
    // step aside.
    std::vector<Neighbour> makingWay;
    if (InCrowd()) {
      std::vector<Neighbour> keepClearOf;
      SplitByWay(Neighbours(from, speed * dt), true, keepClearOf, makingWay);
      const Vector3 clear = KeepClear(from, pos, keepClearOf);
      // Held back short of its end, it has not arrived.
      if (!(clear == pos) && reached == corners_.size()) --reached;
      pos = clear;
    }
    corners_.erase(corners_.begin(), corners_.begin() + static_cast<std::ptrdiff_t>(reached));
    if (corners_.empty()) {
      // Arrived: stand exactly on the last corner.
      int tri = triangle_;
      surface_->MoveAlongSurface(from, triangle_, pos, tri);
      triangle_ = tri;
      position_ = pos;
      velocity_ = Vector3::zero();
    } else {
      position_ = surface_->MoveAlongSurface(from, triangle_, pos, triangle_);
      const Vector3 leg = corners_.front() - position_;
      const float len = leg.magnitude();
      velocity_ = len > 0 ? leg * (speed / len) : Vector3::zero();
    }
    MakeWay(makingWay, Vector3{position_.x - from.x, 0, position_.z - from.z});
  }
  if (updateRotation) {
    const float dx = position_.x - from.x;
    const float dz = position_.z - from.z;
    if (dx != 0 || dz != 0) {
      transform()->SetRotation(Quaternion::Euler(0, std::atan2(dx, dz) * Mathf::Rad2Deg, 0));
    }
  }
  WriteTransform();
}

}  // namespace lv::engine
