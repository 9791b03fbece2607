/*
 * Checks the texture, rectangle and scale before a sprite exists, so the size division in
 * boundsSize never meets a zero scale.
 */
#include "engine/sprite.hpp"

#include <stdexcept>

#include "engine/texture.hpp"

namespace lv::engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) throw std::invalid_argument("Sprite::Create: no texture");
  // Touching the edge is allowed: on a texture 64 wide, x 32 with width 32 passes, width 33
  // throws.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
      rect.x + rect.width > static_cast<float>(texture->width()) ||
      rect.y + rect.height > static_cast<float>(texture->height())) {
    throw std::invalid_argument("Sprite::Create: the rectangle lies outside the texture");
  }
  // Written as a negation so that NaN is rejected too.
  if (!(pixelsPerUnit > 0)) throw std::invalid_argument("Sprite::Create: pixels per unit must be positive");
  return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

// name is declared before texture_, so it is read before the pointer is moved away.
Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : name(texture->name), texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

}  // namespace lv::engine
