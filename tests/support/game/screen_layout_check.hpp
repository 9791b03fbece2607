#pragma once
// The layout check of a screen as a player sees it: what is shown below a root (a panel, a scene's
// root, the navigator's canvas with a popup), measured on the screen's pixels, and the faults a
// designer would not let through.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace lv::engine

namespace Lumaville::test {

enum class LayoutFault {
  // A shown widget reaches outside the screen.
  OffScreen,
  // Two shown widgets a tap reaches (buttons, toggles, fields, sliders) cover each other.
  Overlap,
  // A shown button with neither a text nor a picture of its own.
  Unlabelled,
  // A shown text longer or taller than its box.
  Overflow,
  // A text or a picture that stands in for the real one: "Button", "Item Image", an object's
  // name, a raw or missing localization key, "UI[...]", a picture named after its object.
  Placeholder,
  // A shown figure (a character drawn on the canvas) over a shown widget a tap reaches.
  FigureOverButton,
  // A shown list (a scroll view) with no row in it and no words over it saying it is empty.
  EmptyList,
  // A shown number alone ("1", "120", "2/10"), not a button's label, with nothing beside it in its
  // holder saying what it counts: no caption and no icon.
  BareNumber,
};

inline constexpr LayoutFault kLayoutFaults[] = {
    LayoutFault::OffScreen,   LayoutFault::Overlap,          LayoutFault::Unlabelled, LayoutFault::Overflow,
    LayoutFault::Placeholder, LayoutFault::FigureOverButton, LayoutFault::EmptyList,  LayoutFault::BareNumber};

std::string_view LayoutFaultName(LayoutFault fault);

struct LayoutFinding {
  LayoutFault fault;
  // The widget's path below the root ("Bag/ItemGrid/Content/Cell"), and for an overlap the
  // other's after " and ".
  std::string path;
  std::string detail;
};

// A rectangle on the screen: its sides.
struct ScreenRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Empty() const { return right - left <= 0 || top - bottom <= 0; }
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
};
// The rectangle's corners on the screen, whichever way its places turn it.
ScreenRect ScreenBox(const lv::engine::RectTransform* rect);

// The names from the root's object down to the widget, joined by '/'.
std::string WidgetPath(const lv::engine::Transform* widget, const lv::engine::Transform* root = nullptr);

// A text that stands in for a real one (see LayoutFault::Placeholder); `ownNames` are the names a
// text may not read (its object's).
bool PlaceholderText(std::string_view shown, const std::vector<std::string_view>& ownNames);
// A number alone: digits with their separators (",", ".", "/", "%", spaces) and nothing else.
bool NumberAlone(std::string_view shown);

// The content's icon table as the view draws it: for a sprite name it knows, whether its icon shows a
// glyph (false: a clear tile, nothing drawn); none for a name it does not know.
using IconTable = std::function<std::optional<bool>(std::string_view name)>;

// Checks what is shown below `root` on a screen of `screen` pixels (the canvases being screen-space,
// a widget's world corners are its screen pixels). A widget shows when it is active, its graphic
// visible and some of it left inside the masks and scroll views above it. A button without a
// picture or a text of its own is an icon button when the icon table gives its object's name a
// glyph; a picture named after its object is a placeholder unless the table knows the name.
std::vector<LayoutFinding> CheckLayout(const lv::engine::GameObject* root, lv::engine::Vector2 screen,
                                       const IconTable& icons = {});

// What a panel laid out over the whole screen leaves uncovered: its sheet is its root's first
// child, an opaque picture over the screen the root stands on (its parent) but for `inset` along
// each side, and every picture and text it shows stands on it. A line per fault; none when the
// panel covers the screen.
std::vector<std::string> CoverFaults(const lv::engine::GameObject* root, float inset);

}  // namespace Lumaville::test
