/*
 * Converts between a transform's local values and world space, and keeps order among siblings and
 * scene roots. World values are computed on first use and kept per transform; changing a local
 * value drops them for the whole subtree. Rect transforms, and everything below them, are not
 * cached and go up the parent chain step by step, so most world queries have a cached and a
 * recursive path that must agree.
 */
#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/hierarchy_changes.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"

namespace lv::engine {
namespace {

// A zero divisor gives 0 for that component instead of infinity: (6, 4, 2) by (2, 0, 1) is (3, 0,
// 2).
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  return {b.x != 0 ? a.x / b.x : 0.f, b.y != 0 ? a.y / b.y : 0.f, b.z != 0 ? a.z / b.z : 0.f};
}

// The index counts positions after the item has been taken out: moving A to 2 in A, B, C, D gives
// B, C, A, D. Indices out of range go to the nearest end, and an item not in the list changes
// nothing.
template <class T>
void MoveTo(std::vector<T*>& items, T* item, int index) {
  auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) return;
  items.erase(it);
  const int clamped = std::clamp(index, 0, static_cast<int>(items.size()));
  items.insert(items.begin() + clamped, item);
}

template <class T>
int IndexOf(const std::vector<T*>& items, const T* item) {
  auto it = std::find(items.begin(), items.end(), item);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

}  // namespace

// A rect's x and y are derived from its anchors on each read; only z comes from localPosition_.
Vector3 Transform::localPosition() const {
  if (isRect_) {
    const auto* r = static_cast<const RectTransform*>(this);
    const Vector2 p = r->AnchorReference() + r->anchoredPosition_;
    return {p.x, p.y, localPosition_.z};
  }
  return localPosition_;
}

void Transform::SetLocalPosition(Vector3 value) {
  if (isRect_) {
    auto* r = static_cast<RectTransform*>(this);
    // The reverse of localPosition(): with an anchor reference of (100, 50), setting (120, 40)
    // stores (20, -10).
    r->anchoredPosition_ = Vector2(value) - r->AnchorReference();
    localPosition_.z = value.z;
    InvalidateWorld();
    return;
  }
  localPosition_ = value;
  InvalidateWorld();
}

void Transform::InvalidateWorld() {
  // Stopping here is enough because a child is cached only after its parent was, so below an
  // uncached transform nothing is cached. Code that caches a child without its parent would leave
  // stale values behind.
  if (!worldKept_) return;
  worldKept_ = false;
  for (Transform* child : children_) child->InvalidateWorld();
}

// Returns null when this transform or any ancestor is a rect, and callers must then take the
// recursive path. Otherwise it fills the cache from the top of the chain downwards.
const Transform::World* Transform::CachedWorld() const {
  if (worldKept_) return &world_;
  if (isRect_) return nullptr;
  const World* above = nullptr;
  if (parent_) {
    above = parent_->CachedWorld();
    if (!above) return nullptr;
  }
  // The three local axes, scaled and then rotated. Taken through the parent's axes they form the
  // full world matrix, including the skew that the separate rotation and scale cannot express.
  const Vector3 local[3] = {localRotation_ * Vector3(localScale_.x, 0, 0), localRotation_ * Vector3(0, localScale_.y, 0),
                            localRotation_ * Vector3(0, 0, localScale_.z)};
  if (above) {
    auto place = [above](Vector3 v) { return above->axis[0] * v.x + above->axis[1] * v.y + above->axis[2] * v.z; };
    world_.position = above->position + place(localPosition_);
    world_.rotation = above->rotation * localRotation_;
    world_.scale = Vector3::Scale(above->scale, localScale_);
    for (int i = 0; i < 3; ++i) world_.axis[i] = place(local[i]);
  } else {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
    for (int i = 0; i < 3; ++i) world_.axis[i] = local[i];
  }
  // The inverse belongs to the old axes; it is rebuilt only when InverseTransformPoint next asks
  // for it.
  world_.inverseKept = false;
  worldKept_ = true;
  return &world_;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  if (const World* w = CachedWorld()) {
    return w->position + w->axis[0] * localPoint.x + w->axis[1] * localPoint.y + w->axis[2] * localPoint.z;
  }
  const Vector3 v = localPosition() + localRotation_ * Vector3::Scale(localScale_, localPoint);
  return parent_ ? parent_->TransformPoint(v) : v;
}

// Uses the cached inverse matrix where there is one, and otherwise undoes the transforms one by
// one from the root down to this one.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  if (const World* w = CachedWorld()) {
    if (!w->inverseKept) {
      // The inverse of the matrix whose columns are the axes, through its adjugate.
      const Vector3 a = w->axis[0];
      const Vector3 b = w->axis[1];
      const Vector3 c = w->axis[2];
      // Worked in double, since the products of small scales would lose precision or vanish in
      // float. Axes (2, 0, 0), (0, 4, 0) and (0, 0, 1) give 8, and inverse rows (0.5, 0, 0), (0,
      // 0.25, 0) and (0, 0, 1).
      const double det = static_cast<double>(a.x) * (static_cast<double>(b.y) * c.z - static_cast<double>(c.y) * b.z) -
                         static_cast<double>(b.x) * (static_cast<double>(a.y) * c.z - static_cast<double>(c.y) * a.z) +
                         static_cast<double>(c.x) * (static_cast<double>(a.y) * b.z - static_cast<double>(b.y) * a.z);
      world_.invertible = det != 0 && std::isfinite(det);
      if (world_.invertible) {
        const auto row = [det](const Vector3& u, const Vector3& v) {
          return Vector3(static_cast<float>((static_cast<double>(u.y) * v.z - static_cast<double>(v.y) * u.z) / det),
                         static_cast<float>((static_cast<double>(v.x) * u.z - static_cast<double>(u.x) * v.z) / det),
                         static_cast<float>((static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y) / det));
        };
        world_.inverse[0] = row(b, c);  // (b x c) / det
        world_.inverse[1] = row(c, a);  // (c x a) / det
        world_.inverse[2] = row(a, b);  // (a x b) / det
      }
      // Set for a singular matrix as well, so that its determinant is not computed again on each
      // call.
      world_.inverseKept = true;
    }
    if (w->invertible) {
      const Vector3 d = worldPoint - w->position;
      return {Vector3::Dot(w->inverse[0], d), Vector3::Dot(w->inverse[1], d), Vector3::Dot(w->inverse[2], d)};
    }
  }
  // Also reached when the matrix has no inverse, for example with a scale of 0 on one axis;
  // SafeDivide then gives 0 there. Position, rotation and scale are undone in the reverse of the
  // order TransformPoint applies them.
  const Vector3 v = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
  return SafeDivide(Quaternion::Inverse(localRotation_) * (v - localPosition()), localScale_);
}

Vector3 Transform::position() const {
  if (const World* w = CachedWorld()) return w->position;
  return parent_ ? parent_->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 value) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  if (const World* w = CachedWorld()) return w->rotation;
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion value) {
  // Below a parent the result is normalized, so that rounding in the product does not build up; a
  // root stores the value as given.
  localRotation_ = parent_ ? Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * value) : value;
  InvalidateWorld();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// Scales are multiplied per component without regard to rotation. Under a parent scaled (2, 1, 1),
// a child turned 90 degrees about z still reports (2, 1, 1), although its y axis is the stretched
// one.
Vector3 Transform::lossyScale() const {
  if (const World* w = CachedWorld()) return w->scale;
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 offset, bool relativeToWorld) {
  SetPosition(position() + (relativeToWorld ? offset : TransformDirection(offset)));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (gameObject()) gameObject()->manager()->SetParent(this, parent, worldPositionStays);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  if (!ancestor) return false;
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw std::out_of_range("GetChild: index " + std::to_string(index) + " is outside the " +
                            std::to_string(childCount()) + " children of '" + name() + "'.");
  }
  return children_[static_cast<std::size_t>(index)];
}

// Roots are counted in their scene's root list. Without a scene, or when not found there, the
// answer is 0 rather than -1.
int Transform::GetSiblingIndex() const {
  if (parent_) return IndexOf(parent_->children_, this);
  const GameObject* go = gameObject();
  if (!go || !go->scene()) return 0;
  return std::max(0, IndexOf<GameObject>(go->scene()->roots_, go));
}

void Transform::SetSiblingIndex(int index) {
  if (GameObject* owner = gameObject(); owner && owner->manager()) {
    owner->manager()->StructureChanged();
    NoteHierarchyChange();
  }
  if (parent_) {
    MoveTo(parent_->children_, this, index);
    return;
  }
  GameObject* go = gameObject();
  if (go && go->scene()) MoveTo(go->scene()->roots_, go, index);
}

// MoveTo clamps the huge index to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

void Transform::DetachChildren() {
  // Walks a copy, because reparenting a child changes children_ during the loop.
  const std::vector<Transform*> children = children_;
  for (Transform* child : children) child->SetParent(nullptr, true);
}

// Each path part names a direct child; deeper levels are not searched for it. If several children
// share a name, the next is tried when the rest of the path fails below the first. An empty path
// finds nothing, and so does one with a trailing slash, since its last part is empty.
Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Transform* child : children_) {
    if (!child->IsAlive() || child->name() != first) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(rest)) return found;
  }
  return nullptr;
}

}  // namespace lv::engine
