/*
 * Checks how dates with offsets and durations pass between JSON text and a record: reading,
 * missing members, the path carried by an error and a custom write format. Each test goes through
 * Window, whose conversions come from the member list given below it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/json/json.hpp"

namespace lvtest_json_time {

struct Window {
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  std::optional<lv::DateTimeOffset> claimedAt;
  lv::TimeSpan duration;
};
LV_JSON_STRUCT(Window, (), (startAt, endAt, claimedAt, duration))

TEST(JsonTime, ReadsOffsetsAndKeepsInstants) {
  // 23:59:30 less seven hours is 16:59:30 UTC. The duration text reads as 1 day, 2 hours, 3
  // minutes and 4 seconds.
  auto w = lv::json::Parse<Window>(
      R"({"startAt":"2024-03-10T23:59:30+07:00","endAt":"2024-03-10T16:59:30Z","duration":"1.02:03:04"})");
  EXPECT_EQ(w.startAt, w.endAt);  // same instant, other offsets
  EXPECT_EQ(w.startAt.Offset(), lv::TimeSpan::FromHours(7));
  EXPECT_EQ(w.endAt.Offset(), lv::TimeSpan());
  EXPECT_FALSE(w.claimedAt.has_value());
  EXPECT_EQ(w.duration, lv::TimeSpan(1, 2, 3, 4));
}

TEST(JsonTime, MissingKeepsZeroValueAndRoundTrips) {
  auto w = lv::json::Parse<Window>(R"({"startAt":"2024-01-01T00:00:00.1234567+07:00"})");
  EXPECT_EQ(w.endAt, lv::DateTimeOffset());
  auto again = lv::json::Parse<Window>(lv::json::WriteText(w));
  // Plain equality compares instants and would miss a lost offset, so the exact comparison is
  // needed here.
  EXPECT_TRUE(again.startAt.EqualsExact(w.startAt));
  EXPECT_EQ(again.duration, w.duration);
}

TEST(JsonTime, BadTextsNameTheMember) {
  struct Case {
    const char* text;
    const char* path;
  };
  // An impossible day, a number in place of text, a word that is no date, and 99 minutes.
  const std::vector<Case> cases = {
      {R"({"startAt":"2024-02-30T00:00:00Z"})", "startAt"},
      {R"({"endAt":12})", "endAt"},
      {R"({"claimedAt":"yesterday"})", "claimedAt"},
      {R"({"duration":"1:99:00"})", "duration"},
  };
  for (const auto& c : cases) {
    try {
      (void)lv::json::Parse<Window>(c.text);
      ADD_FAILURE() << c.text;
    } catch (const lv::json::JsonError& e) {
      EXPECT_EQ(e.Path(), c.path) << c.text;
    }
  }
}

TEST(JsonTime, CustomWriteFormat) {
  Window w;
  w.startAt = lv::DateTimeOffset(2024, 3, 10, 23, 59, 30, lv::TimeSpan::FromHours(7));
  lv::json::WriteOptions options;
  options.dateTimeFormat = "yyyy-MM-dd HH:mm";
  auto v = lv::json::Write(w, options);
  // The clock time is written in the value's own offset, not as 16:59 UTC.
  EXPECT_EQ(v.as_object().at("startAt").as_string(), "2024-03-10 23:59");
}

}  // namespace lvtest_json_time
