#pragma once
// The pictures of the photo mode are runtime sprites: the screenshot, the frames and the stickers.
// A content sprite becomes one of its own size (with its pixels when the content holds them),
// named after its content address, so that an image widget shows it by that name.
#include <memory>

#include "engine/sprite.hpp"

namespace lv::services::content {
class Sprite;
}  // namespace lv::services::content

namespace Lumaville {

using PhotoSprite = std::shared_ptr<lv::engine::Sprite>;

// Null for a null content sprite.
PhotoSprite SpriteFromContent(const std::shared_ptr<const lv::services::content::Sprite>& sprite);

}  // namespace Lumaville
