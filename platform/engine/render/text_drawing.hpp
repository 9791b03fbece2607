#pragma once
// The drawing of a Text widget's label with Pango: the label laid out as engine/ui/text_shaping
// sets it up, shaped (HarfBuzz) in the view's fonts, broken into lines where the script allows (Thai by its
// dictionary), aligned in the rectangle and cut or let overflow as the widget says.
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.hpp"
#include "engine/ui/text_shaping.hpp"

// The drawing libraries' handles, as they declare them (their headers stay in the sources).
typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace lv::engine::ui {
class Text;
}

namespace lv::engine::render {

using ui::kLabelFonts;
using ui::RichTextToMarkup;

// The labels' layouts, kept from frame to frame: a label is shaped and broken into lines again
// only when what its layout depends on (text, size, style, width, alignment, spacing, wrapping,
// rich text) changed.
class LabelLayouts {
 public:
  explicit LabelLayouts(PangoContext* context) : base_(context), context_(context) {}
  ~LabelLayouts();
  LabelLayouts(const LabelLayouts&) = delete;
  LabelLayouts& operator=(const LabelLayouts&) = delete;

  // Draws the label in the rectangle (0, 0)-(width, height) of the current user space (y
  // downwards), in `color` (the widget's colour with its tints and alpha applied).
  void Draw(cairo_t* cr, const ui::Text& text, double width, double height, Color color);
  // The label's shown text as it is broken into lines in a rectangle of that width.
  std::vector<std::string> Lines(const ui::Text& text, double width);
  // Forgets the layouts of the labels not drawn since the last call.
  void EndFrame();
  // Draws a name as it stands, centred in the box (0, 0)-(width, height), as large as the box
  // allows, cut with an ellipsis.
  void DrawName(cairo_t* cr, const std::string& name, double width, double height, Color ink);
  // Makes the layouts follow the drawing's scale and rotation (not its position, which the
  // layouts do not depend on): each scale and rotation has a context of its own, so that labels
  // drawn at different scales in one frame (the HUD's, the names in the world) keep their layouts
  // from frame to frame instead of being shaped again at every change.
  void FollowTransform(cairo_t* cr);

 private:
  struct Entry {
    std::string key;
    PangoLayout* layout = nullptr;
    PangoContext* context = nullptr;
    bool used = false;
  };
  PangoLayout* LayoutFor(const ui::Text& text, double width, bool wrap);

  // At most this many scales and rotations keep a context; beyond them all are made again.
  static constexpr std::size_t kMaxContexts = 16;

  PangoContext* base_;
  PangoContext* context_;
  // The contexts by the drawing's linear transform, rounded to 1/1024.
  std::map<std::array<long long, 4>, PangoContext*> contexts_;
  std::array<long long, 4> current_{};
  std::unordered_map<const ui::Text*, Entry> entries_;
  std::unordered_map<std::string, Entry> names_;
};

// The label's lines in a rectangle of that width, laid out as the view lays them out (for
// finding where a text breaks without drawing it).
std::vector<std::string> LabelLines(const ui::Text& text, double width);

}  // namespace lv::engine::render
