/*
 * Writes the stored layer and order to the object's canvas. Each change stores its values first,
 * then sets them at once and again at the end of the frame. Both passes read the fields as they
 * stand, so after orders 5 and 8 in one frame, both late passes set 8.
 */
#include "ui/panels/canvas_applyer.hpp"

#include "engine/game_object.hpp"

namespace Lumaville {

CanvasApplyer::~CanvasApplyer() { EndLifetime(); }

void CanvasApplyer::Start() {
  if (isApplyOnAwake) Apply();
}

void CanvasApplyer::OnDestroy() { EndLifetime(); }

lv::engine::ui::Canvas* CanvasApplyer::TargetCanvas() {
  // Looked up on first use and kept; while none is found, each call searches again.
  if (!canvas_) canvas_ = gameObject()->GetComponent<lv::engine::ui::Canvas>();
  return canvas_.Get();
}

void CanvasApplyer::SetProperties() {
  lv::engine::ui::Canvas* target = TargetCanvas();
  if (!target) return;
  target->SetOverrideSorting(true);
  target->SetSortingLayerName(sortingLayerName);
  target->SetSortingOrder(sortingOrder);
}

void CanvasApplyer::Apply() {
  SetProperties();
  ApplyAgainAtEndOfFrame(LifetimeCancellation()).Forget();
}

lv::engine::Task<void> CanvasApplyer::ApplyAgainAtEndOfFrame(lv::engine::CancellationToken token) {
  co_await lv::engine::WaitForEndOfFrame();
  // The wait takes no token, so a component that ended meanwhile is caught here.
  if (token.IsCancellationRequested()) co_return;
  SetProperties();
}

void CanvasApplyer::ChangeSortingOrder(int order) {
  sortingOrder = order;
  Apply();
}

void CanvasApplyer::ChangeSortingLayer(const std::string& layerName) {
  sortingLayerName = layerName;
  Apply();
}

void CanvasApplyer::ChangeSortingProperty(const std::string& layerName, int order) {
  sortingLayerName = layerName;
  sortingOrder = order;
  Apply();
}

}  // namespace Lumaville
