#pragma once
// RectTransform: the transform of widgets. A rectangle placed by anchors in its parent's rectangle
// (the parent's RectTransform; a parent without one counts as a zero-size rectangle at its origin),
// a pivot, an anchored position and a size delta. There is no layout pass: the rectangle and the
// local position are worked out from these values and the parent's rectangle, so a change of the
// parent's size moves and sizes the children at once. The rectangle is kept from its first read
// until one of its values, its parent or the parent's rectangle changes (a read deep in a tree
// would otherwise work out every rectangle above it again, once for each level). Layout groups set
// anchoredPosition and sizeDelta.
#include "engine/math.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

class RectTransform final : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // Defaults of a new widget: anchors and pivot at the centre, 100 x 100.
  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 value) {
    anchorMin_ = value;
    ForgetRect();
  }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 value) {
    anchorMax_ = value;
    ForgetRect();
  }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 value) {
    pivot_ = value;
    ForgetRect();
  }
  // The pivot's offset from the anchor reference point (the point of the anchor rectangle at the
  // pivot's proportions).
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 value) { anchoredPosition_ = value; }
  // The size beyond the anchor rectangle (the size itself when both anchors are equal).
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value) {
    sizeDelta_ = value;
    ForgetRect();
  }
  // The lower-left and upper-right corners relative to the anchor corners; setting one keeps the
  // other corner in place.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 value);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 value);

  // The rectangle in local space: position is the lower-left corner relative to the pivot.
  Rect rect() const;
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle of the parent this one is anchored in.
  Rect ParentRect() const;

 private:
  friend class SceneManager;
  friend class Transform;
  friend class GameObject;

  RectTransform() { isRect_ = true; }
  // The local position of the pivot's anchor reference point.
  Vector2 AnchorReference() const;
  // Forgets the kept rectangle of this one and of the rectangles anchored in it. A kept rectangle
  // has the rectangle it is anchored in kept too, so the walk stops at one not kept.
  void ForgetRect();
  // The same for the rectangles anchored in this one, when what they are anchored in changes
  // while this one's own rectangle was not kept (it has just become a rectangle).
  void ForgetChildRects();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  mutable Rect keptRect_;
  mutable bool rectKept_ = false;
};

}  // namespace lv::engine
