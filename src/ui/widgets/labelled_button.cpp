/*
 * Makes localized texts and buttons from the kit's plain ones: MakeLabelledButton adds its label
 * through LabelWithKey, which in turn gets its text from MakeKeyText.
 */
#include "ui/widgets/labelled_button.hpp"

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::setting_page {

// Adds a new "Label" on each call and does not look for an existing one, so call it once per
// widget.
lv::engine::ui::Text* LabelWithKey(lv::engine::Transform* widget, std::string_view key, float fontSize) {
  lv::engine::ui::Text* text = MakeKeyText("Label", key, widget, fontSize);
  Fill(text->GetComponent<lv::engine::RectTransform>(), 6);
  text->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  return text;
}

lv::engine::ui::Text* MakeKeyText(const std::string& name, std::string_view key, lv::engine::Transform* parent, float fontSize) {
  lv::engine::ui::Text* text = MakeText(name, parent);
  text->SetFontSize(fontSize);
  // On the engine's text itself (not a kept label), so that the screen shows it.
  text->gameObject()->AddComponent<LocalizedTextUI>()->SetKey(key);
  return text;
}

// Returns the button, not its label, and binds no click action; the caller does that.
lv::engine::ui::Button* MakeLabelledButton(const std::string& name, std::string_view key, lv::engine::Transform* parent,
                                           float fontSize) {
  lv::engine::ui::Button* button = MakeButton(name, parent);
  LabelWithKey(button->transform(), key, fontSize);
  return button;
}

}  // namespace Lumaville::setting_page
