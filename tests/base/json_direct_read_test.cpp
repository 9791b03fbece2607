// Records read straight from the text: every text gives what the read through a document gives
// (the same record, or the same error), and the direct read itself takes the texts it is sure of
// and gives up on the others (a key given twice, anything that fails).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/direct_read.hpp"
#include "base/json/json.hpp"
#include "json_error_of.hpp"
#include "json_test_records.hpp"

namespace lv::json {
namespace {

using fixtures::Catalog;
using fixtures::eRarity;
using fixtures::ItemData;
using fixtures::Price;
using fixtures::WeaponData;

enum class eKind { None, Tool, Food };
LV_JSON_ENUM(eKind, None, Tool, Food)

// Every way a member is read: by events (records, vectors, text-keyed maps, optionals, texts) and
// through its own rules (scalars, enums, member converters, raw values, shared pointers, maps with
// other keys, vectors of bool).
struct Mixed {
  std::string title = "untitled";
  std::int32_t count = 7;
  double ratio = 0.5;
  eKind kind = eKind::Tool;
  eKind converted = eKind::Tool;
  std::optional<eKind> maybeKind;
  std::optional<Price> price;
  std::vector<std::vector<std::int32_t>> grid;
  std::vector<bool> flags;
  std::map<std::string, Price> byName;
  OrderedMap<std::string, WeaponData> weapons;
  std::map<std::int32_t, std::string> byNumber;
  boost::json::value extra;
  std::shared_ptr<Price> shared;
  std::vector<std::optional<Price>> slots;
  Price nested{3, "gem"};
};
LV_JSON_STRUCT(Mixed, (), (title, count, ratio, kind, converted, maybeKind, price, grid, flags, byName, weapons,
                           byNumber, extra, shared, slots, nested))
LV_JSON_CONVERTERS(Mixed, ConvertWith<GenericEnumConverter<eKind>>("converted"))

// The record of a parse as text, so that two reads compare whole (the raw and shared members too).
template <class T>
std::string Outcome(const std::function<T()>& read) {
  try {
    return WriteText(read(), WriteOptions{});
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

template <class T>
bool ReadsDirectly(std::string_view text) {
  T out{};
  return detail::DirectRead(text, detail::DirectSlot{&out, &detail::DirectOpsOf<T>()}, ReadOptions{});
}

template <class T>
void ExpectAsParse(std::string_view text, bool direct) {
  const std::string expected = Outcome<T>([&] { return Parse<T>(text); });
  EXPECT_EQ(Outcome<T>([&] { return ParseDirect<T>(text); }), expected) << text;
  EXPECT_EQ(ReadsDirectly<T>(text), direct) << text;
  if (direct) {
    EXPECT_FALSE(expected.starts_with("error")) << expected;
  }
}

TEST(JsonDirectReadTest, EveryMemberKindReadsAsThroughADocument) {
  struct Case {
    const char* text;
    bool direct;
  };
  const Case cases[] = {
      {R"({})", true},
      {R"(null)", true},
      {"\xEF\xBB\xBF" R"({"title": "bom"} // a comment)", true},
      {R"({"title":"a \"quoted\" \u00e9 text","count":3.0,"ratio":1e-3,"kind":"food","converted":"Food",
          "maybeKind":2,"price":{"amount":5},"grid":[[1,2],[],null,[3]],"flags":[true,false,null],
          "byName":{"b":{"amount":1},"a":{"currency":"gem"},"c":null},
          "weapons":{"w1":{"id":1,"damage":9,"default":true,"prices":[{"amount":2}],"stats":{"s":1}},"w2":{}},
          "byNumber":{"2":"two","1":"one"},"extra":{"any":[1,"x",null]},"shared":{"amount":4},
          "slots":[null,{"amount":6}],"nested":{"currency":"coin"},"unknown":{"deep":[{"x":1}]},"more":[1]})",
       true},
      // Nulls keep what the record had; a null element is a default one.
      {R"({"title":null,"price":null,"maybeKind":null,"shared":null,"nested":null,"slots":[null]})", true},
      // Members in another order, a long key and a long text, numbers that need exact rounding.
      {R"({"nested":{"amount":1},"title":"x","ratio":0.30000000000000004441,"count":-2147483648})", true},
      // Wrong kinds and values: the document's error.
      {R"({"count":"3"})", false},
      {R"({"count":3.5})", false},
      {R"({"count":4294967296})", false},
      {R"({"kind":"Drink"})", false},
      {R"({"converted":2})", false},
      {R"({"price":[1]})", false},
      {R"({"grid":{"a":1}})", false},
      {R"({"byName":{"a":{"amount":"x"}}})", false},
      {R"({"weapons":{"w":{"damage":true}}})", false},
      {R"({"byNumber":{"x":"y"}})", false},
      {R"({"flags":[1]})", false},
      {R"([])", false},
      {R"({"title":"x"} trailing)", false},
      {R"({"title":"x")", false},
      {"{\"title\":\"\xC3\x28\"}", false},
      // A key given twice: the document keeps one, so the direct read leaves it to the document.
      {R"({"count":1,"count":2})", false},
      {R"({"price":{"amount":1},"price":{"currency":"gem"}})", false},
      {R"({"byName":{"a":{"amount":1},"a":{"amount":2}}})", false},
      {R"({"weapons":{"w":{"id":1},"w":{"id":2}}})", false},
      // Unknown members given twice are passed over as the document passes over them.
      {R"({"unknown":1,"unknown":[2],"count":5})", true},
  };
  for (const Case& c : cases) ExpectAsParse<Mixed>(c.text, c.direct);
}

TEST(JsonDirectReadTest, MapsArraysAndDerivedRecordsAtTheTop) {
  using Items = OrderedMap<std::string, ItemData>;
  ExpectAsParse<Items>(R"({"a":{"id":1,"rarity":"Rare","stats":{"hp":3}},"b":{"id":2,"prices":[{"amount":1}]}})", true);
  ExpectAsParse<Items>(R"({"a":{"id":1},"b":{"id":2},"a":{"id":3}})", false);
  std::string many = "{";
  for (int i = 0; i < 40; ++i) many += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":{\"id\":" + std::to_string(i) + "}";
  ExpectAsParse<Items>(many + "}", true);
  ExpectAsParse<Items>(many + ",\"k17\":{}}", false);
  ExpectAsParse<std::optional<Items>>(R"({"a":{"name":"n"}})", true);
  ExpectAsParse<std::optional<Items>>(R"(null)", true);
  ExpectAsParse<std::vector<WeaponData>>(R"([{"id":1,"default":true},null,{"damage":2}])", true);
  ExpectAsParse<Catalog>(R"({"version":2,"items":[{"id":1}],"dropRates":{"Rare":5},"greetings":{"Female":"hi"}})",
                         true);
  ExpectAsParse<Catalog>(R"({"dropRates":{"Mythic":5}})", false);
}

}  // namespace
}  // namespace lv::json
