/*
 * Checks three key-value caches mainly by what they hand to their expel callback, and in which
 * order. The LRU cache bounds its entries by capacity, and the reference-count cache keeps a value
 * until its last holder returns it. The multi-tier cache joins both ideas: values in use are
 * counted and unbounded, while returned ones wait in an idle tier that drops the least recently
 * used first. Adding a value already counts as holding it, so the owner owes one Return for Add
 * and one for each successful borrow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/key_value_reference_count_cache.hpp"
#include "core/lru_cache.hpp"
#include "core/multi_tier_cache.hpp"

namespace Lumaville {
namespace {

using Expelled = std::vector<std::pair<std::string, int>>;

// The callback captures this, so a fixture must stay where it was built; a copy's cache would
// still write to the original. The list is declared before the cache and therefore outlives it.
struct LruFixture {
  Expelled expelled;
  LRUCache<std::string, int> cache;
  explicit LruFixture(int capacity)
      : cache(capacity, [this](const std::string& k, int v) { expelled.emplace_back(k, v); }) {}
};

TEST(LRUCache, EvictionOrder) {
  // Each step is an operation; the cache has capacity 2.
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // "+k" add (value = step index), "?k" get, "=k" contains, "-" remove first
    Expelled expelled;
    std::vector<std::string> present;
  };
  // Values are step indices, which shows which Add an expelled value came from. In the first case
  // a=0 and b=1, the get makes a the newest, and "+c" expels b with value 1. In the re-adding case
  // the third step refreshes a, so b goes again.
  const std::vector<Case> cases = {
      {"get saves the entry", {"+a", "+b", "?a", "+c"}, {{"b", 1}}, {"a", "c"}},
      {"without a get the oldest goes", {"+a", "+b", "+c"}, {{"a", 0}}, {"b", "c"}},
      {"contains does not save", {"+a", "+b", "=a", "+c"}, {{"a", 0}}, {"b", "c"}},
      {"re-adding a present key when full evicts nothing and refreshes it", {"+a", "+b", "+a", "+c"}, {{"b", 1}}, {"a", "c"}},
      {"a get miss changes nothing", {"+a", "+b", "?z", "+c"}, {{"a", 0}}, {"b", "c"}},
      {"remove first", {"+a", "+b", "?a", "-"}, {{"b", 1}}, {"a"}},
      {"remove first on an empty cache", {"-"}, {}, {}},
      {"a chain of evictions", {"+a", "+b", "+c", "+d", "+e"}, {{"a", 0}, {"b", 1}, {"c", 2}}, {"d", "e"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LruFixture f(2);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const std::string& s = c.steps[i];
      // For the bare "-" step this is an empty key, which is valid because substr accepts a
      // position equal to the length.
      const std::string key = s.substr(1);
      switch (s[0]) {
        case '+': f.cache.Add(key, static_cast<int>(i)); break;
        case '?': (void)f.cache.Get(key); break;
        case '=': (void)f.cache.ContainsKey(key); break;
        case '-': f.cache.RemoveFirst(); break;
      }
    }
    EXPECT_EQ(f.expelled, c.expelled);
    // The count together with the presence checks proves that no other key is left in the cache.
    EXPECT_EQ(f.cache.Count(), static_cast<int>(c.present.size()));
    for (const auto& k : c.present) EXPECT_TRUE(f.cache.ContainsKey(k)) << k;
  }
}

TEST(LRUCache, ValuesAndMisses) {
  LruFixture f(3);
  f.cache.Add("a", 1);
  f.cache.Add("a", 2);  // replaced silently: the old value is not reported
  EXPECT_TRUE(f.expelled.empty());
  EXPECT_EQ(f.cache.Get("a"), 2);
  EXPECT_EQ(f.cache.Count(), 1);
  EXPECT_EQ(f.cache.Get("missing"), 0);

  // Starts at a value no miss would produce, so the 0 expected below proves that a failed lookup
  // overwrites the output.
  int value = -1;
  EXPECT_FALSE(f.cache.TryGetValue("missing", value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(f.cache.TryGetValue("a", value));
  EXPECT_EQ(value, 2);

  f.cache.Add("b", 3);
  // Takes the entry out and gives the value to the caller. The callback stays silent, as the
  // caller is now the one who owns it.
  EXPECT_TRUE(f.cache.TryGetDeleteValueWithoutExpel("a", value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(f.cache.ContainsKey("a"));
  EXPECT_FALSE(f.cache.TryGetDeleteValueWithoutExpel("a", value));
  EXPECT_EQ(f.cache.Count(), 1);
  EXPECT_TRUE(f.expelled.empty());
}

TEST(LRUCache, CapacityBelowOneIsRefused) {
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  for (int capacity : {0, -1}) EXPECT_THROW((LRUCache<int, int>(capacity)), std::invalid_argument) << capacity;
  LRUCache<int, int> one(1);  // without onExpel
  one.Add(1, 1);
  one.Add(2, 2);
  EXPECT_FALSE(one.ContainsKey(1));
  EXPECT_TRUE(one.ContainsKey(2));
}

TEST(LRUCache, ExpelledValueIsHandedOverWhole) {
  // Move-only values: the evicted value is moved to onExpel, the taken one to the caller.
  std::vector<int> released;
  LRUCache<int, std::unique_ptr<int>> cache(1, [&](const int&, std::unique_ptr<int> v) { released.push_back(*v); });
  cache.Add(1, std::make_unique<int>(10));
  cache.Add(2, std::make_unique<int>(20));
  EXPECT_EQ(released, (std::vector<int>{10}));
  std::unique_ptr<int> taken;
  EXPECT_TRUE(cache.TryGetDeleteValueWithoutExpel(2, taken));
  EXPECT_EQ(*taken, 20);
}

TEST(KeyValueReferenceCountCache, CountsHolders) {
  Expelled expelled;
  KeyValueReferenceCountCache<std::string, int> cache(
      [&](const std::string& k, int v) { expelled.emplace_back(k, v); });
  // The count runs 1 after Add, 2 after Borrow, 1 after the first Return and 0 after the second,
  // which removes the entry and expels it.
  cache.Add("a", 5);
  EXPECT_EQ(cache.ReferenceCount("a"), 1);
  EXPECT_EQ(cache.Borrow("a"), 5);
  EXPECT_EQ(cache.ReferenceCount("a"), 2);
  cache.Return("a");
  EXPECT_TRUE(expelled.empty());
  cache.Return("a");
  EXPECT_EQ(expelled, (Expelled{{"a", 5}}));
  EXPECT_FALSE(cache.ContainsKey("a"));
  // Caught by hand rather than with EXPECT_THROW because the message, which names the key, is
  // checked as well.
  try {
    cache.Return("a");
    FAIL() << "a third Return must fail";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Key a not exist");
  }
  EXPECT_FALSE(cache.TryReturn("a"));
  EXPECT_EQ(expelled.size(), 1u);
}

TEST(KeyValueReferenceCountCache, MissesAndDuplicates) {
  KeyValueReferenceCountCache<int, std::string> cache;
  cache.Add(7, "seven");
  try {
    cache.Add(7, "other");
    FAIL() << "a present key must fail";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Key 7 already exist");
  }
  // Borrowing also counts as a holder, hence the 2 below and the two returns needed to empty the
  // cache.
  EXPECT_EQ(cache.Borrow(7), "seven");  // unchanged by the failed Add
  EXPECT_EQ(cache.ReferenceCount(7), 2);
  std::string value = "x";
  EXPECT_FALSE(cache.TryBorrow(8, value));
  EXPECT_EQ(value, "");
  EXPECT_EQ(cache.Borrow(8), "");
  EXPECT_EQ(cache.ReferenceCount(8), 0);
  EXPECT_TRUE(cache.TryReturn(7));
  EXPECT_TRUE(cache.TryReturn(7));  // last holder, no onExpel set
  EXPECT_EQ(cache.Count(), 0);
}

// The number given here limits idle values only. As in the LRU fixture, the callback points at
// this object, so it must not be copied or moved.
struct MultiFixture {
  Expelled expelled;
  MultiTierCache<std::string, int> cache;
  explicit MultiFixture(int idle)
      : cache(idle, [this](const std::string& k, int v) { expelled.emplace_back(k, v); }) {}
  bool Borrow(const std::string& key, int& value) { return cache.TryBorrow(key, value); }
};

TEST(MultiTierCache, IdleValuesAreExpelledLeastRecentlyUsedFirst) {
  MultiFixture f(1);
  f.cache.Add("a", 1);
  f.cache.Return("a");  // a idle
  EXPECT_TRUE(f.expelled.empty());
  f.cache.Add("b", 2);
  f.cache.Return("b");  // b idle, a pushed out
  EXPECT_EQ(f.expelled, (Expelled{{"a", 1}}));
  int value = 0;
  EXPECT_TRUE(f.Borrow("b", value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(f.Borrow("a", value));
  EXPECT_EQ(value, 0);
  f.cache.Return("b");  // b idle again, nothing else to push out
  EXPECT_EQ(f.expelled.size(), 1u);
}

TEST(MultiTierCache, BorrowingAnIdleValueTwice) {
  MultiFixture f(2);
  f.cache.Add("a", 1);
  f.cache.Return("a");
  int value = 0;
  EXPECT_TRUE(f.Borrow("a", value));  // back in use with count 1
  EXPECT_TRUE(f.Borrow("a", value));  // count 2
  f.cache.Return("a");
  f.cache.Add("b", 2);
  f.cache.Return("b");
  f.cache.Add("c", 3);
  f.cache.Return("c");  // idle tier: b, c; a still in use
  EXPECT_TRUE(f.expelled.empty());
  // The idle tier holds b and c and is full at 2. Returning a makes three, so b, idle the longest,
  // is expelled.
  f.cache.Return("a");  // idle again, most recently used: b goes
  EXPECT_EQ(f.expelled, (Expelled{{"b", 2}}));
  EXPECT_TRUE(f.Borrow("a", value));
  EXPECT_TRUE(f.Borrow("c", value));
  EXPECT_THROW(f.cache.Return("b"), std::out_of_range);
}

// Four values are in use with room for one idle. Nothing leaves until they are returned; then each
// return pushes out the one before it, and d stays as the idle value.
TEST(MultiTierCache, InUseValuesAreNeverExpelled) {
  MultiFixture f(1);
  for (const char* k : {"a", "b", "c", "d"}) f.cache.Add(k, 0);
  EXPECT_TRUE(f.expelled.empty());
  EXPECT_THROW(f.cache.Add("a", 9), std::logic_error);
  EXPECT_THROW(f.cache.Return("z"), std::out_of_range);
  for (const char* k : {"a", "b", "c", "d"}) f.cache.Return(k);
  EXPECT_EQ(f.expelled, (Expelled{{"a", 0}, {"b", 0}, {"c", 0}}));
}

TEST(MultiTierCache, AddingOverAnIdleValueReleasesTheStaleOne) {
  // Every value given to the cache is released exactly once, even when the owner adds a key that
  // is idle instead of borrowing it first.
  MultiFixture f(2);
  f.cache.Add("a", 1);
  f.cache.Return("a");
  // A key in use would throw here, but an idle one is replaced: the old value 1 is expelled at
  // once and the new value 2 starts with one holder.
  f.cache.Add("a", 2);
  EXPECT_EQ(f.expelled, (Expelled{{"a", 1}}));
  f.cache.Return("a");
  int value = 0;
  EXPECT_TRUE(f.Borrow("a", value));
  EXPECT_EQ(value, 2);
}

// Unlike in the LRU cache, the callback is mandatory here, and the idle tier needs room for at
// least one value.
TEST(MultiTierCache, RefusesBadSettings) {
  EXPECT_THROW((MultiTierCache<int, int>(1, nullptr)), std::invalid_argument);
  EXPECT_THROW((MultiTierCache<int, int>(0, [](const int&, int) {})), std::invalid_argument);
}

}  // namespace
}  // namespace Lumaville
