/*
 * Runs one sticker of the photo editor, from building its object to dragging, scaling and turning
 * it. Create builds the parts inactive; Init then fills in the sprite and callbacks and shows it.
 * A press only reports the sticker through onSelect, and drags are ignored until ShowCloseButton
 * sets isSelect. A change of size recomputes maxWidth and maxHeight, which OnDrag uses as limits,
 * and pointId ties a drag to one finger.
 */
#include "world/photo/sticker_edit_transform.hpp"

#include <algorithm>
#include <utility>

#include "core/screen_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

using lv::engine::RectTransform;

void StickerEditTransform::Init(PhotoSprite shown, lv::engine::Vector2 container, StickerAction select,
                                StickerAction remove, std::function<void(bool)> setDrag, std::function<bool()> anyDrag) {
  sprite = std::move(shown);
  containerSize = container;
  onSelect = std::move(select);
  onRemove = std::move(remove);
  setIsDrag = std::move(setDrag);
  isDrag = std::move(anyDrag);
  if (lv::engine::ui::Image* image = stickerImage.Get()) image->SetSprite(sprite ? sprite->name : std::string());
  currentScale = 1;
  // A zero step applies scale 1 to the rectangle and computes the bounds, so sprite and
  // containerSize have to be stored first.
  SetScaleImage(0);
  if (lv::engine::ui::Button* close = closeButton.Get()) {
    // The handler holds a Ref and checks it, so a click that comes after the sticker is gone does
    // nothing.
    const lv::engine::Ref<StickerEditTransform> self(this);
    BindOnlyClick(close, [self] {
      if (StickerEditTransform* sticker = self.Get(); sticker && sticker->onRemove) sticker->onRemove(sticker);
    });
  }
  gameObject()->SetActive(true);
}

void StickerEditTransform::ShowCloseButton() {
  isSelect = true;
  if (lv::engine::ui::Button* close = closeButton.Get()) close->gameObject()->SetActive(true);
}

void StickerEditTransform::HideCloseButton() {
  isSelect = false;
  if (lv::engine::ui::Button* close = closeButton.Get()) close->gameObject()->SetActive(false);
}

void StickerEditTransform::SetScaleImage(float scaleFactor) {
  // Steps add up rather than multiply, and the stored scale itself is clamped, so a reverse
  // gesture at a limit takes effect at once. With a sprite 200 wide at scale 1, a step of 0.3
  // gives 1.3 and a square of 260.
  currentScale = std::clamp(currentScale + scaleFactor, MinScale, MaxScale);
  const float width = sprite ? sprite->rect().width : 0;
  if (RectTransform* rect = rectTransform.Get()) rect->SetSizeDelta({width * currentScale, width * currentScale});
  SetMaxBound();
}

void StickerEditTransform::RotateImage(float angle) {
  // Only the image turns; the outer rectangle, with its bounds and close button, stays upright.
  // From 10 degrees, an angle of 15 leads to 10 + 15 * 2 = 40.
  if (lv::engine::ui::Image* image = stickerImage.Get()) {
    image->transform()->SetLocalEulerAngles({0, 0, Angle() + angle * RotateSpeed});
  }
}

float StickerEditTransform::Angle() const {
  const lv::engine::ui::Image* image = stickerImage.Get();
  return image ? image->transform()->localEulerAngles().z : 0;
}

void StickerEditTransform::SetMaxBound() {
  const RectTransform* rect = rectTransform.Get();
  const lv::engine::Rect own = rect ? rect->rect() : lv::engine::Rect::zero();
  // The position is that of the sticker's centre, so the free room is halved to each side: a
  // container 1000 wide and a sticker 260 wide leave (1000 - 260 - 80) / 2 = 330.
  maxWidth = (containerSize.x - own.width - FrameSize) / 2;
  maxHeight = (containerSize.y - own.height - FrameSize) / 2;
}

RectTransform* StickerEditTransform::GetStickerRectTransform() const {
  const lv::engine::ui::Image* image = stickerImage.Get();
  return image ? image->rectTransform() : nullptr;
}

void StickerEditTransform::OnPointerDown(lv::engine::ui::PointerEventData& eventData) {
  if ((isDrag && isDrag()) || isSelect) return;
  pointId = eventData.pointerId;
  if (onSelect) onSelect(this);
}

void StickerEditTransform::OnBeginDrag(lv::engine::ui::PointerEventData& eventData) {
  if (!isSelect) return;
  // A finished drag leaves pointId at -1, so a sticker that is still selected takes whichever
  // finger drags it next.
  if (pointId == -1) pointId = eventData.pointerId;
  if (pointId != eventData.pointerId) return;
  if (setIsDrag) setIsDrag(true);
  ButtonDragDrop::OnBeginDrag(eventData);
}

void StickerEditTransform::OnDrag(lv::engine::ui::PointerEventData& eventData) {
  if (!isSelect || pointId != eventData.pointerId) return;
  lv::engine::Vector2 point;
  if (!ScreenUtils::TryGetLocalPointPosition(eventData, CanvasRectTransform(), point)) return;
  // A bound below zero (a sticker larger than the room it has) pins that axis at the centre.
  const float x = maxWidth > 0 ? std::clamp(point.x, -maxWidth, maxWidth) : 0;
  const float y = maxHeight > 0 ? std::clamp(point.y, -maxHeight, maxHeight) : 0;
  if (RectTransform* rect = rectTransform.Get()) rect->SetAnchoredPosition({x, y});
}

void StickerEditTransform::OnEndDrag(lv::engine::ui::PointerEventData& eventData) {
  if (!isSelect || pointId != eventData.pointerId) return;
  pointId = -1;
  if (setIsDrag) setIsDrag(false);
  ButtonDragDrop::OnEndDrag(eventData);
}

StickerEditTransform* StickerEditTransform::Create(RectTransform* container) {
  auto* object = lv::engine::GameObject::Create("Sticker", container ? container->transform() : nullptr);
  object->SetActive(false);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  auto* imageObject = lv::engine::GameObject::Create("StickerImage", object->transform());
  auto* imageRect = imageObject->AddComponent<RectTransform>();
  // Anchors at opposite corners with no extra size stretch the image over the sticker, so
  // SetScaleImage needs to resize only the outer rectangle.
  imageRect->SetAnchorMin({0, 0});
  imageRect->SetAnchorMax({1, 1});
  imageRect->SetSizeDelta({0, 0});
  auto* image = imageObject->AddComponent<lv::engine::ui::Image>();
  auto* closeObject = lv::engine::GameObject::Create("CloseButton", object->transform());
  auto* closeRect = closeObject->AddComponent<RectTransform>();
  closeRect->SetAnchorMin({1, 1});
  closeRect->SetAnchorMax({1, 1});
  // Both anchors lie on the top right corner, so the button follows that corner and stays 48 by 48
  // at every scale.
  closeRect->SetSizeDelta({48, 48});
  auto* closeImage = closeObject->AddComponent<lv::engine::ui::Image>();
  auto* close = closeObject->AddComponent<lv::engine::ui::Button>();
  close->SetTargetGraphic(closeImage);
  closeObject->SetActive(false);
  auto* sticker = object->AddComponent<StickerEditTransform>();
  sticker->stickerImage = image;
  sticker->rectTransform = rect;
  sticker->closeButton = close;
  sticker->canvasRectTransform = container;
  return sticker;
}

}  // namespace Lumaville
