#pragma once
// ButtonImageNode: an image button of the photo mode's pickers (frames, stickers). It shows its
// sprite and hands that sprite to its press action.
#include <functional>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "core/photo_sprite.hpp"

namespace lv::engine {
class Transform;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class ButtonImageNode : public lv::engine::Cloneable<ButtonImageNode, lv::engine::Behaviour> {
 public:
  using OnClick = std::function<void(const PhotoSprite& sprite)>;

  lv::engine::Ref<lv::engine::ui::Image> image;
  lv::engine::Ref<lv::engine::ui::Button> button;

  // Shows the sprite, makes a press call onClick(sprite), and activates the node when it is not.
  void Init(PhotoSprite sprite, OnClick onClick);
  void SetImage(const PhotoSprite& sprite);
  // Adds a press listener.
  void SetButton(std::function<void()> action);
  void Show();
  const PhotoSprite& Sprite() const { return sprite_; }

  // A new node under the parent: a button whose graphic is the image.
  static ButtonImageNode* Create(lv::engine::Transform* parent);

 private:
  PhotoSprite sprite_;
};

}  // namespace Lumaville
