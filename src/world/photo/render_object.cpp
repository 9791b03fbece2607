/*
 * Builds the decorated picture out of sprite renderers under one root object: photo, frame and
 * stickers, each with its own place in the drawing order. Create makes the photo and frame
 * renderers, SetPhoto sizes both from the picture, SetFrame swaps the frame's sprite, and
 * AddSticker adds one renderer per call.
 */
#include "world/photo/render_object.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

namespace {

// Drawing order: the photo, the frame over it, the stickers over both (among the stickers the
// nearest to the camera on top).
constexpr int kPhotoOrder = 0;
constexpr int kFrameOrder = 1;
constexpr int kStickerOrder = 2;

lv::engine::SpriteRenderer* Renderer(const char* name, lv::engine::Transform* parent, int order) {
  auto* renderer = lv::engine::GameObject::Create(name, parent)->AddComponent<lv::engine::SpriteRenderer>();
  renderer->sortingOrder = order;
  // The drawn size is set, not taken from the sprite.
  renderer->drawMode = lv::engine::SpriteDrawMode::Sliced;
  return renderer;
}

// Without a sprite 100 is used, which keeps the divisions by this value defined.
float PixelsPerUnit(const PhotoSprite& sprite) { return sprite ? sprite->pixelsPerUnit() : 100; }

}  // namespace

void RenderObject::SetPhoto(PhotoSprite sprite, float width, float height) {
  // Read before the sprite is moved away below. A photo of 1080 by 1920 pixels at 100 pixels per
  // unit becomes 10.8 by 19.2 units, and the frame is sized from the same numbers.
  const float p = PixelsPerUnit(sprite);
  const lv::engine::Vector2 size{width / p, height / p};
  if (lv::engine::SpriteRenderer* photo = photoRenderer.Get()) {
    photo->sprite = std::move(sprite);
    photo->SetSize(size);
  }
  SetFrameSize(size.x, size.y);
}

void RenderObject::SetFrameSize(float width, float height) {
  if (lv::engine::SpriteRenderer* frame = frameRenderer.Get()) frame->SetSize({width + BoundSize, height + BoundSize});
}

void RenderObject::AddSticker(PhotoSprite sprite, const lv::engine::RectTransform* rectTransform,
                              const lv::engine::RectTransform* stickerRectTransform) {
  // Raised before it is used as the depth below, so each sticker lies one unit further along z
  // than the one before it. All stickers share one sorting order, so depth is what separates them.
  ++stickerCount;
  lv::engine::SpriteRenderer* sticker = Renderer("Sticker", transform(), kStickerOrder);
  const float p = PixelsPerUnit(sprite);
  sticker->sprite = std::move(sprite);
  if (rectTransform != nullptr) {
    const lv::engine::Rect rect = rectTransform->rect();
    // Dividing by ratio turns interface units into picture pixels: a width of 150 at a ratio of
    // 0.5 is 300 pixels, which UnitPerPixel then scales to world units.
    sticker->SetSize({rect.width / ratio * UnitPerPixel, rect.height / ratio * UnitPerPixel});
    const lv::engine::Vector2 at = rectTransform->anchoredPosition();
    sticker->transform()->SetLocalPosition({at.x / ratio / p, at.y / ratio / p, static_cast<float>(stickerCount)});
    sticker->transform()->SetLocalScale(rectTransform->localScale());
  }
  // Rotation comes from the second transform, while size, position and scale come from the first.
  // Either may be null, and its part is then left as created.
  if (stickerRectTransform != nullptr) sticker->transform()->SetLocalRotation(stickerRectTransform->localRotation());
  sticker->gameObject()->SetActive(true);
  stickers_.emplace_back(sticker);
}

void RenderObject::SetFrame(PhotoSprite sprite) {
  if (lv::engine::SpriteRenderer* frame = frameRenderer.Get()) {
    // Without a frame nothing lies over the photo.
    frame->enabled = sprite != nullptr;
    frame->sprite = std::move(sprite);
  }
}

RenderObject* RenderObject::Create(lv::engine::Vector3 position) {
  auto* root = lv::engine::GameObject::Create("RenderObject");
  root->transform()->SetPosition(position);
  auto* object = root->AddComponent<RenderObject>();
  object->photoRenderer = Renderer("Photo", root->transform(), kPhotoOrder);
  object->frameRenderer = Renderer("Frame", root->transform(), kFrameOrder);
  // No frame is chosen yet: the frame's renderer shows nothing until one is.
  object->frameRenderer->enabled = false;
  return object;
}

}  // namespace Lumaville
