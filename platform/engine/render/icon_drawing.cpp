/*
 * Paints a glyph on a tinted tile with cairo and Pango, and turns a name into a tint and a
 * readable label. An icon is drawn on a temporary ARGB surface, tile first and glyph over it, then
 * copied out with its alpha unmultiplied and its rows flipped. The painter's Pango context serves
 * one icon after another, while surface, layout and font description last for one call. The tint
 * and label functions keep no state and depend on their text alone.
 */
#include "engine/render/icon_drawing.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace lv::engine::render {
namespace {

// Cairo stores colours multiplied by alpha; this divides it out, rounding to nearest: c 64 at a
// 128 gives (16320 + 64) / 128 = 128. Alpha 0 holds no colour to recover and would divide by zero.
std::uint8_t IconUnpremultiply(std::uint32_t c, std::uint32_t a) {
  return a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
}

}  // namespace

// The new sub-path keeps cairo from joining an earlier current point to the first arc. Cairo links
// the four corner arcs with the straight sides, and closing the path adds the left one.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

Color32 TintOfName(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) {
    // The unsigned cast keeps bytes above 127 from being sign-extended, which would make the hash
    // depend on the platform's char.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // Hue from the hash; a light, moderately saturated colour so dark writing reads on it.
  const double hue = (h % 360) / 60.0;
  const double s = 0.45;
  const double v = 0.92;
  const double c = v * s;
  const double x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
  double r = 0;
  double g = 0;
  double b = 0;
  // HSV to RGB by sixths of the colour circle. A hash remainder of 90 gives hue 1.5, so case 1: c
  // = 0.414, x = 0.207, and with m = 0.506 the colour is (182, 235, 129).
  switch (static_cast<int>(hue)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  const double m = v - c;
  const auto byte = [m](double channel) { return static_cast<std::uint8_t>(std::lround((channel + m) * 255)); };
  return {byte(r), byte(g), byte(b), 255};
}

std::string ShortName(std::string_view name) {
  std::string_view part = name;
  const std::size_t open = part.find('[');
  // Brackets count only with something between them, so "UI[]" takes the path branch. Finding '['
  // first also means back() is never called on an empty name.
  if (open != std::string_view::npos && part.back() == ']' && open + 2 < part.size()) {
    part = part.substr(open + 1, part.size() - open - 2);
  } else {
    // The folder goes before the extension, so a dot in a folder's name cuts nothing. A dot in
    // first place stays, or ".png" would leave no text.
    const std::size_t slash = part.find_last_of('/');
    if (slash != std::string_view::npos && slash + 1 < part.size()) part = part.substr(slash + 1);
    const std::size_t dot = part.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) part = part.substr(0, dot);
  }
  if (part.size() > 5 && part.substr(0, 5) == "icon_") part = part.substr(5);
  std::string out;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c == '_') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    // Only a small letter before the capital brings a space: "HUDPanel" stays whole, and
    // "Open_Menu" gets its single space from the underscore.
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(part[i - 1]))) {
      out += ' ';
    }
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

struct IconPainter::Impl {
  // Declared before the context, whose initializer uses it.
  PangoFontMap* fonts = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(fonts);

  Impl() { pango_cairo_context_set_resolution(context, 72); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    g_object_unref(context);
    g_object_unref(fonts);
  }
};

IconPainter::IconPainter() : impl_(std::make_unique<Impl>()) {}
IconPainter::~IconPainter() = default;

Picture IconPainter::Icon(std::string_view glyph, Color32 tint, int side) {
  side = std::clamp(side, 1, 1024);
  Picture picture{side, side, {}};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    // Without a surface the caller still gets a full-sized picture, a flat square of the tint.
    picture.rgba.assign(static_cast<std::size_t>(side) * side, tint);
    return picture;
  }
  cairo_t* cr = cairo_create(surface);
  const double s = side;
  // A clear tint is no tile: the glyph alone on clear pixels, as a figure of a scene shows.
  const bool tile = tint.a > 0;
  if (tile) {
    RoundedRect(cr, s * 0.03, s * 0.03, s * 0.94, s * 0.94, s * 0.18);
    cairo_set_source_rgba(cr, tint.r / 255.0, tint.g / 255.0, tint.b / 255.0, tint.a / 255.0);
    // Keeps the path so that the stroke below outlines the same shape.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, std::max(1.0, s * 0.03));
    cairo_stroke(cr);
  }
  if (!glyph.empty()) {
    pango_cairo_update_context(cr, impl_->context);
    PangoLayout* layout = pango_layout_new(impl_->context);
    PangoFontDescription* font = pango_font_description_from_string(kIconFonts);
    pango_font_description_set_absolute_size(font, s * (tile ? 0.58 : 0.8) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // The length is passed because a string_view need not end in a null.
    pango_layout_set_text(layout, glyph.data(), static_cast<int>(glyph.size()));
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Centred by its ink, scaled down when a wide glyph would leave the tile.
    double fit = ink.width > 0 ? std::min(1.0, s * 0.8 / ink.width) : 1.0;
    // Without a tile the height limits the glyph too: at side 100, ink of 100 x 120 gives min(1,
    // 0.98, 0.817) = 0.817.
    if (!tile && ink.width > 0 && ink.height > 0) fit = std::min({1.0, s * 0.98 / ink.width, s * 0.98 / ink.height});
    cairo_translate(cr, s / 2, s / 2);
    cairo_scale(cr, fit, fit);
    // Moves the ink's centre, not the layout's corner, to the origin set above: ink from 4 to 54
    // starts at -29 and so spans -25 to 25 before scaling.
    cairo_move_to(cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
    cairo_set_source_rgba(cr, 0.12, 0.12, 0.16, 1);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
  }
  cairo_destroy(cr);
  // Cairo needs pending drawing flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  picture.rgba.resize(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    // Picture rows run from the bottom up; the surface's from the top.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(side - 1 - y) * stride);
    for (int x = 0; x < side; ++x) {
      const std::uint32_t p = row[x];
      // Each pixel is one native-endian word with alpha in the top byte, so shifts find the
      // channels whatever the byte order.
      const std::uint32_t a = p >> 24;
      picture.rgba[static_cast<std::size_t>(y) * side + x] =
          Color32(IconUnpremultiply((p >> 16) & 0xff, a), IconUnpremultiply((p >> 8) & 0xff, a),
                  IconUnpremultiply(p & 0xff, a), static_cast<std::uint8_t>(a));
    }
  }
  // The surface owns the pixel data read above, so it goes only after the copy.
  cairo_surface_destroy(surface);
  return picture;
}

}  // namespace lv::engine::render
