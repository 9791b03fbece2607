/*
 * Turns screen points into points on a widget's plane and back again, and gives a widget's
 * corners. Finding a point runs as one chain: the containment test asks for the local point, that
 * asks for the world point, and that intersects a ray with the widget's plane, with a failure at
 * any step passed up as false. The camera mathematics comes from two functions kept in one shared
 * record, so they must be installed before a world-space canvas can be reached through its camera.
 */
#include "engine/ui/rect_transform_utility.hpp"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/debug.hpp"
#include "engine/ui/canvas.hpp"

namespace lv::engine::ui {

namespace {

// Installing or removing the functions leaves the two flags as they are, so each warning appears
// at most once in the life of the process.
struct Projection {
  RectTransformUtility::ScreenPointToRayFunction toRay;
  RectTransformUtility::WorldToScreenPointFunction toScreen;
  bool warnedRay = false;
  bool warnedScreen = false;
};

Projection& projection() {
  static Projection p;
  return p;
}

// The top-most canvas above (or on) the object, whatever its enabled state.
const Canvas* TopCanvas(const Transform* t) {
  const Canvas* top = nullptr;
  for (; t; t = t->parent()) {
    // A later match replaces an earlier one, so for a canvas nested in another the outer one
    // decides the render mode.
    if (auto* c = t->GetComponent<Canvas>()) top = c;
  }
  return top;
}

bool OnWorldSpaceCanvas(const Transform* t) {
  const Canvas* top = TopCanvas(t);
  return top && top->renderMode() == RenderMode::WorldSpace;
}

bool RayFor(const RectTransform* rect, Vector2 screenPoint, const Ref<Camera>& camera, ScreenRay& ray) {
  if (!camera || !OnWorldSpaceCanvas(rect)) {
    ray = {{screenPoint.x, screenPoint.y, 0}, Vector3::forward()};
    return true;
  }
  Projection& p = projection();
  if (!p.toRay) {
    if (!p.warnedRay) {
      p.warnedRay = true;
      Debug::LogWarning(
          "No camera projection is installed: a screen point cannot be found on a world-space canvas.");
    }
    return false;
  }
  const std::optional<ScreenRay> r = p.toRay(camera.Get(), screenPoint);
  if (!r) return false;
  ray = *r;
  return true;
}

}  // namespace

void RectTransformUtility::SetCameraProjection(ScreenPointToRayFunction toRay, WorldToScreenPointFunction toScreen) {
  Projection& p = projection();
  p.toRay = std::move(toRay);
  p.toScreen = std::move(toScreen);
}

bool RectTransformUtility::HasCameraProjection() { return static_cast<bool>(projection().toRay); }

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Ref<Camera>& camera, Vector3& worldPoint) {
  worldPoint = Vector3::zero();
  if (!rect) return false;
  ScreenRay ray;
  if (!RayFor(rect, screenPoint, camera, ray)) return false;
  // The sign of the normal does not matter: it stands in both the dividend and the divisor of t,
  // so a widget turned away is hit too.
  const Vector3 normal = rect->rotation() * Vector3::back();
  const float denom = Vector3::Dot(ray.direction, normal);
  if (std::fabs(denom) < 1e-6f) return false;
  // On a screen-space canvas the ray starts at z = 0, so an unrotated widget at z = 5 gives -5 /
  // -1 = 5. At z = -5, t is -5 and still counts as a hit.
  const float t = Vector3::Dot(rect->position() - ray.origin, normal) / denom;
  if (!std::isfinite(t)) return false;
  worldPoint = ray.origin + ray.direction * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Ref<Camera>& camera, Vector2& localPoint) {
  localPoint = Vector2::zero();
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  localPoint = rect->InverseTransformPoint(world);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Ref<Camera>& camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Ref<Camera>& camera, Vector3 worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  Projection& p = projection();
  if (!p.toScreen) {
    if (!p.warnedScreen) {
      p.warnedScreen = true;
      Debug::LogWarning("No camera projection is installed: world points are taken as screen points.");
    }
    return {worldPoint.x, worldPoint.y};
  }
  // An empty result from the projection falls back to the point's x and y, without a warning.
  const std::optional<Vector2> s = p.toScreen(camera.Get(), worldPoint);
  return s ? *s : Vector2{worldPoint.x, worldPoint.y};
}

void RectTransformUtility::GetLocalCorners(const RectTransform* rect, Vector3 corners[4]) {
  const Rect r = rect ? rect->rect() : Rect::zero();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransformUtility::GetWorldCorners(const RectTransform* rect, Vector3 corners[4]) {
  GetLocalCorners(rect, corners);
  // The four corners go up the chain together, each level placing them as TransformPoint places
  // one point (a widget's level is composed on each read), its values read once for the four; the
  // first transform that is no widget places them the rest of the way.
  const Transform* t = rect;
  // The type must match exactly: a class derived from RectTransform ends the loop and places the
  // corners through TransformPoint. The null test comes first because typeid of a dereferenced
  // null pointer throws.
  for (; t != nullptr && typeid(*t) == typeid(RectTransform); t = t->parent()) {
    const Vector3 at = t->localPosition();
    const Quaternion rotation = t->localRotation();
    const Vector3 scale = t->localScale();
    // Scale, then rotation, then position: with scale 2, no rotation and position (10, 0, 0), a
    // corner at (5, 0, 0) lands at (20, 0, 0).
    for (int i = 0; i < 4; ++i) corners[i] = at + rotation * Vector3::Scale(scale, corners[i]);
  }
  if (t != nullptr) {
    for (int i = 0; i < 4; ++i) corners[i] = t->TransformPoint(corners[i]);
  }
}

Vector2 RectTransformUtility::ScreenPointOfCenter(const RectTransform* rect) {
  if (!rect) return {};
  const Vector3 world = rect->TransformPoint(Vector3(rect->rect().center()));
  const Canvas* top = TopCanvas(rect);
  if (top && top->renderMode() == RenderMode::WorldSpace) return WorldToScreenPoint(top->worldCameraRef(), world);
  return {world.x, world.y};
}

}  // namespace lv::engine::ui
