/*
 * Builds Pango layouts from labels and measures them. RichTextToMarkup translates the label's tags
 * into well-formed markup, SetUpLabelLayout puts that and the font settings on a layout, and
 * MeasureLabel reads the size off such a layout. Measuring uses a context and a cache held per
 * thread, so calls on different threads share neither. What changes a layout's size must also be
 * part of the cache key in MeasureLabel.
 */
#include "engine/ui/text_shaping.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/text.hpp"

namespace lv::engine::ui {
namespace {

// Without this, a '<' or '&' in the label's own words would be read as markup and make Pango
// refuse the whole string.
void AppendMarkupEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
}

std::string LowerTag(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsHexDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The span opening a colour value: "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name. Empty when it
// is none of these.
std::string ColorSpan(std::string value) {
  // Accepts the value quoted as well as bare; the quotes must match.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value[0] == '#') {
    const std::string_view hex = std::string_view(value).substr(1);
    if (!IsHexDigits(hex)) return {};
    if (hex.size() == 3 || hex.size() == 6) return "<span foreground=\"" + value + "\">";
    if (hex.size() == 8) {
      // Scales two hex digits to Pango's 16-bit alpha: "80" is 128, giving 128 * 65535 / 255 =
      // 32896. The floor of 1 matters because Pango takes an alpha of 0 as not set, not as
      // transparent.
      const int alpha = std::stoi(std::string(hex.substr(6)), nullptr, 16);
      return "<span foreground=\"#" + std::string(hex.substr(0, 6)) + "\" fgalpha=\"" +
             std::to_string(std::max(1, alpha * 65535 / 255)) + "\">";
    }
    return {};
  }
  PangoColor parsed;
  // Tried out beforehand, since one unknown colour name in the markup would make the parse of the
  // entire label fail.
  if (value.empty() || !pango_color_parse(&parsed, value.c_str())) return {};
  return "<span foreground=\"" + LowerTag(value) + "\">";
}

}  // namespace

// Walks the text once, keeping a stack of open tags so that the output nests properly. For
// "<b>a<i>b</b>" the closing "b" does not match the innermost "i" and is dropped, and the end
// closes both: "<b>a<i>b</i></b>".
std::string RichTextToMarkup(const std::string& text) {
  std::string out;
  std::vector<std::string> open;  // the names of the tags open, innermost last
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      const std::size_t next = text.find('<', i);
      AppendMarkupEscaped(out,
                          std::string_view(text).substr(i, next == std::string::npos ? std::string::npos : next - i));
      i = next == std::string::npos ? text.size() : next;
      continue;
    }
    const std::size_t close = text.find('>', i);
    // An unfinished tag is shown as text, together with everything after it.
    if (close == std::string::npos) {
      AppendMarkupEscaped(out, std::string_view(text).substr(i));
      break;
    }
    const std::string tag = text.substr(i + 1, close - i - 1);
    const std::string lower = LowerTag(tag);
    std::string opened;
    std::string name;
    if (lower == "br" || lower == "br/" || lower == "br /") {
      out += '\n';
      i = close + 1;
      continue;
    }
    if (lower == "b" || lower == "i") {
      name = lower;
      opened = "<" + lower + ">";
    } else if (lower.rfind("color=", 0) == 0) {
      name = "color";
      // The value is cut from the tag as written, not from its lowercase copy; the prefix "color="
      // is 6 characters long.
      opened = ColorSpan(tag.substr(6));
    } else if (lower.rfind("size=", 0) == 0) {
      name = "size";
      const std::string value = tag.substr(5);
      char* end = nullptr;
      const double size = std::strtod(value.c_str(), &end);
      // Rejects values without a leading number, and those that are not finite or lie outside 0 to
      // 1000. Accepted ones become Pango's 1024ths of a point, so 20 is written as 20480.
      if (end != value.c_str() && std::isfinite(size) && size > 0 && size < 1000) {
        opened = "<span size=\"" + std::to_string(static_cast<long>(size * PANGO_SCALE)) + "\">";
      }
    } else if (!lower.empty() && lower[0] == '/') {
      const std::string closing = lower.substr(1);
      // Only the innermost open tag can be closed, because markup elements may not overlap.
      if (!open.empty() && open.back() == closing) {
        out += closing == "b" || closing == "i" ? "</" + closing + ">" : std::string("</span>");
        open.pop_back();
        i = close + 1;
        continue;
      }
      if (closing == "b" || closing == "i" || closing == "color" || closing == "size") {
        i = close + 1;  // a closing tag out of order takes no room
        continue;
      }
    }
    // An unknown tag or an unusable value is displayed and not pushed, so no closing tag is
    // written for it: "<size=x>a" shows exactly as typed.
    if (opened.empty()) {
      AppendMarkupEscaped(out, std::string_view(text).substr(i, close + 1 - i));
    } else {
      out += opened;
      open.push_back(name);
    }
    i = close + 1;
  }
  // Closes from the innermost outwards, the order Pango's parser requires.
  while (!open.empty()) {
    out += open.back() == "b" || open.back() == "i" ? "</" + open.back() + ">" : std::string("</span>");
    open.pop_back();
  }
  return out;
}

void UseLabelFontOptions(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  // Starts from the options already set on the context, so that only the metric hinting is
  // overridden.
  if (const cairo_font_options_t* current = pango_cairo_context_get_font_options(context)) {
    cairo_font_options_merge(options, current);
  }
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  // The context holds its own copy, so this one is released here.
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
}

void SetUpLabelLayout(PangoLayout* layout, const Text& text, double width, bool wrap) {
  const FontStyle style = text.fontStyle();
  PangoFontDescription* font = pango_font_description_from_string(kLabelFonts);
  // An absolute size is in device units and not in points, so the context's resolution does not
  // scale it. Sizes below 1 are raised to 1.
  pango_font_description_set_absolute_size(font, std::max(1.0f, text.fontSize()) * PANGO_SCALE);
  if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) {
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  }
  if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) {
    pango_font_description_set_style(font, PANGO_STYLE_ITALIC);
  }
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);

  bool marked = false;
  if (text.supportRichText()) {
    const std::string markup = RichTextToMarkup(text.text());
    GError* error = nullptr;
    // A trial parse, because pango_layout_set_markup reports bad markup only as a logged warning.
    // On failure the error is freed and the label falls back to its plain text below.
    if (pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, &error)) {
      pango_layout_set_markup(layout, markup.c_str(), -1);
      marked = true;
    } else if (error) {
      g_error_free(error);
    }
  }
  if (!marked) {
    const std::string shown = text.GetParsedText();
    pango_layout_set_text(layout, shown.c_str(), -1);
  }
  // Relies on TextAnchor numbering its values in rows of three, left, centre, right: a value of 5
  // leaves 2, which is right.
  const int across = static_cast<int>(text.alignment()) % 3;
  if (wrap) {
    // Rounded up, so that a rectangle sized to the text's own measure holds it on one line
    // whatever its last digit.
    pango_layout_set_width(layout, static_cast<int>(std::ceil(width * PANGO_SCALE)) + 1);
    // Breaks between words where possible, and inside a word only when it does not fit on a line
    // by itself.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, across == 0   ? PANGO_ALIGN_LEFT
                                       : across == 2 ? PANGO_ALIGN_RIGHT
                                                     : PANGO_ALIGN_CENTER);
  }
  // A factor of zero or less, or within 0.001 of 1, leaves the font's own line height in force.
  if (text.lineSpacing() > 0 && std::fabs(text.lineSpacing() - 1) > 1e-3f) {
    pango_layout_set_line_spacing(layout, text.lineSpacing());
  }
}

namespace {

// The measuring layouts' context: its own font map, at one unit a pixel, with the font options
// of the image surfaces the view draws into, so that a label measures as wide as it is drawn. One per thread, since
// Pango's objects are not shared across threads.
class MeasuringContext {
 public:
  // The initialisers depend on the order in which the members are declared: the context needs the
  // font map, and the cairo context needs the surface.
  MeasuringContext()
      : fonts_(pango_cairo_font_map_new()),
        context_(pango_font_map_create_context(fonts_)),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
        cr_(cairo_create(surface_)) {
    // At 72 dots per inch a point equals one unit, so a size tag, given in points, measures on the
    // same scale as the label's absolute font size.
    pango_cairo_context_set_resolution(context_, 72);
    // Takes over the transformation and font options of the image surface, which is why a surface
    // of one pixel exists at all.
    pango_cairo_update_context(cr_, context_);
    UseLabelFontOptions(context_);
  }
  ~MeasuringContext() {
    g_object_unref(context_);
    g_object_unref(fonts_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  // A copy would hold the same raw handles and release them a second time.
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;

  PangoContext* context() const { return context_; }

 private:
  PangoFontMap* fonts_;
  PangoContext* context_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace

LabelExtent MeasureLabel(const Text& text, float width, bool wrap) {
  if (text.text().empty()) return {};
  // Wrapping at no width has no meaning, so it is measured and cached as unwrapped.
  wrap = wrap && width > 0;
  // Labels are measured again at every layout pass, and many show the same words: the measures
  // are kept by what they depend on, and all forgotten once there are too many.
  constexpr std::size_t kMaxKept = 4096;
  thread_local std::unordered_map<std::string, LabelExtent> kept;
  std::string key = text.text();
  // Separates the text from the numbers. Without it, "1" at size 14 and "11" at size 4 would both
  // begin with "114.000000" and share a measure.
  key += '\0';
  // These are the inputs of SetUpLabelLayout that affect the size. Alignment is absent because it
  // only shifts lines, and the width counts only when wrapping. A new setting that alters the
  // layout's size must be added here, or stale measures are returned.
  key += std::to_string(text.fontSize()) + '|' + std::to_string(static_cast<int>(text.fontStyle())) + '|' +
         std::to_string(text.supportRichText()) + '|' + std::to_string(text.lineSpacing()) + '|' +
         (wrap ? std::to_string(width) : std::string("-"));
  if (const auto it = kept.find(key); it != kept.end()) return it->second;

  // Created on a thread's first cache miss and reused from then on, as building a font map is
  // costly.
  thread_local MeasuringContext measuring;
  PangoLayout* layout = pango_layout_new(measuring.context());
  SetUpLabelLayout(layout, text, width, wrap);
  PangoRectangle logical;
  // The logical rectangle includes the line height and the advances, unlike the ink one, which is
  // not requested. Its units are 1024ths, so 20480 becomes 20.
  pango_layout_get_extents(layout, nullptr, &logical);
  LabelExtent extent;
  extent.width = static_cast<float>(logical.width) / PANGO_SCALE;
  extent.height = static_cast<float>(logical.height) / PANGO_SCALE;
  extent.lines = pango_layout_get_line_count(layout);
  g_object_unref(layout);
  // Clearing cannot leave a caller with a dangling entry, because extents are returned by value.
  if (kept.size() >= kMaxKept) kept.clear();
  kept.emplace(std::move(key), extent);
  return extent;
}

}  // namespace lv::engine::ui
