#pragma once
// Text: a label as data (text, colour, font size and material, rich-text flag, alignment) that
// reports its preferred size for layout as the view draws it: its lines are set in the label fonts
// by the layout the view draws with (engine/ui/text_shaping.hpp), so the widest line's width is the
// drawn one, and each line is fontSize x lineSpacing high. With rich text on, tags ("<b>",
// "<color=#FF0000>", "</size>", ...) mark the text up and "<br>" breaks the line. With wrapping on
// and a rectangle wider than zero, a line longer than the rectangle's width takes the lines it is
// broken into where its script allows (between words, Thai by its dictionary).
#include <string>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"

namespace lv::engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Cloneable<Text, Graphic>, public ILayoutElement {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string value);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float value);
  const std::string& font() const { return font_; }
  void SetFont(std::string name);
  // The font material by name; empty for the font's own.
  const std::string& fontMaterial() const { return fontMaterial_; }
  void SetFontMaterial(std::string name);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle value);
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool value);
  bool richText() const { return richText_; }
  void SetRichText(bool value) { SetSupportRichText(value); }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor value);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float value);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode value);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode value);
  // A border of `width` units around the glyphs in `color` (its alpha times the text's), so that
  // the label reads on any background; a width of 0 (the default) draws none.
  float outlineWidth() const { return outlineWidth_; }
  const Color& outlineColor() const { return outlineColor_; }
  void SetOutline(Color color, float width);

  // The text as shown: rich-text tags removed and "<br>" made a line break (when rich text is on).
  std::string GetParsedText() const;
  // The shown text's lines as laid out in the current rectangle.
  int lineCount() const;
  // The width of the widest line and the height of all lines.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  // The characters the text displays: UTF-16 units of the shown text (tags are no characters,
  // a line break is one).
  int characterCount() const;
  // How many of the displayed characters show, from the start; -1 (the default) shows them all.
  // A text revealed step by step changes only this: the layout keeps the whole text's size.
  int maxVisibleCharacters() const { return maxVisibleCharacters_; }
  void SetMaxVisibleCharacters(int count);
  // The shown text cut after the visible characters (never inside a character).
  std::string GetVisibleText() const;

  // Rebuilds the mesh now (a label has no glyph geometry; its mesh is empty).
  void ForceMeshUpdate() { Rebuild(); }

  // Removes rich-text tags from a text ("<br>" becomes a line break).
  static std::string StripRichText(const std::string& text);

 protected:
  void OnPopulateMesh(VertexHelper& vertices) override;

 private:
  std::vector<std::string> ShownLines() const;
  void Changed();

  std::string text_;
  float fontSize_ = 14;
  std::string font_;
  std::string fontMaterial_;
  FontStyle fontStyle_ = FontStyle::Normal;
  bool richText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  int maxVisibleCharacters_ = -1;
  Color outlineColor_{0, 0, 0, 1};
  float outlineWidth_ = 0;
};

}  // namespace lv::engine::ui
