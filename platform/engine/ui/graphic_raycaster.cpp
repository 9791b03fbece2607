#include "engine/ui/graphic_raycaster.hpp"

#include <functional>

#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace lv::engine::ui {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Ref<Camera> GraphicRaycaster::eventCamera() const {
  const Canvas* c = canvas();
  return c ? c->EventCamera() : Ref<Camera>();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* own = canvas();
  if (!own || !own->IsActive() || !IsActive()) return;
  const Ref<Camera> camera = eventCamera();
  const Vector2 point = eventData.position;
  Ref<BaseRaycaster> self(this);
  int depth = 0;

  // Pre-order over the canvas's active subtree; `sorting` is the canvas whose layer and order
  // the current subtree draws with.
  std::function<void(const Transform*, const Canvas*)> visit = [&](const Transform* t, const Canvas* sorting) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (t != own->transform()) {
      for (const Canvas* c : go->GetComponents<Canvas>()) {
        if (!c->enabled()) return;  // a disabled canvas hides its subtree
        for (const GraphicRaycaster* r : go->GetComponents<GraphicRaycaster>()) {
          if (r->IsActive()) return;  // a nested canvas with its own raycaster answers for itself
        }
        if (c->overrideSorting()) sorting = c;
      }
    }
    for (Graphic* g : go->GetComponents<Graphic>()) {
      const int d = depth++;
      if (!g->IsActive() || !g->raycastTarget()) continue;
      const RectTransform* rect = g->rectTransform();
      if (!rect) continue;
      // Seen from behind (turned away from the screen): left out when asked. Through a camera the
      // facing is not known here, so such graphics are kept.
      if (ignoreReversedGraphics_ && !camera && (rect->rotation() * Vector3::forward()).z <= 0) continue;
      if (!RectTransformUtility::RectangleContainsScreenPoint(rect, point, camera)) continue;
      if (!g->Raycast(point, camera)) continue;
      RaycastResult hit;
      hit.gameObject = g->gameObject();
      hit.module = self;
      hit.depth = d;
      hit.sortingLayer = sorting->sortingLayerValue();
      hit.sortingOrder = sorting->sortingOrder();
      hit.screenPosition = point;
      Vector3 world;
      if (RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, point, camera, world)) {
        hit.worldPosition = world;
      }
      hit.worldNormal = rect->rotation() * Vector3::back();
      results.push_back(hit);
    }
    for (const Transform* c : t->children()) visit(c, sorting);
  };
  visit(own->transform(), own->sortingCanvas());
}

}  // namespace lv::engine::ui
