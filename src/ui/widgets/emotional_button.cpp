/*
 * Binds a button's tap to an owner's callback and remembers which item, if any, a finished hold
 * should show.
 */
#include "ui/widgets/emotional_button.hpp"

#include <utility>

#include "data/item/raw_item_data.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

void EmotionalButton::SetTap(std::function<void()> tap) {
  // Looked up on the same object when not assigned; with no Button there the tap is dropped, while
  // a hold still works.
  if (!button) button = gameObject()->GetComponent<lv::engine::ui::Button>();
  if (!button) return;
  BindOnlyClick(button.Get(), std::move(tap));
}

void EmotionalButton::Init(std::shared_ptr<const RawItemData> emoteItem, OnEmote onTap) {
  // Must come before emoteItem is moved into the tap below. A null item leaves no id to hold, yet
  // a tap still passes the null on.
  heldItemId_ = emoteItem ? emoteItem->itemId : std::string();
  SetTap([emoteItem = std::move(emoteItem), onTap = std::move(onTap)] {
    if (onTap) onTap(emoteItem);
  });
}

void EmotionalButton::Init(std::string frontItemId, std::string backItemId, OnFacing onTap) {
  // Drops the id left by an earlier emote.
  heldItemId_.clear();
  SetTap([front = std::move(frontItemId), back = std::move(backItemId), onTap = std::move(onTap)] {
    if (onTap) onTap(front, back);
  });
}

void EmotionalButton::OnHoldFinish() {
  if (heldItemId_.empty()) return;
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->ShowItemDetailPopup(heldItemId_);
}

}  // namespace Lumaville
