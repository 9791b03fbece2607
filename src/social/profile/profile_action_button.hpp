#pragma once
// The object of one action button of the profile: a button with its background image, under the
// profile's panel.
#include <string>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace Lumaville::Profile {

template <class Button>
Button* BuildProfileActionButton(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  auto* component = object->AddComponent<Button>();
  component->button = object->AddComponent<lv::engine::ui::Button>();
  component->bgImage = object->AddComponent<lv::engine::ui::Image>();
  return component;
}

}  // namespace Lumaville::Profile
