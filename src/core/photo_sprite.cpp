/*
 * Converts a content sprite into a runtime one, building a clear texture when the content yields
 * no engine sprite.
 */
#include "core/photo_sprite.hpp"

#include <algorithm>

#include "engine/texture.hpp"
#include "services/content/assets.hpp"

namespace Lumaville {

PhotoSprite SpriteFromContent(const std::shared_ptr<const lv::services::content::Sprite>& sprite) {
  if (!sprite) return nullptr;
  PhotoSprite result = sprite->CreateEngineSprite();
  if (!result) {
    // An atlas entry keeps no pixels of its own: a clear picture of its size stands for it.
    const int width = std::max(1, static_cast<int>(sprite->rect().width));
    // Truncation could give 0, so a height of 0.6 becomes 1 and the texture keeps at least one
    // pixel.
    const int height = std::max(1, static_cast<int>(sprite->rect().height));
    auto texture = std::make_shared<lv::engine::Texture2D>(width, height, lv::engine::TextureFormat::RGBA32, false);
    texture->name = sprite->name();
    // The divisor must be positive; at the fallback of 100, a 200-pixel width spans 2 units.
    const float pixelsPerUnit = sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : 100;
    result = lv::engine::Sprite::Create(texture,
                                        lv::engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                        {0.5f, 0.5f}, pixelsPerUnit);
  }
  result->name = sprite->address();
  return result;
}

}  // namespace Lumaville
