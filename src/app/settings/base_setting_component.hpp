#pragma once
// BaseSettingComponent: the base of the settings panel's page controllers. Initialize (run once per
// opening of the panel, before any page shows) takes the settings manager and its one record;
// RefreshPanel runs each time the page is shown.
#include <initializer_list>
#include <string_view>

#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class SettingManager;
class ToggleSingleValue;
struct SettingData;

class BaseSettingComponent {
 public:
  BaseSettingComponent() = default;
  BaseSettingComponent(const BaseSettingComponent&) = delete;
  BaseSettingComponent& operator=(const BaseSettingComponent&) = delete;
  virtual ~BaseSettingComponent() = default;

  virtual void Initialize();
  virtual void RefreshPanel() {}

 protected:
  // The manager's record itself (the one settings object), not a copy.
  ::Lumaville::SettingData* settingData = nullptr;
  SettingManager* settingManager = nullptr;
};

// The rows a settings page is laid out in: each row a caption at the page's left and its control
// (a choice of labelled toggles, a slider, a button) beside it, row 0 at the page's top.
namespace setting_rows {

inline constexpr float kRowHeight = 96;
inline constexpr float kCaptionWidth = 460;
inline constexpr float kControlHeight = 70;

// The caption of row `row`: `key`'s text at the page's left.
lv::engine::ui::Text* Caption(lv::engine::Transform* page, std::string_view key, int row);
// The toggles of one choice side by side in row `row`, beside its caption, each showing its key's
// text and, once on, its highlight.
void Choices(ToggleSingleValue& value, std::initializer_list<std::string_view> keys, int row);
// A slider in row `row` beside its caption: its track, the filled part and the handle.
void Slider(lv::engine::ui::Slider* slider, int row);
// A text field in row `row` beside its caption, on its own face, showing `hintKey`'s text while empty.
void Field(lv::engine::ui::InputField* field, std::string_view hintKey, int row);
// A button of `key`'s text in row `row` at `column` (0 beside the captions, 1 to the right of it).
void Action(lv::engine::ui::Button* button, std::string_view key, int row, int column = 0);
// A button of `key`'s text (none for an empty key) in row `row`, in the `index`-th place of a
// choice's toggles.
void Choice(lv::engine::ui::Button* button, std::string_view key, int row, int index);
// A text shown in row `row` beside its caption, across the width of `span` of a choice's toggles.
void Value(lv::engine::ui::Text* text, int row, int span = 3);
// The middle of row `row`, from the page's top.
float RowMiddle(int row);

}  // namespace setting_rows

}  // namespace Lumaville
