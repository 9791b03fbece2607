#pragma once
// How a label's text is set: the families, the rich text made Pango markup and the layout of a
// Text widget in a rectangle of a given width. The view draws with these layouts and the widget
// measures with them, so that a label's preferred size is the size of what is drawn.
#include <string>

// The shaping library's handles, as it declares them (its headers stay in the sources).
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace lv::engine::ui {

class Text;

// The families labels are set in: a Latin face with a Thai face behind it for the characters it
// lacks (fontconfig falls back further for anything else).
inline constexpr const char* kLabelFonts = "DejaVu Sans, Loma, Tlwg Typo";

// The label's rich text as Pango markup: <b>, <i>, <color=...>, <size=N> become spans, <br> a line
// break, everything else is escaped and shown as it stands. Tags that close out of order are
// dropped; tags left open are closed at the end.
std::string RichTextToMarkup(const std::string& text);

// Lays glyphs out at their exact advances, not rounded to the pixels of the scale they are drawn
// at, so that a label is as wide at every scale as it measures.
void UseLabelFontOptions(PangoContext* context);

// Sets the label's text, font, size, style, line spacing and, when it wraps, the width of its lines
// and their alignment on a fresh layout.
void SetUpLabelLayout(PangoLayout* layout, const Text& text, double width, bool wrap);

// The label as laid out at one unit a pixel: the width of its widest line, the height of its lines
// as drawn (the font's line height, with the label's line spacing) and their count, unwrapped
// (`wrap` false) or broken into lines of `width`.
struct LabelExtent {
  float width = 0;
  float height = 0;
  int lines = 0;
};
LabelExtent MeasureLabel(const Text& text, float width, bool wrap);

}  // namespace lv::engine::ui
