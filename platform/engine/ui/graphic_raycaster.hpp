#pragma once
// GraphicRaycaster: finds the graphics of its canvas under a pointer. It covers the canvas's
// active subtree, down to nested canvases that have a raycaster of their own; a disabled canvas
// hides its subtree. A graphic is hit when it is enabled, a raycast target, the point lies in its
// rectangle and every filter above it lets the hit through (canvas groups that block raycasts,
// masks). Hits carry the sorting of their canvas and their drawing order.
#include <vector>

#include "engine/ui/event_system.hpp"

namespace lv::engine::ui {

class Canvas;

class GraphicRaycaster : public Cloneable<GraphicRaycaster, BaseRaycaster> {
 public:
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Ref<Camera> eventCamera() const override;
  Canvas* canvas() const;

  // Leaves out graphics turned away from the screen (screen-space canvases only).
  bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
  void SetIgnoreReversedGraphics(bool value) { ignoreReversedGraphics_ = value; }

 private:
  bool ignoreReversedGraphics_ = true;
};

}  // namespace lv::engine::ui
