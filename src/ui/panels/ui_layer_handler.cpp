/*
 * Moves a UI element between layer containers by number. UIOrderer remembers its current order and
 * passes real changes to the handler, which reparents it.
 */
#include "ui/panels/ui_layer_handler.hpp"

#include <string>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"

namespace Lumaville {

void UILayerHandler::SetOrder(lv::engine::Transform* child, int order) {
  if (!child) return;
  // With three layers, 0 to 2 are valid; -1, 3 or an empty slot warns and leaves the parent
  // unchanged. The sign is tested before the cast, which would turn -1 into a huge index.
  lv::engine::Transform* container =
      order >= 0 && static_cast<std::size_t>(order) < orders.size() ? orders[static_cast<std::size_t>(order)].Get() : nullptr;
  if (!container) {
    lv::engine::Debug::LogWarning("UILayerHandler '" + gameObject()->name() + "' has no layer " + std::to_string(order));
    return;
  }
  child->SetParent(container, false);
}

void UIOrderer::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  m_Order = transform()->GetSiblingIndex();
}

void UIOrderer::SetOrder(int order) {
  if (order == m_Order) return;
  m_Order = order;
  if (UILayerHandler* handler = layerHandler.Get()) handler->SetOrder(transform(), order);
}

}  // namespace Lumaville
