/*
 * Creates UI objects in code. Every maker goes through Box for a named child with a RectTransform,
 * adds the components its widget needs, links those that depend on one another, and returns the
 * part the caller works with or fills the caller's toggle list. No size or position is set here,
 * so a new widget still has to be placed.
 */
#include "ui/widgets/setting_page_widgets.hpp"

#include "ui/widgets/toggle_single_value.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "localization/localized_text_ui.hpp"
#include "localization/text_target.hpp"

namespace Lumaville::setting_page {

using lv::engine::GameObject;
using lv::engine::RectTransform;

namespace {
// The rectangle is added first, so the components a maker adds afterwards go onto an object that
// already has its RectTransform.
GameObject* Box(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<RectTransform>();
  return object;
}
}  // namespace

GameObject* MakePage(const std::string& name, lv::engine::Transform* parent) { return Box(name, parent); }

void MakeToggles(ToggleSingleValue& value, const std::string& name, int count, lv::engine::Transform* parent) {
  GameObject* root = Box(name, parent);
  auto* group = root->AddComponent<lv::engine::ui::ToggleGroup>();
  for (int i = 0; i < count; ++i) {
    GameObject* object = Box(name + std::to_string(i), root->transform());
    auto* image = object->AddComponent<lv::engine::ui::Image>();
    auto* toggle = object->AddComponent<lv::engine::ui::Toggle>();
    toggle->SetTargetGraphic(image);
    toggle->SetGroup(group);
    // The place in this list is the index ToggleSingleValue reports. On an empty list, name "Tab"
    // and count 3 give Tab0, Tab1 and Tab2 at indexes 0 to 2. Toggles are appended, so the list
    // has to be empty beforehand for names and indexes to agree.
    value.toggles.emplace_back(toggle);
  }
}

lv::engine::ui::Slider* MakeSlider(const std::string& name, lv::engine::Transform* parent) {
  return Box(name, parent)->AddComponent<lv::engine::ui::Slider>();
}

lv::engine::ui::Button* MakeButton(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = Box(name, parent);
  auto* image = object->AddComponent<lv::engine::ui::Image>();
  auto* button = object->AddComponent<lv::engine::ui::Button>();
  button->SetTargetGraphic(image);
  return button;
}

lv::engine::ui::InputField* MakeInput(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = Box(name, parent);
  // The text sits on a child object and is made before the input field, which needs it as its text
  // component.
  GameObject* label = Box("Text", object->transform());
  auto* text = label->AddComponent<lv::engine::ui::Text>();
  auto* input = object->AddComponent<lv::engine::ui::InputField>();
  input->SetTextComponent(text);
  return input;
}

// A label is read, never pressed: a tap on it goes to what lies under it (its button, the world).
lv::engine::ui::Text* MakeText(const std::string& name, lv::engine::Transform* parent) {
  auto* text = Box(name, parent)->AddComponent<lv::engine::ui::Text>();
  text->SetRaycastTarget(false);
  return text;
}

LocalizedTextUI* MakeLocalizedText(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = Box(name, parent);
  object->AddComponent<lv::engine::ui::Text>()->SetRaycastTarget(false);
  // The TextLabel shares the object with the Text and is what the localized component is given to
  // write through.
  auto* target = object->AddComponent<TextLabel>();
  auto* localized = object->AddComponent<LocalizedTextUI>();
  localized->SetTextMesh(target);
  return localized;
}

}  // namespace Lumaville::setting_page
