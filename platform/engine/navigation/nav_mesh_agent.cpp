#include "engine/navigation/nav_mesh_agent.hpp"

#include <cmath>
#include <limits>

#include "engine/player_loop.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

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
}

void NavMeshAgent::OnDisable() {
  Unplace();
  wantsRepath_ = false;
}

void NavMeshAgent::Update() {
  if (!Sync()) return;
  if (corners_.empty()) {
    velocity_ = Vector3::zero();
    return;
  }
  const Vector3 from = position_;
  float step = speed * Time::DeltaTime();
  Vector3 pos = position_;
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
