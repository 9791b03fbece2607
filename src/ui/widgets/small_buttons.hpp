#pragma once
// Small components screens put on their buttons. ButtonDragDrop moves its object with the pointer
// in the local space of a canvas area, letting what lies under it receive the pointer while it is
// dragged. DetailImageButton opens the detail-image popup of its type and box, once at a time.
// Main thread.
#include <functional>
#include <string>

#include "data/records/detail_image_type.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class ButtonDragDrop : public lv::engine::Cloneable<ButtonDragDrop>,
                       public lv::engine::ui::IBeginDragHandler,
                       public lv::engine::ui::IDragHandler,
                       public lv::engine::ui::IEndDragHandler {
 public:
  lv::engine::Ref<lv::engine::RectTransform> canvasRectTransform;
  lv::engine::Ref<lv::engine::ui::CanvasGroup> canvasGroup;
  std::function<void()> onEndDragSlot;

  lv::engine::RectTransform* CanvasRectTransform() const { return canvasRectTransform.Get(); }
  void SetActionOnEndDrag(std::function<void()> action) { onEndDragSlot = std::move(action); }

  // Pointer hits go through the dragged object.
  void OnBeginDrag(lv::engine::ui::PointerEventData& eventData) override;
  // The object follows the pointer's point in the canvas area (depth 0); outside it, it stays.
  void OnDrag(lv::engine::ui::PointerEventData& eventData) override;
  // The end-drag callback, then pointer hits are blocked again.
  void OnEndDrag(lv::engine::ui::PointerEventData& eventData) override;
};

class DetailImageButton : public lv::engine::Cloneable<DetailImageButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  DetailImageType detailImageType = DetailImageType::Unknown;
  std::string boxId;

  void SetDetailImage(DetailImageType type, std::string id) {
    detailImageType = type;
    boxId = std::move(id);
  }
  // The popup of the type and box, the button off until it closes, and the "pop" sound; nothing for
  // Unknown.
  void OpenDetailImage();

 protected:
  // With Unknown the button's object hides and gets no tap action; otherwise the tap opens the popup.
  void Start() override;
};

}  // namespace Lumaville
