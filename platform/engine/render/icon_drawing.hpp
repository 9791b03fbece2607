#pragma once
// Pictures the view makes itself. An icon is a glyph (from the emoji and symbol fonts) on a rounded
// tile in a tint; a name the content has no picture for is shown as a tile tinted by the name with
// its short name on it. The tint of a name is the same in every run, so a missing picture keeps
// its look and two missing pictures side by side are told apart.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.hpp"
#include "engine/render/canvas_renderer.hpp"

typedef struct _cairo cairo_t;

namespace lv::engine::render {

// Adds to the path a rectangle whose corners are rounded by r (a tile's, a plate's).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// The families icons are drawn in: colour emoji first, then the Latin and Thai faces.
inline constexpr const char* kIconFonts = "Noto Color Emoji, DejaVu Sans, Loma";

// A light colour worked out from the name alone (FNV-1a hash to a hue).
Color32 TintOfName(std::string_view name);

// What a tile shows of a name: the part inside an atlas's brackets ("UI[Level00]" -> "Level00"),
// else the last part of a path without its extension; a leading "icon_" dropped, underscores as
// spaces and a space before each capital that follows a small letter ("OpenMenu" -> "Open Menu").
std::string ShortName(std::string_view name);

// Draws icons; keeps its own font map, so that what the fonts cache goes with it. Main thread.
class IconPainter {
 public:
  IconPainter();
  ~IconPainter();
  IconPainter(const IconPainter&) = delete;
  IconPainter& operator=(const IconPainter&) = delete;

  // A side x side icon: a rounded tile in the tint, the glyph in the middle (an empty glyph: the
  // tile alone); a clear tint (alpha 0) draws the glyph alone, larger, on clear pixels. side is
  // clamped to 1..1024.
  Picture Icon(std::string_view glyph, Color32 tint, int side);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lv::engine::render
