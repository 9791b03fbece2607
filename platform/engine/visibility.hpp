#pragma once
// Renderer visibility: whether the cameras see an object. A VisibilityWatch on an object looks,
// after each frame's late updates, whether the centre of its enabled renderers' bounds (the
// object's position when it has none) lies in the view of an enabled camera that renders the
// object's layer (viewport x and y in [0, 1], in front of the near plane), and tells the object's
// behaviours that take VisibilityReceiver once per change: OnBecameVisible when a camera starts
// seeing it, OnBecameInvisible when none sees it any more. A watch that is disabled, or whose object
// goes inactive or is destroyed, counts as unseen (told once). Main thread.
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {

class VisibilityReceiver {
 public:
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

 protected:
  VisibilityReceiver() = default;
  VisibilityReceiver(const VisibilityReceiver&) = default;
  VisibilityReceiver& operator=(const VisibilityReceiver&) = default;
  ~VisibilityReceiver() = default;
};

class VisibilityWatch final : public Cloneable<VisibilityWatch> {
 public:
  bool isVisible() const { return visible_; }
  // Looks now (each frame's late update does it) and tells a change.
  void Refresh();
  // The point the cameras must see: the centre of the enabled renderers' bounds, or the position.
  Vector3 WatchedPoint() const;
  // Whether an enabled camera rendering that layer has the world point in its view.
  static bool IsSeenByAnyCamera(Vector3 point, int layer);

 protected:
  void LateUpdate() override { Refresh(); }
  void OnDisable() override { SetVisible(false); }
  void OnDestroy() override { SetVisible(false); }

 private:
  void SetVisible(bool visible);
  bool visible_ = false;
};

}  // namespace lv::engine
