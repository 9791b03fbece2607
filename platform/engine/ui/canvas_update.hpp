#pragma once
// The UI pass of each frame, run in the frame loop's LateUpdate phase after the behaviours'
// LateUpdate: root screen-space canvases are sized to the screen (again only when the screen, the
// hierarchy, the canvas's rectangle or the world placement above it changed), layouts that are
// marked dirty (or whose rectangle or active children changed since they were laid out) are
// rebuilt parents first, and graphics marked dirty rebuild their meshes.
// Canvas::ForceUpdateCanvases runs it now.
#include <cstdint>

#include "engine/rect_transform.hpp"

namespace lv::engine::ui {

class Canvas;
class Graphic;
class LayoutController;

class CanvasUpdateRegistry {
 public:
  static void RegisterCanvas(Canvas* canvas);
  static void UnregisterCanvas(Canvas* canvas);
  static void RegisterLayoutController(LayoutController* controller);
  static void UnregisterLayoutController(LayoutController* controller);
  // Queues the layout root above rect (the topmost ancestor reached through layout groups) for
  // the next pass. The root is found now, so a rectangle that is being destroyed still has its
  // list laid out again.
  static void MarkLayoutForRebuild(RectTransform* rect);
  static void MarkGraphicForRebuild(Graphic* graphic);
  // How many times a graphic was marked for a rebuild (a new sprite, colour or text, anywhere):
  // a walk over pictures that found nothing to do need not look again while it stands.
  static std::uint64_t GraphicChanges();

  // Runs the pass now.
  static void PerformUpdate();
  // True while the pass runs.
  static bool IsUpdating();
};

}  // namespace lv::engine::ui
