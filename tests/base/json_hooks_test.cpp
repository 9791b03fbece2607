// Extension points: a type with its own converter (seeing the options of the read or write),
// classes with non-public members, recursive records, and Boost's own container conversions
// following our rules through the tag_invoke hooks.
#include <gtest/gtest.h>

#include <boost/json/value_from.hpp>
#include <boost/json/value_to.hpp>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "json_test_records.hpp"
#include "json_error_of.hpp"

namespace lv::json::hooks_test {

// A calendar day written as "2024-01-31", or as "20240131" when the date-time format says so.
struct Day {
  // These defaults spell 0001-01-01, which is what Event::start holds when a text has no start
  // member.
  std::int32_t year = 1;
  std::int32_t month = 1;
  std::int32_t day = 1;
  bool operator==(const Day&) const = default;
};

}  // namespace lv::json::hooks_test

// A specialisation must be declared before the first use that would instantiate the general
// template, so this one stands ahead of Event.
template <>
struct lv::json::JsonConverter<lv::json::hooks_test::Day> {
  // Throws a reason without a path; the enclosing read adds the place, as in "reminders[1]:
  // expected date text".
  static void Read(const boost::json::value& json, hooks_test::Day& out, ReadContext& ctx) {
    const boost::json::string* s = json.if_string();
    if (!s) throw JsonError("expected date text");
    // The format is compared as a whole text; anything but exactly "yyyyMMdd" selects the dashed
    // form.
    const bool compact = ctx.Options().dateTimeFormat == "yyyyMMdd";
    // Scanning into a local leaves out unchanged when the text is rejected.
    hooks_test::Day d;
    char tail = 0;
    // The result counts the filled fields, and the final %c catches leftover characters:
    // "2024-01-31" gives 3, "2024-01-31x" gives 4 and "soon" gives 0. The compact form splits
    // "20240229" by width into 2024, 02 and 29, while the dashed form takes all eight digits as
    // the year and gives 1.
    const int n = compact ? std::sscanf(s->c_str(), "%4d%2d%2d%c", &d.year, &d.month, &d.day, &tail)
                          : std::sscanf(s->c_str(), "%d-%d-%d%c", &d.year, &d.month, &d.day, &tail);
    // Three filled fields are not enough: "2024-13-01" scans fully and is refused here for its
    // month.
    if (n != 3 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) {
      throw JsonError("expected date text, got \"" + std::string(s->c_str()) + "\"");
    }
    out = d;
  }
  static void Write(const hooks_test::Day& in, boost::json::value& out, WriteContext& ctx) {
    char buf[32];
    const bool compact = ctx.Options().dateTimeFormat == "yyyyMMdd";
    // The compact Read splits by fixed widths, so the zero padding matters: without it 31 January
    // 2024 would become "2024131" and scan as month 13.
    std::snprintf(buf, sizeof buf, compact ? "%04d%02d%02d" : "%04d-%02d-%02d", in.year, in.month, in.day);
    out = buf;
  }
};

namespace lv::json::hooks_test {

// Day appears directly, in an optional, as a list element and as a map value, so the converter is
// reached by four routes.
struct Event {
  std::string title;
  Day start;
  std::optional<Day> end;
  std::vector<Day> reminders;
  OrderedMap<std::string, Day> milestones;
};
// The first list names bases, none here; the second names the members in the order they are
// written.
LV_JSON_STRUCT(Event, (), (title, start, end, reminders, milestones))

class Account {
 public:
  Account() = default;
  Account(std::string name, std::int64_t coins) : name_(std::move(name)), coins_(coins) {}
  const std::string& Name() const { return name_; }
  std::int64_t Coins() const { return coins_; }
  std::int32_t level = 1;

 protected:
  std::int32_t version_ = 2;

 private:
  std::string name_ = "guest";
  std::int64_t coins_ = 0;

 public:
  // The lists are the bases, then the public, protected and private members. Standing inside the
  // class, the macro may name members that outside code cannot reach.
  LV_JSON_CLASS(Account, (), (level), (version_), (name_, coins_))
  std::int32_t Version() const { return version_; }
};
// Each pair maps a C++ name to its JSON name; level has no pair and keeps its own. The renames
// also hold when these members are read or written as part of VipAccount.
LV_JSON_RENAME(Account, {"name_", "name"}, {"coins_", "coins"}, {"version_", "version"})

class VipAccount : public Account {
 public:
  std::int32_t tier = 0;

 private:
  // Has no rename, so its JSON name keeps the underscore.
  bool frozen_ = false;

 public:
  LV_JSON_CLASS(VipAccount, (Account), (tier), (), (frozen_))
  bool Frozen() const { return frozen_; }
};

// A menu of categories nested to any depth.
struct Category {
  std::string id;
  // The standard allows a vector of the still incomplete Category here since C++17.
  std::vector<Category> children;
};
LV_JSON_STRUCT(Category, (), (id, children))

namespace {

using fixtures::eRarity;
using fixtures::ItemData;
using fixtures::Price;

TEST(JsonHooks, OwnConverterForAType) {
  const Event e = Parse<Event>(
      R"({"title":"Fair","start":"2024-01-31","end":null,"reminders":["2024-01-30"],"milestones":{"b":"2024-02-01"}})");
  EXPECT_EQ(e.start, (Day{2024, 1, 31}));
  EXPECT_FALSE(e.end.has_value());
  EXPECT_EQ(e.reminders, (std::vector<Day>{{2024, 1, 30}}));
  EXPECT_EQ(e.milestones.At("b"), (Day{2024, 2, 1}));
  EXPECT_EQ(WriteText(e),
            R"({"title":"Fair","start":"2024-01-31","end":null,"reminders":["2024-01-30"],"milestones":{"b":"2024-02-01"}})");

  EXPECT_EQ(ErrorOf([] { (void)Parse<Event>(R"({"reminders":["2024-01-30","soon"]})"); }),
            R"(reminders[1]: expected date text, got "soon")");
  EXPECT_EQ(ErrorOf([] { (void)Parse<Event>(R"({"start":20240131})"); }), "start: expected date text");
}

TEST(JsonHooks, ConvertersSeeTheOptionsOfTheCall) {
  ReadOptions compactRead;
  compactRead.dateTimeFormat = "yyyyMMdd";
  WriteOptions compactWrite;
  compactWrite.dateTimeFormat = "yyyyMMdd";
  const Event e = Parse<Event>(R"({"start":"20240131"})", compactRead);
  EXPECT_EQ(e.start, (Day{2024, 1, 31}));
  EXPECT_NE(WriteText(e, compactWrite).find(R"("start":"20240131")"), std::string::npos);

  // Without options a call uses the default settings; an explicit ReadOptions{} is the plain one.
  DefaultSettings::Instance().read.dateTimeFormat = "yyyyMMdd";
  const Event withDefaults = Parse<Event>(R"({"start":"20240229"})");
  const std::string plainError = ErrorOf([] { (void)Parse<Event>(R"({"start":"20240229"})", ReadOptions{}); });
  // The default settings are shared, so both results are taken first and the reset comes before
  // the checks; tests that run later then see the normal format again.
  DefaultSettings::Reset();
  EXPECT_EQ(withDefaults.start, (Day{2024, 2, 29}));
  EXPECT_EQ(plainError, R"(start: expected date text, got "20240229")");
}

TEST(JsonHooks, ClassesWithNonPublicMembers) {
  const Account a = Parse<Account>(R"({"level":4,"version":3,"name":"Mali","coins":9000000000})");
  EXPECT_EQ(a.level, 4);
  EXPECT_EQ(a.Version(), 3);
  EXPECT_EQ(a.Name(), "Mali");
  EXPECT_EQ(a.Coins(), 9000000000);
  EXPECT_EQ(WriteText(a), R"({"level":4,"version":3,"name":"Mali","coins":9000000000})");

  const VipAccount v = Parse<VipAccount>(R"({"tier":2,"frozen_":true,"name":"Ton"})");
  EXPECT_EQ(v.tier, 2);
  EXPECT_TRUE(v.Frozen());
  EXPECT_EQ(v.Name(), "Ton");
  EXPECT_EQ(v.Coins(), 0);
  // Base members first, with the base's JSON names.
  EXPECT_EQ(WriteText(v), R"({"level":1,"version":2,"name":"Ton","coins":0,"tier":2,"frozen_":true})");
}

TEST(JsonHooks, RecursiveRecords) {
  const std::string text =
      R"({"id":"root","children":[{"id":"a","children":[{"id":"a1","children":[]}]},{"id":"b","children":[]}]})";
  const Category c = Parse<Category>(text);
  ASSERT_EQ(c.children.size(), 2u);
  EXPECT_EQ(c.children[0].children[0].id, "a1");
  EXPECT_EQ(WriteText(c), text);
  // Each level adds its own step to the path while the error travels outwards.
  EXPECT_EQ(ErrorOf([] { (void)Parse<Category>(R"({"children":[{"children":[{"id":7}]}]})"); }),
            "children[0].children[0].id: expected string");
}

TEST(JsonHooks, BoostContainerConversionsFollowOurRules) {
  // Boost's own conversion of described structs would fail on the missing members, the enum number
  // and the null; through our hooks it keeps defaults and reads the number.
  const boost::json::value json = ParseValue(R"([{"id":1,"rarity":2},{"name":null,"rarity":"rare"}])");
  const auto items = boost::json::value_to<std::vector<ItemData>>(json);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].rarity, eRarity::Epic);
  EXPECT_EQ(items[0].weight, 1.0f);
  EXPECT_EQ(items[1].rarity, eRarity::Rare);
  // A fault in an element still arrives as JsonError, although Boost drives the conversion.
  EXPECT_THROW((void)boost::json::value_to<std::vector<ItemData>>(ParseValue(R"([{"id":"x"}])")), JsonError);

  const auto byName = boost::json::value_to<std::map<std::string, eRarity>>(ParseValue(R"({"a":"Epic","b":10})"));
  EXPECT_EQ(byName.at("b"), eRarity::Legendary);

  const std::map<std::string, Price> prices{{"shop", Price{3, "gem"}}};
  EXPECT_EQ(ToText(boost::json::value_from(prices)), R"({"shop":{"amount":3,"currency":"gem"}})");
  // As a value an enum is written as its number, while as a map key it is written by name.
  EXPECT_EQ(ToText(boost::json::value_from(std::vector<eRarity>{eRarity::Rare})), "[1]");
}

}  // namespace
}  // namespace lv::json::hooks_test
