/*
 * Builds a picture button and ties its press to the sprite it was given: Create makes the object
 * with its image and button wired together, and Init then stores the sprite, shows it and adds the
 * press listener.
 */
#include "world/photo/button_image_node.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace Lumaville {

void ButtonImageNode::Init(PhotoSprite sprite, OnClick onClick) {
  sprite_ = std::move(sprite);
  SetImage(sprite_);
  const lv::engine::Ref<ButtonImageNode> self(this);
  SetButton([self, onClick = std::move(onClick)] {
    // The sprite is read at the press, through a handle that turns null with the node. SetImage
    // alone changes the picture but not sprite_, so a press still hands over what Init stored.
    if (ButtonImageNode* node = self.Get(); node && onClick) onClick(node->sprite_);
  });
  Show();
}

void ButtonImageNode::SetImage(const PhotoSprite& sprite) {
  // A null sprite gives the image an empty name.
  if (lv::engine::ui::Image* shown = image.Get()) shown->SetSprite(sprite ? sprite->name : std::string());
}

void ButtonImageNode::SetButton(std::function<void()> action) {
  if (lv::engine::ui::Button* pressed = button.Get()) pressed->onClick.AddListener(std::move(action));
}

void ButtonImageNode::Show() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

ButtonImageNode* ButtonImageNode::Create(lv::engine::Transform* parent) {
  auto* object = lv::engine::GameObject::Create("ButtonImageNode", parent);
  object->AddComponent<lv::engine::RectTransform>();
  auto* shown = object->AddComponent<lv::engine::ui::Image>();
  auto* pressed = object->AddComponent<lv::engine::ui::Button>();
  pressed->SetTargetGraphic(shown);
  auto* node = object->AddComponent<ButtonImageNode>();
  node->image = shown;
  node->button = pressed;
  return node;
}

}  // namespace Lumaville
