// The default JSON settings on the write side: a date-time without offset is written in the
// offset-less pattern, a date-time with offset keeps its own offset.
#include <gtest/gtest.h>

#include <string>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/json_conventions.hpp"

namespace Lumaville::json_date_write_test {
namespace {

struct Moment {
  lv::DateTime at;
  lv::DateTimeOffset local;
};
LV_JSON_STRUCT(Moment, (), (at, local))

TEST(InitializeJsonConverter, DateTimesWithoutOffsetAreWrittenInTheUtcPatternOnly) {
  Moment moment;
  moment.at = lv::DateTime::Parse("2024-01-31T03:04:05.1234567");
  moment.local = lv::DateTimeOffset::Parse("2024-01-31T10:00:00+07:00");
  const std::string plain = lv::json::WriteText(moment);

  InitializeJsonConverter();
  const std::string written = lv::json::WriteText(moment);
  const Moment back = lv::json::Parse<Moment>(written);
  lv::json::DefaultSettings::Reset();

  const boost::json::value json = lv::json::ParseValue(written);
  EXPECT_EQ(json.at("at").as_string(), "2024-01-31T03:04:05.1234567Z");
  // The date-time with offset is written as without the settings: same text, same instant, same
  // offset.
  EXPECT_EQ(json.at("local"), lv::json::ParseValue(plain).at("local"));
  EXPECT_EQ(back.local.Offset(), lv::TimeSpan::FromHours(7));
  EXPECT_EQ(back.local.UtcTicks(), moment.local.UtcTicks());
  EXPECT_EQ(back.at, moment.at);
  // Without the settings the plain date-time keeps the record layer's own form.
  EXPECT_EQ(lv::json::ParseValue(plain).at("at").as_string().find('Z'), boost::json::string::npos);
}

}  // namespace
}  // namespace Lumaville::json_date_write_test
