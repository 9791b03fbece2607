#pragma once
// The widgets the settings pages are made of, built under a page's object: an exclusive group of
// toggles for a ToggleSingleValue, a slider, a button and a text input.
#include <string>
#include <vector>

#include "engine/math.hpp"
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

// Layout. A widget the kit makes stands at its parent's middle until it is placed; these place it
// by anchors and offsets, as rows and columns with spacing and padding, or arrange at once every
// widget of a built panel that nobody placed.
struct Spacing {
  float spacing = 16;
  float padding = 24;
};

// Anchors the rectangle at the point `anchor` of its parent (0..1 on each axis, (0, 1) the upper
// left corner), its pivot there too, `offset` away from it, at `size`.
void Place(lv::engine::RectTransform* rect, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
           lv::engine::Vector2 size);
// Places the rectangle of a widget's transform as Place does; a widget without one is left as it is.
void PlacePart(lv::engine::Component* part, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
               lv::engine::Vector2 size);
// Stretches the rectangle over its parent, less `inset` on each side.
void Fill(lv::engine::RectTransform* rect, float inset = 0);
// Places the rectangles one below the other from the parent's top, each centred across it and
// keeping its size; returns the height they take with the padding.
float Column(const std::vector<lv::engine::RectTransform*>& rects, Spacing spacing = {});
// Places the rectangles side by side from the parent's left, each centred along it and keeping
// its size; returns the width they take with the padding.
float Row(const std::vector<lv::engine::RectTransform*>& rects, Spacing spacing = {});

// Arranges the panel below `root` (already under its canvas, so its rectangles have their sizes):
// in every rectangle, the children that still stand unplaced at its middle (centred anchors and
// pivot, no offset) flow in rows from its top, each keeping its size, wrapping where a row would
// pass its width; a child as large as most of its parent (a sheet, a page's backdrop) stays where
// it is. A plain holder that kept the kit's default size takes the size of what it holds, so the
// holders nest. Widgets placed by their panel, the insides of buttons and toggles, and the children
// of a layout group or a scroll view are left as they are. Reading the tree twice arranges nothing
// new: arranged widgets are placed.
void ArrangeUnplaced(lv::engine::RectTransform* root, Spacing spacing = {});

}  // namespace setting_page
}  // namespace Lumaville
