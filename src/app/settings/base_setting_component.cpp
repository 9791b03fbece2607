/*
 * Gives settings pages their link to the settings record and the geometry of their rows. The
 * setting_rows helpers share one grid: RowTop turns a row number into an offset from the page's
 * top, and choice widths and spacing set the horizontal places. Controls are made by the caller
 * and passed in; the helpers place them and add the visible parts. Choices, Slider and Field
 * create child objects or components on each call, so they are meant to run once per control.
 */
#include "app/settings/base_setting_component.hpp"

#include <string>

#include "app/setting_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/toggle_single_value.hpp"

namespace Lumaville {

// Both pointers are null until this runs, so an override has to call it before its page reads or
// writes a setting.
void BaseSettingComponent::Initialize() {
  settingManager = &SettingManager::Instance();
  settingData = &settingManager->SettingData();
}

namespace setting_rows {

namespace {

using lv::engine::Color;
using lv::engine::RectTransform;

// 460 for the caption plus a gap of 40: controls start at x = 500.
constexpr float kControlLeft = kCaptionWidth + 40;
constexpr float kChoiceWidth = 230;
constexpr float kChoiceSpacing = 16;
// A choice's face and the highlight of the one that is on.
constexpr Color kChoiceColor{0.30f, 0.34f, 0.45f, 1};
constexpr Color kChosenColor{0.25f, 0.55f, 0.86f, 1};
constexpr Color kTrackColor{0.30f, 0.34f, 0.45f, 1};
constexpr Color kHandleColor{0.93f, 0.95f, 1, 1};

// Offsets go down from the page's top, hence the minus sign. The 26 units a 70-high control leaves
// in a 96-high row are split evenly: row 0 gives -13, row 1 gives -96 - 13 = -109.
float RowTop(int row) { return -row * kRowHeight - (kRowHeight - kControlHeight) / 2; }

lv::engine::ui::Image* Part(const std::string& name, lv::engine::Transform* parent, Color color) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<RectTransform>();
  auto* image = object->AddComponent<lv::engine::ui::Image>();
  image->SetColor(color);
  // The decoration takes no taps itself, so they are left to the control it belongs to.
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

lv::engine::ui::Text* Caption(lv::engine::Transform* page, std::string_view key, int row) {
  lv::engine::ui::Text* text = setting_page::MakeKeyText("Caption" + std::to_string(row), key, page, 30);
  setting_page::Place(text->rectTransform(), {0, 1}, {0, RowTop(row)}, {kCaptionWidth, kControlHeight});
  text->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  return text;
}

void Choices(ToggleSingleValue& value, std::initializer_list<std::string_view> keys, int row) {
  // The holder is found through the first toggle, so with no toggles, or an empty first ref,
  // nothing is laid out. The toggles must share one parent, and that parent must have a
  // RectTransform, because the cast below is unchecked.
  if (value.toggles.empty()) return;
  lv::engine::ui::Toggle* first = value.toggles.front().Get();
  if (first == nullptr) return;
  // The group's holder stands beside the caption; its toggles side by side in it.
  auto* holder = static_cast<RectTransform*>(first->transform()->parent());
  // One gap fewer than there are toggles: three give 3 * 246 - 16 = 722.
  const float width = static_cast<float>(value.toggles.size()) * (kChoiceWidth + kChoiceSpacing) - kChoiceSpacing;
  setting_page::Place(holder, {0, 1}, {kControlLeft, RowTop(row)}, {width, kControlHeight});
  auto key = keys.begin();
  for (std::size_t i = 0; i < value.toggles.size(); ++i) {
    lv::engine::ui::Toggle* toggle = value.toggles[i].Get();
    if (toggle == nullptr) continue;
    setting_page::Place(toggle->rectTransform(), {0, 0.5f}, {i * (kChoiceWidth + kChoiceSpacing), 0},
                        {kChoiceWidth, kControlHeight});
    if (auto* face = toggle->GetComponent<lv::engine::ui::Image>()) face->SetColor(kChoiceColor);
    lv::engine::ui::Image* chosen = Part("Chosen", toggle->transform(), kChosenColor);
    setting_page::Fill(chosen->rectTransform());
    // Makes the highlight the toggle's graphic, which is how it shows only while the toggle is on;
    // the face behind it keeps its colour.
    toggle->SetGraphic(chosen);
    // Toggles beyond the last key stay without a label.
    if (key != keys.end()) setting_page::LabelWithKey(toggle->transform(), *key++, 26);
  }
}

void Slider(lv::engine::ui::Slider* slider, int row) {
  if (slider == nullptr) return;
  RectTransform* rect = slider->rectTransform();
  // 3 * 230 + 2 * 16 = 722, the same width as three choices, so sliders and fields end where a row
  // of three toggles ends.
  setting_page::Place(rect, {0, 1}, {kControlLeft, RowTop(row)}, {3 * kChoiceWidth + 2 * kChoiceSpacing, kControlHeight});
  // The track across the middle, the filled part over it and the handle at the value.
  lv::engine::ui::Image* track = Part("Track", slider->transform(), kTrackColor);
  RectTransform* trackRect = track->rectTransform();
  // Spans the slider's full width at half its height, 18 high.
  trackRect->SetAnchorMin({0, 0.5f});
  trackRect->SetAnchorMax({1, 0.5f});
  trackRect->SetSizeDelta({0, 18});
  lv::engine::ui::Image* fill = Part("Fill", track->transform(), kChosenColor);
  RectTransform* fillRect = fill->rectTransform();
  // Starts with no width at the track's left end and with the track's full height; the slider gets
  // this rect to show its value.
  fillRect->SetAnchorMin({0, 0});
  fillRect->SetAnchorMax({0, 1});
  fillRect->SetSizeDelta({0, 0});
  slider->SetFillRect(fillRect);
  lv::engine::ui::Image* handle = Part("Handle", track->transform(), kHandleColor);
  RectTransform* handleRect = handle->rectTransform();
  handleRect->SetAnchorMin({0, 0.5f});
  handleRect->SetAnchorMax({0, 0.5f});
  // Taller than the track: 60 against 18, so it stands out 21 above and below.
  handleRect->SetSizeDelta({34, 60});
  slider->SetHandleRect(handleRect);
}

void Field(lv::engine::ui::InputField* field, std::string_view hintKey, int row) {
  if (field == nullptr) return;
  setting_page::Place(field->rectTransform(), {0, 1}, {kControlLeft, RowTop(row)},
                      {3 * kChoiceWidth + 2 * kChoiceSpacing, kControlHeight});
  // The field's background is added here and made its target graphic, so the field passed in
  // should not already have an image.
  auto* face = field->gameObject()->AddComponent<lv::engine::ui::Image>();
  face->SetColor(kHandleColor);
  field->SetTargetGraphic(face);
  constexpr Color kInk{0.12f, 0.14f, 0.2f, 1};
  if (lv::engine::ui::Text* text = field->textComponent()) {
    setting_page::Fill(text->rectTransform(), 12);
    text->SetFontSize(28);
    text->SetColor(kInk);
    text->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  }
  lv::engine::ui::Text* hint = setting_page::MakeKeyText("Placeholder", hintKey, field->transform(), 28);
  // The same inset of 12 as the typed text, so hint and input start at the same place.
  setting_page::Fill(hint->rectTransform(), 12);
  hint->SetColor({0.45f, 0.48f, 0.55f, 1});
  hint->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  field->SetPlaceholder(hint);
}

void Action(lv::engine::ui::Button* button, std::string_view key, int row, int column) {
  if (button == nullptr) return;
  const float width = 3 * kChoiceWidth + 2 * kChoiceSpacing;
  // Column 1 starts 40 past the end of column 0: 500 + 722 + 40 = 1262, and is 300 wide instead of
  // 722.
  const float x = column == 0 ? kControlLeft : kControlLeft + width + 40;
  setting_page::Place(button->rectTransform(), {0, 1}, {x, RowTop(row)}, {column == 0 ? width : 300.0f, kControlHeight});
  if (!key.empty()) setting_page::LabelWithKey(button->transform(), key, 26);
}

void Choice(lv::engine::ui::Button* button, std::string_view key, int row, int index) {
  if (button == nullptr) return;
  setting_page::Place(button->rectTransform(), {0, 1},
                      {kControlLeft + index * (kChoiceWidth + kChoiceSpacing), RowTop(row)},
                      {kChoiceWidth, kControlHeight});
  if (!key.empty()) setting_page::LabelWithKey(button->transform(), key, 24);
}

void Value(lv::engine::ui::Text* text, int row, int span) {
  if (text == nullptr) return;
  // Span 1 gives 230, the width of one choice; span 3 gives 722.
  const float width = static_cast<float>(span) * (kChoiceWidth + kChoiceSpacing) - kChoiceSpacing;
  setting_page::Place(text->rectTransform(), {0, 1}, {kControlLeft, RowTop(row)}, {width, kControlHeight});
}

// Half a control below its top: row 0 gives -13 - 35 = -48, the middle of a 96-high row.
float RowMiddle(int row) { return RowTop(row) - kControlHeight / 2; }

}  // namespace setting_rows

}  // namespace Lumaville
