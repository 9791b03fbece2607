/*
 * Makes the plain widgets that Spyfall's panels are assembled from and changes them through
 * references that may be empty, in which case Show and Write do nothing. Holder is the base step:
 * the image makers add their component to the object it returns.
 */
#include "games/board/spyfall/spyfall_panel_parts.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"

namespace Lumaville::spyfall_parts {

void PlaySfx(SfxEnum sfx) { SpyfallSound::Play(sfx); }

void Show(const Ref<ui::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void Write(const Ref<ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// Adds the RectTransform, which an object needs before it can be placed by rectangle.
GameObject* Holder(const std::string& name, lv::engine::Transform* parent, bool active) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(active);
  return object;
}

ui::Image* MakeImage(const std::string& name, lv::engine::Transform* parent) {
  return Holder(name, parent)->AddComponent<ui::Image>();
}

// An avatar picture: clear until an icon comes in.
ui::RawImage* MakeRawImage(const std::string& name, lv::engine::Transform* parent) {
  ui::RawImage* image = Holder(name, parent)->AddComponent<ui::RawImage>();
  image->SetColor(lv::engine::Color{0, 0, 0, 0});
  return image;
}

// Hands the same text back so that the call can be nested in a placing call; text must not be
// null.
ui::Text* Label(ui::Text* text, float size, lv::engine::ui::TextAnchor alignment) {
  text->SetFontSize(size);
  text->SetAlignment(alignment);
  return text;
}

// A missing child gives an empty reference, which Show then ignores.
Ref<GameObject> ObjectPartOf(lv::engine::Component* card, const char* name) {
  lv::engine::Transform* part = card->gameObject()->transform()->Find(name);
  return Ref<GameObject>(part != nullptr ? part->gameObject() : nullptr);
}

}  // namespace Lumaville::spyfall_parts
