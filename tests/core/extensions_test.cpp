/*
 * Pins down the exact results of the small helpers for lists, random picks, texts and number
 * formats, including what they do with empty, absent and oversized input. The random tests seed
 * the shared engine generator and run a separate RandomGenerator with the same seed beside it, so
 * both the picks and the number of draws can be compared. The number formats run once per culture,
 * with the culture set before each test and put back after it. The last test covers the Disposable
 * wrapper.
 */
#include "core/extensions.hpp"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/culture.hpp"
#include "core/disposable.hpp"
#include "engine/random.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Random;
using lv::engine::RandomGenerator;
using Strings = std::vector<std::string>;

// Mixed letter case and the jump to 7 let the tests tell parsing by name from parsing by number.
// The description macro below makes the names available at run time, so a new enumerator has to be
// added there as well.
enum class Fruit { apple, Banana, cherry = 7 };
BOOST_DESCRIBE_ENUM(Fruit, apple, Banana, cherry)

// ---- lists and maps ----

TEST(ListExtension, AddNewOrAddValueCountsAndDropsZeros) {
  // A key whose sum reaches 0 is removed, as 3 and then -3 leave the map empty. A key that is new
  // is stored whatever its value.
  std::map<std::string, std::int32_t> counts;
  ListExtension::AddNewOrAddValue(counts, "a", 3);
  EXPECT_EQ(counts, (std::map<std::string, std::int32_t>{{"a", 3}}));
  ListExtension::AddNewOrAddValue(counts, "a", -3);
  EXPECT_TRUE(counts.empty());
  ListExtension::AddNewOrAddValue(counts, "b", 0);  // a first 0 is kept
  EXPECT_EQ(counts, (std::map<std::string, std::int32_t>{{"b", 0}}));
  ListExtension::AddNewOrAddValue(counts, "b", 2);
  ListExtension::AddNewOrAddValue(counts, "b", 5);
  EXPECT_EQ(counts.at("b"), 7);

  // The sum would be 4,000,000,000, above the 32-bit limit of 2,147,483,647. The addition must be
  // checked before the entry is written, so the old value survives the exception.
  std::unordered_map<int, std::int32_t> big{{1, 2'000'000'000}};
  EXPECT_THROW(ListExtension::AddNewOrAddValue(big, 1, 2'000'000'000), lv::OverflowError);
  EXPECT_EQ(big.at(1), 2'000'000'000);  // unchanged
}

TEST(ListExtension, ListValuesAndReplace) {
  std::map<std::string, Strings> lists;
  // The first value for a key creates its list and later ones are appended in call order.
  ListExtension::AddNewOrAddToListValue(lists, "x", "1");
  ListExtension::AddNewOrAddToListValue(lists, "x", "2");
  ListExtension::AddNewOrAddToListValue(lists, "y", "3");
  EXPECT_EQ(lists.at("x"), (Strings{"1", "2"}));
  EXPECT_EQ(lists.at("y"), (Strings{"3"}));
  EXPECT_TRUE(ListExtension::ContainInValues(lists, "3"));
  EXPECT_FALSE(ListExtension::ContainInValues(lists, "4"));
  EXPECT_FALSE(ListExtension::ContainInValues(std::map<int, Strings>{}, "1"));
  EXPECT_TRUE(ListExtension::ContainInValues(std::vector<std::vector<int>>{{1}, {2, 5}}, 5));

  std::unordered_map<std::string, int> values;
  ListExtension::AddOrReplace(values, "k", 1);
  ListExtension::AddOrReplace(values, "k", 2);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(values.at("k"), 2);
}

TEST(ListExtension, SearchesAndEmptiness) {
  const Strings words{"Alpha", "beta", "Gamma"};
  EXPECT_EQ(ListExtension::IndexOf(words, std::string("beta")), 1);
  EXPECT_EQ(ListExtension::IndexOf(words, std::string("BETA")), -1);
  // The default comparison is exact, so "BETA" is not found above; a caller can pass its own
  // comparison instead.
  EXPECT_EQ(ListExtension::IndexOf(words, std::string("GAMMA"),
                                   [](const std::string& a, const std::string& b) { return lv::EqualsIgnoreCase(a, b); }),
            2);
  EXPECT_EQ(ListExtension::IndexOf(Strings{}, std::string("a")), -1);

  // Asks whether the second list holds something the first lacks. Order and repeats do not count:
  // 2, 1, 1 brings nothing new to 1, 2, while the 3 in the next case does.
  EXPECT_FALSE(ListExtension::IsContainsNewItems(std::vector<int>{1, 2}, std::vector<int>{2, 1, 1}));
  EXPECT_TRUE(ListExtension::IsContainsNewItems(std::vector<int>{1, 2}, std::vector<int>{2, 3}));
  EXPECT_FALSE(ListExtension::IsContainsNewItems(std::vector<int>{1}, std::vector<int>{}));

  // An absent optional, a null pointer and a list without elements all count as empty.
  const std::optional<Strings> none;
  const Strings* nullList = nullptr;
  const Strings filled{"a"};
  EXPECT_TRUE(ListExtension::IsNullOrEmpty(none));
  EXPECT_TRUE(ListExtension::IsNullOrEmpty(nullList));
  EXPECT_TRUE(ListExtension::IsNullOrEmpty(Strings{}));
  EXPECT_TRUE(ListExtension::IsNullOrEmpty(std::optional<Strings>(Strings{})));
  EXPECT_FALSE(ListExtension::IsNullOrEmpty(&filled));
  EXPECT_FALSE(ListExtension::IsNullOrEmpty(std::map<int, int>{{1, 1}}));
  EXPECT_TRUE(ArrayExtension::IsNullOrEmpty(std::array<int, 0>{}));
  // Two zero-valued elements still make a non-empty array, because the size decides and not the
  // contents.
  EXPECT_FALSE(ArrayExtension::IsNullOrEmpty(std::array<int, 2>{}));

  // The result is an unordered set, so callers cannot rely on the order of the merged items.
  EXPECT_EQ(ListExtension::MergeWithoutDuplicate(std::vector<int>{1, 2, 2}, std::vector<int>{2, 3}),
            (std::unordered_set<int>{1, 2, 3}));
}

TEST(ListExtension, UnionAllKeepsFirstOccurrenceOrder) {
  const std::optional<Strings> absent;
  const Strings* nullList = nullptr;
  const std::optional<Strings> third = Strings{"d", "a"};
  // b, a, b gives b, a; the absent list is skipped; c, a adds only c; the null list is skipped; d,
  // a adds only d.
  EXPECT_EQ(ListExtension::UnionAll(Strings{"b", "a", "b"}, absent, Strings{"c", "a"}, nullList, third),
            (Strings{"b", "a", "c", "d"}));
  EXPECT_EQ(ListExtension::UnionAll(absent), Strings{});
  // A type without a hash is deduplicated too.
  using Pair = std::pair<int, std::string>;
  EXPECT_EQ(ListExtension::UnionAll(std::vector<Pair>{{1, "x"}, {2, "y"}}, std::vector<Pair>{{1, "x"}, {1, "z"}}),
            (std::vector<Pair>{{1, "x"}, {2, "y"}, {1, "z"}}));
}

TEST(ListExtension, DebugLogWritesEveryElementWithTheJoint) {
  lv::test::LogCapture log;
  // The joint follows every element, the last one included. An empty list still writes one line,
  // with empty text, which is why three lines are expected.
  ListExtension::DebugLog(std::vector<int>{1, 2, 3}, ";");
  ListExtension::DebugLog(Strings{}, ";");
  ListExtension::DebugLog(std::vector<bool>{true, false}, " | ");
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "1;2;3;");
  EXPECT_EQ(lines[1].text, "");
  EXPECT_EQ(lines[2].text, "True | False | ");
}

// ---- random helpers ----

TEST(ListExtension, GetRandomItemDrawsFromTheEngineGenerator) {
  // An empty list yields a default value, "" or 0, and does not throw.
  EXPECT_EQ(ListExtension::GetRandomItem(Strings{}), "");
  EXPECT_EQ(ListExtension::GetRandomItem(std::vector<int>{}), 0);
  const Strings items{"a", "b", "c", "d", "e"};
  Random::InitState(99);
  // Has the same seed as the shared generator, so both give the same sequence. Each pick must cost
  // exactly one draw, from 0 up to but not including 5, or the two drift apart within the 20
  // rounds.
  RandomGenerator expected(99);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ListExtension::GetRandomItem(items), items[expected.Range(0, 5)]);
}

TEST(ListUtils, GetRandomValueOutRemovesTheDrawnElement) {
  std::vector<int> values{10, 20, 30, 40};
  Random::InitState(7);
  RandomGenerator expected(7);
  std::vector<int> model = values;
  while (!values.empty()) {
    // The range shrinks with the list, from four candidates down to one, so the model has to erase
    // in step with the tested list.
    const auto index = static_cast<std::size_t>(expected.Range(0, static_cast<std::int32_t>(model.size())));
    const int want = model[index];
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
    EXPECT_EQ(ListUtils::GetRandomValueOut(values), want);
    EXPECT_EQ(values, model);
  }
  // Unlike GetRandomItem, drawing from an empty list is an error, since there is nothing to
  // remove.
  EXPECT_THROW(ListUtils::GetRandomValueOut(values), lv::ArgumentOutOfRange);
}

TEST(ListExtension, ShuffleOfThreeMakesOneDraw) {
  // Only position 0 is drawn: a b c, b a c or c b a, never a c b or a rotation.
  std::map<std::string, int> seen;
  // Each of the three orders is expected about 1000 times. The allowed distance of 150 is nearly
  // six standard deviations (about 26), and the fixed seeds make every run give the same counts.
  const int runs = 3000;
  for (int seed = 0; seed < runs; ++seed) {
    Strings list{"a", "b", "c"};
    ListExtension::Shuffle(list, seed);
    ++seen[list[0] + list[1] + list[2]];
  }
  ASSERT_EQ(seen.size(), 3u) << "orders other than abc, bac, cba appeared";
  for (const char* order : {"abc", "bac", "cba"}) {
    EXPECT_GT(seen[order], runs / 3 - 150) << order;
    EXPECT_LT(seen[order], runs / 3 + 150) << order;
  }
}

TEST(ListExtension, ShuffleIsRepeatableAndDrawsOnlyTheFirstHalf) {
  // Even and odd sizes show the rounding down: 2 and 3 elements take one draw, 10 and 11 take
  // five.
  for (const int n : {2, 3, 4, 5, 10, 11}) {
    std::vector<int> original(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) original[static_cast<std::size_t>(i)] = i;

    std::vector<int> first = original;
    std::vector<int>& returned = ListExtension::Shuffle(first, 1234);
    EXPECT_EQ(&returned, &first) << "shuffles in place and returns the same list";
    // Saved at once, because the second shuffle below seeds the shared generator again. Comparing
    // this state with the model's at the end proves the number of draws, which equal orders alone
    // would not.
    const RandomGenerator::State after = Random::GetState();

    // The same seed on an equal list gives the same order, also in another container kind.
    std::deque<int> second(original.begin(), original.end());
    ListExtension::Shuffle(second, 1234);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin())) << n;

    // floor(n / 2) draws from [i, n), each swapping i and j, and no more.
    RandomGenerator model(1234);
    std::vector<int> expected = original;
    // For n = 5 this swaps position 0 with one of 0 to 4, then position 1 with one of 1 to 4.
    // Positions 2 to 4 change only when they are picked as a partner.
    for (int i = 0; i < n / 2; ++i) std::swap(expected[static_cast<std::size_t>(i)],
                                              expected[static_cast<std::size_t>(model.Range(i, n))]);
    EXPECT_EQ(first, expected) << n;
    EXPECT_EQ(after, model.GetState()) << "draw count for n = " << n;
  }
}

TEST(ListExtension, ShuffleWithoutSeedKeepsTheGeneratorGoing) {
  Random::InitState(5);
  std::vector<int> list{1, 2, 3, 4, 5, 6};
  // A seed of -1 means no seeding, so the sequence started with 5 goes on. Six elements use three
  // draws, which the model repeats before the states are compared.
  ListExtension::Shuffle(list, -1);
  RandomGenerator model(5);
  for (int i = 0; i < 3; ++i) model.Range(i, 6);
  EXPECT_EQ(Random::GetState(), model.GetState());

  // Fewer than two elements: nothing is drawn.
  std::vector<int> one{1};
  const RandomGenerator::State before = Random::GetState();
  ListExtension::Shuffle(one, -1);
  std::vector<int> none;
  ListExtension::Shuffle(none, -1);
  EXPECT_EQ(Random::GetState(), before);
  EXPECT_EQ(one, std::vector<int>{1});
}

// ---- texts ----

TEST(StringExtension, ColourTags) {
  // Channels become two hex digits: 0.5 * 255 is 127.5 and rounds to 128, which is 80. In the next
  // case 2 and -1 are limited to FF and 00, 0.2 gives 51 or 33, and the alpha is ignored.
  EXPECT_EQ(StringExtension::InColor("msg", lv::engine::Color(1, 0, 0.5f)), "<color=#FF0080>msg</color>");
  EXPECT_EQ(StringExtension::InColor("msg", lv::engine::Color(2, -1, 0.2f, 0.f)), "<color=#FF0033>msg</color>");
  EXPECT_EQ(StringExtension::InColor("msg", "ff0000"), "<color=#ff0000>msg");
  EXPECT_EQ(StringExtension::InColor("msg", ""), "");  // the message is not returned
  const std::optional<std::string> noColour;
  EXPECT_EQ(StringExtension::InColor("msg", noColour), "");
  EXPECT_EQ(StringExtension::ToColorString(true), "<color=#00FF00>True</color>");
  EXPECT_EQ(StringExtension::ToColorString(false), "<color=#FF0000>False</color>");
}

TEST(StringExtension, SplitLettersAndLineBreaks) {
  // The operator is kept as a part of its own between the two sides, and a text without one comes
  // back whole.
  EXPECT_EQ(StringExtension::RegexSplit("level>=10"), (Strings{"level", ">=", "10"}));
  EXPECT_EQ(StringExtension::RegexSplit("plain"), (Strings{"plain"}));

  // The number is the distance from 'A' after upper-casing. Other characters are not refused: '0'
  // is 48 - 65 = -17 and '[' is 91 - 65 = 26, so only results from 0 to 25 stand for a letter.
  const std::vector<std::pair<char32_t, std::int32_t>> letters = {
      {U'A', 0}, {U'a', 0}, {U'B', 1}, {U'z', 25}, {U'@', -1}, {U'0', -17}, {U'[', 26}};
  for (const auto& [letter, number] : letters) EXPECT_EQ(StringExtension::AlphabetToNumber(letter), number);

  // Covers line feed, carriage return, next line, the line and paragraph separators, vertical tab
  // and form feed. They are dropped without a space in their place, so the neighbouring words
  // join.
  EXPECT_EQ(StringExtension::CleanNewline("a\nb\r\nc\u0085d\u2028e\u2029f\vg\fh"), "abcdefgh");
  EXPECT_EQ(StringExtension::CleanNewline("tab\tstays, ไทย too"), "tab\tstays, ไทย too");
  // A byte that is not valid UTF-8 passes through unchanged. The expected literal is split because
  // the b of "byte" would otherwise be read as another hex digit of the escape.
  EXPECT_EQ(StringExtension::CleanNewline(std::string("bad\xff\nbyte")), std::string("bad\xff" "byte"));
}

TEST(StringExtension, Parsers) {
  // Letter case and surrounding spaces are ignored, but only the words true and false are
  // accepted.
  EXPECT_TRUE(StringExtension::ParseBool("TRUE"));
  EXPECT_FALSE(StringExtension::ParseBool(" false "));
  EXPECT_THROW(StringExtension::ParseBool("yes"), lv::FormatError);
  EXPECT_EQ(StringExtension::ParseInt("-42"), -42);
  EXPECT_THROW(StringExtension::ParseInt("4.2"), lv::FormatError);
  // A well-formed number above 2,147,483,647 is reported as an overflow, while text that is not a
  // whole number is a format error.
  EXPECT_THROW(StringExtension::ParseInt("3000000000"), lv::OverflowError);
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("1.25"), 1.25f);
  EXPECT_THROW(StringExtension::ParseFloat("one"), lv::FormatError);

  // Names match regardless of case and surrounding spaces. The digit 7 is refused although cherry
  // has that value.
  EXPECT_EQ(StringExtension::ParseEnum<Fruit>("APPLE"), Fruit::apple);
  EXPECT_EQ(StringExtension::ParseEnum<Fruit>("banana"), Fruit::Banana);
  EXPECT_EQ(StringExtension::ParseEnum<Fruit>(" Cherry "), Fruit::cherry);
  EXPECT_THROW(StringExtension::ParseEnum<Fruit>("7"), lv::ArgumentError);  // names only
  EXPECT_THROW(StringExtension::ParseEnum<Fruit>("pear"), lv::ArgumentError);
}

TEST(StringExtension, ContainmentRules) {
  const Strings keys{"a", "b", "c"};
  const std::optional<Strings> none;
  const Strings empty;

  EXPECT_TRUE(StringExtension::StartWithAny("shop_app", {"exchange_", "shop_"}));
  EXPECT_FALSE(StringExtension::StartWithAny("shop_app", {}));
  // The text must contain the whole prefix; "shop" is shorter than "shop_" and does not match. An
  // empty or absent list of prefixes never matches.
  EXPECT_FALSE(StringExtension::StartWithAny("shop", Strings{"shop_"}));
  EXPECT_FALSE(StringExtension::StartWithAny("shop", none));

  EXPECT_TRUE(StringExtension::ContainMatchesString(keys, "b"));
  EXPECT_FALSE(StringExtension::ContainMatchesString(keys, "B"));

  // Given a single text, the function looks for parts of it, so "lo w" is found across the space.
  // Given a list, as further below, it compares whole elements.
  EXPECT_TRUE(StringExtension::ContainAny("hello world", Strings{"xyz", "lo w"}));
  EXPECT_FALSE(StringExtension::ContainAny("hello", Strings{"xyz"}));
  EXPECT_FALSE(StringExtension::ContainAny("hello", none));
  EXPECT_TRUE(StringExtension::ContainAny(std::string("hello"), Strings{""}));  // an empty text is in every text

  EXPECT_TRUE(StringExtension::ContainAny(keys, Strings{"z", "c"}));
  EXPECT_FALSE(StringExtension::ContainAny(keys, Strings{"z"}));
  EXPECT_FALSE(StringExtension::ContainAny(keys, none));

  EXPECT_TRUE(StringExtension::ContainAll(keys, Strings{"c", "a"}));
  EXPECT_FALSE(StringExtension::ContainAll(keys, Strings{"c", "d"}));
  EXPECT_FALSE(StringExtension::ContainAll(keys, none));
  // Nothing required means the condition holds, even if the list searched is absent. An absent
  // list of requirements gives false instead, so absent and empty must stay distinct here.
  EXPECT_TRUE(StringExtension::ContainAll(empty, empty));
  EXPECT_TRUE(StringExtension::ContainAll(none, empty));

  EXPECT_TRUE(StringExtension::Contain(keys, "a"));
  EXPECT_FALSE(StringExtension::Contain(none, "a"));
  // An absent element is not the same as an empty text.
  EXPECT_FALSE(StringExtension::Contain(std::vector<std::optional<std::string>>{std::nullopt}, ""));

  // An absent list counts as a null itself, while an empty list has no element that could be null
  // or empty.
  EXPECT_TRUE(StringExtension::HasNullOrEmpty(none));
  EXPECT_FALSE(StringExtension::HasNullOrEmpty(empty));
  EXPECT_TRUE(StringExtension::HasNullOrEmpty(Strings{"a", ""}));
  EXPECT_TRUE(StringExtension::HasNullOrEmpty(std::vector<std::optional<std::string>>{"a", std::nullopt}));
  EXPECT_FALSE(StringExtension::HasNullOrEmpty(keys));
}

TEST(StringExtension, ToStringList) {
  // The comma stands only between elements, unlike the joint in DebugLog.
  EXPECT_EQ(StringExtension::ToStringList(std::vector<int>{1, 2, 3}), "1,2,3");
  EXPECT_EQ(StringExtension::ToStringList(Strings{"Static", "Items"}), "Static,Items");
  // Map entries and pairs are written as "(key, value)", so the result has commas inside entries
  // as well as between them.
  EXPECT_EQ(StringExtension::ToStringList(std::map<std::string, int>{{"a", 1}, {"b", 2}}), "(a, 1),(b, 2)");
  EXPECT_EQ(StringExtension::ToStringList(std::vector<std::pair<std::string, std::string>>{{"Static", "Npcs"}}),
            "(Static, Npcs)");
  EXPECT_EQ(StringExtension::ToStringList(std::vector<bool>{true, false}), "True,False");
  // Enumerators appear by their described name, not by their number.
  EXPECT_EQ(StringExtension::ToStringList(std::vector<Fruit>{Fruit::Banana, Fruit::cherry}), "Banana,cherry");
  EXPECT_EQ(StringExtension::ToStringList(std::vector<double>{1.5, -2}), "1.5,-2");
  EXPECT_EQ(StringExtension::ToStringList(Strings{}), "");
  EXPECT_EQ(StringExtension::ToStringList(std::optional<Strings>()), "");
}

// ---- numbers, in both cultures of the game ----

class NumberFormats : public ::testing::TestWithParam<const char*> {
 protected:
  // Runs before each parameterised test. The expected texts are the same for both cultures, so a
  // format that followed the current culture's own separators could show up here.
  void SetUp() override { lv::CultureInfo::SetCurrent(lv::CultureInfo::GetCultureInfo(GetParam())); }
  // The current culture outlives the test, so it is set back to the invariant one.
  void TearDown() override { lv::CultureInfo::SetCurrent(lv::CultureInfo::InvariantCulture()); }
};

TEST_P(NumberFormats, ShortCurrency) {
  struct Case {
    std::int64_t num;
    // Says which of the units K, M and B may be used; a unit that is switched off leaves the
    // number to a smaller one or to full digits.
    bool thousand, million, billion;
    const char* text;
  };
  // The number is first cut to three significant digits, then divided by the largest unit that is
  // allowed and reached. 1,234,567,890 becomes 1,230,000,000 and so 1.23B, 1230M without B, or
  // 1230000K with K alone. Amounts with a unit have no separators. Values below 1000, negative
  // ones included, are written out in full.
  const std::vector<Case> cases = {
      {999, true, true, true, "999"},
      {1000, true, true, true, "1K"},
      {1000, false, true, true, "1,000"},
      {1234, true, true, true, "1.23K"},
      {1239, true, true, true, "1.23K"},  // truncated, not rounded
      {12345, true, true, true, "12.3K"},
      {123456, true, true, true, "123K"},
      {999999, true, true, true, "999K"},
      {1000000, true, true, true, "1M"},
      {1999999, true, true, true, "1.99M"},
      {1999999, false, false, true, "1,990,000"},
      {1234567890, true, true, true, "1.23B"},
      {1234567890, true, true, false, "1230M"},
      {1234567890, false, false, false, "1,230,000,000"},
      {1234567890, true, false, false, "1230000K"},
      {-5000, true, true, true, "-5,000"},
      {0, true, true, true, "0"},
      {7, true, true, true, "7"},
      // Three digits are kept exactly also just below a power of ten.
      {999999999999999, true, true, true, "999000B"},
      {INT64_MAX, true, true, true, "9220000000B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LongExtension::ToShortCurrencyFormat(c.num, c.thousand, c.million, c.billion), c.text) << c.num;
  }
  EXPECT_EQ(LongExtension::ToShortCurrencyFormat(12345), "12.3K");  // all three on by default
}

TEST_P(NumberFormats, Currency) {
  // Up to and including 10,000,000 the number is written in full, as are negative ones. Above that
  // it is shown in M and from 10^12 in T, with three decimals that are rounded, not cut:
  // 12,345,678 is 12.346M. 999,999,930,000 shows the float steps, as the nearest float to
  // 999,999.93 is 999,999.9375, printed as .938.
  const std::vector<std::pair<std::int64_t, const char*>> cases = {
      {0, "0"},
      {999, "999"},
      {10000000, "10,000,000"},
      {-123456789, "-123,456,789"},
      {10000001, "10.000M"},
      {12345678, "12.346M"},
      {5000000000, "5,000.000M"},
      {2500000000000, "2.500T"},
      // Through a 32-bit float: 999,999,999,999 and 10^12 are both 999,999,995,904 there, which is
      // the single-precision 10^12 of the threshold; the float below it still rounds up in "N3".
      {999999999999, "1.000T"},
      {1000000000000, "1.000T"},
      {999999930000, "999,999.938M"},
      {16777217, "16.777M"},
      {INT64_MAX, "9,223,372.000T"},
  };
  for (const auto& [num, text] : cases) EXPECT_EQ(LongExtension::ToCurrencyFormat(num), text) << num;
}

TEST_P(NumberFormats, ThousandSeparatorsAndRanges) {
  EXPECT_EQ(LongExtension::ToThousandSeparators(1234567), "1,234,567");
  EXPECT_EQ(LongExtension::ToThousandSeparators(0), "0");
  EXPECT_EQ(LongExtension::ToThousandSeparators(-1234), "-1,234");
  // Both limits are excluded, so 5 and 10 are not between 5 and 10.
  EXPECT_FALSE(FloatExtension::IsBetween(5, 5, 10));
  EXPECT_FALSE(FloatExtension::IsBetween(10, 5, 10));
  EXPECT_TRUE(FloatExtension::IsBetween(6, 5, 10));
  EXPECT_TRUE(FloatExtension::IsBetween(5.01f, 5, 10));
  EXPECT_FALSE(FloatExtension::IsBetween(5.0f, 5, 10));
}

// Runs every NumberFormats test once for each of these cultures.
INSTANTIATE_TEST_SUITE_P(Cultures, NumberFormats, ::testing::Values("en-US", "th-TH"));

// ---- Disposable ----

TEST(Disposable, RunsItsActionOnEveryDispose) {
  int runs = 0;
  // The action captures the counter by reference, so the counter is declared first and outlives
  // the object.
  const Disposable disposable([&runs] { ++runs; });
  disposable.Dispose();
  disposable.Dispose();
  EXPECT_EQ(runs, 2);
  // A missing action is refused on construction, not at the first Dispose.
  EXPECT_THROW(Disposable(nullptr), lv::ArgumentError);
}

}  // namespace
}  // namespace Lumaville
