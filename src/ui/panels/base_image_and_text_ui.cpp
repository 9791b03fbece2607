/*
 * Fills, clears and toggles a small icon-and-text element; a setter quietly does nothing when its
 * reference is unset.
 */
#include "ui/panels/base_image_and_text_ui.hpp"

#include "engine/game_object.hpp"

namespace Lumaville {

void BaseImageAndTextUi::SetIcon(const std::string& sprite) {
  if (sprite.empty()) return;
  if (lv::engine::ui::Image* icon = iconImage.Get()) icon->SetSprite(sprite);
}

void BaseImageAndTextUi::SetValue(const std::string& text) {
  if (lv::engine::ui::Text* value = valueText.Get()) value->SetText(text);
}

void BaseImageAndTextUi::ApplyIconAndValue(const std::string& sprite, const std::string& text) {
  SetIcon(sprite);
  SetValue(text);
}

void BaseImageAndTextUi::Show() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void BaseImageAndTextUi::Hide() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void BaseImageAndTextUi::Dispose() {
  // Written to the image directly, since SetIcon ignores an empty name and would leave the old
  // sprite.
  if (lv::engine::ui::Image* icon = iconImage.Get()) icon->SetSprite("");
  if (lv::engine::ui::Text* value = valueText.Get()) value->SetText("");
}

void BaseImageAndTextUi::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  // A further reference field would need its own line here to be remapped.
  iconImage = remap(iconImage);
  valueText = remap(valueText);
}

}  // namespace Lumaville
