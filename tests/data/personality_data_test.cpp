// PersonalityData: the alphabetical constructor, processing once, sums and differences, the two
// comparisons and the JSON form.
#include "data/records/personality_data.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "base/json/json.hpp"

namespace Lumaville::test {
namespace {

// Builds score records through the constructor, field writes, arithmetic and JSON, then checks the
// derived array, maximum and sum against the six plain scores. Processing takes those derived
// values as a snapshot, so a score written afterwards doesn't reach them. A record read from JSON
// has no snapshot until it is processed.
TEST(PersonalityData, ConstructorAndProcess) {
  const PersonalityData data(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(data.artistic, 1);
  EXPECT_EQ(data.conventional, 2);
  EXPECT_EQ(data.enterprising, 3);
  EXPECT_EQ(data.investigative, 4);
  EXPECT_EQ(data.realistic, 5);
  EXPECT_EQ(data.social, 6);
  // The array's order is realistic, artistic, enterprising, social, conventional, investigative,
  // not the constructor's alphabetical one, so 1 to 6 come out as 5, 1, 3, 6, 2, 4.
  EXPECT_EQ(data.rawValue(), (std::array<std::int32_t, 6>{5, 1, 3, 6, 2, 4}));
  EXPECT_EQ(data.rawMaxAttr(), 6);
  EXPECT_EQ(data.summary(), 21);

  PersonalityData fresh;
  EXPECT_FALSE(fresh.rawValue().has_value());
  fresh.social = 9;
  fresh.Process();
  // The first Process fixed the snapshot at 9, so neither this write nor the second call may
  // change it.
  fresh.social = 1;
  fresh.Process();
  EXPECT_EQ(fresh.rawMaxAttr(), 9);
  EXPECT_EQ(fresh.summary(), 9);

  PersonalityData negative(-1, -2, -3, -4, -5, -6);
  // The maximum never drops below zero, while the plain sum does reach -21.
  EXPECT_EQ(negative.rawMaxAttr(), 0);
  EXPECT_EQ(negative.summary(), -21);
}

TEST(PersonalityData, SumsDifferencesAndComparisons) {
  PersonalityData a;
  a.realistic = 3;
  PersonalityData b;
  b.realistic = 7;
  // Differences are absolute: 3 - 7 and 7 - 3 both give 4.
  EXPECT_EQ((a - b).realistic, 4);
  EXPECT_EQ((b - a).realistic, 4);
  EXPECT_EQ((a + b).realistic, 10);
  const PersonalityData copy = PersonalityData::Add(&a, nullptr);
  EXPECT_TRUE(copy.isProcessed());
  EXPECT_TRUE(copy.IsSameValue(&a));

  // Equal scores, only one processed: same values, but the arrays do not compare.
  PersonalityData processed = a;
  processed.Process();
  EXPECT_TRUE(a.IsSameValue(&processed));
  EXPECT_FALSE(a.Compare(&processed));
  EXPECT_FALSE(processed.Compare(nullptr));
  EXPECT_FALSE(a.IsSameValue(nullptr));
  PersonalityData other = a;
  other.Process();
  EXPECT_TRUE(processed.Compare(&other));
}

TEST(PersonalityData, Json) {
  const PersonalityData read =
      lv::json::Parse<PersonalityData>(R"({"realistic":2,"social":4,"rawMaxAttr":99,"summary":1,"rawValue":[9]})");
  EXPECT_EQ(read.realistic, 2);
  EXPECT_EQ(read.social, 4);
  EXPECT_FALSE(read.isProcessed());
  // Derived members in the text are ignored: the 99 is dropped.
  EXPECT_EQ(read.rawMaxAttr(), 0);
  EXPECT_EQ(lv::json::WriteText(PersonalityData(1, 2, 3, 4, 5, 6)),
            R"({"realistic":5,"artistic":1,"enterprising":3,"social":6,"conventional":2,"investigative":4,)"
            R"("rawMaxAttr":6,"rawValue":[5,1,3,6,2,4],"summary":21})");
  EXPECT_THROW(lv::json::Parse<PersonalityData>(R"({"artistic":"high"})"), lv::json::JsonError);
}

}  // namespace
}  // namespace Lumaville::test
