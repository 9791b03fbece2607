/*
 * Walks UTF-8 text one character at a time and builds the counting, cutting, converting,
 * searching, splitting and case-mapping helpers on that walk. DecodeUtf8 is the base: it reports a
 * character's code point, byte length and validity, and the loops advance by that length, so they
 * land on character boundaries and get past ill-formed bytes. AppendUtf8 is its counterpart for
 * writing. Case-insensitive searches share MatchIgnoreCase, the trims share TrimIf, and both Split
 * forms and SplitAny collect views that Finish turns into owned strings. No state is kept between
 * calls.
 */
#include "base/text.hpp"

#include "base/errors.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace lv {
namespace {

// An ill-formed subpart counts as one unit because it reads as U+FFFD. The end-of-text result
// would also count as one, so callers test for the end before they decode.
std::size_t UnitsOf(const Utf8Char& c) { return c.valid && c.codePoint >= 0x10000 ? 2 : 1; }

// Byte offset of a UTF-16 index. An index inside a surrogate pair rounds down to the start of the
// character, or up past it. Throws past the end.
std::size_t Utf16Boundary(std::string_view text, std::size_t utf16Index, bool roundUp) {
  std::size_t pos = 0;
  std::size_t idx = 0;
  while (idx < utf16Index) {
    if (pos >= text.size()) throw std::out_of_range("UTF-16 index is past the end of the text");
    const Utf8Char c = DecodeUtf8(text, pos);
    const std::size_t units = UnitsOf(c);
    // Reached only when the index falls between two surrogate halves. For "a" followed by U+1F600
    // and index 2, pos is 1 and idx is 1, and 1 + 2 exceeds 2, so the result is byte 1 rounded
    // down or byte 5 rounded up.
    if (idx + units > utf16Index) return roundUp ? pos + c.length : pos;
    idx += units;
    pos += c.length;
  }
  return pos;
}

// Ill-formed bytes in `chars` put U+FFFD into the set, and a trim with that set then also removes
// ill-formed bytes from the text, since TrimIf looks only at the code point.
std::vector<char32_t> CodePointsOf(std::string_view chars) {
  std::vector<char32_t> set;
  for (std::size_t pos = 0; pos < chars.size();) {
    const Utf8Char c = DecodeUtf8(chars, pos);
    set.push_back(c.codePoint);
    pos += c.length;
  }
  return set;
}

bool InSet(const std::vector<char32_t>& set, char32_t c) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

// Trims characters for which `trimmed` holds; start/end select the sides.
template <class Pred>
std::string TrimIf(std::string_view text, bool start, bool end, Pred trimmed) {
  std::size_t first = 0;
  std::size_t pos = 0;
  if (start) {
    while (pos < text.size()) {
      const Utf8Char c = DecodeUtf8(text, pos);
      if (!trimmed(c.codePoint)) break;
      pos += c.length;
    }
    first = pos;
  }
  if (!end) return std::string(text.substr(first));
  // The end is found in a forward pass, as characters are decoded from their first byte. `last`
  // moves behind each character that is kept, so for "a b  " it stops at 3. If nothing is kept it
  // stays at `first` and the result is empty.
  std::size_t last = first;
  for (pos = first; pos < text.size();) {
    const Utf8Char c = DecodeUtf8(text, pos);
    pos += c.length;
    if (!trimmed(c.codePoint)) last = pos;
  }
  return std::string(text.substr(first, last - first));
}

std::string TrimWith(std::string_view text, std::string_view chars, bool start, bool end) {
  if (chars.empty()) return TrimIf(text, start, end, IsWhiteSpace);
  const auto set = CodePointsOf(chars);
  return TrimIf(text, start, end, [&](char32_t c) { return InSet(set, c); });
}

// Length in bytes of the prefix of `text` that equals `value` ignoring case, or npos.
std::size_t MatchIgnoreCase(std::string_view text, std::string_view value) {
  std::size_t t = 0;
  std::size_t v = 0;
  while (v < value.size()) {
    if (t >= text.size()) return std::string_view::npos;
    const Utf8Char a = DecodeUtf8(text, t);
    const Utf8Char b = DecodeUtf8(value, v);
    bool same;
    if (a.valid && b.valid) {
      same = a.codePoint == b.codePoint || ToUpper(a.codePoint) == ToUpper(b.codePoint);
    } else {
      // Different ill-formed sequences all decode to U+FFFD, so they are compared by their raw
      // bytes; otherwise unrelated broken bytes would be equal.
      same = text.substr(t, a.length) == value.substr(v, b.length);
    }
    if (!same) return std::string_view::npos;
    t += a.length;
    v += b.length;
  }
  return t;
}

// The parts are views into the caller's text and are copied here, so the result doesn't depend on
// that text staying alive.
std::vector<std::string> Finish(std::vector<std::string_view> parts, StringSplitOptions options) {
  std::vector<std::string> out;
  out.reserve(parts.size());
  for (auto part : parts) {
    std::string s = HasFlag(options, StringSplitOptions::TrimEntries) ? Trim(part) : std::string(part);
    if (HasFlag(options, StringSplitOptions::RemoveEmptyEntries) && s.empty()) continue;
    out.push_back(std::move(s));
  }
  return out;
}

// The result can differ in byte length from the input, since a mapped character may need more or
// fewer bytes; the reserved size is only a starting guess.
std::string CaseMap(std::string_view text, char32_t (*map)(char32_t)) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8(text, pos);
    if (c.valid) {
      AppendUtf8(out, map(c.codePoint));
    } else {
      out.append(text.substr(pos, c.length));  // ill-formed bytes pass through unchanged
    }
    pos += c.length;
  }
  return out;
}

std::string Pad(std::string_view text, std::size_t totalWidth, char32_t padding, bool left) {
  // The fill loop counts one unit for each padding character, so a supplementary character would
  // overshoot the width. A surrogate has no UTF-8 form and would be written as U+FFFD.
  if (padding > 0xFFFF || (padding >= 0xD800 && padding <= 0xDFFF)) {
    throw std::invalid_argument("padding must be one UTF-16 code unit");
  }
  const std::size_t length = Utf16Length(text);
  if (length >= totalWidth) return std::string(text);
  std::string fill;
  // Text "ab" with width 5 has length 2, so three padding characters are added.
  for (std::size_t i = length; i < totalWidth; ++i) AppendUtf8(fill, padding);
  return left ? fill + std::string(text) : std::string(text) + fill;
}

// ---- number parsing

std::string Quoted(std::string_view text) {
  constexpr std::size_t kMax = 64;
  // Keeps error messages short. The cut falls on a character boundary, so a message gets no half
  // character from it.
  std::string s = text.size() > kMax ? Utf8Truncate(text, kMax) + "..." : std::string(text);
  return "'" + s + "'";
}

}  // namespace

// ---- UTF-8 --------------------------------------------------------------------------------------

Utf8Char DecodeUtf8(std::string_view text, std::size_t offset) {
  // A length of 0 doesn't advance a loop, so callers that step by the length must stop at
  // text.size() themselves.
  if (offset >= text.size()) return {0, 0, false};
  const auto b0 = static_cast<unsigned char>(text[offset]);
  if (b0 < 0x80) return {b0, 1, true};
  int need = 0;
  char32_t cp = 0;
  // These bounds apply to the second byte only; later bytes may be anything from 0x80 to 0xBF.
  // Narrowing them here rejects overlong forms, surrogates and too large values before the code
  // point is assembled.
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;   // no overlong forms
    if (b0 == 0xED) hi = 0x9F;   // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;   // no overlong forms
    if (b0 == 0xF4) hi = 0x8F;   // nothing above U+10FFFF
  } else {
    // Stray continuation bytes land here, as do 0xC0, 0xC1 and 0xF5 to 0xFF, which can't start a
    // well-formed sequence.
    return {kReplacementCharacter, 1, false};
  }
  std::size_t i = offset + 1;
  for (int k = 0; k < need; ++k, ++i) {
    // On failure the length covers only the bytes accepted so far, not the one that broke the
    // sequence. E2 82 41 gives an ill-formed character of length 2, and the next call reads 41 as
    // "A".
    if (i >= text.size()) return {kReplacementCharacter, i - offset, false};
    const auto b = static_cast<unsigned char>(text[i]);
    const bool ok = k == 0 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    if (!ok) return {kReplacementCharacter, i - offset, false};
    // Each continuation byte adds six bits. For E0 B8 81, cp goes from 0 to 0x38 and then to
    // 0xE01.
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, i - offset, true};
}

bool IsValidUtf8(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  for (std::size_t pos = 0; pos < text.size();) {
    // Plain ASCII, which most texts are, is passed sixteen bytes at a time.
    if (text.size() - pos >= 16) {
      std::uint64_t words[2];
      // memcpy reads the bytes at any alignment. The byte order of the words doesn't matter, since
      // the mask tests the top bit of each byte.
      std::memcpy(words, text.data() + pos, sizeof words);
      if (((words[0] | words[1]) & kHighBits) == 0) {
        pos += 16;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, pos);
    if (!c.valid) return false;
    pos += c.length;
  }
  return true;
}

// The result can be longer than the input: one ill-formed byte becomes the three bytes of U+FFFD.
// Well-formed characters are copied byte for byte.
std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8(text, pos);
    if (c.valid) {
      out.append(text.substr(pos, c.length));
    } else {
      AppendUtf8(out, kReplacementCharacter);
    }
    pos += c.length;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Done before the size is chosen, so the branches below never encode a surrogate or a value out
  // of range, and the output stays well-formed.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // U+1F600 is written as F0 9F 98 80: the top three bits go into the lead byte, then six bits
    // into each byte that follows.
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string CodePointToUtf8(char32_t codePoint) {
  std::string s;
  AppendUtf8(s, codePoint);
  return s;
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size(); ++n) pos += DecodeUtf8(text, pos).length;
  return n;
}

// ---- UTF-16 -------------------------------------------------------------------------------------

std::size_t Utf16Length(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // ASCII is one byte and one unit, so it is counted without a decode.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      ++n;
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, pos);
    n += UnitsOf(c);
    pos += c.length;
  }
  return n;
}

std::size_t ByteOffsetToUtf16Index(std::string_view text, std::size_t byteOffset) {
  if (byteOffset > text.size()) throw std::out_of_range("byte offset is past the end of the text");
  std::size_t pos = 0;
  std::size_t idx = 0;
  while (pos < byteOffset) {
    const Utf8Char c = DecodeUtf8(text, pos);
    // The offset points inside this character, so the index of its start is returned. In "a"
    // followed by a three-byte character, offsets 1, 2 and 3 all give index 1.
    if (pos + c.length > byteOffset) return idx;
    idx += UnitsOf(c);
    pos += c.length;
  }
  return idx;
}

std::size_t Utf16IndexToByteOffset(std::string_view text, std::size_t utf16Index) {
  return Utf16Boundary(text, utf16Index, false);
}

std::string Utf16Substring(std::string_view text, std::size_t start) {
  const std::size_t total = Utf16Length(text);
  if (start > total) throw std::out_of_range("Utf16Substring: start is past the end of the text");
  return std::string(text.substr(Utf16Boundary(text, start, true)));
}

std::string Utf16Substring(std::string_view text, std::size_t start, std::size_t length) {
  const std::size_t total = Utf16Length(text);
  if (start > total) throw std::out_of_range("Utf16Substring: start is past the end of the text");
  // Compared by subtraction because start + length could wrap around for a huge length. The check
  // above keeps total - start from going below zero.
  if (length > total - start) throw std::out_of_range("Utf16Substring: length goes past the end of the text");
  const std::size_t from = Utf16Boundary(text, start, true);
  // With start 1 and length 0 on a lone U+1F600, `from` rounds up to 4 and the end rounds down to
  // 0. Without the max, to - from would wrap to a huge count instead of giving an empty text.
  const std::size_t to = std::max(from, Utf16Boundary(text, start + length, false));
  return std::string(text.substr(from, to - from));
}

std::string Utf16Truncate(std::string_view text, std::size_t maxUnits) {
  std::size_t pos = 0;
  std::size_t units = 0;
  while (pos < text.size()) {
    const Utf8Char c = DecodeUtf8(text, pos);
    // Stops at the first character that doesn't fit, even if a later one would: "a", U+1F600, "b"
    // cut to 2 units gives "a".
    if (units + UnitsOf(c) > maxUnits) break;
    units += UnitsOf(c);
    pos += c.length;
  }
  return std::string(text.substr(0, pos));
}

std::string Utf8Truncate(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Char c = DecodeUtf8(text, pos);
    if (pos + c.length > maxBytes) break;
    pos += c.length;
  }
  return std::string(text.substr(0, pos));
}

// ---- conversions --------------------------------------------------------------------------------

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for the whole result, because a UTF-16 unit never comes from less than one byte of
  // input.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8(text, pos);
    if (c.codePoint >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and lower ten bits 0xDE00.
      // Validity needs no test here, as ill-formed input already reads as U+FFFD.
      const char32_t v = c.codePoint - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(c.codePoint);
    }
    pos += c.length;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      // The low half was used together with the high one; without this step it would be read again
      // as a lone surrogate.
      ++i;
    } else {
      AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
  }
  return out;
}

std::u32string Utf8ToUtf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8(text, pos);
    out += c.codePoint;
    pos += c.length;
  }
  return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

// ---- string helpers -----------------------------------------------------------------------------

bool IsWhiteSpace(char32_t c) {
  // The two early returns settle all of ASCII, so the longer list is reached only from U+0085 up.
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0x85) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsWordCharacter(char32_t c) {
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
      return true;
    default:
      return false;
  }
}

// An empty text gives true, as the loop finds nothing to object to. Ill-formed bytes read as
// U+FFFD and give false.
bool IsNullOrWhiteSpace(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8(text, pos);
    if (!IsWhiteSpace(c.codePoint)) return false;
    pos += c.length;
  }
  return true;
}

std::string Trim(std::string_view text) { return TrimIf(text, true, true, IsWhiteSpace); }
std::string Trim(std::string_view text, std::string_view chars) { return TrimWith(text, chars, true, true); }
std::string TrimStart(std::string_view text) { return TrimIf(text, true, false, IsWhiteSpace); }
std::string TrimStart(std::string_view text, std::string_view chars) { return TrimWith(text, chars, true, false); }
std::string TrimEnd(std::string_view text) { return TrimIf(text, false, true, IsWhiteSpace); }
std::string TrimEnd(std::string_view text, std::string_view chars) { return TrimWith(text, chars, false, true); }

bool StartsWith(std::string_view text, std::string_view value, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return text.starts_with(value);
  return MatchIgnoreCase(text, value) != std::string_view::npos;
}

bool EndsWith(std::string_view text, std::string_view value, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return text.ends_with(value);
  // Case mapping keeps the number of characters but not always the number of bytes, so compare
  // the last CodePointCount(value) characters.
  const std::size_t count = CodePointCount(value);
  // Character starts are gathered from the front, so that the tail is cut at the same boundaries
  // the other helpers see.
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < text.size(); pos += DecodeUtf8(text, pos).length) starts.push_back(pos);
  if (starts.size() < count) return false;
  const std::size_t from = count == 0 ? text.size() : starts[starts.size() - count];
  // The match has to use up the whole tail. An empty value gives an empty tail, where 0 equals 0,
  // so it is found in any text.
  return MatchIgnoreCase(text.substr(from), value) == text.size() - from;
}

bool Contains(std::string_view text, std::string_view value, StringComparison comparison) {
  return IndexOf(text, value, 0, comparison) != std::string_view::npos;
}

// A prefix match isn't enough: "abc" against "ab" matches 2 bytes, which is not a.size(). A value
// longer than the text gives npos.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return MatchIgnoreCase(a, b) == a.size(); }

std::size_t IndexOf(std::string_view text, std::string_view value, std::size_t startIndex,
                    StringComparison comparison) {
  if (startIndex > text.size()) throw std::out_of_range("IndexOf: start index is past the end of the text");
  if (comparison == StringComparison::Ordinal) return text.find(value, startIndex);
  for (std::size_t pos = startIndex;;) {
    // Tried before the end test, so that an empty value is still found at text.size(). Positions
    // advance by whole characters from startIndex, which should therefore be a character boundary.
    if (MatchIgnoreCase(text.substr(pos), value) != std::string_view::npos) return pos;
    if (pos >= text.size()) return std::string_view::npos;
    pos += DecodeUtf8(text, pos).length;
  }
}

std::size_t LastIndexOf(std::string_view text, std::string_view value, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return text.rfind(value);
  // Scans forward and keeps the latest hit, so the whole text is read even when a match comes
  // early. Occurrences may overlap.
  std::size_t found = std::string_view::npos;
  for (std::size_t pos = 0;;) {
    if (MatchIgnoreCase(text.substr(pos), value) != std::string_view::npos) found = pos;
    if (pos >= text.size()) return found;
    pos += DecodeUtf8(text, pos).length;
  }
}

std::vector<std::string> Split(std::string_view text, char separator, StringSplitOptions options) {
  // A byte of 0x80 or above is only a piece of a UTF-8 character, and splitting at it would cut
  // characters apart.
  if (static_cast<unsigned char>(separator) >= 0x80) {
    throw std::invalid_argument("Split: a char separator must be ASCII; pass a text separator instead");
  }
  return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, StringSplitOptions options) {
  std::vector<std::string_view> parts;
  // find with an empty separator returns `from` itself, so the loop below would never advance.
  if (separator.empty()) {
    parts.push_back(text);
  } else {
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + separator.size()) {
      parts.push_back(text.substr(from, at - from));
    }
    // The rest after the last separator is always a part, even when empty: n separators give n + 1
    // parts before the options apply, and "a," gives "a" and "".
    parts.push_back(text.substr(from));
  }
  return Finish(std::move(parts), options);
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, StringSplitOptions options) {
  const auto set = CodePointsOf(separators);
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8(text, pos);
    // Ill-formed bytes never split, even when the set holds U+FFFD; they stay in the part around
    // them. This differs from the trims, which test the code point alone.
    const bool split = c.valid && (set.empty() ? IsWhiteSpace(c.codePoint) : InSet(set, c.codePoint));
    if (split) {
      parts.push_back(text.substr(from, pos - from));
      from = pos + c.length;
    }
    pos += c.length;
  }
  parts.push_back(text.substr(from));
  return Finish(std::move(parts), options);
}

char32_t ToLower(char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }
char32_t ToUpper(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }

std::string ToLower(std::string_view text) {
  return CaseMap(text, static_cast<char32_t (*)(char32_t)>(&ToLower));
}
std::string ToUpper(std::string_view text) {
  return CaseMap(text, static_cast<char32_t (*)(char32_t)>(&ToUpper));
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Working on bytes is enough, since the bytes of a non-ASCII UTF-8 character are all 0x80 or
    // above and can't fall in this range. The length never changes.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue) {
  // find would report an empty value at the same place again and again, and the loop would not
  // end.
  if (oldValue.empty()) throw std::invalid_argument("Replace: the value to replace must not be empty");
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  // The search resumes behind the match in the original text, so inserted text is never searched.
  // Replacing "aa" by "b" in "aaa" gives "ba".
  for (std::size_t at; (at = text.find(oldValue, from)) != std::string_view::npos; from = at + oldValue.size()) {
    out.append(text.substr(from, at - from));
    out.append(newValue);
  }
  out.append(text.substr(from));
  return out;
}

std::string PadLeft(std::string_view text, std::size_t totalWidth, char32_t padding) {
  return Pad(text, totalWidth, padding, true);
}
std::string PadRight(std::string_view text, std::size_t totalWidth, char32_t padding) {
  return Pad(text, totalWidth, padding, false);
}

// ---- number parsing -----------------------------------------------------------------------------

std::optional<bool> TryParseBool(std::string_view text) {
  // " True " is accepted, while an empty text or "1" gives nullopt, which callers must keep apart
  // from a parsed false.
  const std::string t = Trim(text);
  if (EqualsIgnoreCase(t, "true")) return true;
  if (EqualsIgnoreCase(t, "false")) return false;
  return std::nullopt;
}

bool ParseBool(std::string_view text) {
  // The condition tests whether a value is present, not the value itself, so "false" returns false
  // instead of throwing.
  if (auto v = TryParseBool(text)) return *v;
  throw FormatError(
                       "String was not recognized as a valid Boolean: " + Quoted(text));
}

}  // namespace lv
