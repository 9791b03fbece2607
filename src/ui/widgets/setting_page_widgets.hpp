#pragma once
// The widgets the settings pages are made of, built under a page's object: an exclusive group of
// toggles for a ToggleSingleValue, a slider, a button and a text input.
#include <string>

#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class LocalizedTextUI;
class ToggleSingleValue;

namespace setting_page {

// A page object (a rect, hidden by the panel once given) named `name` under `parent`.
lv::engine::GameObject* MakePage(const std::string& name, lv::engine::Transform* parent);
// `count` toggles in one exclusive group under a new object `name`, kept in `value.toggles`.
void MakeToggles(ToggleSingleValue& value, const std::string& name, int count, lv::engine::Transform* parent);
lv::engine::ui::Slider* MakeSlider(const std::string& name, lv::engine::Transform* parent);
lv::engine::ui::Button* MakeButton(const std::string& name, lv::engine::Transform* parent);
lv::engine::ui::InputField* MakeInput(const std::string& name, lv::engine::Transform* parent);
lv::engine::ui::Text* MakeText(const std::string& name, lv::engine::Transform* parent);
// A text whose content follows a localization key.
LocalizedTextUI* MakeLocalizedText(const std::string& name, lv::engine::Transform* parent);

}  // namespace setting_page
}  // namespace Lumaville
