#pragma once
// Buttons and texts of the builder kit that read their localization keys' texts on the screen (the
// label fills its button, centred) and follow the language.
#include <string>
#include <string_view>

#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville::setting_page {

// A button named `name` under `parent` with a label "Label" of `key`'s text at `fontSize`.
lv::engine::ui::Button* MakeLabelledButton(const std::string& name, std::string_view key, lv::engine::Transform* parent,
                                           float fontSize = 28);
// A text named `name` under `parent` showing `key`'s text at `fontSize` (a title, a caption).
lv::engine::ui::Text* MakeKeyText(const std::string& name, std::string_view key, lv::engine::Transform* parent,
                                  float fontSize = 28);
// A label "Label" of `key`'s text over the whole of an existing button (or any widget).
lv::engine::ui::Text* LabelWithKey(lv::engine::Transform* widget, std::string_view key, float fontSize = 28);

}  // namespace Lumaville::setting_page
