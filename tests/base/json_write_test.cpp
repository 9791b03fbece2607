// Writing records: number forms, non-finite values, enums, omitted defaults (including nested
// defaults that differ from the member type's own), text layout and round trips.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "json_test_records.hpp"

namespace lv::json {
namespace {

using fixtures::Catalog;
using fixtures::eRarity;
using fixtures::Gender;
using fixtures::ItemData;
using fixtures::Price;
using fixtures::WeaponData;

// The price default of 5 gem differs from Price's own 0 gold. Omitting defaults must therefore
// compare a nested member with what this record starts with, or reading would restore another
// price.
struct Holder {
  Price price{5, "gem"};
  std::optional<Price> bonus;
  std::vector<Gender> genders;
  boost::json::value extra;
  float ratio = 0.5f;
  bool operator==(const Holder&) const = default;
};
LV_JSON_STRUCT(Holder, (), (price, bonus, genders, extra, ratio))

// A wire shape whose optional members stand between required ones and are left out when absent.
struct Award {
  std::string id;
  Omittable<Price> bonus;
  // Stands beside the Omittable members for contrast: when empty, it is written as null instead of
  // being left out.
  std::optional<Price> plain;
  Omittable<std::int32_t> count;
  std::int64_t total = 0;
};
LV_JSON_STRUCT(Award, (), (id, bonus, plain, count, total))

TEST(JsonWrite, NumbersTakeTheirShortestFormAndNonFiniteIsNull) {
  const float fnan = std::numeric_limits<float>::quiet_NaN();
  const float finf = std::numeric_limits<float>::infinity();
  const double dnan = std::numeric_limits<double>::quiet_NaN();
  const double dinf = std::numeric_limits<double>::infinity();
  // Floating values keep a decimal point or an exponent, so 1.0f gives "1.0", while integers have
  // neither. The float rows need a float's own shortest form: 0.1f widened to double first would
  // give 0.10000000149011612 instead of 0.1.
  const std::pair<std::string, std::string> cases[] = {
      {WriteText(0.1f), "0.1"},
      {WriteText(1.0f), "1.0"},
      {WriteText(-0.0f), "-0.0"},
      {WriteText(16777216.0f), "16777216.0"},
      {WriteText(std::numeric_limits<float>::max()), "3.4028235e+38"},
      {WriteText(std::numeric_limits<float>::denorm_min()), "1e-45"},
      {WriteText(fnan), "null"},
      {WriteText(finf), "null"},
      {WriteText(-finf), "null"},
      {WriteText(0.1 + 0.2), "0.30000000000000004"},
      {WriteText(1e21), "1e+21"},
      {WriteText(123456789.0), "123456789.0"},
      {WriteText(5e-324), "5e-324"},
      {WriteText(dnan), "null"},
      {WriteText(-dinf), "null"},
      {WriteText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {WriteText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {WriteText(std::uint8_t{255}), "255"},
      {WriteText(std::int8_t{-5}), "-5"},
      {WriteText(true), "true"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
  // Non-finite values are null in the value too, so no writer can emit NaN or Infinity.
  EXPECT_TRUE(Write(fnan).is_null());
  // Double infinity takes a separate overload or instantiation from float NaN, so each type is
  // checked once.
  EXPECT_TRUE(Write(dinf).is_null());
}

TEST(JsonWrite, FloatsAndDoublesSurviveTheTextExactly) {
  // The fixed seed draws the same bit patterns on each run, so a failure can be repeated. Random
  // bits reach subnormals and extreme exponents that evenly spread numbers would hardly touch.
  std::mt19937_64 rng(20240131);
  int checked = 0;
  for (int i = 0; i < 20000; ++i) {
    const auto fbits = static_cast<std::uint32_t>(rng());
    const float f = std::bit_cast<float>(fbits);
    // NaN and infinity are written as null and cannot come back, so these patterns are skipped.
    if (std::isfinite(f)) {
      const float back = Parse<float>(WriteText(f));
      // Comparing bits instead of values also catches a lost sign on zero, since -0.0 == 0.0 is
      // true.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back), fbits) << WriteText(f);
      ++checked;
    }
    const std::uint64_t dbits = rng();
    const double d = std::bit_cast<double>(dbits);
    if (std::isfinite(d)) {
      const double back = Parse<double>(WriteText(d));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back), dbits) << WriteText(d);
      ++checked;
    }
  }
  // About 1 in 256 float patterns and 1 in 2048 double patterns are non-finite, so some 39,900 of
  // the 40,000 are checked. The bound catches a loop that skips too much.
  EXPECT_GT(checked, 30000);
}

TEST(JsonWrite, EnumsAsNumbersUnlessNamed) {
  ItemData item;
  item.rarity = eRarity::Legendary;
  EXPECT_NE(WriteText(item).find(R"("rarity":10)"), std::string::npos);

  Holder h;
  // Gender has no name for 7, so the array mixes names with a plain number instead of failing.
  h.genders = {Gender::Female, Gender::Male, static_cast<Gender>(7)};
  EXPECT_NE(WriteText(h).find(R"("genders":["Female","Male",7])"), std::string::npos);

  WriteOptions names;
  names.enumNames = true;
  EXPECT_NE(WriteText(item, names).find(R"("rarity":"Legendary")"), std::string::npos);
  // Even with enumNames set, a value without a name falls back to its number, sign included.
  item.rarity = static_cast<eRarity>(-4);
  EXPECT_NE(WriteText(item, names).find(R"("rarity":-4)"), std::string::npos);

  // Enum keys are always names, numbers as text for values without one.
  Catalog c;
  // The std::map sorts by enum value, so Rare (1) comes before 42 whatever the order here.
  c.dropRates = {{eRarity::Rare, 1}, {static_cast<eRarity>(42), 2}};
  c.greetings.Set(Gender::Female, "hi");
  EXPECT_EQ(WriteText(c), R"({"version":1,"items":[],"dropRates":{"Rare":1,"42":2},"greetings":{"Female":"hi"}})");
}

TEST(JsonWrite, DefaultSettingsApplyUnlessOptionsAreGiven) {
  ItemData item;
  item.rarity = eRarity::Rare;
  // The default settings are shared by the whole process. Both texts are taken before Reset, and
  // the checks come after it, so the changed setting does not reach later tests.
  DefaultSettings::Instance().write.enumNames = true;
  const std::string withDefaults = WriteText(item);
  // Options passed in replace the defaults and are not merged with them, so enumNames is off here
  // although the shared setting has it on.
  const std::string plain = WriteText(item, WriteOptions{});
  DefaultSettings::Reset();
  EXPECT_NE(withDefaults.find(R"("rarity":"Rare")"), std::string::npos);
  EXPECT_NE(plain.find(R"("rarity":1)"), std::string::npos);
  EXPECT_NE(WriteText(item).find(R"("rarity":1)"), std::string::npos);
}

TEST(JsonWrite, OmitDefaultsLeavesOutWhatReadingRestores) {
  WriteOptions omit;
  omit.omitDefaults = true;
  Holder zeroPrice;
  zeroPrice.price.amount = 0;  // equals Price{}.amount, but not this member's default of 5
  Holder bonusAtDefault;
  // The member's default is no bonus, so a present one must be written. Its own members equal
  // Price's defaults and drop out, which leaves {"bonus":{}}.
  bonusAtDefault.bonus = Price{};
  Holder raw;
  raw.extra = boost::json::object{{"a", 1}};
  Holder nanRatio;
  // NaN is not equal to 0.5, so the member counts as changed and is written, as null.
  nanRatio.ratio = std::numeric_limits<float>::quiet_NaN();
  Holder gemsOnly;
  // "gold" is Price's own default but not this member's "gem". If it were left out, reading would
  // bring "gem" back.
  gemsOnly.price.currency = "gold";
  const std::pair<Holder, std::string> cases[] = {
      {Holder{}, "{}"},
      {zeroPrice, R"({"price":{"amount":0}})"},
      {gemsOnly, R"({"price":{"currency":"gold"}})"},
      {bonusAtDefault, R"({"bonus":{}})"},
      {raw, R"({"extra":{"a":1}})"},
      {nanRatio, R"({"ratio":null})"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(WriteText(value, omit), text);
    if (std::isnan(value.ratio)) continue;  // null reads back as the default
    // Reading what was left out must rebuild an equal record, which ties the omission rule to the
    // defaults the reader starts from.
    EXPECT_EQ(Parse<Holder>(WriteText(value, omit)), value) << text;
  }

  Catalog c;
  c.items.push_back(ItemData{.name = "a"});
  // Elements of a vector have no default from the enclosing record, so they are compared with
  // their type's own: "gold" is dropped and only the amount of 1 is written.
  c.items.push_back(ItemData{.id = 2, .prices = {Price{1, "gold"}}});
  EXPECT_EQ(WriteText(c, omit), R"({"items":[{"name":"a"},{"id":2,"prices":[{"amount":1}]}]})");
  EXPECT_EQ(Parse<Catalog>(WriteText(c, omit)), c);
}

TEST(JsonWrite, OptionalsAndDerivedRecords) {
  ItemData item;
  EXPECT_NE(WriteText(item).find(R"("stackLimit":null)"), std::string::npos);
  // Zero is a present value and must not be mistaken for an empty optional.
  item.stackLimit = 0;
  EXPECT_NE(WriteText(item).find(R"("stackLimit":0)"), std::string::npos);

  WeaponData w;
  w.id = 9;
  w.default_ = true;
  // Members of the base come first, in their own order, and default_ appears under its renamed
  // key.
  EXPECT_EQ(WriteText(w),
            R"({"id":9,"name":"","rarity":0,"weight":1.0,"prices":[],"stackLimit":null,"stats":{},"damage":5,)"
            R"("default":true})");
}

TEST(JsonWrite, AnOmittableMemberIsLeftOutWhenAbsentAndReadsBackAsWritten) {
  // Absent: left out where the plain optional is null; present: written in its place.
  const std::vector<std::pair<Award, std::string>> cases = {
      {Award{"a", {}, {}, {}, 3}, R"({"id":"a","plain":null,"total":3})"},
      {Award{"a", Price{2, "gem"}, {}, 0, 3},
       R"({"id":"a","bonus":{"amount":2,"currency":"gem"},"plain":null,"count":0,"total":3})"},
  };
  // Award has no equality operator, so the test compares presence and count directly, and the rest
  // by writing the read record again.
  for (const auto& [award, text] : cases) {
    EXPECT_EQ(WriteText(award), text);
    const Award read = Parse<Award>(text);
    EXPECT_EQ(read.bonus.has_value(), award.bonus.has_value());
    EXPECT_EQ(read.count, award.count);
    EXPECT_EQ(WriteText(read), text);
  }
  // Null reads as absent, as a plain optional reads it; a member of the wrong kind is refused.
  EXPECT_FALSE(Parse<Award>(R"({"bonus":null,"count":null})").count.has_value());
  EXPECT_THROW(Parse<Award>(R"({"count":"x"})"), JsonError);
  // Left out by the default-omitting writer too, and present equal to its default still written.
  WriteOptions omit;
  omit.omitDefaults = true;
  // The count of 0 is present and so differs from the absent default. The total of 0 equals its
  // default and is dropped, as is the empty plain optional.
  EXPECT_EQ(WriteText(Award{"a", {}, {}, 0, 0}, omit), R"({"id":"a","count":0})");
}

TEST(JsonWrite, IndentedLayout) {
  WriteOptions indented;
  indented.indented = true;
  Catalog c;
  c.items.push_back(ItemData{.id = 1, .prices = {Price{2, "gem"}}});
  c.greetings.Set(Gender::Male, "yo");
  // Each level adds two spaces and a colon is followed by one. Empty containers stay closed on
  // their line, as stats and dropRates show.
  EXPECT_EQ(WriteText(c, indented), R"({
  "version": 1,
  "items": [
    {
      "id": 1,
      "name": "",
      "rarity": 0,
      "weight": 1.0,
      "prices": [
        {
          "amount": 2,
          "currency": "gem"
        }
      ],
      "stackLimit": null,
      "stats": {}
    }
  ],
  "dropRates": {},
  "greetings": {
    "Male": "yo"
  }
})");
  EXPECT_EQ(Parse<Catalog>(WriteText(c, indented)), c);
}

TEST(JsonWrite, StringsAreEscapedAndAlwaysValidUtf8) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Each byte of an ill-formed sequence becomes its own U+FFFD, written EF BF BD: two for the
  // overlong form, three for the surrogate, four above the range. The slash and U+2028 pass
  // unescaped. The control row gives its length as 3 because the text would otherwise end at the
  // zero byte, and literals are split before "b" so that the hex escape does not take it in.
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"q\"b\\s/", R"("q\"b\\s/")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
      {"\xe0\xb8\xaa\xe0\xb8\xa7\xe2\x80\xa8\xf0\x9f\x98\x80", "\"\xe0\xb8\xaa\xe0\xb8\xa7\xe2\x80\xa8\xf0\x9f\x98\x80\""},
      {"a\xff" "b", "\"a\xef\xbf\xbd" "b\""},
      {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},          // overlong
      {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // surrogate
      {"\xe0\xb8", "\"\xef\xbf\xbd\xef\xbf\xbd\""},          // cut short
      {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    const std::string text = WriteText(c.in);
    EXPECT_EQ(text, c.out);
    // Whatever bytes went in, the text must be JSON that the parser accepts.
    EXPECT_NO_THROW((void)ParseValue(text)) << text;
  }
  // Well-formed text must return unchanged, including Thai, quotes, backslashes, a line break and
  // the DEL character.
  const std::string valid = "\xe0\xb8\xaa \"x\" \\ \n \x7f";
  EXPECT_EQ(Parse<std::string>(WriteText(valid)), valid);
}

TEST(JsonWrite, RoundTripKeepsValuesAndText) {
  Catalog c;
  c.version = 3;
  c.dropRates = {{eRarity::Common, 50}, {eRarity::Legendary, 1}};
  // Female goes in before Male and, below, zeta before alpha, against enum and alphabetical order.
  // A reader that reordered the entries would change the second text.
  c.greetings.Set(Gender::Female, "sawasdee");
  c.greetings.Set(Gender::Male, "hello");
  // 0.3f has no exact binary form, so equality after reading depends on the text holding enough
  // digits.
  ItemData item{.id = 11, .name = "\xe0\xb8\x94 Lantern", .rarity = eRarity::Epic, .weight = 0.3f};
  item.prices = {Price{10, "gold"}, Price{1, "gem"}};
  item.stackLimit = 99;
  item.stats.Set("zeta", 1);
  item.stats.Set("alpha", -2);
  // The default item checks that empty strings, empty lists and a null limit come back as they
  // were.
  c.items = {item, ItemData{}};
  const std::string text = WriteText(c);
  const Catalog back = Parse<Catalog>(text);
  EXPECT_EQ(back, c);
  // Equal records are not enough: writing the copy must also give the same text, byte for byte.
  EXPECT_EQ(WriteText(back), text);
}

}  // namespace
}  // namespace lv::json
