/*
 * Moves the content by writing its anchored position, and measures everything else from the two
 * rectangles in the view's local space. During a drag the handlers place the content from the
 * pointer, while LateUpdate derives a velocity from how far it moved since the last frame. After
 * the release LateUpdate takes over the position, gliding on that velocity or springing back from
 * an edge. At its end it compares the frame with the stored previous one and reports a change.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/player_loop.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace lv::engine::ui {

namespace {

// A critically damped spring towards target (position and speed after deltaTime).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The lower bound keeps the division below finite when the elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
  }
  return output;
}

// Four world points brought into the local space of `to`, as InverseTransformPoint brings one:
// from the top down, the first transform above the widgets' levels brings them into its space,
// then each widget's level (composed on each read), its values read once for the four.
void IntoLocalSpace(const Transform* to, Vector3 points[4]) {
  // Above the root there is nothing left to undo: the points are already in world space.
  if (to == nullptr) return;
  if (typeid(*to) != typeid(RectTransform)) {
    for (int i = 0; i < 4; ++i) points[i] = to->InverseTransformPoint(points[i]);
    return;
  }
  // The parent goes first because this level's position, rotation and scale are given in the
  // parent's space. They are then undone in the reverse of the order in which GetWorldCorners
  // applies them.
  IntoLocalSpace(to->parent(), points);
  const Vector3 at = to->localPosition();
  const Quaternion undo = Quaternion::Inverse(to->localRotation());
  const Vector3 scale = to->localScale();
  for (int i = 0; i < 4; ++i) {
    const Vector3 v = undo * (points[i] - at);
    // An axis scaled to 0 has no inverse, so its coordinate becomes 0 instead of infinity or NaN,
    // which would spoil the bounds.
    points[i] = {scale.x != 0 ? v.x / scale.x : 0.f, scale.y != 0 ? v.y / scale.y : 0.f,
                 scale.z != 0 ? v.z / scale.z : 0.f};
  }
}

// How far content between bMin and bMax, moved by delta, must go back to sit in the view between
// vMin and vMax on the axes that scroll.
Vector2 OffsetOf(Vector2 vMin, Vector2 vMax, Vector2 bMin, Vector2 bMax, Vector2 delta, bool horizontal, bool vertical) {
  struct {
    Vector2 min, max;
  } v{vMin, vMax}, b{bMin, bMax};
  Vector2 offset;
  if (horizontal) {
    b.min.x += delta.x;
    b.max.x += delta.x;
    const float maxOffset = v.max.x - b.max.x;
    const float minOffset = v.min.x - b.min.x;
    // With a view from 0 to 100 and content from 0 to 300 moved by 20, minOffset is -20 and the
    // content must go back by 20. Bounds from ContentBounds are at least as large as the view, so
    // gaps do not open at both ends and the order of the tests does not matter. The tolerance
    // keeps rounding from counting as a gap.
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical) {
    b.min.y += delta.y;
    b.max.y += delta.y;
    const float maxOffset = v.max.y - b.max.y;
    const float minOffset = v.min.y - b.min.y;
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport()) return v;
  return rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = viewRect();
  if (!view) return {};
  const Rect r = view->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* c = content();
  const RectTransform* view = viewRect();
  if (!c || !view) return {};
  Vector3 corners[4];
  RectTransformUtility::GetWorldCorners(c, corners);
  IntoLocalSpace(view, corners);
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vector3& p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view counts as the view's size, grown around the content's pivot.
  Bounds b{lo, hi};
  const Bounds v = ViewBounds();
  const Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // A view 100 wide and content 60 wide leave an excess of 40. Pivot 0 adds it all at the
    // maximum side, pivot 0.5 adds 20 to each, so small content comes to rest by its pivot.
    const float excess = v.size()[axis] - b.size()[axis];
    if (excess > 0) {
      b.min[axis] -= excess * pivot[axis];
      b.max[axis] += excess * (1 - pivot[axis]);
    }
  }
  return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  if (movementType_ == MovementType::Unrestricted) return {};
  const Bounds v = ViewBounds();
  const Bounds b = ContentBounds();
  return OffsetOf(v.min, v.max, b.min, b.max, delta, horizontal_, vertical_);
}

// Turns a pull past the edge into the smaller distance shown, which nears viewSize but does not
// pass it. A pull of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.f : 1.f;
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

float ScrollRect::horizontalNormalizedPosition() const {
  const Bounds v = ViewBounds();
  const Bounds b = ContentBounds();
  // Nothing is hidden here, so dividing by the hidden length would fail or blow up; the answer is
  // one end or the other.
  if (b.size().x <= v.size().x || Mathf::Approximately(b.size().x, v.size().x)) return v.min.x > b.min.x ? 1.f : 0.f;
  // A view from 0 to 100 over content from -50 to 250 gives 50 / 200 = 0.25.
  return (v.min.x - b.min.x) / (b.size().x - v.size().x);
}

float ScrollRect::verticalNormalizedPosition() const {
  const Bounds v = ViewBounds();
  const Bounds b = ContentBounds();
  if (b.size().y <= v.size().y || Mathf::Approximately(b.size().y, v.size().y)) return v.min.y > b.min.y ? 1.f : 0.f;
  return (v.min.y - b.min.y) / (b.size().y - v.size().y);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetNormalizedPositionAxis(value.x, 0);
  SetNormalizedPositionAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
  RectTransform* c = content();
  if (!c || std::isnan(value)) return;
  const Bounds v = ViewBounds();
  const Bounds b = ContentBounds();
  const float hiddenLength = b.size()[axis] - v.size()[axis];
  // The inverse of the getters: value 0.25 with 200 hidden puts the content's minimum 50 below the
  // view's. The value is not clamped, so one outside 0 to 1 places the content past an edge.
  const float contentMin = v.min[axis] - value * hiddenLength;
  const float shift = contentMin - b.min[axis];
  if (std::fabs(shift) > 0.01f) {
    Vector2 position = c->anchoredPosition();
    position[axis] += shift;
    // Written directly, not through SetContentAnchoredPosition, so this also moves an axis whose
    // scrolling is turned off and does not reach a derived class's override.
    c->SetAnchoredPosition(position);
    velocity_[axis] = 0;
  }
}

// Both dragging and the movement in LateUpdate pass through here, so an override sees both. An
// axis that does not scroll keeps its present coordinate.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  if (!horizontal_) position.x = now.x;
  if (!vertical_) position.y = now.y;
  if (position.x != now.x || position.y != now.y) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // Stops a glide at once, without waiting for OnBeginDrag.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActive() || !content()) return;
  pointerStartLocalCursor_ = {};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                           eventData.pressEventCamera(), pointerStartLocalCursor_);
  contentStartPosition_ = content()->anchoredPosition();
  dragging_ = true;
  onBeginDrag.Invoke(eventData);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != InputButton::Left || !IsActive() || !content()) return;
  Vector2 localCursor;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                eventData.pressEventCamera(), localCursor)) {
    return;
  }
  // Measured from the start of the drag and not from the last event, so edge corrections do not
  // pile up and the content meets the pointer again when it comes back.
  const Vector2 pointerDelta = localCursor - pointerStartLocalCursor_;
  Vector2 position = contentStartPosition_ + pointerDelta;
  const Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    const Bounds v = ViewBounds();
    // The offset has already put the content back on the edge; this lets it out again by the
    // damped amount. Pulled 100 past the left edge of a view 100 wide, it shows about 35.5 past
    // it.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, v.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, v.size().y);
  }
  SetContentAnchoredPosition(position);
  onDrag.Invoke(eventData);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // The velocity is kept, so that LateUpdate can carry the content on.
  dragging_ = false;
  onEndDrag.Invoke(eventData);
}

void ScrollRect::OnEnable() {
  // The first LateUpdate after this only records a baseline: it neither derives a velocity from an
  // old position nor reports a change.
  hasPrev_ = false;
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  const float deltaTime = Time::UnscaledDeltaTime();
  // The content's bounds, worked out again below only once the content has moved.
  Bounds b = ContentBounds();
  const Vector2 start = c->anchoredPosition();
  if (deltaTime > 0) {
    const Bounds v = ViewBounds();
    const Vector2 offset = movementType_ == MovementType::Unrestricted
                               ? Vector2::zero()
                               : OffsetOf(v.min, v.max, b.min, b.max, Vector2::zero(), horizontal_, vertical_);
    if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
      Vector2 position = c->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        // Each axis chooses for itself, so one can spring back while the other still glides.
        if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
          float speed = velocity_[axis];
          position[axis] = SmoothDamp(c->anchoredPosition()[axis], c->anchoredPosition()[axis] + offset[axis], speed,
                                      elasticity_, deltaTime);
          if (std::fabs(speed) < 1) speed = 0;
          velocity_[axis] = speed;
        } else if (inertia_) {
          // The power makes the slowing independent of the frame rate: at 0.135, a speed of 1000
          // falls to about 367 after half a second and to 135 after one.
          velocity_[axis] *= std::pow(decelerationRate_, deltaTime);
          if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
          position[axis] += velocity_[axis] * deltaTime;
        } else {
          velocity_[axis] = 0;
        }
      }
      // Corrects the glide before it is written, so clamped content is not placed past the edge
      // even for a frame.
      if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && hasPrev_) {
      const Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / deltaTime;
      // Blending evens out jerky pointer movement: at deltaTime 0.02 the newest frame counts for a
      // fifth. It needs prevPosition_ from the last frame, so it must run before that is stored
      // below.
      velocity_ = Vector2::Lerp(velocity_, newVelocity, deltaTime * 10);
    }
  }
  const Bounds v = ViewBounds();
  const Vector2 position = c->anchoredPosition();
  if (position.x != start.x || position.y != start.y) b = ContentBounds();
  const bool changed = !(v.min == prevViewBounds_.min && v.max == prevViewBounds_.max &&
                         b.min == prevContentBounds_.min && b.max == prevContentBounds_.max && position == prevPosition_);
  const bool report = hasPrev_ && changed;
  prevPosition_ = position;
  prevViewBounds_ = v;
  prevContentBounds_ = b;
  hasPrev_ = true;
  // Invoked after the new state is stored, so a move made by a listener differs from it and shows
  // up as a change in the next LateUpdate.
  if (report) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::RemapReferences(const ReferenceRemap& remap) {
  content_ = remap(content_);
  viewport_ = remap(viewport_);
}

}  // namespace lv::engine::ui
