/*
 * Checks how an item id such as "cht10001_ff0000_" is split into master, colour and pattern, and
 * how gender and subtype are derived from its leading characters. The enum and code-table tests
 * fix the numbers, names and codes that a parsed subtype rests on. TryParse and Parse are lenient,
 * and ToString then writes both separators even if the text had none. The canonical check accepts
 * a text only in its exact full form and otherwise tells which part is wrong.
 */
#include "data/item_id.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/errors.hpp"
#include "core/enum_utils.hpp"
#include "core/operation_errors.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {
namespace {

using lv::engine::Color;
using lv::engine::Color32;

TEST(ItemEnums, NumbersAndNames) {
  EXPECT_EQ(static_cast<int>(ItemSubtype::eyewhite), 7);
  EXPECT_EQ(static_cast<int>(ItemSubtype::spirit), 29);
  EXPECT_EQ(static_cast<int>(ItemSubtype::unknown), 51);
  EXPECT_EQ(static_cast<int>(ItemSubtype::fontColor), 57);
  EXPECT_EQ(static_cast<int>(ItemTier::Unknown), -1);
  EXPECT_EQ(static_cast<int>(ItemType::profile), 11);
  EXPECT_EQ(static_cast<int>(ItemCategory::etc), 6);

  // The subtype is described in two parts: every member from 0 to 57 has its name.
  int described = 0;
  // Goes from number to name and back, so a value without a name, or with another member's name,
  // fails. ASSERT stops before a null name reaches EnumFromName.
  for (int v = 0; v <= 57; ++v) {
    const char* name = EnumName(static_cast<ItemSubtype>(v));
    ASSERT_NE(name, nullptr) << v;
    EXPECT_EQ(EnumFromName<ItemSubtype>(name, false), static_cast<ItemSubtype>(v));
    ++described;
  }
  EXPECT_EQ(described, 58);
  EXPECT_STREQ(EnumName(ItemSubtype::toolR), "toolR");
  EXPECT_STREQ(EnumName(ItemSubtype::barColor), "barColor");
  EXPECT_EQ(EnumName(static_cast<ItemSubtype>(58)), nullptr);
  EXPECT_STREQ(EnumName(Gender::female), "female");
  EXPECT_STREQ(EnumName(ItemTier::Ancient), "Ancient");
  EXPECT_STREQ(EnumName(ItemType::outdoor), "outdoor");
  EXPECT_STREQ(EnumName(ItemCategory::furniture), "furniture");
}

// Several codes may share a subtype, as sbd and csh do for upper, but a code stands once: insert
// returns false for a repeat. The lookup is exact, so "SHD" and the two-letter "sh" both give
// unknown.
TEST(ItemEnums, CodeTable) {
  std::set<std::string_view> codes;
  for (const auto& [code, subtype] : ItemSubtypeCodes) {
    EXPECT_TRUE(codes.insert(code).second) << "code twice: " << code;
    EXPECT_EQ(code.size(), 3u);
    EXPECT_EQ(ItemSubtypeFromCode(code), subtype);
    // No code gives eyewhite, all, eyesclose or the profile values.
    EXPECT_NE(subtype, ItemSubtype::eyewhite);
    EXPECT_NE(subtype, ItemSubtype::all);
    EXPECT_NE(subtype, ItemSubtype::eyesclose);
    EXPECT_LT(static_cast<int>(subtype), 49);
  }
  EXPECT_EQ(codes.size(), 51u);

  const std::vector<std::pair<std::string_view, ItemSubtype>> cases = {
      {"sbd", ItemSubtype::upper},    {"csh", ItemSubtype::upper},  {"slw", ItemSubtype::lower},
      {"clw", ItemSubtype::lower},    {"fii", ItemSubtype::interactive}, {"foi", ItemSubtype::interactive},
      {"fob", ItemSubtype::background}, {"eis", ItemSubtype::special}, {"SHD", ItemSubtype::unknown},
      {"xyz", ItemSubtype::unknown},  {"", ItemSubtype::unknown},   {"sh", ItemSubtype::unknown},
  };
  for (const auto& [code, subtype] : cases) EXPECT_EQ(ItemSubtypeFromCode(code), subtype) << code;
}

// The text is cut at "_" and pieces after the third are dropped, so "fob00001_a_b_c" keeps a and
// b. Gender comes from the fourth character, 1 for male and 2 for female, with other characters
// giving all; the subtype comes from the first three.
TEST(ItemId, ParsesTheParts) {
  struct Case {
    const char* raw;
    const char* master;
    // nullopt means that the separator was absent, "" that it was there with nothing after it.
    // ToString writes both alike, so "fiw00001" and "fiw00001__" end as the same text.
    std::optional<std::string> color;
    std::optional<std::string> pattern;
    Gender gender;
    ItemSubtype subtype;
    bool hasColor;
    bool hasPattern;
    const char* text;
  };
  // HasColor needs six characters: five and seven give false, though ColorId keeps them. In "_ab2"
  // the master is empty and the gender still female, so the digit is read from the raw text and
  // not from the master.
  const std::vector<Case> cases = {
      {"fob00001__", "fob00001", "", "", Gender::all, ItemSubtype::background, false, false, "fob00001__"},
      {"fiw00001", "fiw00001", std::nullopt, std::nullopt, Gender::all, ItemSubtype::wallpaper, false, false,
       "fiw00001__"},
      {"cht10001_ff0000_", "cht10001", "ff0000", "", Gender::male, ItemSubtype::hat, true, false,
       "cht10001_ff0000_"},
      {"csh20001_ff000_", "csh20001", "ff000", "", Gender::female, ItemSubtype::upper, false, false,
       "csh20001_ff000_"},
      {"csh20001_ff00001_p1", "csh20001", "ff00001", "p1", Gender::female, ItemSubtype::upper, false, true,
       "csh20001_ff00001_p1"},
      {"cht10001_ff0000", "cht10001", "ff0000", std::nullopt, Gender::male, ItemSubtype::hat, true, false,
       "cht10001_ff0000_"},
      {"ahr30001__", "ahr30001", "", "", Gender::all, ItemSubtype::hair, false, false, "ahr30001__"},
      {"ahr90001__", "ahr90001", "", "", Gender::all, ItemSubtype::hair, false, false, "ahr90001__"},
      {"ahrx0001__", "ahrx0001", "", "", Gender::all, ItemSubtype::hair, false, false, "ahrx0001__"},
      {"ahr/0001__", "ahr/0001", "", "", Gender::all, ItemSubtype::hair, false, false, "ahr/0001__"},
      {"xyz10001__", "xyz10001", "", "", Gender::male, ItemSubtype::unknown, false, false, "xyz10001__"},
      {"abcd", "abcd", std::nullopt, std::nullopt, Gender::all, ItemSubtype::unknown, false, false, "abcd__"},
      {"fob00001_a_b_c", "fob00001", "a", "b", Gender::all, ItemSubtype::background, false, true, "fob00001_a_b"},
      {"_ab2", "", "ab2", std::nullopt, Gender::female, ItemSubtype::unknown, false, false, "_ab2_"},
  };
  for (const Case& c : cases) {
    ItemId id;
    ASSERT_TRUE(ItemId::TryParse(c.raw, id)) << c.raw;
    EXPECT_TRUE(id.IsValid);
    EXPECT_EQ(id.RawId, c.raw);
    EXPECT_EQ(id.MasterId, c.master) << c.raw;
    EXPECT_EQ(id.ColorId, c.color) << c.raw;
    EXPECT_EQ(id.PatternId, c.pattern) << c.raw;
    EXPECT_EQ(id.Gender, c.gender) << c.raw;
    EXPECT_EQ(id.Subtype, c.subtype) << c.raw;
    EXPECT_EQ(id.HasColor(), c.hasColor) << c.raw;
    EXPECT_EQ(id.HasPattern(), c.hasPattern) << c.raw;
    EXPECT_EQ(id.ToString(), c.text) << c.raw;
  }
}

// Four characters are the least that parses. The two Thai letters take six bytes in UTF-8, so a
// count of bytes would let them through.
TEST(ItemId, ShortAndEmptyTextsDoNotParse) {
  for (const char* raw : {"", "a", "ab", "abc", "ไท"}) {
    ItemId id;
    // Filled beforehand to show that a failed parse clears old fields, though it still records the
    // raw text.
    id.MasterId = "stale";
    EXPECT_FALSE(ItemId::TryParse(raw, id)) << raw;
    EXPECT_FALSE(id.IsValid);
    EXPECT_EQ(id.RawId, raw);
    EXPECT_EQ(id.MasterId, "");  // always a new id
  }
  EXPECT_THROW(ItemId::Parse(""), lv::FormatError);
  try {
    ItemId::Parse("ab");
    FAIL();
  } catch (const lv::FormatError& error) {
    EXPECT_STREQ(error.what(), "Error to parse ab as ItemId");
  }
  EXPECT_EQ(ItemId::Parse("shd10001__").MasterId, "shd10001");

  EXPECT_EQ(ItemId::ExtractGender(""), Gender::all);
  EXPECT_EQ(ItemId::ExtractGender("shd"), Gender::all);
  EXPECT_EQ(ItemId::ExtractGender("shd2"), Gender::female);
  EXPECT_EQ(ItemId::ExtractGender("ไทย2"), Gender::female);  // characters, not bytes
  EXPECT_EQ(ItemId::ExtractSubype("sh"), ItemSubtype::unknown);
  EXPECT_EQ(ItemId::ExtractSubype("shd"), ItemSubtype::head);
}

// An id is empty when all five digits after the code are zero. "shd10000" is not, even though only
// its gender digit is set.
TEST(ItemId, EmptyItems) {
  EXPECT_TRUE(ItemId::Parse("shd00000__").IsEmpty());
  EXPECT_TRUE(ItemId::Parse("shd00000").IsEmpty());
  EXPECT_FALSE(ItemId::Parse("shd00001__").IsEmpty());
  EXPECT_FALSE(ItemId::Parse("shd10000__").IsEmpty());
  // Seven characters are enough for Parse but not for IsEmpty, which throws instead of answering
  // false.
  try {
    (void)ItemId::Parse("shd0000").IsEmpty();
    FAIL();
  } catch (const InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "Item id is invalid");
  }
  EXPECT_THROW((void)ItemId().IsEmpty(), InvalidOperationError);
}

// Color() gives clear for a part that is missing, not six characters long or not hexadecimal,
// while ColorCode() just puts "#" before whatever is there.
TEST(ItemId, ColourReadAndWrite) {
  ItemId id = ItemId::Parse("cht10001_ff0000_");
  EXPECT_EQ(id.ColorCode(), "#ff0000");
  EXPECT_EQ(id.Color(), Color::red());
  EXPECT_EQ(ItemId::Parse("cht10001_zzzzzz_").Color(), Color::clear());
  EXPECT_EQ(ItemId::Parse("cht10001_ff000_").Color(), Color::clear());
  EXPECT_EQ(ItemId::Parse("cht10001_ff00000_").Color(), Color::clear());
  EXPECT_EQ(ItemId::Parse("cht10001__").Color(), Color::clear());
  EXPECT_EQ(ItemId::Parse("cht10001").ColorCode(), "#");

  // Channels are clamped and rounded to bytes: 0.5 * 255 = 127.5 becomes 128, hex 80, and 1.5 ends
  // as FF. The text has no room for alpha, so 0.2 is lost.
  id.SetColor(Color(0, 0.5f, 1.5f, 0.2f));
  EXPECT_EQ(id.ColorId, "0080FF");
  EXPECT_EQ(id.ToString(), "cht10001_0080FF_");
  EXPECT_EQ(Color32(id.Color()), Color32(0, 128, 255, 255));  // alpha dropped: opaque again

  ItemId bare = ItemId::Parse("fiw00001");
  bare.SetColor(Color::blue());
  EXPECT_TRUE(bare.HasColor());
  EXPECT_EQ(bare.ToString(), "fiw00001_0000FF_");
}

}  // namespace
}  // namespace Lumaville

namespace Lumaville::test {
namespace {

// Stricter than TryParse: three lower-case letters and five digits, two separators, a colour that
// is empty or six hex digits in either case, and a pattern without "_".
TEST(ItemId, CanonicalGrammar) {
  using E = ItemId::CanonicalError;
  struct Case {
    std::string text;
    E error;
  };
  // A third "_" counts as part of the pattern, so "fob00001__a_b" is BadPattern and not a
  // separator error. The literal is split after \xa9 to end the hex escape, which would otherwise
  // take the following zeros as more digits.
  const std::vector<Case> cases = {
      {"fob00001__", E::None},
      {"cht10001_ff0000_", E::None},
      {"cht10001_FF00aa_", E::None},
      {"cht10001_ff0000_stripe", E::None},
      {"shd00001__dots", E::None},
      {"xyz90001__", E::None},  // an unknown code and digit are still well formed
      {"", E::Empty},
      {"fob00001", E::MissingSeparator},
      {"fob00001_", E::MissingSeparator},
      {"cht10001_ff0000", E::MissingSeparator},
      {"fob0001__", E::BadMasterId},
      {"fob000001__", E::BadMasterId},
      {"FOB00001__", E::BadMasterId},
      {"fo100001__", E::BadMasterId},
      {"fob0000a__", E::BadMasterId},
      {"_fob00001_", E::BadMasterId},
      {"fo\xc3\xa9" "00001__", E::BadMasterId},
      {"cht10001_ff000_", E::BadColor},
      {"cht10001_ff00000_", E::BadColor},
      {"cht10001_gg0000_", E::BadColor},
      {"fob00001___", E::BadPattern},
      {"fob00001__a_b", E::BadPattern},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ItemId::CheckCanonical(c.text), c.error);
    EXPECT_EQ(ItemId::IsCanonical(c.text), c.error == E::None);
    E reason = E::Empty;
    const std::optional<ItemId> parsed = ItemId::TryParseCanonical(c.text, &reason);
    EXPECT_EQ(reason, c.error);
    EXPECT_EQ(parsed.has_value(), c.error == E::None);
    if (parsed) {
      EXPECT_TRUE(parsed->IsValid);
      // A canonical text prints back unchanged, the letter case of its colour included.
      EXPECT_EQ(parsed->ToString(), c.text);
    }
  }
}

}  // namespace
}  // namespace Lumaville::test
