#pragma once
// Text helpers over UTF-8 std::string: counting and cutting by UTF-16 code units (how the game
// counts "characters"), UTF conversions, runtime-like string operations and invariant number parsing.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lv {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// ---- UTF-8 decoding and validity -------------------------------------------------------------
//
// Ill-formed UTF-8 (stray continuation bytes, overlong forms, surrogates, values above U+10FFFF,
// truncated sequences) is never an error here: each maximal ill-formed subpart counts as one
// U+FFFD character, the way a decoder with replacement reads it. So for any text
// Utf16Length(text) == Utf8ToUtf16(text).size().

struct Utf8Char {
  char32_t codePoint = 0;   // U+FFFD when !valid
  std::size_t length = 0;   // bytes taken, at least 1 (0 only at the end of the text)
  bool valid = false;
};
// The character starting at byte `offset`; {0, 0, false} when offset >= text.size().
Utf8Char DecodeUtf8(std::string_view text, std::size_t offset);
bool IsValidUtf8(std::string_view text);
// The text with every ill-formed subpart replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);
// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string CodePointToUtf8(char32_t codePoint);
std::size_t CodePointCount(std::string_view text);

// ---- UTF-16 counting, offsets and cuts -------------------------------------------------------

// Number of UTF-16 code units: 1 per character of the basic plane (all of Thai), 2 per
// supplementary character (most emoji).
std::size_t Utf16Length(std::string_view text);
// UTF-16 index of the character containing byte `byteOffset` (an offset inside a multi-byte
// character maps to that character's index). byteOffset == text.size() gives Utf16Length(text).
// Throws std::out_of_range past the end.
std::size_t ByteOffsetToUtf16Index(std::string_view text, std::size_t byteOffset);
// Byte offset of UTF-16 index `utf16Index`; an index between the two halves of a surrogate pair
// maps to the start of that character. Throws std::out_of_range past Utf16Length(text).
std::size_t Utf16IndexToByteOffset(std::string_view text, std::size_t utf16Index);
// the original runtime's Substring in UTF-16 units: throws std::out_of_range when start > Utf16Length(text) or
// start + length goes past it. A bound that falls between the halves of a surrogate pair leaves
// that character out (the result never holds half a character).
std::string Utf16Substring(std::string_view text, std::size_t start);
std::string Utf16Substring(std::string_view text, std::size_t start, std::size_t length);
// The longest prefix of at most maxUnits UTF-16 units / maxBytes bytes that ends on a character
// boundary. Never throws.
std::string Utf16Truncate(std::string_view text, std::size_t maxUnits);
std::string Utf8Truncate(std::string_view text, std::size_t maxBytes);

// ---- Conversions (ill-formed input becomes U+FFFD; a lone surrogate in UTF-16 too) ------------
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::u32string Utf8ToUtf32(std::string_view text);
std::string Utf32ToUtf8(std::u32string_view text);

// ---- runtime-like string helpers ----------------------------------------------------------------
//
// All comparisons are ordinal (by code point), never culture-sensitive. OrdinalIgnoreCase
// compares the invariant upper-case form of each character (Unicode simple case mapping, as
// the original runtime's OrdinalIgnoreCase does). Offsets are bytes into the UTF-8 text; convert them with
// ByteOffsetToUtf16Index where a UTF-16 index is needed.

enum class StringComparison { Ordinal, OrdinalIgnoreCase };

enum class StringSplitOptions : unsigned { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };
constexpr StringSplitOptions operator|(StringSplitOptions a, StringSplitOptions b) {
  return static_cast<StringSplitOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(StringSplitOptions value, StringSplitOptions flag) {
  return (static_cast<unsigned>(value) & static_cast<unsigned>(flag)) != 0;
}

// the original runtime's char.IsWhiteSpace: U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000.
bool IsWhiteSpace(char32_t c);
// A word character as the original runtime's \w counts it: a letter (any of the five letter
// categories), a nonspacing mark (Thai vowel and tone marks above and below the line), a decimal
// digit of any script, or connector punctuation ('_' and its kin). Spacing marks, enclosing marks,
// other digits and every other character are not.
bool IsWordCharacter(char32_t c);

// The optional forms take a text that may be absent (a template, so a plain text never converts).
inline bool IsNullOrEmpty(std::string_view text) { return text.empty(); }

// An ASCII space, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool IsAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// The value of a hexadecimal digit (either case), or -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
template <class T>
  requires std::is_same_v<T, std::string>
bool IsNullOrEmpty(const std::optional<T>& text) {
  return !text || text->empty();
}
bool IsNullOrWhiteSpace(std::string_view text);
template <class T>
  requires std::is_same_v<T, std::string>
bool IsNullOrWhiteSpace(const std::optional<T>& text) {
  return !text || IsNullOrWhiteSpace(std::string_view(*text));
}

// Without a character set: white space (IsWhiteSpace). With one: every code point of `chars`
// (a UTF-8 text, so Thai characters can be trimmed too); an empty set trims white space, as the original runtime.
std::string Trim(std::string_view text);
std::string Trim(std::string_view text, std::string_view chars);
std::string TrimStart(std::string_view text);
std::string TrimStart(std::string_view text, std::string_view chars);
std::string TrimEnd(std::string_view text);
std::string TrimEnd(std::string_view text, std::string_view chars);

bool StartsWith(std::string_view text, std::string_view value,
                StringComparison comparison = StringComparison::Ordinal);
bool EndsWith(std::string_view text, std::string_view value,
              StringComparison comparison = StringComparison::Ordinal);
bool Contains(std::string_view text, std::string_view value,
              StringComparison comparison = StringComparison::Ordinal);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Byte offset of the first occurrence at or after startIndex (a byte offset), or npos. An empty
// value is found at startIndex. Throws std::out_of_range when startIndex > text.size().
std::size_t IndexOf(std::string_view text, std::string_view value, std::size_t startIndex = 0,
                    StringComparison comparison = StringComparison::Ordinal);
// Byte offset of the last occurrence, or npos (an empty value is found at text.size()).
std::size_t LastIndexOf(std::string_view text, std::string_view value,
                        StringComparison comparison = StringComparison::Ordinal);

// the original runtime's String.Split. Without options, empty parts are kept ("a,,b" gives a, "", b; "" gives one
// empty part). TrimEntries trims white space from each part before RemoveEmptyEntries looks at
// it. The char separator must be ASCII (std::invalid_argument otherwise; pass a text instead).
// An empty text separator does not split.
std::vector<std::string> Split(std::string_view text, char separator,
                               StringSplitOptions options = StringSplitOptions::None);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               StringSplitOptions options = StringSplitOptions::None);
// Splits at any code point of `separators` (the original runtime's Split(params char[])); an empty set splits at
// white space, as the original runtime.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  StringSplitOptions options = StringSplitOptions::None);

template <class Range>
std::string Join(std::string_view separator, const Range& parts) {
  std::string out;
  bool first = true;
  for (const auto& part : parts) {
    if (!first) out.append(separator);
    first = false;
    out.append(std::string_view(part));
  }
  return out;
}
inline std::string Join(std::string_view separator, std::initializer_list<std::string_view> parts) {
  return Join<std::initializer_list<std::string_view>>(separator, parts);
}

// Invariant case mapping of every character (Unicode simple mapping, one character to one, as
// the original runtime's ToLowerInvariant / ToUpperInvariant). The Ascii forms change A-Z / a-z only.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
char32_t ToLower(char32_t c);
char32_t ToUpper(char32_t c);

// Every occurrence of oldValue (ordinal, left to right, not overlapping) replaced by newValue.
// An empty oldValue is an error (std::invalid_argument), as in the original runtime.
std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue);

// Pads to totalWidth UTF-16 units (no change when the text is already as long).
std::string PadLeft(std::string_view text, std::size_t totalWidth, char32_t padding = U' ');
std::string PadRight(std::string_view text, std::size_t totalWidth, char32_t padding = U' ');

// ---- Parsing ---------------------------------------------------------------------------------
// Numbers are parsed by the invariant culture (base/culture.hpp: ParseInt32, TryParseDouble, ...).

// "true" or "false" in any letter case, with white space around. ParseBool throws FormatError.
std::optional<bool> TryParseBool(std::string_view text);
bool ParseBool(std::string_view text);

}  // namespace lv
