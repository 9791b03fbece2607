#pragma once
// Conversions between screen points (pixels, origin at the lower-left corner) and widget
// rectangles. A screen-space canvas (overlay or camera mode) lies in the screen's own plane, one
// world unit per pixel, whatever its camera; a world-space canvas is reached through its camera,
// whose projection the cameras install with SetCameraProjection.
#include <functional>
#include <optional>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine::ui {

// A ray in world space.
struct ScreenRay {
  Vector3 origin;
  Vector3 direction;
};

class RectTransformUtility {
 public:
  using ScreenPointToRayFunction = std::function<std::optional<ScreenRay>(Camera* camera, Vector2 screenPoint)>;
  using WorldToScreenPointFunction = std::function<std::optional<Vector2>(Camera* camera, Vector3 worldPoint)>;
  // Installed by the cameras; empty functions remove the projection.
  static void SetCameraProjection(ScreenPointToRayFunction toRay, WorldToScreenPointFunction toScreen);
  static bool HasCameraProjection();

  // The point of the rectangle's plane under the screen point, in the rectangle's local space.
  // With no camera, or for a rectangle on a screen-space canvas, the screen point is taken as a
  // world point of the screen plane (z = 0) and projected along the depth axis. Otherwise the
  // camera's ray is used. False when the plane is edge-on to the ray, or for a world-space canvas
  // whose camera cannot be projected (no projection installed: a warning is logged once).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 const Ref<Camera>& camera, Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 const Ref<Camera>& camera, Vector3& worldPoint);
  // True when the screen point falls in the rectangle (minimum edges in, maximum edges out).
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                           const Ref<Camera>& camera = nullptr);
  // The screen position of a world point: its x and y without a camera, else the camera's
  // projection (without one installed, x and y with a warning logged once).
  static Vector2 WorldToScreenPoint(const Ref<Camera>& camera, Vector3 worldPoint);

  // The corners in local / world space: lower-left, upper-left, upper-right, lower-right.
  static void GetLocalCorners(const RectTransform* rect, Vector3 corners[4]);
  static void GetWorldCorners(const RectTransform* rect, Vector3 corners[4]);

  // The screen point of a rectangle's centre (through the camera of its canvas).
  static Vector2 ScreenPointOfCenter(const RectTransform* rect);
};

}  // namespace lv::engine::ui
