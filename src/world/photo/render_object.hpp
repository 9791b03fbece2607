#pragma once
// RenderObject: the hidden picture object of the photo mode, far outside the world: the screenshot
// drawn at one world unit per 100 pixels, the frame around it 0.8 units larger, and on saving one
// sprite per sticker placed in the panel, converted from its interface rectangle by the ratio of
// interface units per picture pixel. Each sticker added lies one unit further from the camera
// than the one before; the photo mode adds them from the last placed to the first, so the sticker
// placed last lies nearest and is drawn on top.
#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "core/photo_sprite.hpp"

namespace lv::engine {
class RectTransform;
class SpriteRenderer;
}  // namespace lv::engine

namespace Lumaville {

class RenderObject : public lv::engine::Cloneable<RenderObject, lv::engine::Behaviour> {
 public:
  // The frame border in world units, and world units per picture pixel.
  static constexpr float BoundSize = 0.8f;
  static constexpr float UnitPerPixel = 0.01f;

  lv::engine::Ref<lv::engine::SpriteRenderer> frameRenderer;
  lv::engine::Ref<lv::engine::SpriteRenderer> photoRenderer;
  int stickerCount = 0;
  // Interface units per pixel of the framed picture.
  float ratio = 1;

  // The photo drawn at (width / p, height / p) world units, p the sprite's pixels per unit; the
  // frame at that size plus the border.
  void SetPhoto(PhotoSprite sprite, float width, float height);
  void SetFrameSize(float width, float height);
  void ApplyRatio(float value) { ratio = value; }
  // A sticker of the panel as a sprite under the object: its rectangle's size and anchored place
  // divided by the ratio (in pixels, then world units), z its number; its image's rotation and its
  // rectangle's scale.
  void AddSticker(PhotoSprite sprite, const lv::engine::RectTransform* rectTransform,
                  const lv::engine::RectTransform* stickerRectTransform);
  void SetFrame(PhotoSprite sprite);

  // The sticker sprites in the order they were added.
  const std::vector<lv::engine::Ref<lv::engine::SpriteRenderer>>& Stickers() const { return stickers_; }

  // A new picture object at the position, unrotated, with its photo and frame renderers.
  static RenderObject* Create(lv::engine::Vector3 position);

 private:
  std::vector<lv::engine::Ref<lv::engine::SpriteRenderer>> stickers_;
};

}  // namespace Lumaville
