/*
 * Decides whether a camera sees an object and reports changes to its behaviours. Refresh tests a
 * single point against the cameras and passes the result to SetVisible, which notifies the
 * receivers when it differs from the stored state. Disabling and destruction use SetVisible too,
 * so an object already unseen is not reported again.
 */
#include "engine/visibility.hpp"

#include <algorithm>
#include <vector>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

Vector3 VisibilityWatch::WatchedPoint() const {
  bool any = false;
  Bounds box;
  for (Renderer* renderer : GetComponents<Renderer>()) {
    if (!renderer->enabled) continue;
    const Bounds bounds = renderer->bounds();
    if (!any) {
      box = bounds;
      any = true;
    } else {
      // Boxes spanning x 0 to 2 and 6 to 10 merge into 0 to 10, which puts the watched point at x
      // 5, where neither box lies.
      box = Bounds::MinMax(Vector3{std::min(box.min().x, bounds.min().x), std::min(box.min().y, bounds.min().y),
                                   std::min(box.min().z, bounds.min().z)},
                           Vector3{std::max(box.max().x, bounds.max().x), std::max(box.max().y, bounds.max().y),
                                   std::max(box.max().z, bounds.max().z)});
    }
  }
  return any ? box.center : transform()->position();
}

bool VisibilityWatch::IsSeenByAnyCamera(Vector3 point, int layer) {
  for (Camera* camera : Camera::allCameras()) {
    // The mask holds one bit per layer: layer 5 is tested with 1 << 5 = 32.
    if (camera == nullptr || (camera->cullingMask() & (1 << layer)) == 0) continue;
    const Vector3 view = camera->WorldToViewportPoint(point);
    if (view.x >= 0 && view.x <= 1 && view.y >= 0 && view.y <= 1 && view.z >= camera->nearClipPlane()) return true;
  }
  return false;
}

void VisibilityWatch::Refresh() {
  const bool seen = gameObject() != nullptr && gameObject()->activeInHierarchy() && isActiveAndEnabled() &&
                    IsSeenByAnyCamera(WatchedPoint(), gameObject()->layer());
  SetVisible(seen);
}

void VisibilityWatch::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Stored before the receivers run, so one that calls Refresh is compared with the new state and
  // does not set off the same notification again.
  visible_ = visible;
  if (gameObject() == nullptr) return;
  for (Behaviour* behaviour : GetComponents<Behaviour>()) {
    auto* receiver = dynamic_cast<VisibilityReceiver*>(behaviour);
    if (receiver == nullptr) continue;
    if (visible) {
      receiver->OnBecameVisible();
    } else {
      receiver->OnBecameInvisible();
    }
  }
}

}  // namespace lv::engine
