#pragma once
// Transform: an object's placement (local position, rotation and scale relative to its parent) and
// its place in the hierarchy (parent, ordered children). World values are composed through the
// parent chain and kept until this transform or one above it changes; a chain that holds a
// widget's rectangle (whose local position follows its parent's size) is composed on each read.
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {

class Transform : public Component {
 public:
  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 value);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion value) {
    localRotation_ = value;
    InvalidateWorld();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 value) {
    localScale_ = value;
    InvalidateWorld();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  // World space.
  Vector3 position() const;
  void SetPosition(Vector3 value);
  Quaternion rotation() const;
  void SetRotation(Quaternion value);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  // The product of the scales up the chain (exact while no rotated parent has an uneven scale).
  Vector3 lossyScale() const;
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  // Between this transform's local space and world space.
  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
  Vector3 InverseTransformDirection(Vector3 worldDirection) const {
    return Quaternion::Inverse(rotation()) * worldDirection;
  }
  // Moves by the offset, in this transform's own axes (relativeToWorld false) or world axes.
  void Translate(Vector3 offset, bool relativeToWorld = false);

  Transform* parent() const { return parent_; }
  // Makes this a child of parent (null: a root of its current scene), as the last child. With
  // worldPositionStays the world position, rotation and scale are kept, else the local ones.
  // Moving into another scene's object moves the subtree to that scene. Refused with an error
  // line when the parent is this transform or one of its descendants, belongs to another scene
  // manager, or either object is being destroyed.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  int childCount() const { return static_cast<int>(children_.size()); }
  // Throws std::out_of_range for an index outside [0, childCount).
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Order among the parent's children (or among the scene's root objects for a root).
  int GetSiblingIndex() const;
  // Moves to the index, clamped to the valid range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Every child becomes a root of the scene, keeping its world placement.
  void DetachChildren();

  // The descendant at a '/'-separated name path below this transform ("Panel/Button"), inactive
  // objects included; at each level children are tried in order. Null when none matches.
  Transform* Find(std::string_view path) const;

 protected:
  Transform() = default;

 private:
  friend class SceneManager;
  friend class RectTransform;
  friend class GameObject;

  // The world placement composed up the chain: position, rotation, scale and the local-to-world
  // linear part (its columns), so that a point is placed without walking the chain.
  struct World {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Vector3 axis[3];
    // The world-to-local linear part (its rows), made at the first inverse question; not made
    // when the linear part cannot be inverted (a zero scale).
    bool inverseKept = false;
    bool invertible = false;
    Vector3 inverse[3];
  };
  // Marks this transform's world placement, and its whole subtree's, to be composed again. A
  // transform whose placement is kept has every transform above it kept too, so the walk stops
  // at one already marked.
  void InvalidateWorld();
  // The kept world placement, composed first when marked; null when the chain holds a rectangle.
  const World* CachedWorld() const;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  bool isRect_ = false;
  mutable bool worldKept_ = false;
  mutable World world_;
};

}  // namespace lv::engine
