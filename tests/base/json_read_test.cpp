// Reading records: defaults kept for missing and null members, strict and lenient scalar rules,
// enums, nested error paths, derived records, renames and reading into existing values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "json_test_records.hpp"
#include "json_error_of.hpp"

namespace lv::json {
namespace {

using fixtures::Catalog;
using fixtures::eRarity;
using fixtures::Gender;
using fixtures::ItemData;
using fixtures::Price;
using fixtures::WeaponData;

// One member for each scalar kind. The defaults are all different and none is zero, false or
// empty, so a member that is wrongly reset or filled from its neighbour shows up in a comparison.
struct Scalars {
  bool flag = true;
  std::int8_t i8 = 8;
  std::uint8_t u8 = 9;
  std::int16_t i16 = 16;
  std::uint16_t u16 = 17;
  std::int32_t i32 = 32;
  std::uint32_t u32 = 33;
  std::int64_t i64 = 64;
  std::uint64_t u64 = 65;
  float f = 0.5f;
  double d = 0.25;
  std::string s = "keep";
  // Compares all twelve members, so a test that expects one change also proves that the other
  // eleven kept their defaults.
  bool operator==(const Scalars&) const = default;
};
LV_JSON_STRUCT(Scalars, (), (flag, i8, u8, i16, u16, i32, u32, i64, u64, f, d, s))

struct Outer {
  // Differs from Price{} in its currency, "gem" instead of "gold", which shows whether a read
  // starts from the member's own default or from a fresh Price.
  Price price{5, "gem"};
  std::optional<Price> bonus;
  std::vector<std::vector<std::int32_t>> grid;
  boost::json::value extra;
};
LV_JSON_STRUCT(Outer, (), (price, bonus, grid, extra))

TEST(JsonRead, MissingNullAndUnknownMembersKeepDefaults) {
  // Four ways to say nothing: no members, a null root, a null for each member, and names that do
  // not match. Member names are case-sensitive, so "Flag" and "S" count as unknown, and the "i8"
  // inside "nested" does not reach the outer record.
  const char* cases[] = {
      "{}",
      "null",
      R"({"flag":null,"i8":null,"u8":null,"i16":null,"u16":null,"i32":null,"u32":null,"i64":null,
          "u64":null,"f":null,"d":null,"s":null})",
      R"({"unknown":1,"Flag":false,"S":"case matters","nested":{"i8":1,"list":[1,{"s":"x"}]}})",
  };
  for (const char* text : cases) {
    EXPECT_EQ(Parse<Scalars>(text), Scalars{}) << text;
  }
}

TEST(JsonRead, AcceptedScalars) {
  struct Case {
    const char* text;
    // Turns a default Scalars into the expected record by setting just the members that the text
    // mentions.
    std::function<void(Scalars&)> expect;
  };
  const Case cases[] = {
      {R"({"flag":false})", [](Scalars& s) { s.flag = false; }},
      {R"({"i8":-128})", [](Scalars& s) { s.i8 = -128; }},
      {R"({"i8":127})", [](Scalars& s) { s.i8 = 127; }},
      {R"({"u8":255})", [](Scalars& s) { s.u8 = 255; }},
      {R"({"u8":3.0})", [](Scalars& s) { s.u8 = 3; }},
      {R"({"i16":-32768,"u16":65535})", [](Scalars& s) { s.i16 = -32768, s.u16 = 65535; }},
      {R"({"i32":1e3})", [](Scalars& s) { s.i32 = 1000; }},
      {R"({"i32":-2147483648,"u32":4294967295})", [](Scalars& s) { s.i32 = INT32_MIN, s.u32 = UINT32_MAX; }},
      {R"({"i64":-9223372036854775808})", [](Scalars& s) { s.i64 = INT64_MIN; }},
      {R"({"i64":9223372036854775807})", [](Scalars& s) { s.i64 = INT64_MAX; }},
      {R"({"i64":-9.223372036854775808e18})", [](Scalars& s) { s.i64 = INT64_MIN; }},
      {R"({"u64":18446744073709551615})", [](Scalars& s) { s.u64 = UINT64_MAX; }},
      {R"({"u64":1.8446744073709550e19})", [](Scalars& s) { s.u64 = 18446744073709549568ull; }},
      {R"({"i32":-0.0})", [](Scalars& s) { s.i32 = 0; }},
      {R"({"f":3})", [](Scalars& s) { s.f = 3.0f; }},
      {R"({"f":0.1})", [](Scalars& s) { s.f = 0.1f; }},
      {R"({"f":3.4028235e38})", [](Scalars& s) { s.f = FLT_MAX; }},
      {R"({"f":-1e-50})", [](Scalars& s) { s.f = -0.0f; }},
      {R"({"d":18446744073709551615})", [](Scalars& s) { s.d = 18446744073709551615.0; }},
      {R"({"d":-7})", [](Scalars& s) { s.d = -7.0; }},
      {R"({"s":""})", [](Scalars& s) { s.s = ""; }},
      {R"({"s":"\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35 \"q\" \\ \n"})",
       [](Scalars& s) { s.s = "\xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8\xb1\xe0\xb8\xaa\xe0\xb8\x94\xe0\xb8\xb5 \"q\" \\ \n"; }},
  };
  for (const Case& c : cases) {
    Scalars expected;
    c.expect(expected);
    EXPECT_EQ(Parse<Scalars>(c.text), expected) << c.text << " -> " << WriteText(Parse<Scalars>(c.text));
  }
}

TEST(JsonRead, RejectedScalarsNameTheMember) {
  struct Case {
    const char* text;
    const char* error;
  };
  // A value of the wrong JSON kind gets the short message, while a number of the wrong size also
  // gets the range and the value. 256.0 is whole, so it fails on the range of u8; 3.5 fails
  // earlier for not being whole. 1.8446744073709552e19 is exactly 2^64, one more than u64 holds.
  // -3.4028236e38 lies past the point where rounding would still give the largest finite float,
  // unlike the accepted 3.4028235e38.
  const Case cases[] = {
      {R"({"flag":1})", "flag: expected boolean"},
      {R"({"flag":"true"})", "flag: expected boolean"},
      {R"({"s":5})", "s: expected string"},
      {R"({"s":true})", "s: expected string"},
      {R"({"s":["a"]})", "s: expected string"},
      {R"({"i8":128})", "i8: expected integer in [-128, 127], got 128"},
      {R"({"i8":-129})", "i8: expected integer in [-128, 127], got -129"},
      {R"({"u8":-1})", "u8: expected integer in [0, 255], got -1"},
      {R"({"u8":256.0})", "u8: expected integer in [0, 255], got 256.0"},
      {R"({"u16":65536})", "u16: expected integer in [0, 65535], got 65536"},
      {R"({"i32":2147483648})", "i32: expected integer in [-2147483648, 2147483647], got 2147483648"},
      {R"({"u32":-1})", "u32: expected integer in [0, 4294967295], got -1"},
      {R"({"i64":9223372036854775808})",
       "i64: expected integer in [-9223372036854775808, 9223372036854775807], got 9223372036854775808"},
      {R"({"i64":9.3e18})", "i64: expected integer in [-9223372036854775808, 9223372036854775807], got 9.3e+18"},
      {R"({"u64":-1})", "u64: expected integer in [0, 18446744073709551615], got -1"},
      {R"({"u64":1.8446744073709552e19})", "u64: expected integer in [0, 18446744073709551615], got 18446744073709551616.0"},
      {R"({"i32":3.5})", "i32: expected integer, got 3.5"},
      {R"({"i32":"3"})", "i32: expected integer"},
      {R"({"i32":true})", "i32: expected integer"},
      {R"({"i32":{}})", "i32: expected integer"},
      {R"({"f":"1"})", "f: expected number"},
      {R"({"d":[1]})", "d: expected number"},
      {R"({"f":1e39})", "f: expected number in float range, got 1e+39"},
      {R"({"f":-3.4028236e38})", "f: expected number in float range, got -3.4028236e+38"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { (void)Parse<Scalars>(c.text); }), c.error) << c.text;
  }
}

TEST(JsonRead, EnumsByNameCaseInsensitiveNameOrNumber) {
  struct Case {
    // A raw JSON fragment, so a text case carries its own quotes: "1" in quotes tests a digit
    // string, a bare 1 a number.
    const char* json;
    eRarity expected;
  };
  // Digit strings may carry a sign, as "+2" and "-3" do. Numbers without an enumerator, such as 7,
  // are kept as they are and not refused.
  const Case cases[] = {
      {R"("Rare")", eRarity::Rare},       {R"("rare")", eRarity::Rare},
      {R"("LEGENDARY")", eRarity::Legendary}, {"1", eRarity::Rare},
      {R"("1")", eRarity::Rare},          {R"("+2")", eRarity::Epic},
      {"10", eRarity::Legendary},         {"1.0", eRarity::Rare},
      {"7", static_cast<eRarity>(7)},     {R"("-3")", static_cast<eRarity>(-3)},
      {"-2147483648", static_cast<eRarity>(INT32_MIN)},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"rarity":)") + c.json + "}";
    EXPECT_EQ(Parse<ItemData>(text).rarity, c.expected) << text;
  }
}

TEST(JsonRead, RejectedEnums) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Texts are not trimmed, so " 1" fails although "1" is accepted. 1.5 is no enum number at all,
  // whereas 2147483648 is whole but one above the 32-bit signed maximum and gets the range message
  // instead.
  const Case cases[] = {
      {R"("Mythic")", R"(rarity: expected lv::json::fixtures::eRarity name or number, got "Mythic")"},
      {R"("")", R"(rarity: expected lv::json::fixtures::eRarity name or number, got "")"},
      {R"(" 1")", R"(rarity: expected lv::json::fixtures::eRarity name or number, got " 1")"},
      {R"("1.5")", R"(rarity: expected lv::json::fixtures::eRarity name or number, got "1.5")"},
      {"true", "rarity: expected lv::json::fixtures::eRarity name or number"},
      {"[1]", "rarity: expected lv::json::fixtures::eRarity name or number"},
      {"1.5", "rarity: expected lv::json::fixtures::eRarity name or number, got 1.5"},
      {"2147483648",
       "rarity: expected lv::json::fixtures::eRarity number in the range of its underlying type, got 2147483648"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"rarity":)") + c.json + "}";
    EXPECT_EQ(ErrorOf([&] { (void)Parse<ItemData>(text); }), c.error) << text;
  }
  // An unsigned underlying type takes no negative numbers.
  EXPECT_EQ(ErrorOf([] { (void)Parse<std::vector<Gender>>("[0, -1]"); }),
            "[1]: expected lv::json::fixtures::Gender number in the range of its underlying type, got -1");
  // The upper end: 256 is the first value that no longer fits in eight unsigned bits.
  EXPECT_EQ(ErrorOf([] { (void)Parse<std::vector<Gender>>("[256]"); }),
            "[0]: expected lv::json::fixtures::Gender number in the range of its underlying type, got 256");
}

TEST(JsonRead, ErrorPathsThroughNestedRecordsArraysAndMaps) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Members are joined by dots and list positions stand in brackets. A map key is joined like a
  // member if it looks like a name, as in dropRates.Rare, and is quoted in brackets otherwise, as
  // in stats["a b"]. A fault in the outermost value has no steps and is reported as <root>. A bad
  // key is reported under the key itself.
  const Case cases[] = {
      {R"({"items":[{},{},{},{"prices":[{"amount":"x"}]}]})", "items[3].prices[0].amount: expected integer"},
      {R"({"items":{}})", "items: expected array"},
      {R"({"items":[5]})", "items[0]: expected object"},
      {R"({"items":[{"stackLimit":"many"}]})", "items[0].stackLimit: expected integer"},
      {R"({"items":[{"stats":{"atk":1,"a b":"x"}}]})", R"(items[0].stats["a b"]: expected integer)"},
      {R"({"dropRates":{"Rare":"x"}})", "dropRates.Rare: expected integer"},
      {R"({"dropRates":{"Mythic":1}})",
       R"(dropRates.Mythic: expected lv::json::fixtures::eRarity name or number, got "Mythic")"},
      {R"({"greetings":{"Male":1}})", "greetings.Male: expected string"},
      {R"({"greetings":[]})", "greetings: expected object"},
      {"[1]", "<root>: expected object"},
      {R"("text")", "<root>: expected object"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { (void)Parse<Catalog>(c.text); }), c.error) << c.text;
  }
  // With a list at the root the path begins with a bracket and has no leading dot.
  EXPECT_EQ(ErrorOf([] { (void)Parse<std::vector<std::vector<ItemData>>>(R"([[],[{},{"id":0.5}]])"); }),
            "[1][1].id: expected integer, got 0.5");
}

TEST(JsonRead, ErrorKeepsReasonAndPathApart) {
  // ErrorOf returns just the joined message, so the exception is caught here to look at its parts.
  try {
    (void)Parse<Catalog>(R"({"items":[{"weight":"heavy"}]})");
    // FAIL records the failure and returns from the test, so a read that does not throw cannot
    // pass unnoticed.
    FAIL() << "no error";
  } catch (const JsonError& e) {
    EXPECT_EQ(e.Reason(), "expected number");
    EXPECT_EQ(e.Path(), "items[0].weight");
    EXPECT_STREQ(e.what(), "items[0].weight: expected number");
  }
}

TEST(JsonRead, MembersInAnyOrderAndDuplicates) {
  const ItemData inOrder =
      Parse<ItemData>(R"({"id":7,"name":"Lamp","rarity":2,"weight":2.5,"prices":[{"amount":3}],"stackLimit":4,
                          "stats":{"glow":1}})");
  const ItemData reversed =
      Parse<ItemData>(R"({"stats":{"glow":1},"stackLimit":4,"prices":[{"amount":3}],"weight":2.5,"rarity":2,
                          "name":"Lamp","id":7})");
  // Unknown members stand between the known ones, the rarity is given by name instead of as 2, and
  // the currency is spelled out as its default "gold". The result must still equal the plain
  // record.
  const ItemData shuffled =
      Parse<ItemData>(R"({"x":0,"name":"Lamp","id":7,"y":[],"stackLimit":4,"rarity":"Epic","stats":{"glow":1},
                          "weight":2.5,"prices":[{"amount":3,"currency":"gold"}]})");
  EXPECT_EQ(inOrder.id, 7);
  EXPECT_EQ(inOrder.name, "Lamp");
  EXPECT_EQ(inOrder.stackLimit, 4);
  EXPECT_EQ(inOrder, reversed);
  EXPECT_EQ(inOrder, shuffled);
  // A key given twice: the last value counts.
  EXPECT_EQ(Parse<ItemData>(R"({"id":1,"name":"a","id":2})").id, 2);
}

TEST(JsonRead, NestedRecordsAndOptionalsStartFromTheirDefaults) {
  const Outer o = Parse<Outer>(R"({"price":{"amount":7},"bonus":{"amount":1},"grid":[[1,2],[],[3]]})");
  EXPECT_EQ(o.price, (Price{7, "gem"}));  // the member's own default, not Price{}
  ASSERT_TRUE(o.bonus.has_value());
  // The optional was empty, so its Price starts from Price{} and takes "gold", not the "gem" of
  // the price member.
  EXPECT_EQ(*o.bonus, (Price{1, "gold"}));
  EXPECT_EQ(o.grid, (std::vector<std::vector<std::int32_t>>{{1, 2}, {}, {3}}));

  // For a record a null means the same as leaving it out, so price keeps {5, "gem"}.
  const Outer none = Parse<Outer>(R"({"price":null,"bonus":null,"grid":null})");
  EXPECT_EQ(none.price, (Price{5, "gem"}));
  EXPECT_FALSE(none.bonus.has_value());
  EXPECT_TRUE(none.grid.empty());

  // Null elements become default elements.
  EXPECT_EQ(Parse<std::vector<std::int32_t>>("[1,null,3]"), (std::vector<std::int32_t>{1, 0, 3}));
  // Here the default element is an empty optional, so null stays distinguishable from 0.
  EXPECT_EQ(Parse<std::vector<std::optional<std::int32_t>>>("[1,null]"),
            (std::vector<std::optional<std::int32_t>>{1, std::nullopt}));
  // std::vector<bool> hands out proxy objects instead of bool references, so its elements cannot
  // be filled in place like those of other vectors.
  EXPECT_EQ(Parse<std::vector<bool>>("[true,false,null,true]"), (std::vector<bool>{true, false, false, true}));
}

TEST(JsonRead, DerivedRecordsReadBaseMembersAndRenames) {
  // Base members may come after or between those of the derived record. The "default_":false at
  // the end is an unknown name, and it would undo the true from "default" if it were read.
  const WeaponData w =
      Parse<WeaponData>(R"({"damage":9,"default":true,"id":3,"name":"Axe","rarity":"epic","default_":false})");
  EXPECT_EQ(w.id, 3);
  EXPECT_EQ(w.name, "Axe");
  EXPECT_EQ(w.rarity, eRarity::Epic);
  EXPECT_EQ(w.damage, 9);
  EXPECT_TRUE(w.default_);  // read from "default"; the C++ name is not a JSON name
  // The member stays false because nothing in this text matches its JSON name.
  EXPECT_FALSE(Parse<WeaponData>(R"({"default_":true})").default_);
}

TEST(JsonRead, ReadIntoKeepsWhatTheTextDoesNotMention) {
  Catalog c;
  c.version = 4;
  // Gives the record contents that differ from its defaults, so both keeping and replacing can be
  // seen below.
  c.items.push_back(ItemData{.id = 1, .name = "one"});
  c.dropRates[eRarity::Rare] = 5;

  ParseInto(R"({"version":5})", c);
  EXPECT_EQ(c.version, 5);
  ASSERT_EQ(c.items.size(), 1u);
  EXPECT_EQ(c.dropRates.at(eRarity::Rare), 5);

  // Containers are replaced, never appended to.
  ParseInto(R"({"items":[{"id":2}],"dropRates":{"Epic":1}})", c);
  // Still one item, now with id 2; appending would give two.
  ASSERT_EQ(c.items.size(), 1u);
  EXPECT_EQ(c.items[0].id, 2);
  // The name "one" is gone, so the element was built anew and not filled over the old one.
  EXPECT_EQ(c.items[0].name, "");
  EXPECT_EQ(c.dropRates, (std::map<eRarity, std::int32_t>{{eRarity::Epic, 1}}));

  // A nested record is filled in place.
  Outer o;
  o.price.currency = "ruby";
  // ReadInto takes a value that is already parsed, where ParseInto takes the text. The amount
  // changes to 2 and the currency set above stays.
  ReadInto(ParseValue(R"({"price":{"amount":2}})"), o);
  EXPECT_EQ(o.price, (Price{2, "ruby"}));
}

TEST(JsonRead, RawValuesAreCopiedOutOfTheDocument) {
  // Parse returns after its document is gone, so extra must own its whole tree; nodes still in the
  // document's memory would dangle.
  const Outer o = Parse<Outer>(R"({"extra":{"free":[1,"two",{"three":3.5}],"n":null}})");
  // The document's monotonic memory is gone; the copy lives in the default resource.
  EXPECT_EQ(o.extra.storage().get(), boost::json::storage_ptr().get());
  EXPECT_EQ(ToText(o.extra), R"({"free":[1,"two",{"three":3.5}],"n":null})");
  // A raw array or object can also be the root type. It accepts just its own JSON kind, so "[]" is
  // refused for an object below.
  const auto free = Parse<boost::json::array>(R"([{"a":1}])");
  EXPECT_EQ(ToText(boost::json::value(free)), R"([{"a":1}])");
  EXPECT_EQ(ErrorOf([] { (void)Parse<boost::json::object>("[]"); }), "<root>: expected object");
}

}  // namespace
}  // namespace lv::json
