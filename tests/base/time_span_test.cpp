/*
 * Checks a duration type that stores a signed 64-bit number of ticks, 10,000 to the millisecond,
 * and derives components, totals and text from it. The cases concentrate on the edges: truncation
 * of fractions, overflow, negative spans, and the different rules for formatting and parsing.
 * Expected spans are often built with the constructors, whose arithmetic the first test pins
 * against a tick count worked out by hand.
 */
#include "base/time_span.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/culture.hpp"
#include "base/errors.hpp"

namespace lv {
namespace {

TEST(TimeSpan, ComponentsAndTotals) {
  const TimeSpan span(1, 2, 3, 4, 5);
  EXPECT_EQ(span.Ticks(), ((((1LL * 24 + 2) * 60 + 3) * 60 + 4) * 1000 + 5) * 10'000);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  // Total values convert the whole span, while Hours() gives just the part left after full days: 1
  // day and 2 hours count as 26 here.
  EXPECT_DOUBLE_EQ(span.TotalHours(), 26 + 3 / 60.0 + 4.005 / 3600.0);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(1.5).TotalMilliseconds(), 1500);

  // Hours stay within a day; a negative span has negative components.
  const TimeSpan negative = -TimeSpan(0, 25, 30, 15);
  // 25 hours carry over into 1 day and 1 hour, and the sign then applies to each component, so
  // adding the components up gives the span again.
  EXPECT_EQ(negative.Days(), -1);
  EXPECT_EQ(negative.Hours(), -1);
  EXPECT_EQ(negative.Minutes(), -30);
  EXPECT_EQ(negative.Seconds(), -15);
}

TEST(TimeSpan, FromUnitsTruncateToTicksAndRejectBadValues) {
  // 1.23456789 ms is 12345.6789 ticks, and the fraction of a tick is cut off.
  EXPECT_EQ(TimeSpan::FromMilliseconds(1.23456789).Ticks(), 12345);  // no rounding to milliseconds
  EXPECT_EQ(TimeSpan::FromDays(-0.5).Ticks(), -TimeSpan::TicksPerDay / 2);
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentError);
  // A thousand million days are about 8.6e20 ticks, against a 64-bit limit near 9.2e18. Infinity
  // counts as overflow too, while NaN is a bad argument. The constructor in the last line reports
  // its overflow as ArgumentOutOfRange.
  EXPECT_THROW(TimeSpan::FromDays(1e9), OverflowError);
  EXPECT_THROW(TimeSpan::FromMilliseconds(-std::numeric_limits<double>::infinity()), OverflowError);
  EXPECT_THROW(TimeSpan(0, std::numeric_limits<std::int32_t>::max(), 0, 0, 0), ArgumentOutOfRange);
}

TEST(TimeSpan, ArithmeticAndComparison) {
  const TimeSpan a = TimeSpan::FromMinutes(5);
  const TimeSpan b = TimeSpan::FromSeconds(30);
  EXPECT_EQ(a + b, TimeSpan(0, 5, 30));
  EXPECT_EQ(a - b, TimeSpan(0, 4, 30));
  EXPECT_EQ(b - a, -TimeSpan(0, 4, 30));
  EXPECT_EQ((b - a).Duration(), TimeSpan(0, 4, 30));
  EXPECT_EQ(a * 1.5, TimeSpan(0, 7, 30));
  EXPECT_EQ(a / 2.0, TimeSpan(0, 2, 30));
  // Dividing by a span gives a plain ratio, 300 s / 30 s = 10, while dividing by a number above
  // gives a span.
  EXPECT_DOUBLE_EQ(a / b, 10.0);
  EXPECT_LT(b, a);
  EXPECT_GT(a, TimeSpan::Zero());
  EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), OverflowError);
  EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), OverflowError);
  // The negative range reaches one tick further than the positive one, so the minimum has no
  // counterpart and neither negation nor Duration() can represent it.
  EXPECT_THROW(-TimeSpan::MinValue(), OverflowError);
  EXPECT_THROW(TimeSpan::MinValue().Duration(), OverflowError);
}

struct SpanFormatCase {
  TimeSpan span;
  const char* format;
  const char* expected;
};

TEST(TimeSpan, Formats) {
  const TimeSpan sample(3, 4, 5, 6, 78);  // 3.04:05:06.078
  // Fractions are cut, not rounded: the digits 0780000 give "07" for ff. The F form drops trailing
  // zeros and leaves "078". A percent sign marks a single letter as a custom format, and "g" omits
  // zero days where "G" pads and keeps all digits.
  const SpanFormatCase cases[] = {
      {TimeSpan(0, 1, 2, 5), "hh\\:mm\\:ss", "01:02:05"},
      {TimeSpan(2, 1, 2, 5, 0), "hh\\:mm\\:ss", "01:02:05"},  // days dropped
      {-TimeSpan(0, 1, 2, 5), "hh\\:mm\\:ss", "01:02:05"},    // no sign in custom formats
      {sample, "%h", "4"},
      {sample, "%m", "5"},
      {sample, "%d", "3"},
      {sample, "%s", "6"},
      {sample, "d\\.hh\\:mm\\:ss\\.fff", "3.04:05:06.078"},
      {sample, "dddd", "0003"},
      {sample, "ff", "07"},
      {sample, "FFFFFFF", "078"},
      {TimeSpan(0, 0, 1), "ss\\.FFF", "01."},  // a zero F fraction writes nothing
      {sample, "h' h 'm' min'", "4 h 5 min"},
      {sample, "\"[\"hh\"]\"", "[04]"},
      {sample, "c", "3.04:05:06.0780000"},
      {sample, "g", "3:4:05:06.078"},
      {sample, "G", "3:04:05:06.0780000"},
      {TimeSpan(0, 4, 5, 6), "g", "4:05:06"},
      {-TimeSpan(0, 4, 5, 6), "c", "-04:05:06"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span.ToString(c.format, CultureInfo::InvariantCulture()), c.expected) << c.format;
  }
  EXPECT_EQ(sample.ToString(), "3.04:05:06.0780000");
  EXPECT_EQ(TimeSpan().ToString(), "00:00:00");
}

TEST(TimeSpan, BadFormatsThrow) {
  const TimeSpan span(0, 1, 2, 3);
  // A lone "h" is looked up as a standard format name, which it is not; "%h" in the table above is
  // its valid spelling.
  for (const char* format : {"hh:mm", "h", "hhh", "x", "%", "%%", "'open", "hh\\", "fffffffff", "ddddddddd", "mmm"}) {
    EXPECT_THROW(span.ToString(format, CultureInfo::InvariantCulture()), FormatError) << format;
  }
}

TEST(TimeSpan, ParseConstantForm) {
  EXPECT_EQ(TimeSpan::Parse("01:02:03"), TimeSpan(1, 2, 3));
  EXPECT_EQ(TimeSpan::Parse(" 3.04:05:06.078 "), TimeSpan(3, 4, 5, 6, 78));
  EXPECT_EQ(TimeSpan::Parse("-00:00:01.5"), -TimeSpan::FromMilliseconds(1500));
  // A bare number means days, but two parts with a colon are hours and minutes.
  EXPECT_EQ(TimeSpan::Parse("2"), TimeSpan::FromDays(2));
  EXPECT_EQ(TimeSpan::Parse("10:30"), TimeSpan(10, 30, 0));
  // Parsing is stricter than construction: 24 hours are refused here though the constructor
  // carries 25 over. Eight fraction digits are finer than a tick, which holds seven.
  for (const char* bad : {"", "abc", "1:", "24:00:00", "00:60:00", "1:2:3.12345678", "1.2", "01:02:03x"}) {
    EXPECT_FALSE(TimeSpan::TryParse(bad).has_value()) << bad;
  }
  EXPECT_THROW(TimeSpan::Parse("nope"), FormatError);
  // The text is well formed, but its days come to about 8.6e19 ticks, so the error is overflow and
  // not format.
  EXPECT_THROW(TimeSpan::Parse("99999999.00:00:00"), OverflowError);
}

}  // namespace
}  // namespace lv
