#pragma once
// The drawing of a Text widget's label with Pango: the label's rich text made Pango markup, shaped
// (HarfBuzz) in the view's fonts, broken into lines where the script allows (Thai by its
// dictionary), aligned in the rectangle and cut or let overflow as the widget says.
#include <string>

#include "engine/math.hpp"

// The drawing libraries' handles, as they declare them (their headers stay in the sources).
typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

namespace lv::engine::ui {
class Text;
}

namespace lv::engine::render {

// The families labels are set in: a Latin face with a Thai face behind it for the characters it
// lacks (fontconfig falls back further for anything else).
inline constexpr const char* kLabelFonts = "DejaVu Sans, Loma, Tlwg Typo";

// The label's rich text as Pango markup: <b>, <i>, <color=...>, <size=N> become spans, <br> a line
// break, everything else is escaped and shown as it stands. Tags that close out of order are
// dropped; tags left open are closed at the end.
std::string RichTextToMarkup(const std::string& text);

// Draws the label in the rectangle (0, 0)-(width, height) of the current user space (y downwards),
// in `color` (the widget's colour with its tints and alpha applied).
void DrawLabel(cairo_t* cr, PangoContext* context, const ui::Text& text, double width, double height, Color color);

}  // namespace lv::engine::render
