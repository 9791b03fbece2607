// Records holding sub-records and lists through std::shared_ptr: null and absent members, a read
// that leaves the old object to its other holders, and writing null pointers as null.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace lvtest_json_pointer {

// Reached through a pointer in Holder, so whether it exists and what it holds are separate
// questions.
struct Part {
  std::int32_t count = 0;
};
LV_JSON_STRUCT(Part, (), (count))

struct Holder {
  std::shared_ptr<Part> part;
  std::shared_ptr<std::vector<std::string>> names;
};
LV_JSON_STRUCT(Holder, (), (part, names))

TEST(JsonSharedPtr, NullGivesNoObjectAndAReadMakesAFreshOne) {
  Holder holder;
  holder.part = std::make_shared<Part>();
  holder.part->count = 7;
  // A second owner keeps the old Part alive. Its address cannot be reused for the new one, so
  // comparing the pointers is reliable, and its count must still be 7 after the read.
  const std::shared_ptr<Part> otherHolder = holder.part;

  lv::json::ParseInto(R"({"part":{"count":3},"names":["a","b"]})", holder);
  ASSERT_NE(holder.part, nullptr);
  EXPECT_NE(holder.part, otherHolder) << "a read never changes an object others hold";
  EXPECT_EQ(holder.part->count, 3);
  EXPECT_EQ(otherHolder->count, 7);
  ASSERT_NE(holder.names, nullptr);
  EXPECT_EQ(*holder.names, (std::vector<std::string>{"a", "b"}));

  // Null and absent differ for a pointer: part is cleared, while names, which the text leaves out,
  // keeps its list.
  lv::json::ParseInto(R"({"part":null})", holder);
  EXPECT_EQ(holder.part, nullptr);
  ASSERT_NE(holder.names, nullptr) << "an absent member keeps its value";
}

TEST(JsonSharedPtr, NullPointersWriteNullAndHeldValuesRoundTrip) {
  Holder holder;
  // Both pointers are empty here, so this round trip starts from nulls.
  const auto empty = lv::json::Parse<Holder>(lv::json::WriteText(holder));
  EXPECT_EQ(empty.part, nullptr);
  EXPECT_EQ(empty.names, nullptr);
  holder.part = std::make_shared<Part>();
  holder.part->count = 5;
  const auto again = lv::json::Parse<Holder>(lv::json::WriteText(holder));
  ASSERT_NE(again.part, nullptr);
  EXPECT_EQ(again.part->count, 5);
  // Setting part does not affect names, which stays null.
  EXPECT_EQ(again.names, nullptr);
}

TEST(JsonSharedPtr, ABadSubRecordNamesItsMember) {
  try {
    // The pointer adds no step of its own, so the path reads like that of a plain nested record.
    lv::json::Parse<Holder>(R"({"part":{"count":"three"}})");
    FAIL() << "no error";
  } catch (const lv::json::JsonError& error) {
    EXPECT_EQ(error.Path(), "part.count") << error.what();
  }
}

}  // namespace lvtest_json_pointer
