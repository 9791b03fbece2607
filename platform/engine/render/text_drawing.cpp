/*
 * Lays out labels and names with Pango, keeps the layouts between frames and paints them with
 * cairo. A draw first picks the Pango context that matches the drawing's scale and rotation, then
 * finds or makes a layout in that context, then places and paints it. Each use marks the layout's
 * entry, and EndFrame drops the entries left unmarked. Layouts and the contexts made per transform
 * are owned here by reference count, while the base context is only borrowed.
 */
#include "engine/render/text_drawing.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/ui/text.hpp"

namespace lv::engine::render {

namespace {

// Clears the mark on each entry it keeps, so a layout has to be used again before the next call to
// survive it. An entry does not release its layout by itself, hence the unref before the erase.
template <class Map>
void DropUnused(Map& entries) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (!it->second.used) {
      g_object_unref(it->second.layout);
      it = entries.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace

// Releases the layouts and the contexts made in FollowTransform, but not base_, which stays the
// caller's.
LabelLayouts::~LabelLayouts() {
  for (auto& [text, entry] : entries_) g_object_unref(entry.layout);
  for (auto& [name, entry] : names_) g_object_unref(entry.layout);
  for (auto& [key, context] : contexts_) g_object_unref(context);
}

// Leaves contexts_ alone; that map is bounded by kMaxContexts instead.
void LabelLayouts::EndFrame() {
  DropUnused(entries_);
  DropUnused(names_);
}

void LabelLayouts::DrawName(cairo_t* cr, const std::string& name, double width, double height, Color ink) {
  FollowTransform(cr);
  const std::string& shown = name;
  // As large as the box allows: a third of its height, or what lets the longest word fit its
  // width (the words go on up to two lines).
  std::size_t longest = 1;
  // Without a further space find gives npos, which min turns into the name's size, so the last
  // word is measured and the loop ends. Lengths are in bytes, and longest starts at 1 so that an
  // empty name does not divide by zero.
  for (std::size_t start = 0; start < shown.size();) {
    const std::size_t end = std::min(shown.find(' ', start), shown.size());
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  const double fit = width * 1.5 / static_cast<double>(longest);
  // For "Iron Sword" in a 100 x 60 box the longest word is 5, so fit is 30, the height allows
  // 20.4, and the size is 20.4. The lower bound is at most 9, so it stays below the upper one of
  // 40.
  const double size = std::clamp(std::min(height * 0.34, fit), std::min(9.0, height * 0.8), 40.0);
  // The context's address is part of the key, so one name drawn at two scales keeps two layouts.
  // The height counts only through the size, since the vertical centring is worked out at each
  // draw.
  std::string key = shown + '\0' + std::to_string(width) + '|' + std::to_string(size) + '|' +
                    std::to_string(reinterpret_cast<std::uintptr_t>(context_));
  Entry& entry = names_[key];
  entry.used = true;
  if (!entry.layout) {
    entry.layout = pango_layout_new(context_);
    PangoFontDescription* font = pango_font_description_from_string(kLabelFonts);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(entry.layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(entry.layout, shown.c_str(), -1);
    pango_layout_set_width(entry.layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(entry.layout, PANGO_WRAP_WORD_CHAR);
    // A negative height is a limit in lines, not a measure: at most two lines per paragraph before
    // the ellipsis.
    pango_layout_set_height(entry.layout, -2);
    pango_layout_set_ellipsize(entry.layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(entry.layout, PANGO_ALIGN_CENTER);
  }
  PangoRectangle logical;
  pango_layout_get_pixel_extents(entry.layout, nullptr, &logical);
  cairo_move_to(cr, 0, (height - logical.height) / 2);
  cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, ink.a);
  pango_cairo_show_layout(cr, entry.layout);
}

// Sets context_, in which the layouts that follow are made, so it has to run before a layout is
// looked up for drawing.
void LabelLayouts::FollowTransform(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // Rounding lets tiny differences share a context: a scale of 1.5 becomes 1536. Values that are
  // not finite become 0, as llround has no defined result for them.
  const auto rounded = [](double v) { return std::isfinite(v) ? std::llround(v * 1024) : 0LL; };
  const std::array<long long, 4> linear = {rounded(m.xx), rounded(m.yx), rounded(m.xy), rounded(m.yy)};
  // current_ starts as zeros without a context behind it, so the check against base_ makes the
  // first call go on to the lookup.
  if (linear == current_ && context_ != base_) return;
  auto it = contexts_.find(linear);
  if (it == contexts_.end()) {
    if (contexts_.size() >= kMaxContexts) {
      // The layouts keep their own contexts alive until they are made again.
      for (auto& [key, context] : contexts_) g_object_unref(context);
      contexts_.clear();
    }
    PangoContext* context = pango_font_map_create_context(pango_context_get_font_map(base_));
    pango_cairo_context_set_resolution(context, pango_cairo_context_get_resolution(base_));
    pango_cairo_update_context(cr, context);
    ui::UseLabelFontOptions(context);
    it = contexts_.emplace(linear, context).first;
  }
  current_ = linear;
  context_ = it->second;
}

// Keeps one layout per Text object and makes it again when its key or context differs. Comparing
// context addresses works even after contexts_ was cleared, because the kept layout holds its old
// context alive and the address cannot be reused meanwhile.
PangoLayout* LabelLayouts::LayoutFor(const ui::Text& text, double width, bool wrap) {
  const ui::FontStyle style = text.fontStyle();
  std::string key = text.text();
  key += '\0';
  key += std::to_string(text.fontSize()) + '|' + std::to_string(static_cast<int>(style)) + '|' +
         std::to_string(text.supportRichText()) + '|' + std::to_string(static_cast<int>(text.alignment())) + '|' +
         std::to_string(text.lineSpacing()) + '|' + (wrap ? std::to_string(width) : std::string("-"));
  // The width enters the key only when wrapping, so resizing the rectangle of an unwrapped label
  // does not shape it again.
  Entry& entry = entries_[&text];
  entry.used = true;
  if (entry.layout && entry.key == key && entry.context == context_) return entry.layout;
  if (entry.layout) g_object_unref(entry.layout);
  entry.key = std::move(key);
  PangoLayout* layout = pango_layout_new(context_);
  entry.layout = layout;
  entry.context = context_;

  ui::SetUpLabelLayout(layout, text, width, wrap);
  return layout;
}

std::vector<std::string> LabelLayouts::Lines(const ui::Text& text, double width) {
  const bool wrap = text.horizontalOverflow() == ui::HorizontalWrapMode::Wrap && width > 0;
  PangoLayout* layout = LayoutFor(text, width, wrap);
  // The line offsets are byte positions in the layout's own text, which has no markup tags left,
  // so the lines are cut from that and not from the widget's text.
  const std::string_view all = pango_layout_get_text(layout);
  std::vector<std::string> lines;
  for (GSList* l = pango_layout_get_lines_readonly(layout); l != nullptr; l = l->next) {
    const auto* line = static_cast<const PangoLayoutLine*>(l->data);
    lines.emplace_back(all.substr(static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length)));
  }
  return lines;
}

std::vector<std::string> LabelLines(const ui::Text& text, double width) {
  PangoFontMap* fonts = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(fonts);
  pango_cairo_context_set_resolution(context, 72);
  ui::UseLabelFontOptions(context);
  std::vector<std::string> lines;
  {
    // The inner block destroys the cache and its layouts before the context it borrows is
    // released.
    LabelLayouts layouts(context);
    lines = layouts.Lines(text, width);
  }
  g_object_unref(context);
  g_object_unref(fonts);
  return lines;
}

void LabelLayouts::Draw(cairo_t* cr, const ui::Text& text, double width, double height, Color color) {
  // A label skipped here is not marked as used, so the next EndFrame drops any layout kept for it.
  if (text.text().empty() || color.a <= 0) return;
  FollowTransform(cr);
  const bool wrap = text.horizontalOverflow() == ui::HorizontalWrapMode::Wrap && width > 0;
  PangoLayout* layout = LayoutFor(text, width, wrap);

  const int anchor = static_cast<int>(text.alignment());
  // Alignment 5 gives 5 % 3 = 2, so across is 1 (right), and 5 / 3 = 1 in whole numbers, so down
  // is 0.5 (middle).
  const double across = (anchor % 3) * 0.5;  // 0 left, 0.5 centre, 1 right
  const double down = (anchor / 3) * 0.5;    // 0 upper, 0.5 middle, 1 lower
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // Cut: only the lines that fit whole in the rectangle's height are shown; a rectangle lower than
  // one line (a script whose marks stand above and below its letters needs taller lines than the
  // rectangle was made for) still shows its first line, standing out of it as little as the
  // alignment allows, rather than nothing.
  const bool cut = text.verticalOverflow() == ui::VerticalWrapMode::Truncate;
  double shownHeight = logical.height;
  if (cut) {
    shownHeight = 0;
    double firstBottom = 0;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
      int top = 0;
      int bottom = 0;
      pango_layout_iter_get_line_yrange(it, &top, &bottom);
      const double lineBottom = static_cast<double>(bottom) / PANGO_SCALE;
      if (firstBottom <= 0) firstBottom = lineBottom;
      if (lineBottom > height + 0.5) break;
      shownHeight = lineBottom;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    if (shownHeight <= 0) shownHeight = firstBottom;
  }
  if (shownHeight <= 0) return;
  // An unwrapped label is shifted by its own width: 60 wide in 100, centred, starts at 20, and 140
  // wide starts at -20, overflowing both sides alike. Subtracting logical.x cancels the layout's
  // own offset.
  const double x = wrap ? 0 : (width - logical.width) * across - logical.x;
  const double y = (height - shownHeight) * down;
  cairo_save(cr);
  if (cut) {
    // Wide enough for a line that overflows sideways; as high as the lines that fit.
    cairo_rectangle(cr, -1e5, y, 2e5, shownHeight);
    cairo_clip(cr);
  }
  if (text.outlineWidth() > 0) {
    // The border first, as wide again outside the glyphs as asked; the glyphs over it.
    const Color& border = text.outlineColor();
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    cairo_set_line_width(cr, 2.0 * text.outlineWidth());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The border's alpha is multiplied by the label's, so both fade together.
    cairo_set_source_rgba(cr, border.r, border.g, border.b, border.a * color.a);
    cairo_stroke(cr);
  }
  // The stroke cleared the path and its current point, so the position has to be set again.
  cairo_move_to(cr, x, y);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

}  // namespace lv::engine::render
