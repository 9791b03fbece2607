/*
 * Pins a text library that stores UTF-8 but measures, slices and pads in UTF-16 units, so
 * multi-byte and malformed input matters as much as plain ASCII. Many tests walk a table of inputs
 * and expected results and print the input on failure, which identifies the broken row. Ill-formed
 * bytes are handled in two ways: conversions turn them into U+FFFD, while case mapping, comparison
 * and truncation work on the bytes as they are. The Try parsers answer an empty optional on bad
 * input where the plain parsers throw. Tests share two constants and no changing state, so their
 * order is free.
 */
#include "base/text.hpp"

#include "base/culture.hpp"
#include "base/errors.hpp"
#include "base/regex.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace lv {
namespace {

using Parts = std::vector<std::string>;

// Bytes, units and code points give three different counts for this one character (4, 2 and 1), so
// a helper that mixes up its measures fails on it.
const std::string kGrin = "\xF0\x9F\x98\x80";         // U+1F600, 4 bytes, 2 UTF-16 units
const std::string kThumbDark = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // U+1F44D U+1F3FD

// ---- UTF-16 counting ---------------------------------------------------------------------------

TEST(TextUtf16, LengthCountsCodeUnits) {
  struct Case {
    std::string text;
    std::size_t units;
  };
  // An ill-formed run counts once as long as it could still have begun a valid character: E0 B8 is
  // one unit. C0 can never start a character and AF cannot stand alone, so "a", C0, AF, "b" gives
  // 4. After ED the byte A0 is not allowed, so ED, A0 and 80 count one each. Literals are split
  // before a following "b" because a hex escape would swallow it as another digit.
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"สวัสดี", 6},            // consonants, vowel marks and tone marks: one unit each
      {kGrin, 2},
      {"a" + kGrin + "ก", 4},
      {kThumbDark, 4},          // emoji with a skin-tone modifier: two supplementary characters
      {"e\xCC\x81", 2},         // e + combining acute
      {"\xFF", 1},              // ill-formed bytes count as one U+FFFD each maximal subpart
      {"\xE0\xB8", 1},          // truncated Thai sequence
      {"a\xC0\xAF" "b", 4},     // overlong form: two ill-formed bytes
      {"\xED\xA0\x80", 3},      // encoded surrogate
  };
  for (const auto& c : cases) {
    // The counter and the converter are held to the same number, so a result of Utf16Length can be
    // relied on as the size of the converted string.
    EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
    EXPECT_EQ(Utf8ToUtf16(c.text).size(), c.units) << c.text;
  }
}

// Both directions round down to the start of a character. Byte 3 maps to unit 1, and unit 1 maps
// back to byte 1, so a round trip is exact just for offsets on a character boundary.
TEST(TextUtf16, OffsetsBetweenBytesAndUnits) {
  const std::string text = "a" + kGrin + "b";  // bytes: a=0, grin=1..4, b=5; units: a=0, grin=1,2, b=3
  EXPECT_EQ(ByteOffsetToUtf16Index(text, 0), 0u);
  EXPECT_EQ(ByteOffsetToUtf16Index(text, 1), 1u);
  EXPECT_EQ(ByteOffsetToUtf16Index(text, 3), 1u);  // inside the emoji: the emoji's index
  EXPECT_EQ(ByteOffsetToUtf16Index(text, 5), 3u);
  EXPECT_EQ(ByteOffsetToUtf16Index(text, 6), 4u);
  // The end position is a legal offset: 6 is the byte size and maps to 4. One past it throws
  // instead of being clamped, and the reverse mapping below treats 4 and 5 units the same way.
  EXPECT_THROW((void)ByteOffsetToUtf16Index(text, 7), std::out_of_range);
  EXPECT_EQ(Utf16IndexToByteOffset(text, 1), 1u);
  EXPECT_EQ(Utf16IndexToByteOffset(text, 2), 1u);  // between the halves: start of the emoji
  EXPECT_EQ(Utf16IndexToByteOffset(text, 3), 5u);
  EXPECT_EQ(Utf16IndexToByteOffset(text, 4), 6u);
  EXPECT_THROW((void)Utf16IndexToByteOffset(text, 5), std::out_of_range);
}

// A character goes into the result if both its halves lie in the range, so the result can be
// shorter than the length asked for. With a=0, emoji=1 and 2, b=3, the range at 1 of length 1
// covers half an emoji and gives nothing.
TEST(TextUtf16, SubstringNeverSplitsACharacter) {
  struct Case {
    std::string text;
    std::size_t start;
    std::size_t length;
    std::string expected;
  };
  const std::string mixed = "a" + kGrin + "b";
  const Case cases[] = {
      {"สวัสดีครับ", 0, 6, "สวัสดี"},
      {"สวัสดีครับ", 6, 4, "ครับ"},
      {"สวัสดีครับ", 2, 1, "ั"},
      {mixed, 1, 2, kGrin},
      {mixed, 0, 2, "a"},       // ends between the halves: the emoji is left out
      {mixed, 2, 2, "b"},       // starts between the halves: the emoji is left out
      {mixed, 1, 1, ""},
      {mixed, 4, 0, ""},
      {"", 0, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16Substring(c.text, c.start, c.length), c.expected) << c.text << " " << c.start << "," << c.length;
  }
  // Without a length the substring runs to the end, and a start equal to the length (4) is still
  // valid and gives an empty string.
  EXPECT_EQ(Utf16Substring(mixed, 3), "b");
  EXPECT_EQ(Utf16Substring(mixed, 4), "");
  EXPECT_THROW((void)Utf16Substring(mixed, 5), std::out_of_range);
  // The start is checked even when no characters are wanted: 4 with length 0 passes in the table,
  // 5 with length 0 throws. In the next line the start is fine but 2 + 3 = 5 goes past the 4
  // units.
  EXPECT_THROW((void)Utf16Substring(mixed, 5, 0), std::out_of_range);
  EXPECT_THROW((void)Utf16Substring(mixed, 2, 3), std::out_of_range);
  // An explicit npos is an ordinary length that is too large, not a request for the rest of the
  // text as in std::string::substr.
  EXPECT_THROW((void)Utf16Substring("abc", 0, std::string::npos), std::out_of_range);
}

// Unlike Utf16Substring, truncation accepts a limit beyond the end and returns the whole text, so
// callers need not measure first.
TEST(TextUtf16, TruncationKeepsWholeCharacters) {
  const std::string mixed = "a" + kGrin + "b";
  EXPECT_EQ(Utf16Truncate(mixed, 0), "");
  EXPECT_EQ(Utf16Truncate(mixed, 2), "a");
  EXPECT_EQ(Utf16Truncate(mixed, 3), "a" + kGrin);
  EXPECT_EQ(Utf16Truncate(mixed, 100), mixed);
  // The cut respects code points, not what a reader sees as one letter: the third unit kept here
  // is a vowel mark, which Thai encodes as a character of its own.
  EXPECT_EQ(Utf16Truncate("สวัสดี", 3), "สวั");
  // The Thai letter takes three bytes, so a limit of 2 leaves nothing. With "a" in front the text
  // is 1 + 3 = 4 bytes, and a limit of 3 falls back to "a".
  EXPECT_EQ(Utf8Truncate("ก", 2), "");
  EXPECT_EQ(Utf8Truncate("aก", 3), "a");
  EXPECT_EQ(Utf8Truncate("aก", 4), "aก");
  EXPECT_EQ(Utf8Truncate(kGrin + "x", 4), kGrin);
  // Truncation does not repair text: the stray byte is kept as it stands and takes up one byte of
  // the limit.
  EXPECT_EQ(Utf8Truncate("a\xFF" "b", 2), "a\xFF");
}

// ---- Conversions and validity ------------------------------------------------------------------

TEST(TextConversion, RoundTripsAndReplacement) {
  const std::string text = "สวัสดี " + kGrin + " héllo";
  // A round trip gives back the same bytes for well-formed text. Malformed input would come back
  // with U+FFFD in place of the bad bytes.
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  EXPECT_EQ(Utf32ToUtf8(Utf8ToUtf32(text)), text);
  // The surrogate pair follows from 0x1F600 - 0x10000 = 0xF600. The upper ten bits, 0x3D, are
  // added to 0xD800 and the lower ten, 0x200, to 0xDC00.
  EXPECT_EQ(Utf8ToUtf16(kGrin), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(Utf8ToUtf32("aก" + kGrin), (std::u32string{U'a', 0x0E01, 0x1F600}));
  // EF BF BD is U+FFFD in UTF-8. Just the unpaired half is replaced; the ordinary letter beside it
  // must survive, so the decoder may not consume the next unit when it finds no partner.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'a'}), "\xEF\xBF\xBD" "a");   // lone high surrogate
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xDC00}), "a\xEF\xBF\xBD");      // lone low surrogate
  EXPECT_EQ(Utf8ToUtf32("a\xFF"), (std::u32string{U'a', 0xFFFD}));
  // Two kinds of value have no UTF-8 form, numbers above 0x10FFFF and surrogates, and each yields
  // its own replacement character.
  EXPECT_EQ(Utf32ToUtf8(std::u32string{0x110000, 0xD800, U'x'}), "\xEF\xBF\xBD\xEF\xBF\xBD" "x");
  EXPECT_EQ(CodePointToUtf8(0x0E01), "ก");
  EXPECT_EQ(CodePointCount("a" + kGrin + "ก"), 3u);
}

TEST(TextConversion, Validity) {
  struct Case {
    std::string text;
    bool valid;
  };
  // The valid rows include the highest code point, and the next one up, F4 90 80 80, must fail.
  // Overlong forms are rejected although their bits decode to a number, since a character has a
  // single legal encoding.
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"สวัสดี" + kGrin, true},
      {"\xF4\x8F\xBF\xBF", true},    // U+10FFFF
      {"\xC0\x80", false},           // overlong NUL
      {"\xE0\x80\xAF", false},       // overlong
      {"\xED\xA0\x80", false},       // surrogate
      {"\xF4\x90\x80\x80", false},   // above U+10FFFF
      {"\xE0\xB8", false},           // truncated
      {"\x80", false},               // stray continuation
      {"\xFE", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
  // A fault anywhere in a long text, around the blocks of plain ASCII the check passes at once.
  for (std::size_t at = 0; at < 40; ++at) {
    for (const char* fault : {"\x80", "\xE0\xB8", "\xC0\x80", "\xFE"}) {
      std::string text(40, 'a');
      // At offset 39 one "a" still follows the fault, so here the truncated sequence is broken by
      // a plain letter. The table above covers a sequence cut off by the end of the text.
      text.insert(at, fault);
      EXPECT_FALSE(IsValidUtf8(text)) << at;
      // A valid three-byte letter is tried at the same offsets, so a check that rejects whatever
      // is not ASCII, or loses its place after a multi-byte character, fails too.
      EXPECT_TRUE(IsValidUtf8(std::string(at, 'a') + "ก" + std::string(40 - at, 'a'))) << at;
    }
  }
  // Replacement follows the same counting as Utf16Length: the truncated E0 B8 becomes one U+FFFD,
  // while C0 AF becomes two.
  EXPECT_EQ(SanitizeUtf8("a\xE0\xB8" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(SanitizeUtf8("a\xC0\xAF"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_TRUE(IsValidUtf8(SanitizeUtf8("\xFF\xFE\xED\xA0\x80 ok")));
}

// ---- String helpers ----------------------------------------------------------------------------

TEST(TextTrim, WhiteSpaceAndCharacterSets) {
  EXPECT_EQ(Trim("  \t x y \r\n"), "x y");
  EXPECT_EQ(Trim("\xE3\x80\x80x\xC2\xA0"), "x");              // ideographic space, no-break space
  EXPECT_EQ(Trim("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");          // zero-width space is not white space
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimStart("  x  "), "x  ");
  EXPECT_EQ(TrimEnd("  x  "), "  x");
  // The second argument is a set of characters, not a prefix or suffix: either brace is taken from
  // either end, as often as it occurs. Text made up wholly of set characters therefore trims to
  // nothing.
  EXPECT_EQ(Trim("{key}", "{}"), "key");
  EXPECT_EQ(Trim("{{}}", "{}"), "");
  EXPECT_EQ(TrimStart("xxaxx", "x"), "axx");
  EXPECT_EQ(TrimEnd("xxaxx", "x"), "xxa");
  // The set is matched by whole characters. Its one member starts with byte E0, as the Thai letter
  // after it does, so trimming byte by byte would tear the first byte off that letter.
  EXPECT_EQ(Trim("ๆๆคำๆ", "ๆ"), "คำ");
  EXPECT_EQ(Trim(" x ", ""), "x");  // an empty set trims white space, as the original runtime
}

TEST(TextCompare, OrdinalAndIgnoreCase) {
  const auto ic = StringComparison::OrdinalIgnoreCase;
  EXPECT_TRUE(StartsWith("Hello", "He"));
  EXPECT_FALSE(StartsWith("Hello", "he"));
  EXPECT_TRUE(StartsWith("Hello", "hE", ic));
  EXPECT_TRUE(StartsWith("x", ""));
  EXPECT_TRUE(EndsWith("Hello", "LLO", ic));
  EXPECT_FALSE(EndsWith("lo", "hello", ic));
  // Ignoring case reaches beyond ASCII, so the accented capital matches its small form although
  // their bytes differ.
  EXPECT_TRUE(EndsWith("ÉCOLE", "école", ic));
  EXPECT_TRUE(Contains("สวัสดีครับ", "ดี"));
  EXPECT_FALSE(Contains("abc", "C"));
  EXPECT_TRUE(Contains("abc", "C", ic));
  // Case is compared one character to one character, so the sharp s equals itself and is not
  // expanded to "ss".
  EXPECT_TRUE(EqualsIgnoreCase("Straße", "STRAßE"));
  EXPECT_FALSE(EqualsIgnoreCase("abc", "abcd"));
  // Both bytes would decode to U+FFFD, so a comparison of decoded text would wrongly call these
  // strings equal.
  EXPECT_FALSE(EqualsIgnoreCase("a\xFF", "a\xFE"));  // ill-formed bytes compare by their bytes
}

TEST(TextSearch, IndexOfAndLastIndexOf) {
  EXPECT_EQ(IndexOf("hello", "l"), 2u);
  // The start offset is inclusive: the search from 3 finds the second "l" at 3 itself.
  EXPECT_EQ(IndexOf("hello", "l", 3), 3u);
  EXPECT_EQ(IndexOf("hello", "z"), std::string::npos);
  EXPECT_EQ(IndexOf("hello", "", 2), 2u);
  // An empty needle is found at the start offset, even at the very end. A start past the end
  // throws, which keeps a bad offset apart from a plain miss that returns npos.
  EXPECT_EQ(IndexOf("hello", "", 5), 5u);
  EXPECT_THROW((void)IndexOf("hello", "l", 6), std::out_of_range);
  EXPECT_EQ(IndexOf("xxÉcole", "école", 0, StringComparison::OrdinalIgnoreCase), 2u);
  EXPECT_EQ(IndexOf("aAbB", "b", 0, StringComparison::OrdinalIgnoreCase), 2u);
  EXPECT_EQ(LastIndexOf("hello", "l"), 3u);
  EXPECT_EQ(LastIndexOf("aAbB", "A", StringComparison::OrdinalIgnoreCase), 1u);
  EXPECT_EQ(LastIndexOf("abc", "z", StringComparison::OrdinalIgnoreCase), std::string::npos);
}

TEST(TextSplit, LikeRuntimeStringSplit) {
  using O = StringSplitOptions;
  struct Case {
    std::string text;
    std::string separator;
    StringSplitOptions options;
    Parts expected;
  };
  // Pieces are trimmed before empty ones are dropped. " a , b ,  " splits into three, the last of
  // which becomes empty: TrimEntries alone keeps it, and adding RemoveEmptyEntries removes it. A
  // separator at the end yields a final empty piece, so "a::b::" has three parts.
  const Case cases[] = {
      {"a,,b", ",", O::None, {"a", "", "b"}},
      {"a,,b", ",", O::RemoveEmptyEntries, {"a", "b"}},
      {"", ",", O::None, {""}},
      {"", ",", O::RemoveEmptyEntries, {}},
      {",", ",", O::None, {"", ""}},
      {" a , b ,  ", ",", O::TrimEntries, {"a", "b", ""}},
      {" a , b ,  ", ",", O::TrimEntries | O::RemoveEmptyEntries, {"a", "b"}},
      {"a::b::", "::", O::None, {"a", "b", ""}},
      {"a:b", "", O::None, {"a:b"}},
      {"กๆขๆค", "ๆ", O::None, {"ก", "ข", "ค"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Split(c.text, std::string_view(c.separator), c.options), c.expected) << c.text << " by " << c.separator;
  }
  EXPECT_EQ(Split("a-b", '-'), (Parts{"a", "b"}));
  // A byte from 0x80 up is not a character in UTF-8. As a separator it would cut multi-byte
  // letters apart, so it is refused.
  EXPECT_THROW((void)Split("a", '\xE0'), std::invalid_argument);
  EXPECT_EQ(SplitAny("a;b,c", ";,"), (Parts{"a", "b", "c"}));
  EXPECT_EQ(SplitAny("a b\tc\xE3\x80\x80" "d", ""), (Parts{"a", "b", "c", "d"}));
  // The separator shares its first two bytes, E0 B8, with both neighbours. The split works just
  // when the set is compared by whole characters.
  EXPECT_EQ(SplitAny("กขค", "ข"), (Parts{"ก", "ค"}));
}

TEST(TextJoin, Parts) {
  EXPECT_EQ(Join(",", std::vector<std::string>{"a", "b", "c"}), "a,b,c");
  EXPECT_EQ(Join(",", std::vector<std::string>{}), "");
  EXPECT_EQ(Join(", ", {"x"}), "x");
  // An empty part still gets its separators on both sides, so joining keeps the number of parts
  // visible.
  EXPECT_EQ(Join("/|", {"a", "", "b"}), "a/|/|b");
}

TEST(TextCase, InvariantAndAscii) {
  EXPECT_EQ(ToLower("ÀBC Straße"), "àbc straße");
  EXPECT_EQ(ToUpper("àbc straße"), "ÀBC STRAßE");  // simple mapping: ß stays one character
  EXPECT_EQ(ToLower("สวัสดี"), "สวัสดี");
  // The Ascii variants change A to Z and leave the accented capital as it is, where ToLower above
  // maps it as well.
  EXPECT_EQ(ToLowerAscii("ÀBC"), "Àbc");
  EXPECT_EQ(ToUpperAscii("àbc"), "àBC");
  EXPECT_EQ(ToLower("A\xFF" "B"), "a\xFF" "b");  // ill-formed bytes pass through
  EXPECT_EQ(ToUpper(U'a'), U'A');
  EXPECT_EQ(ToLower(U'\u0130'), U'i');
}

TEST(TextReplace, AllOccurrences) {
  EXPECT_EQ(Replace("aaa", "a", "bb"), "bbbbbb");
  EXPECT_EQ(Replace("a.b.c", ".", ""), "abc");
  EXPECT_EQ(Replace("ครับครับ", "ครับ", "ค่ะ"), "ค่ะค่ะ");
  // The search goes on after the matched text and does not look at what was written: "aaaa" is two
  // matches of "aa", each giving "a". Rescanning the output would shrink it to a single "a".
  EXPECT_EQ(Replace("aaaa", "aa", "a"), "aa");
  EXPECT_THROW((void)Replace("abc", "", "x"), std::invalid_argument);
}

TEST(TextBlank, NullOrEmptyAndWhiteSpace) {
  EXPECT_TRUE(IsNullOrEmpty(""));
  EXPECT_FALSE(IsNullOrEmpty(" "));
  // A missing optional counts as empty and as blank, so callers can pass an optional without
  // testing it first.
  EXPECT_TRUE(IsNullOrEmpty(std::optional<std::string>{}));
  EXPECT_TRUE(IsNullOrWhiteSpace(" \t\r\n"));
  EXPECT_TRUE(IsNullOrWhiteSpace("\xE3\x80\x80"));
  EXPECT_FALSE(IsNullOrWhiteSpace(" a"));
  EXPECT_TRUE(IsNullOrWhiteSpace(std::optional<std::string>{}));
  EXPECT_FALSE(IsNullOrWhiteSpace(std::optional<std::string>{"x"}));
  EXPECT_TRUE(IsWhiteSpace(U'\u2028'));
  EXPECT_FALSE(IsWhiteSpace(U'\u200B'));
}

TEST(TextWordCharacter, LettersMarksDigitsAndConnectors) {
  struct Case {
    char32_t c;
    bool word;
    const char* what;
  };
  // Accepted are letters, nonspacing marks, decimal digits and connector punctuation. Marks matter
  // for Thai, where a word would otherwise break at its vowels and tones. The false rows include
  // close neighbours of accepted kinds, such as spacing marks and non-decimal numbers.
  const Case cases[] = {
      {U'a', true, "Latin small letter"},       {U'Z', true, "Latin capital letter"},
      {U'\u01C5', true, "title-case letter"},   {U'\u02B0', true, "modifier letter"},
      {U'\u0E01', true, "Thai consonant (Lo)"}, {U'\u0E33', true, "Thai sara am (Lo)"},
      {U'\u0E31', true, "Thai mai han-akat (Mn)"}, {U'\u0E48', true, "Thai tone mark (Mn)"},
      {U'\u0301', true, "combining acute (Mn)"}, {U'7', true, "ASCII digit"},
      {U'\u0E59', true, "Thai digit nine (Nd)"}, {U'_', true, "low line (Pc)"},
      {U'\u203F', true, "undertie (Pc)"},        {U' ', false, "space"},
      {U'.', false, "full stop"},                {U'-', false, "hyphen"},
      {U'!', false, "exclamation mark"},         {U'\u0E4F', false, "Thai fongman (Po)"},
      {U'\u0903', false, "spacing mark (Mc)"},   {U'\u20DD', false, "enclosing mark (Me)"},
      {U'\u00B2', false, "superscript two (No)"}, {U'\u2160', false, "Roman numeral (Nl)"},
      {U'\U0001F600', false, "emoji"},           {U'\u200B', false, "zero-width space (Cf)"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWordCharacter(c.c), c.word) << c.what;
}

TEST(TextWordCharacter, AgreesWithTheRegexWordClass) {
  // The masking copy and the patterns must agree on what a word character is.
  const Regex word("^\\w$");
  // Both ends of each range are tested. The four cover Latin from the space upward, combining
  // marks, Thai and general punctuation, where word and non-word characters lie close together.
  const std::pair<char32_t, char32_t> ranges[] = {{0x20, 0x24F}, {0x300, 0x36F}, {0x0E00, 0x0E7F}, {0x2000, 0x206F}};
  for (const auto& [first, last] : ranges) {
    for (char32_t c = first; c <= last; ++c) {
      // The pattern is anchored at both ends, so a match means that this one character is in the
      // class. The code point is printed in hex because many of these have no visible shape.
      EXPECT_EQ(IsWordCharacter(c), word.IsMatch(CodePointToUtf8(c))) << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

TEST(TextPad, ByUtf16Width) {
  EXPECT_EQ(PadLeft("7", 3, U'0'), "007");
  EXPECT_EQ(PadLeft("ก", 3), "  ก");
  // The emoji already fills two of the three units, so one dot is added. Counting code points
  // would add two, and counting bytes none.
  EXPECT_EQ(PadRight(kGrin, 3, U'.'), kGrin + ".");
  EXPECT_EQ(PadLeft("1234", 2, U'0'), "1234");
  // The fill must be one UTF-16 unit. A two-unit emoji is refused even here, where one copy would
  // fill the two missing units exactly.
  EXPECT_THROW((void)PadLeft("x", 3, U'\U0001F600'), std::invalid_argument);
}

// ---- Number parsing ------------------------------------------------------------------------------

TEST(TextParseInteger, Int32Table) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // Blanks are allowed around the number but not after the sign, and only ASCII digits count.
  // Grouping commas fail here, though the floating-point parsers take them. Syntax errors and
  // values out of range give the same empty result.
  const Case cases[] = {
      {"0", 0},          {"42", 42},          {"-42", -42},       {"+7", 7},
      {"  12  ", 12},    {"\t-3\n", -3},      {"007", 7},         {"-0", 0},
      {"2147483647", 2147483647},             {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"", {}},          {" ", {}},           {"+", {}},          {"-", {}},
      {"1 2", {}},       {"12a", {}},         {"1.0", {}},        {"1,000", {}},
      {"0x10", {}},      {"++1", {}},         {"- 1", {}},        {"1-", {}},
      {"\xEF\xBC\x91", {}},                   // fullwidth digit one
      {"\xE0\xB9\x95", {}},                   // Thai digit five
      {"\xC2\xA0" "1", {}},                   // a no-break space is not a blank here
      {"2147483648", {}},                     {"-2147483649", {}},
      {"99999999999999999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(TryParseInt32(c.text), c.expected) << "'" << c.text << "'";
}

TEST(TextParseInteger, Int64BoundsAndErrorKinds) {
  EXPECT_EQ(TryParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(TryParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  // One above the maximum and one below the minimum must fail. The two limits differ by one in
  // magnitude, so the sign has to be known when the range is checked.
  EXPECT_EQ(TryParseInt64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(TryParseInt64("-9223372036854775809"), std::nullopt);
  EXPECT_EQ(TryParseInt64(" 2147483648 "), 2147483648LL);

  EXPECT_EQ(ParseInt32(" -17 "), -17);
  EXPECT_EQ(ParseInt64("1700000000000"), 1700000000000LL);
  EXPECT_THROW((void)ParseInt32("2147483648"), lv::OverflowError);
  EXPECT_THROW((void)ParseInt32("abc"), lv::FormatError);
  // The digits alone already exceed the 32-bit range, so the parser has to read to the end of the
  // text before it may report an overflow.
  EXPECT_THROW((void)ParseInt32("99999999999x"), lv::FormatError);  // junk is reported before overflow
}

TEST(TextParseFloating, DoubleTable) {
  struct Case {
    std::string text;
    std::optional<double> expected;
  };
  // Commas are skipped once a digit has been seen, so "1," is 1 but ",5" fails. An exponent mark
  // needs digits after it. A value too small to hold becomes zero, and a zero mantissa stays zero
  // whatever its exponent.
  const Case cases[] = {
      {"1.5", 1.5},         {"-0.25", -0.25},     {".5", 0.5},        {"5.", 5.0},
      {"1e3", 1000.0},      {"1E-2", 0.01},       {"+1.0e+2", 100.0}, {" 3.25 ", 3.25},
      {"1,234.5", 1234.5},  {"1,", 1.0},          {"0.1", 0.1},       {"007.5", 7.5},
      {"1e308", 1e308},     {"1e-400", 0.0},      {"0e999999", 0.0},
      {"", {}},             {".", {}},            {"e5", {}},         {"1e", {}},
      {"1e+", {}},          {"1.2.3", {}},        {",5", {}},         {"1 .5", {}},
      {"0x1p3", {}},        {"inf", {}},
      {"1,5e", {}},         {"- 1", {}},
  };
  // The comparison is exact, with no tolerance, so 0.1 must parse to the same double as the
  // literal in the table.
  for (const auto& c : cases) EXPECT_EQ(TryParseDouble(c.text), c.expected) << "'" << c.text << "'";
}

TEST(TextParseFloating, FloatRangeAndSpecialValues) {
  EXPECT_EQ(TryParseFloat("0.1"), 0.1f);
  EXPECT_EQ(TryParseFloat("3.4028235e38"), std::numeric_limits<float>::max());
  EXPECT_EQ(TryParseFloat("3.5e38"), std::numeric_limits<float>::infinity());  // too large: infinity
  EXPECT_EQ(TryParseFloat("1e-50"), 0.0f);           // too small: zero
  const auto negativeZero = TryParseFloat("-0");
  ASSERT_TRUE(negativeZero);
  // Negative zero compares equal to zero, so the sign bit is the way to see that the minus was
  // kept. NaN below has a like problem: it is unequal to itself and needs isnan.
  EXPECT_TRUE(std::signbit(*negativeZero));
  EXPECT_EQ(TryParseFloat("Infinity"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(TryParseFloat(" -Infinity "), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(TryParseDouble("+Infinity"), std::numeric_limits<double>::infinity());
  const auto nan = TryParseFloat("NaN");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));

  EXPECT_FLOAT_EQ(ParseFloat("2.5"), 2.5f);
  EXPECT_DOUBLE_EQ(ParseDouble("-1e-3"), -0.001);
  EXPECT_THROW((void)ParseDouble("x1"), lv::FormatError);
}

// Letter case and surrounding blanks do not matter, but the words "true" and "false" are the whole
// vocabulary: numbers and "yes" are failures, not false.
TEST(TextParseBool, RuntimeRules) {
  EXPECT_EQ(TryParseBool("true"), true);
  EXPECT_EQ(TryParseBool("False"), false);
  EXPECT_EQ(TryParseBool("  TRUE \t"), true);
  EXPECT_EQ(TryParseBool("yes"), std::nullopt);
  EXPECT_EQ(TryParseBool("1"), std::nullopt);
  EXPECT_EQ(TryParseBool(""), std::nullopt);
  EXPECT_TRUE(ParseBool("tRuE"));
  EXPECT_THROW((void)ParseBool("truth"), lv::FormatError);
}

}  // namespace
}  // namespace lv
