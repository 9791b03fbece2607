/*
 * Checks a plain calendar date-time and one that carries a UTC offset, from construction through
 * arithmetic to Unix time and ISO 8601 text. Both count ticks from the first day of year 1, so
 * many cases sit exactly on an end of the range and one step past it. For the type with an offset,
 * both the local clock time and the UTC instant must stay in range, and comparison goes by the
 * instant alone. The parsing tests compare results through the round-trip text, so they rely on
 * ToIsoString being right.
 */
#include "base/date_time.hpp"

#include <gtest/gtest.h>

#include "base/errors.hpp"

namespace lv {
namespace {

const TimeSpan kThaiOffset = TimeSpan::FromHours(7);

// The rows cover both ends of the range, the Unix epoch and the leap rules. Day 60 appears twice
// for different reasons: 29 February 2000 is 31 + 29, and 1 March 2100 is 31 + 28 + 1, since 2100
// is not a leap year.
TEST(DateTime, CalendarFieldsAcrossTheRange) {
  struct Case {
    std::int32_t y, m, d;
    DayOfWeek dow;
    std::int32_t dayOfYear;
  };
  const Case cases[] = {
      {1, 1, 1, DayOfWeek::Monday, 1},         {1970, 1, 1, DayOfWeek::Thursday, 1},
      {2000, 2, 29, DayOfWeek::Tuesday, 60},   {2024, 3, 10, DayOfWeek::Sunday, 70},
      {2024, 12, 31, DayOfWeek::Tuesday, 366}, {2100, 3, 1, DayOfWeek::Monday, 60},
      {9999, 12, 31, DayOfWeek::Friday, 365},
  };
  for (const auto& c : cases) {
    // A time of day other than midnight shows that the clock part does not leak into the date
    // fields.
    const DateTime t(c.y, c.m, c.d, 13, 45, 30, 250);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.m);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.DayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 45);
    EXPECT_EQ(t.Second(), 30);
    EXPECT_EQ(t.Millisecond(), 250);
    EXPECT_EQ(t.Date(), DateTime(c.y, c.m, c.d));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 13, 45, 30, 250));
  }
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  // A millisecond has 10,000 ticks, so adding 9999 to the last millisecond reaches the last valid
  // tick, and MaxTicks itself is still allowed.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, InvalidFieldsThrow) {
  EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRange);
  // Century years are leap years only when divisible by 400, so 1900 fails and 2000 below passes.
  EXPECT_THROW(DateTime(1900, 2, 29), ArgumentOutOfRange);
  EXPECT_NO_THROW(DateTime(2000, 2, 29));
  EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRange);
  EXPECT_THROW(DateTime(10000, 1, 1), ArgumentOutOfRange);
  EXPECT_THROW(DateTime(2024, 13, 1), ArgumentOutOfRange);
  EXPECT_THROW(DateTime(2024, 4, 31), ArgumentOutOfRange);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), ArgumentOutOfRange);
  EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), ArgumentOutOfRange);
  // A single argument is a tick count and not a year, so this is one tick before the minimum.
  EXPECT_THROW(DateTime(-1), ArgumentOutOfRange);
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentOutOfRange);
  EXPECT_THROW(DateTime::MinValue().AddDays(-1), ArgumentOutOfRange);
}

TEST(DateTime, ArithmeticRoundsFractionalUnitsToMilliseconds) {
  const DateTime t(2024, 1, 31, 12, 0, 0);
  EXPECT_EQ(t.AddDays(1), DateTime(2024, 2, 1, 12, 0, 0));
  EXPECT_EQ(t.AddHours(-12.5), DateTime(2024, 1, 30, 23, 30, 0));
  EXPECT_EQ(t.AddMilliseconds(0.5).Ticks() - t.Ticks(), TimeSpan::TicksPerMillisecond);   // half away from zero
  EXPECT_EQ(t.AddMilliseconds(-0.5).Ticks() - t.Ticks(), -TimeSpan::TicksPerMillisecond);
  EXPECT_EQ(t.AddMilliseconds(0.49).Ticks(), t.Ticks());
  // The argument is rounded to whole milliseconds before it is added: 1.0004 s is 1000.4 ms and
  // becomes 1000 ms, exactly one second.
  EXPECT_EQ(t.AddSeconds(1.0004).Ticks() - t.Ticks(), TimeSpan::TicksPerSecond);
  EXPECT_EQ(t.AddMonths(1), DateTime(2024, 2, 29, 12, 0, 0));  // clamped to the month's end
  // Thirteen months back from January 2024 is December 2022, which has 31 days, so the day is kept
  // and no clamping takes place.
  EXPECT_EQ(t.AddMonths(-13), DateTime(2022, 12, 31, 12, 0, 0));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan::FromDays(29));
  EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), ArgumentOutOfRange);
}

// A default-constructed value is valid: tick 0 with offset 0.
TEST(DateTimeOffset, ZeroValueIsTheMinimum) {
  const DateTimeOffset zero;
  EXPECT_EQ(zero, DateTimeOffset::MinValue());
  EXPECT_EQ(zero.UtcTicks(), 0);
  EXPECT_EQ(zero.Offset(), TimeSpan());
  EXPECT_EQ(zero.ToIsoString(), "0001-01-01T00:00:00.0000000+00:00");
  EXPECT_EQ(zero.ToOffset(kThaiOffset).ToIsoString(), "0001-01-01T07:00:00.0000000+07:00");
  // Midnight of the first day at UTC+7 lies before the smallest instant.
  EXPECT_THROW(DateTimeOffset(1, 1, 1, 0, 0, 0, kThaiOffset), ArgumentOutOfRange);
  // Moving to UTC-7 keeps the instant but would put the local clock at 17:00 on the day before the
  // first one. Shifting the maximum to UTC+7 fails in the same way at the other end.
  EXPECT_THROW(zero.ToOffset(-kThaiOffset), ArgumentOutOfRange);
  EXPECT_THROW(DateTimeOffset::MaxValue().ToOffset(kThaiOffset), ArgumentOutOfRange);
  // The local time is valid, but 23:00 at UTC-1 is midnight UTC on the first day of year 10000.
  EXPECT_THROW(DateTimeOffset(9999, 12, 31, 23, 0, 0, -TimeSpan::FromHours(1)), ArgumentOutOfRange);
}

// The limit of 14 hours is inclusive, and one minute more is refused. Seconds in an offset are an
// error of their own, even when the offset is small.
TEST(DateTimeOffset, OffsetsAreWholeMinutesWithinFourteenHours) {
  EXPECT_NO_THROW(DateTimeOffset(2024, 1, 1, 0, 0, 0, TimeSpan::FromHours(14)));
  EXPECT_NO_THROW(DateTimeOffset(2024, 1, 1, 0, 0, 0, TimeSpan(5, 45, 0)));
  EXPECT_THROW(DateTimeOffset(2024, 1, 1, 0, 0, 0, TimeSpan(14, 1, 0)), ArgumentOutOfRange);
  EXPECT_THROW(DateTimeOffset(2024, 1, 1, 0, 0, 0, TimeSpan(0, 0, 30)), ArgumentError);
}

TEST(DateTimeOffset, ComparesByInstantAndKeepsItsOwnCalendarFields) {
  const DateTimeOffset bangkok(2024, 3, 11, 0, 0, 15, kThaiOffset);
  const DateTimeOffset utc(2024, 3, 10, 17, 0, 15, TimeSpan());
  // 00:00:15 on the 11th at UTC+7 is 17:00:15 on the 10th in UTC, so the two are equal as
  // instants. EqualsExact also wants the same offset, which is why it tells them apart.
  EXPECT_EQ(bangkok, utc);
  EXPECT_FALSE(bangkok.EqualsExact(utc));
  EXPECT_FALSE(bangkok < utc);
  EXPECT_LT(utc, bangkok.AddTicks(1));
  EXPECT_EQ(bangkok.Day(), 11);
  EXPECT_EQ(utc.Day(), 10);
  EXPECT_EQ(bangkok.DayOfWeek(), DayOfWeek::Monday);
  EXPECT_EQ(utc.DayOfWeek(), DayOfWeek::Sunday);
  EXPECT_EQ(bangkok.TimeOfDay(), TimeSpan(0, 0, 15));
  EXPECT_EQ(bangkok.Date(), DateTime(2024, 3, 11));
  EXPECT_EQ(bangkok.DateTime(), DateTime(2024, 3, 11, 0, 0, 15));
  EXPECT_EQ(bangkok.UtcDateTime(), DateTime(2024, 3, 10, 17, 0, 15));
  EXPECT_TRUE(utc.ToOffset(kThaiOffset).EqualsExact(bangkok));
  EXPECT_EQ(bangkok.ToUniversalTime().Offset(), TimeSpan());
}

TEST(DateTimeOffset, ArithmeticKeepsTheOffset) {
  const DateTimeOffset t(2024, 3, 10, 23, 59, 30, kThaiOffset);
  const DateTimeOffset later = t.AddSeconds(45);
  EXPECT_TRUE(later.EqualsExact(DateTimeOffset(2024, 3, 11, 0, 0, 15, kThaiOffset)));
  EXPECT_EQ(later - t, TimeSpan::FromSeconds(45));
  // Evaluated from left to right, this adds a day and then takes the difference of two instants,
  // which is a span.
  EXPECT_EQ(t + TimeSpan::FromDays(1) - t, TimeSpan::FromDays(1));
  EXPECT_EQ((t - TimeSpan::FromHours(1)).Hour(), 22);
  EXPECT_EQ(t.AddMonths(1).Month(), 4);
  // Fractions of a millisecond round half away from zero here too, so 1.5 becomes 2.
  EXPECT_EQ(t.AddMilliseconds(1.5).Millisecond(), 2);
  EXPECT_THROW(DateTimeOffset::MinValue().AddTicks(-1), ArgumentOutOfRange);
  // The clock time stays in range but the UTC instant would not.
  EXPECT_THROW(DateTimeOffset(1, 1, 1, 8, 0, 0, kThaiOffset).AddHours(-1.5), ArgumentOutOfRange);
}

TEST(DateTimeOffset, UnixTime) {
  EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(0), DateTimeOffset::UnixEpoch());
  EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(1710089970).ToIsoString(), "2024-03-10T16:59:30.0000000+00:00");
  EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(-1).ToIsoString(), "1969-12-31T23:59:59.9990000+00:00");
  // The offset is removed first: 23:59:30 at UTC+7 is the same instant as the 16:59:30 UTC checked
  // above.
  EXPECT_EQ(DateTimeOffset(2024, 3, 10, 23, 59, 30, kThaiOffset).ToUnixTimeSeconds(), 1710089970);
  EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(1710089970123).ToUnixTimeMilliseconds(), 1710089970123);
  // Floor, not truncation, before the epoch.
  EXPECT_EQ(DateTimeOffset::UnixEpoch().AddTicks(-1).ToUnixTimeSeconds(), -1);
  // This is the number of seconds from the epoch back to the start of year 1, so one second less
  // throws. At the other end, 253402300800 is the first second of year 10000 and also throws.
  EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(-62135596800), DateTimeOffset::MinValue());
  EXPECT_THROW(DateTimeOffset::FromUnixTimeSeconds(-62135596801), ArgumentOutOfRange);
  EXPECT_THROW(DateTimeOffset::FromUnixTimeSeconds(253402300800), ArgumentOutOfRange);
}

// A null second field makes the loop expect a failure instead of a value.
struct ParseCase {
  const char* text;
  const char* iso;  // expected round-trip form, nullptr = rejected
};

TEST(DateTimeOffset, ParseIso8601) {
  // Date fields need their full width, while the offset may be written +07, +0700 or +07:00.
  // Blanks may surround the text but not stand before the offset. Fractions longer than seven
  // digits are rounded, and the carry can run through to the date: 23:59:59.99999999 becomes
  // midnight of the next day.
  const ParseCase cases[] = {
      {"2024-03-10T23:59:30+07:00", "2024-03-10T23:59:30.0000000+07:00"},
      {"2024-03-10T16:59:30Z", "2024-03-10T16:59:30.0000000+00:00"},
      {"2024-03-10t16:59:30z", "2024-03-10T16:59:30.0000000+00:00"},
      {"2024-03-10T16:59:30", "2024-03-10T16:59:30.0000000+00:00"},  // no offset: offset 0
      {"2024-03-10 23:59:30.5-05:30", "2024-03-10T23:59:30.5000000-05:30"},
      {"  2024-03-10T23:59:30.1234567+0700 ", "2024-03-10T23:59:30.1234567+07:00"},
      {"2024-03-10T23:59:30,25+07", "2024-03-10T23:59:30.2500000+07:00"},
      {"2024-03-10T23:59", "2024-03-10T23:59:00.0000000+00:00"},
      {"2024-03-10", "2024-03-10T00:00:00.0000000+00:00"},
      {"2024-03-10T16:59:30.123456789Z", "2024-03-10T16:59:30.1234568+00:00"},  // rounded to ticks
      {"2024-03-10T23:59:59.99999999Z", "2024-03-11T00:00:00.0000000+00:00"},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00.0000000+00:00"},
      {"0001-01-01T00:00:00+00:00", "0001-01-01T00:00:00.0000000+00:00"},
      {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999+00:00"},
      {"2023-02-29T00:00:00Z", nullptr},
      {"2024-13-01T00:00:00Z", nullptr},
      {"2024-04-31T00:00:00Z", nullptr},
      {"2024-03-10T24:00:00Z", nullptr},
      {"2024-03-10T23:60:00Z", nullptr},
      {"2024-03-10T23:59:60Z", nullptr},
      {"2024-03-10T23:59:30+15:00", nullptr},
      {"2024-03-10T23:59:30+07:60", nullptr},
      {"2024-03-10T23:59:30.Z", nullptr},
      {"2024-03-10T23:59:30 +07:00", nullptr},
      {"2024-3-10T23:59:30Z", nullptr},
      {"24-03-10", nullptr},
      {"0000-01-01T00:00:00Z", nullptr},
      {"0001-01-01T00:00:00+07:00", nullptr},  // before the smallest instant
      {"9999-12-31T23:00:00-01:00", nullptr},
      {"2024-03-10T23:59:30+07:00 junk", nullptr},
      {"", nullptr},
      {"not a date", nullptr},
  };
  for (const auto& c : cases) {
    const auto parsed = DateTimeOffset::TryParse(c.text);
    if (c.iso == nullptr) {
      EXPECT_FALSE(parsed.has_value()) << c.text;
      EXPECT_THROW(DateTimeOffset::Parse(c.text), FormatError) << c.text;
    } else {
      // ASSERT leaves the test here, so the empty optional is not dereferenced on the next line.
      ASSERT_TRUE(parsed.has_value()) << c.text;
      EXPECT_EQ(parsed->ToIsoString(), c.iso) << c.text;
    }
  }
}

TEST(DateTimeOffset, ParseErrorNamesTheTextAndDefaultOffsetApplies) {
  // A try block is used because EXPECT_THROW alone checks only the type of the error, and the
  // message has to quote the rejected text.
  try {
    DateTimeOffset::Parse("2024-02-30");
    FAIL() << "no error";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("\"2024-02-30\""), std::string::npos);
  }
  const auto local = DateTimeOffset::Parse("2024-03-10T23:59:30", kThaiOffset);
  EXPECT_EQ(local.ToIsoString(), "2024-03-10T23:59:30.0000000+07:00");
  // The default offset fills in only when the text has none, so the explicit Z wins and the offset
  // is zero.
  EXPECT_EQ(DateTimeOffset::Parse("2024-03-10T23:59:30Z", kThaiOffset).Offset(), TimeSpan());
  // A bad default is the caller's mistake and not a fault of the text, so it raises
  // ArgumentOutOfRange instead of FormatError.
  EXPECT_THROW(DateTimeOffset::Parse("2024-03-10", TimeSpan::FromHours(15)), ArgumentOutOfRange);
}

TEST(DateTimeOffset, IsoFormsRoundTrip) {
  const DateTimeOffset t = DateTimeOffset(2024, 3, 10, 23, 59, 30, kThaiOffset).AddTicks(1234567);
  EXPECT_EQ(t.ToIsoString(), "2024-03-10T23:59:30.1234567+07:00");
  EXPECT_EQ(t.ToIsoUtcString(), "2024-03-10T16:59:30.1234567Z");
  EXPECT_TRUE(DateTimeOffset::Parse(t.ToIsoString()).EqualsExact(t));
  // The UTC form drops the original offset, so only the instant survives the round trip and
  // EqualsExact would fail here.
  EXPECT_EQ(DateTimeOffset::Parse(t.ToIsoUtcString()), t);
  EXPECT_EQ(DateTimeOffset(2024, 1, 2, 3, 4, 5, -TimeSpan(9, 30, 0)).ToIsoString(), "2024-01-02T03:04:05.0000000-09:30");
  EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5).ToIsoString(), "2024-01-02T03:04:05.0000000");
  // A plain date-time cannot store an offset, so one in the text is applied and the UTC time is
  // kept: 23:59:30 less 7 hours is 16:59:30. Without an offset the clock time is taken as written.
  EXPECT_EQ(DateTime::Parse("2024-03-10T23:59:30+07:00"), DateTime(2024, 3, 10, 16, 59, 30));
  EXPECT_EQ(DateTime::Parse("2024-03-10T23:59:30"), DateTime(2024, 3, 10, 23, 59, 30));
  EXPECT_FALSE(DateTime::TryParse("2024-03-32").has_value());
}

}  // namespace
}  // namespace lv
