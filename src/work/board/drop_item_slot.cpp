/*
 * Keeps a drop target's position and callback and, on a drop, passes the position to the callback;
 * the pointer event itself is not read.
 */
#include "work/board/drop_item_slot.hpp"

#include <utility>

#include "engine/game_object.hpp"

namespace Lumaville {

void DropItemSlot::Initialize(std::int32_t index, std::function<void(std::int32_t)> onDrop) {
  indexSlot = index;
  onDropCard = std::move(onDrop);
  gameObject()->SetActive(true);
}

void DropItemSlot::OnDrop(lv::engine::ui::PointerEventData&) {
  if (onDropCard) onDropCard(indexSlot);
}

void DropItemSlot::Show() {
  if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
}

}  // namespace Lumaville
