/*
 * Works out a widget's rectangle from its anchors, size delta and pivot, and keeps it until
 * ForgetRect drops it along with those anchored in it.
 */
#include "engine/rect_transform.hpp"

namespace lv::engine {

Rect RectTransform::ParentRect() const {
  if (parent_ && parent_->isRect_) return static_cast<const RectTransform*>(parent_)->rect();
  return Rect::zero();
}

Rect RectTransform::rect() const {
  if (rectKept_) return keptRect_;
  const Rect parent = ParentRect();
  // Parent width 200, anchors 0 to 1 and delta -20 give width 180; with pivot 0.5, x is -90.
  const Vector2 size = Vector2::Scale(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  keptRect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  rectKept_ = true;
  return keptRect_;
}

void RectTransform::ForgetRect() {
  // Reading a child's rectangle keeps its parent's too, so nothing below an unkept one is kept.
  if (!rectKept_) return;
  rectKept_ = false;
  ForgetChildRects();
}

void RectTransform::ForgetChildRects() {
  for (Transform* child : children_) {
    if (child->isRect_) static_cast<RectTransform*>(child)->ForgetRect();
  }
}

Vector2 RectTransform::AnchorReference() const {
  const Rect parent = ParentRect();
  const Vector2 at = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return parent.position() + Vector2::Scale(parent.size(), at);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// With position 10, delta 100 and pivot 0.5 the offsets are -40 and 60. Setting -20 gives delta 80
// and position 20, and the upper offset stays 60.
void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 change = value - offsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += Vector2::Scale(change, Vector2::one() - pivot_);
  ForgetRect();
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 change = value - offsetMax();
  sizeDelta_ += change;
  anchoredPosition_ += Vector2::Scale(change, pivot_);
  ForgetRect();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Vector2 parent = ParentRect().size();
  // Parent 200, anchors 0 to 1, size 150: the delta becomes -50.
  sizeDelta_[i] = size - parent[i] * (anchorMax_[i] - anchorMin_[i]);
  ForgetRect();
}

}  // namespace lv::engine
