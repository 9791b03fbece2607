#include "social/profile/profile_ui_parts.hpp"

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"

namespace Lumaville::Profile {

lv::engine::GameObject* CreateUiPart(const char* name, lv::engine::Transform* parent, float width, float height) {
  auto* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({width, height});
  return object;
}

}  // namespace Lumaville::Profile
