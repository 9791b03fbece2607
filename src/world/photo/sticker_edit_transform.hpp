#pragma once
// StickerEditTransform: one sticker placed over the photo. A press selects it (unless a sticker is
// being dragged or it is selected already); the finger that first drags the selected sticker owns
// it until that drag ends, and moves its centre inside the container less the sticker's size and
// the 80-unit frame border. Two fingers scale it (0.5 to 2.5 times the sprite's width, the bounds
// following) and turn it twice the fingers' angle. Its close button removes it.
#include <functional>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "ui/widgets/small_buttons.hpp"
#include "core/photo_sprite.hpp"

namespace lv::engine {
class RectTransform;
class Transform;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class StickerEditTransform : public lv::engine::Cloneable<StickerEditTransform, ButtonDragDrop>,
                             public lv::engine::ui::IPointerDownHandler {
 public:
  static constexpr float RotateSpeed = 2;
  static constexpr float FrameSize = 80;
  static constexpr float MinScale = 0.5f;
  static constexpr float MaxScale = 2.5f;

  using StickerAction = std::function<void(StickerEditTransform* sticker)>;

  lv::engine::Ref<lv::engine::ui::Image> stickerImage;
  lv::engine::Ref<lv::engine::RectTransform> rectTransform;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  PhotoSprite sprite;
  StickerAction onSelect;
  StickerAction onRemove;
  std::function<void(bool dragging)> setIsDrag;
  // Whether any sticker is being dragged.
  std::function<bool()> isDrag;
  bool isSelect = false;
  float maxWidth = 0;
  float maxHeight = 0;
  lv::engine::Vector2 containerSize;
  float currentScale = 1;
  // The finger that owns the sticker; -1 when none.
  int pointId = -1;

  // Stores the arguments, shows the sprite at its own width (a square), computes the bounds, makes
  // the close button remove the sticker and activates it.
  void Init(PhotoSprite shown, lv::engine::Vector2 container, StickerAction select, StickerAction remove,
            std::function<void(bool)> setDrag, std::function<bool()> anyDrag);
  void ShowCloseButton();
  void HideCloseButton();
  // Adds to the scale (clamped to 0.5..2.5): the rectangle a square of the sprite's width times it.
  void SetScaleImage(float scaleFactor);
  // The image's angle about the view axis grows by RotateSpeed times the angle (degrees).
  void RotateImage(float angle);
  void SetMaxBound();

  void OnPointerDown(lv::engine::ui::PointerEventData& eventData) override;
  void OnBeginDrag(lv::engine::ui::PointerEventData& eventData) override;
  void OnDrag(lv::engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(lv::engine::ui::PointerEventData& eventData) override;

  const PhotoSprite& Sprite() const { return sprite; }
  // The sticker's rectangle and its image's rectangle.
  lv::engine::RectTransform* GetRectTransform() const { return rectTransform.Get(); }
  lv::engine::RectTransform* GetStickerRectTransform() const;
  // The image's angle about the view axis, in degrees (0 to 360).
  float Angle() const;

  // A new sticker in the container (centred on it, inactive until Init).
  static StickerEditTransform* Create(lv::engine::RectTransform* container);
};

}  // namespace Lumaville
