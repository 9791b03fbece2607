#pragma once
// DropItemSlot: the drop target a dragged card or item is let go on (the work board's free slots,
// the craft table's item slots). It knows its position in its owner's list and reports a drop by
// calling its owner back with it; what was dropped is the owner's to know. Main thread.
#include <cstdint>
#include <functional>

#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville {

class DropItemSlot : public lv::engine::ui::UIBehaviour, public lv::engine::ui::IDropHandler {
 public:
  std::int32_t IndexSlot() const { return indexSlot; }
  void SetIndexSlot(std::int32_t index) { indexSlot = index; }

  // Stores both and activates the widget.
  void Initialize(std::int32_t index, std::function<void(std::int32_t)> onDropCard);
  // Calls the owner back with the position; nothing without a callback.
  void OnDrop(lv::engine::ui::PointerEventData& eventData) override;
  void OnDisable() override { WhenDisabled(); }
  // Activates the widget when it is not active in the scene.
  virtual void Show();

 protected:
  // Run when the widget is disabled; nothing here.
  virtual void WhenDisabled() {}

  std::int32_t indexSlot = 0;
  std::function<void(std::int32_t)> onDropCard;
};

}  // namespace Lumaville
