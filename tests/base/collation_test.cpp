// The culture order of texts: item ids as the item grids sort them, and sort keys that agree with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/collation.hpp"

namespace lv {
namespace {

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CultureCompareTest, UnderscoreSortsBeforeDigitsAndLettersUnlikeBytes) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Case counts less than letters: "Abc" sorts before "abd" although 'a' comes before 'A', as the
  // pair "abc" and "Abc" shows. Each pair is also compared the other way round, which must flip
  // the sign.
  for (const Case& c : {Case{"cht10001__", "cht10001_0000ff_", -1}, Case{"cht10001_ff0000_", "cht10002__", -1},
                        Case{"ahr10001__", "ahr10001__", 0}, Case{"Abc", "abd", -1}, Case{"abc", "Abc", -1},
                        Case{"cht00000__", "cht10001__", -1}, Case{"", "a", -1}}) {
    for (const CultureInfo* culture : {&CultureInfo::InvariantCulture(), &CultureInfo::EnUs(), &CultureInfo::ThTh()}) {
      EXPECT_EQ(Sign(CompareCulture(c.a, c.b, *culture)), c.expected) << c.a << " / " << c.b << " in " << culture->Name();
      EXPECT_EQ(Sign(CompareCulture(c.b, c.a, *culture)), -c.expected) << c.b << " / " << c.a;
      EXPECT_EQ(Sign(CultureSortKey(c.a, *culture).compare(CultureSortKey(c.b, *culture))), c.expected)
          << "sort keys of " << c.a << " / " << c.b << " in " << culture->Name();
    }
  }
  // The two ids first differ at index 9, '_' against '0'. As bytes these are 0x5F and 0x30, so a
  // plain string comparison puts the shorter id last.
  EXPECT_GT(std::string("cht10001__").compare("cht10001_0000ff_"), 0) << "bytes order them the other way";
}

TEST(CultureCompareTest, SortingByKeysGivesTheCultureOrder) {
  std::vector<std::string> ids = {"cht10002__", "cht10001_0000ff_", "cht00000__", "cht10001__", "chtA0001__"};
  std::vector<std::string> byCompare = ids;
  std::stable_sort(byCompare.begin(), byCompare.end(),
                   [](const std::string& a, const std::string& b) { return CompareCulture(a, b, CultureInfo::EnUs()) < 0; });
  std::vector<std::string> byKey = ids;
  // Keys are compared as plain strings, with no culture involved; that must give the same order as
  // CompareCulture. In the expected list the id with 'A' comes last, because digits sort before
  // letters.
  std::stable_sort(byKey.begin(), byKey.end(), [](const std::string& a, const std::string& b) {
    return CultureSortKey(a, CultureInfo::EnUs()) < CultureSortKey(b, CultureInfo::EnUs());
  });
  EXPECT_EQ(byCompare, (std::vector<std::string>{"cht00000__", "cht10001__", "cht10001_0000ff_", "cht10002__", "chtA0001__"}));
  EXPECT_EQ(byKey, byCompare);
}

}  // namespace
}  // namespace lv
