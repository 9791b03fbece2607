/*
 * Holds a label's properties and answers what it shows and how large it is. Each setter returns
 * early on an equal value and otherwise marks dirty what the property affects: vertices, layout or
 * material. Questions about the shown text start from GetParsedText, which strips tags when rich
 * text is on, while sizes come from MeasureLabel, given the width from WrapWidth when the lines
 * wrap.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "base/text.hpp"
#include "engine/ui/text_shaping.hpp"

namespace lv::engine::ui {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A rich-text tag body (between '<' and '>'): an optional '/', then a letter or '#', and no '<'.
bool LooksLikeTag(std::string_view body) {
  if (body.empty()) return false;
  if (body.find('<') != std::string_view::npos) return false;
  // Skips the slash of a closing tag, so a lone "/" has nothing left and is no tag. "3" fails the
  // letter test, which keeps "<3>" as text.
  std::size_t i = body[0] == '/' ? 1 : 0;
  if (i >= body.size()) return false;
  return IsAsciiLetter(body[i]) || body[i] == '#';
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes of UTF-8 text can have as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The width a label's lines wrap at: its rectangle's, when it wraps and has one; 0 when its lines
// are only its own.
float WrapWidth(const Text& text) {
  const RectTransform* rect = dynamic_cast<const RectTransform*>(text.transform());
  const float width = rect != nullptr ? rect->rect().width : 0;
  return text.horizontalOverflow() == HorizontalWrapMode::Wrap && width > 0 ? width : 0;
}

}  // namespace

// Scans once from left to right. A '<' with no '>' after it, or whose body does not look like a
// tag, is copied as an ordinary character: "a < b > c" stays whole because the body starts with a
// space, while "a<b>c" becomes "ac".
std::string Text::StripRichText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        const std::string_view body(text.data() + i + 1, close - i - 1);
        if (LooksLikeTag(body)) {
          const std::string name = Lower(body);
          if (name == "br" || name == "br/" || name == "br /") out.push_back('\n');
          i = close + 1;
          continue;
        }
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

void Text::Changed() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string value) {
  if (text_ == value) return;
  text_ = std::move(value);
  Changed();
}

void Text::SetFontSize(float value) {
  if (fontSize_ == value) return;
  fontSize_ = value;
  Changed();
}

void Text::SetFont(std::string name) {
  if (font_ == name) return;
  font_ = std::move(name);
  Changed();
}

void Text::SetFontMaterial(std::string name) {
  if (fontMaterial_ == name) return;
  fontMaterial_ = std::move(name);
  // The material does not enter the measure, so the layout is left alone.
  SetMaterialDirty();
}

void Text::SetFontStyle(FontStyle value) {
  if (fontStyle_ == value) return;
  fontStyle_ = value;
  Changed();
}

void Text::SetSupportRichText(bool value) {
  if (richText_ == value) return;
  richText_ = value;
  Changed();
}

void Text::SetAlignment(TextAnchor value) {
  if (alignment_ == value) return;
  alignment_ = value;
  // Alignment moves the lines without changing their size, so no new layout is asked for.
  SetVerticesDirty();
}

void Text::SetLineSpacing(float value) {
  if (lineSpacing_ == value) return;
  lineSpacing_ = value;
  Changed();
}

void Text::SetOutline(Color color, float width) {
  // A negative, infinite or NaN width is stored as 0, which also lets the comparison below
  // recognise it as unchanged.
  const float shown = std::isfinite(width) && width > 0 ? width : 0;
  if (outlineWidth_ == shown && outlineColor_ == color) return;
  outlineColor_ = color;
  outlineWidth_ = shown;
  Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
  if (horizontalOverflow_ == value) return;
  horizontalOverflow_ = value;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode value) {
  if (verticalOverflow_ == value) return;
  verticalOverflow_ = value;
  Changed();
}

std::string Text::GetParsedText() const { return richText_ ? StripRichText(text_) : text_; }

std::vector<std::string> Text::ShownLines() const {
  std::vector<std::string> lines;
  const std::string shown = GetParsedText();
  // No text means no lines, but text ending in a break has an empty last one: "a\n" gives "a" and
  // "".
  if (shown.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = shown.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(shown.substr(start));
      break;
    }
    std::size_t end = nl;
    // Takes "\r\n" as one break. The test against start keeps the end from moving before the
    // line's beginning.
    if (end > start && shown[end - 1] == '\r') --end;
    lines.push_back(shown.substr(start, end - start));
    start = nl + 1;
  }
  return lines;
}

float Text::preferredWidth() const { return MeasureLabel(*this, 0, false).width; }

int Text::lineCount() const {
  // Text made only of tags is not empty itself, yet shows nothing, and a Pango layout of empty
  // text still counts one line.
  if (GetParsedText().empty()) return 0;
  const float width = WrapWidth(*this);
  return width > 0 ? MeasureLabel(*this, width, true).lines : static_cast<int>(ShownLines().size());
}

float Text::preferredHeight() const {
  if (GetParsedText().empty()) return 0;
  const float width = WrapWidth(*this);
  return MeasureLabel(*this, width, width > 0).height;
}

int Text::characterCount() const { return static_cast<int>(Utf16Length(GetParsedText())); }

void Text::SetMaxVisibleCharacters(int count) {
  // Folds the negative counts into -1, so going from -1 to -5 is no change.
  if (count < 0) count = -1;
  if (maxVisibleCharacters_ == count) return;
  maxVisibleCharacters_ = count;
  SetVerticesDirty();
}

std::string Text::GetVisibleText() const {
  std::string shown = GetParsedText();
  if (maxVisibleCharacters_ < 0) return shown;
  const std::size_t total = Utf16Length(shown);
  if (static_cast<std::size_t>(maxVisibleCharacters_) >= total) return shown;
  // The count is in UTF-16 units and the string in bytes, so it must be converted before cutting.
  // The earlier returns leave only counts below the total here.
  shown.resize(Utf16IndexToByteOffset(shown, static_cast<std::size_t>(maxVisibleCharacters_)));
  return shown;
}

void Text::OnPopulateMesh(VertexHelper& vertices) { vertices.Clear(); }

}  // namespace lv::engine::ui
