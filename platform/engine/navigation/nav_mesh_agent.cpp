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
  const Vector3 target{position_.x + offset.x, position_.y, position_.z + offset.z};
  position_ = surface_->MoveAlongSurface(position_, triangle_, target, triangle_);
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

bool NavMeshAgent::WalkInCrowd(float dt, const Vector3& from) {
  if (!avoidOthers || radius <= 0 || dt <= 0 || speed <= 0) return false;
  // The walk's last stretch is walked as it is, so that a walk always ends where it leads (a seat,
  // an NPC, a spot another stands on).
  if (remainingDistance() <= kLastStretch) return false;
  std::vector<std::pair<float, const NavMeshAgent*>> near;
  const float reach = speed * kReachSeconds;
  for (const NavMeshAgent* other : Crowd()) {
    // Walkers make way for walkers; one standing is walked past, as the walk's end may be its spot.
    if (other == this || !other->placed_ || !other->hasPath() || other->surface_ != surface_ || other->radius <= 0) {
      continue;
    }
    const float gap = Flat(from, other->position_) - radius - other->radius;
    if (gap <= reach) near.emplace_back(gap, other);
  }
  if (near.empty()) return false;
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (near.size() > static_cast<std::size_t>(kMaxNeighbours)) near.resize(kMaxNeighbours);

  const Vector3 toCorner{corners_.front().x - from.x, 0, corners_.front().z - from.z};
  const float toCornerLength = toCorner.magnitude();
  const float pace = std::min(speed, toCornerLength / dt);
  const Vector3 desired = toCornerLength > 0 ? toCorner * (pace / toCornerLength) : Vector3::zero();
  dtObstacleAvoidanceQuery& query = *sampler_.Get().query;
  query.reset();
  for (const auto& [gap, other] : near) {
    const float p[3] = {other->position_.x, other->position_.y, other->position_.z};
    const float v[3] = {other->velocity_.x, 0, other->velocity_.z};
    query.addCircle(p, other->radius, v, v);
  }
  const float pos[3] = {from.x, from.y, from.z};
  const float vel[3] = {velocity_.x, 0, velocity_.z};
  const float dvel[3] = {desired.x, 0, desired.z};
  float nvel[3] = {0, 0, 0};
  const dtObstacleAvoidanceParams params = SamplerWeights();
  query.sampleVelocityAdaptive(pos, radius, speed, vel, dvel, nvel, &params);

  Vector3 target{from.x + nvel[0] * dt, from.y, from.z + nvel[2] * dt};
  // Never into another: the centre keeps the two radii from the other's.
  for (const auto& [gap, other] : near) {
    const Vector3 away{target.x - other->position_.x, 0, target.z - other->position_.z};
    const float least = radius + other->radius;
    const float length = away.magnitude();
    if (length >= least) continue;
    // Two on one spot have no side to part to: the sampled velocity parts them.
    if (length <= 1e-6f) continue;
    target = Vector3{other->position_.x + away.x * (least / length), target.y,
                     other->position_.z + away.z * (least / length)};
  }
  position_ = surface_->MoveAlongSurface(from, triangle_, target, triangle_);
  velocity_ = Vector3{(position_.x - from.x) / dt, 0, (position_.z - from.z) / dt};

  // Corners that come within half a step are passed (the last one is beyond the last stretch).
  const float step = speed * dt;
  while (corners_.size() > 1 && Flat(position_, corners_.front()) <= step * 0.5f) corners_.erase(corners_.begin());
  return true;
}

void NavMeshAgent::Update() {
  if (!Sync()) return;
  if (corners_.empty()) {
    velocity_ = Vector3::zero();
    return;
  }
  const Vector3 from = position_;
  if (!WalkInCrowd(Time::DeltaTime(), from)) {
    Vector3 pos = position_;
    const std::size_t reached = WalkCorners(speed * Time::DeltaTime(), pos);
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
