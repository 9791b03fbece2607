// OrderedMap: insertion order through every change, below and above the size where it starts
// indexing, and the source order of JSON objects kept on read and write; map keys of each kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "json_test_records.hpp"
#include "json_error_of.hpp"

namespace lv::json {
namespace {

using fixtures::Gender;

template <class M>
std::vector<std::string> KeysOf(const M& m) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : m) keys.push_back(k);
  return keys;
}

TEST(OrderedMap, KeepsInsertionOrderThroughEveryChange) {
  for (const int size : {3, 15, 16, 17, 40}) {
    SCOPED_TRACE(size);
    OrderedMap<std::string, int> m;
    std::vector<std::string> expected;
    for (int i = size - 1; i >= 0; --i) {
      const std::string key = "k" + std::to_string(i);
      EXPECT_TRUE(m.TryAdd(key, i));
      expected.push_back(key);
    }
    EXPECT_FALSE(m.TryAdd("k0", 100));
    EXPECT_EQ(m.At("k0"), 0);
    EXPECT_EQ(m.Count(), static_cast<std::size_t>(size));

    // Replacing keeps the position.
    m.Set("k1", 111);
    EXPECT_EQ(*m.Find(std::string_view("k1")), 111);
    EXPECT_EQ(KeysOf(m), expected);

    // Removing keeps the order of the rest, and lookups stay right afterwards.
    EXPECT_TRUE(m.Remove("k2"));
    EXPECT_FALSE(m.Remove("k2"));
    std::erase(expected, "k2");
    EXPECT_EQ(KeysOf(m), expected);
    for (int i = 0; i < size; ++i) {
      const std::string key = "k" + std::to_string(i);
      if (i == 2) {
        EXPECT_EQ(m.Find(key), nullptr);
        EXPECT_FALSE(m.ContainsKey(key));
      } else {
        ASSERT_NE(m.Find(key), nullptr) << key;
        EXPECT_EQ(*m.Find(key), i == 1 ? 111 : i);
      }
    }

    // operator[] appends a default value at the end.
    m["new"] += 5;
    expected.push_back("new");
    EXPECT_EQ(KeysOf(m), expected);
    EXPECT_EQ(m.At("new"), 5);
    m.Set("k2", 2);
    expected.push_back("k2");
    EXPECT_EQ(KeysOf(m), expected);
    EXPECT_THROW((void)m.At("missing"), std::out_of_range);
  }
}

TEST(OrderedMap, EraseInitializerListAndEquality) {
  OrderedMap<std::string, int> m{{"b", 1}, {"a", 2}, {"b", 3}};
  EXPECT_EQ(KeysOf(m), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(m.At("b"), 3);
  const auto next = m.Erase(m.begin());
  EXPECT_EQ(next->first, "a");
  EXPECT_EQ(m.Count(), 1u);
  const OrderedMap<std::string, int> ab{{"a", 1}, {"b", 2}};
  const OrderedMap<std::string, int> ba{{"b", 2}, {"a", 1}};
  EXPECT_NE(ab, ba);  // the order is part of the value
  EXPECT_EQ(ab, (OrderedMap<std::string, int>{{"a", 1}, {"b", 2}}));
  m.Clear();
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m.Find("a"), nullptr);
}

TEST(OrderedMap, JsonSourceOrderSurvivesTheRoundTrip) {
  std::string text = R"({"zeta":1,"alpha":2,"mid":3)";
  for (int i = 40; i > 0; --i) text += ",\"key" + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  const auto m = Parse<OrderedMap<std::string, std::int32_t>>(text);
  ASSERT_EQ(m.Count(), 43u);
  EXPECT_EQ(KeysOf(m)[0], "zeta");
  EXPECT_EQ(KeysOf(m)[3], "key40");
  EXPECT_EQ(m.At("key7"), 7);
  EXPECT_EQ(WriteText(m), text);

  // A std::map sorts instead.
  const auto sorted = Parse<std::map<std::string, std::int32_t>>(R"({"b":1,"a":2})");
  EXPECT_EQ(WriteText(sorted), R"({"a":2,"b":1})");
}

TEST(OrderedMap, EnumKeysReadAsNameOrNumberAndWriteAsNames) {
  const auto m = Parse<OrderedMap<Gender, std::string>>(R"({"Female":"f","0":"m"})");
  EXPECT_EQ(m.At(Gender::Female), "f");
  EXPECT_EQ(m.At(Gender::Male), "m");
  EXPECT_EQ(WriteText(m), R"({"Female":"f","Male":"m"})");

  // Two texts naming one member: one entry, in the first position, with the last value.
  const auto twice = Parse<OrderedMap<Gender, std::int32_t>>(R"({"male":1,"Female":2,"0":3})");
  EXPECT_EQ(WriteText(twice), R"({"Male":3,"Female":2})");

  EXPECT_EQ(ErrorOf([] { (void)Parse<OrderedMap<Gender, std::int32_t>>(R"({"Other":1})"); }),
            R"(Other: expected lv::json::fixtures::Gender name or number, got "Other")");
}

TEST(OrderedMap, IntegerKeys) {
  const auto m = Parse<std::map<std::int32_t, std::string>>(R"({"10":"a","-2":"b","+3":"c"})");
  EXPECT_EQ(m, (std::map<std::int32_t, std::string>{{-2, "b"}, {3, "c"}, {10, "a"}}));
  EXPECT_EQ(WriteText(m), R"({"-2":"b","3":"c","10":"a"})");
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"x":"a"})", R"(x: expected integer key, got "x")"},
      {R"({"1.5":"a"})", R"(["1.5"]: expected integer key, got "1.5")"},
      {R"({"2147483648":"a"})", R"(["2147483648"]: expected integer key, got "2147483648")"},
      {R"({"":"a"})", R"([""]: expected integer key, got "")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { (void)Parse<std::map<std::int32_t, std::string>>(c.text); }), c.error) << c.text;
  }
  const auto small = Parse<OrderedMap<std::uint8_t, bool>>(R"({"255":true})");
  EXPECT_TRUE(small.At(std::uint8_t{255}));
}

TEST(OrderedMap, NullValuesKeepTheirKey) {
  const auto m = Parse<OrderedMap<std::string, std::int32_t>>(R"({"a":null,"b":2})");
  EXPECT_EQ(KeysOf(m), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(m.At("a"), 0);
}

// A read of a map with text keys fills it in source order and indexes it once, also when a value
// fails part way: every key read so far is found through the index afterwards, and a later change
// keeps the index right.
TEST(OrderedMap, AReadMapIsIndexedAlsoWhenAValueFails) {
  for (const int entries : {3, 40, 300}) {
    SCOPED_TRACE(entries);
    std::string text = "{";
    for (int i = 0; i < entries; ++i) text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" + std::to_string(i);
    const std::string good = text + "}";
    const auto m = Parse<OrderedMap<std::string, std::int32_t>>(good);
    ASSERT_EQ(m.size(), static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) EXPECT_EQ(m.At("k" + std::to_string(i)), i);
    EXPECT_EQ(m.Find("k" + std::to_string(entries)), nullptr);

    OrderedMap<std::string, std::int32_t> partial;
    EXPECT_EQ(ErrorOf([&] { ParseInto(text + R"(,"bad":"x","after":1})", partial); }), "bad: expected integer");
    EXPECT_EQ(partial.size(), static_cast<std::size_t>(entries) + 1);
    for (int i = 0; i < entries; ++i) EXPECT_EQ(partial.At("k" + std::to_string(i)), i);
    EXPECT_EQ(partial.At("bad"), 0);
    EXPECT_EQ(partial.Find("after"), nullptr);
    partial.Set("after", 7);
    EXPECT_TRUE(partial.Remove("k0"));
    EXPECT_EQ(partial.At("after"), 7);
    EXPECT_EQ(partial.Find("k0"), nullptr);
  }
}

}  // namespace
}  // namespace lv::json
