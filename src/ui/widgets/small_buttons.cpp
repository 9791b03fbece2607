/*
 * Handles two pointer gestures: dragging an object across a canvas area, and tapping a button that
 * opens a detail popup. A drag runs begin, move, end, with raycast blocking off in between; a tap
 * switches the button off until the popup's close callback switches it on.
 */
#include "ui/widgets/small_buttons.hpp"

#include "core/screen_utils.hpp"
#include "data/sfx_data.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

// ---- ButtonDragDrop

void ButtonDragDrop::OnBeginDrag(lv::engine::ui::PointerEventData& eventData) {
  (void)eventData;
  if (canvasGroup) canvasGroup->SetBlocksRaycasts(false);
}

void ButtonDragDrop::OnDrag(lv::engine::ui::PointerEventData& eventData) {
  lv::engine::Vector2 point;
  if (!ScreenUtils::TryGetLocalPointPosition(eventData, canvasRectTransform.Get(), point)) return;
  transform()->SetLocalPosition({point.x, point.y, 0});
}

void ButtonDragDrop::OnEndDrag(lv::engine::ui::PointerEventData& eventData) {
  (void)eventData;
  // The callback runs while the dragged object still lets raycasts through; blocking comes back
  // only after it returns.
  if (onEndDragSlot) onEndDragSlot();
  if (canvasGroup) canvasGroup->SetBlocksRaycasts(true);
}

// ---- DetailImageButton

void DetailImageButton::Start() {
  if (detailImageType == DetailImageType::Unknown) {
    gameObject()->SetActive(false);
    return;
  }
  if (!button) return;
  const lv::engine::Ref<DetailImageButton> self(this);
  button->onClick.AddListener([self] {
    if (DetailImageButton* b = self.Get()) b->OpenDetailImage();
  });
}

void DetailImageButton::OpenDetailImage() {
  if (detailImageType == DetailImageType::Unknown) return;
  if (button) button->SetInteractable(false);
  // The close callback holds the button itself, not this component, and checks it again on
  // closing, because either may be gone by then.
  const lv::engine::Ref<lv::engine::ui::Button> target = button;
  SceneNavigator::ShowDetailPopup(detailImageType, boxId, [target] {
    if (lv::engine::ui::Button* b = target.Get()) b->SetInteractable(true);
  });
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::pop));
}

}  // namespace Lumaville
