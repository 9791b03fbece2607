/*
 * Implements a point in time as a count of ticks (10,000 per millisecond) from 0001-01-01, and the
 * same with a UTC offset. Calendar fields are derived from the tick count on demand through the
 * day-number conversions below, and the date constructors take the opposite path. DateTimeOffset
 * keeps UTC ticks plus whole offset minutes, and both its UTC time and its clock time must lie in
 * years 1 to 9999. Range checks come before the arithmetic or storage that relies on them. ISO
 * 8601 text passes through one parser and one writer shared by both types, while formatted output
 * goes to FormatDateTime.
 */
#include "base/date_time.hpp"

#include <cmath>
#include <limits>

#include "base/culture.hpp"
#include "base/errors.hpp"
#include "base/text.hpp"

namespace lv {
namespace {

// Days from 0001-01-01 to 1970-01-01. It converts between tick-based day counts, which start at
// year 1, and the civil conversions, which start at 1970.
constexpr std::int64_t kDaysTo1970 = 719'162;
constexpr std::int64_t kMaxMillis = 315'537'897'600'000;  // days to year 10000 in milliseconds
constexpr std::int64_t kMaxOffsetMinutes = 14 * 60;
// The first and last whole seconds of years 1 to 9999 relative to 1970; the lower one is -719,162
// days of 86,400 seconds.
constexpr std::int64_t kUnixMinSeconds = -62'135'596'800;
constexpr std::int64_t kUnixMaxSeconds = 253'402'300'799;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the end of its year. 1970-01-01 becomes year 1969, day 306.
  y -= m <= 2;
  // An era is 400 years or 146,097 days, after which the Gregorian pattern repeats. The adjustment
  // for negative years makes the division round down, which keeps yoe within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0. The factor 153/5 reproduces the 31, 30, 31, 30, 31 run of
  // month lengths; January is month 10, giving (1530 + 2) / 5 = 306 for its first day.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 this is 4 * 146,097 + 135,080 - 719,468 = 0, the origin of the count.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;
};

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras. Day 0 gives era
// 4, year-of-era 369, day-of-year 306, hence month index 10 and day 1, which is 1970-01-01.
constexpr Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that a division by 365 gives the year. The last term
  // matters just on day 146,096, the leap day that closes an era, which would otherwise count as
  // year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February move back to the calendar year they are written in.
  return {static_cast<std::int32_t>(y + (m <= 2)), static_cast<std::int32_t>(m), static_cast<std::int32_t>(d)};
}

// Relies on ticks being non-negative: the truncating division then equals the number of complete
// days since 0001-01-01.
Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970); }

[[noreturn]] void OutOfRange(const char* what) { throw ArgumentOutOfRange(what); }

constexpr char kUnrepresentable[] = "The added or subtracted value results in an un-representable DateTime.";
constexpr char kUtcOutOfRange[] =
    "The UTC time represented when the offset is applied must be between year 1 and 9999.";

bool ValidTicks(std::int64_t ticks) { return ticks >= 0 && ticks <= DateTime::MaxTicks; }

std::int64_t DateToTicks(std::int32_t year, std::int32_t month, std::int32_t day) {
  // Year and month are tested before DaysInMonth is reached, since that function throws its own
  // message for a bad month or, in February, a bad year.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month))
    OutOfRange("Year, Month, and Day parameters describe an un-representable DateTime.");
  return (DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970) *
         TimeSpan::TicksPerDay;
}

// Second 60 and hour 24 are refused, so the result stays below one day and cannot shift the date
// it is added to.
std::int64_t TimeToTicks(std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    OutOfRange("Hour, Minute, and Second parameters describe an un-representable DateTime.");
  if (millisecond < 0 || millisecond > 999) OutOfRange("Millisecond must be between 0 and 999.");
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
         millisecond * TimeSpan::TicksPerMillisecond;
}

// The offset in minutes, validated.
std::int16_t OffsetMinutes(TimeSpan offset) {
  // Offsets are stored as whole minutes, so a remainder of seconds is an error instead of being
  // dropped. The limit of 840 minutes either way fits the 16-bit result.
  if (offset.Ticks() % TimeSpan::TicksPerMinute != 0) throw ArgumentError("Offset must be specified in whole minutes.");
  const std::int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
  if (minutes < -kMaxOffsetMinutes || minutes > kMaxOffsetMinutes)
    OutOfRange("Offset must be within plus or minus 14 hours.");
  return static_cast<std::int16_t>(minutes);
}

// Catches both a 64-bit overflow and a sum outside years 1 to 9999. Callers can therefore build a
// DateTime from the result without a second check.
std::int64_t AddChecked(std::int64_t ticks, std::int64_t value) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(ticks, value, &r) || !ValidTicks(r)) OutOfRange(kUnrepresentable);
  return r;
}

// value * millisecondsPerUnit, rounded half away from zero to a whole millisecond, as ticks.
std::int64_t RoundedMillisTicks(double value, double millisPerUnit) {
  // Adding a half with the sign of the value and then truncating rounds halves away from zero: 1.5
  // ms becomes 2, -1.5 becomes -2, and 0.4 becomes 0. Steps finer than a millisecond need
  // AddTicks.
  const double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
  // Written as a negated test so that NaN, which fails both comparisons, throws as well. The limit
  // also keeps the cast and the multiplication to ticks below within 64 bits.
  if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis)))
    OutOfRange("Value to add was out of range.");
  return static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

std::int64_t AddMonthsTicks(std::int64_t ticks, std::int32_t months) {
  if (months < -120000 || months > 120000) OutOfRange("Months value must be between +/-120000.");
  const Civil c = CivilOf(ticks);
  // Months are numbered from year 0 to make the carry plain arithmetic. 2023-11-30 plus 3 months
  // gives 2023 * 12 + 10 + 3 = 24,289, which is year 2024 with remainder 1, so February.
  const std::int64_t total = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
  // Rounds down for negative totals too, which keeps the month within 1 to 12; the year check then
  // rejects the result.
  const std::int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
  const auto month = static_cast<std::int32_t>(total - year * 12 + 1);
  if (year < 1 || year > 9999) OutOfRange("The added or subtracted value results in an un-representable DateTime.");
  // A day the target month lacks becomes its last day: 2023-11-30 plus 3 months is 2024-02-29. The
  // time of day is carried over unchanged, and adding the months back need not restore the
  // original day.
  const std::int32_t day = std::min(c.day, DateTime::DaysInMonth(static_cast<std::int32_t>(year), month));
  return DateToTicks(static_cast<std::int32_t>(year), month, day) + ticks % TimeSpan::TicksPerDay;
}

// ---- ISO 8601 ----

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly n digits at pos.
bool Fixed(std::string_view s, std::size_t& pos, int n, std::int32_t& value) {
  // On failure pos stays where it was, but value may already hold part of the number, so callers
  // must not use it after false.
  if (pos + static_cast<std::size_t>(n) > s.size()) return false;
  value = 0;
  for (int i = 0; i < n; ++i) {
    const char c = s[pos + static_cast<std::size_t>(i)];
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  pos += static_cast<std::size_t>(n);
  return true;
}

// The clock time as written, before any offset is applied. hasOffset separates an explicit "Z" or
// "+00:00" from a text without an offset, for which the caller's default applies.
struct ParsedIso {
  std::int64_t clockTicks = 0;
  bool hasOffset = false;
  std::int32_t offsetMinutes = 0;
};

// Fills `out`; false when the text is not a valid ISO 8601 date-time.
bool ParseIso(std::string_view s, ParsedIso& out) {
  while (!s.empty() && IsAsciiBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsAsciiBlank(s.back())) s.remove_suffix(1);
  std::size_t pos = 0;
  std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Fixed(s, pos, 4, year) || pos >= s.size() || s[pos++] != '-') return false;
  if (!Fixed(s, pos, 2, month) || pos >= s.size() || s[pos++] != '-') return false;
  if (!Fixed(s, pos, 2, day)) return false;
  // Tested here so that bad text yields false: DaysInMonth and DateToTicks would throw. Four
  // digits cannot exceed 9999, so the year needs just a lower bound.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) return false;
  std::int64_t fractionTicks = 0;
  // The time is optional, but an offset is read after a time and not after a bare date. Hours and
  // minutes are required together; seconds, and a fraction after them, may be left out.
  if (pos < s.size()) {
    const char sep = s[pos++];
    if (sep != 'T' && sep != 't' && sep != ' ') return false;
    if (!Fixed(s, pos, 2, hour) || pos >= s.size() || s[pos++] != ':') return false;
    if (!Fixed(s, pos, 2, minute)) return false;
    if (pos < s.size() && s[pos] == ':') {
      ++pos;
      if (!Fixed(s, pos, 2, second)) return false;
      if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
        ++pos;
        const std::size_t start = pos;
        while (pos < s.size() && IsDigit(s[pos])) ++pos;
        const std::size_t n = pos - start;
        if (n == 0) return false;
        // Whole ticks from the first 7 digits; later digits round to the nearest tick (ties to even).
        for (std::size_t i = 0; i < 7; ++i) fractionTicks = fractionTicks * 10 + (i < n ? s[start + i] - '0' : 0);
        // The 8th digit decides, and a 5 followed by zeros goes to the even tick: .12345675 gives
        // 1234568 ticks, .12345665 gives 1234566.
        if (n > 7) {
          const int next = s[start + 7] - '0';
          bool restNonZero = false;
          for (std::size_t i = start + 8; i < pos; ++i) restNonZero |= s[i] != '0';
          // .99999995 rounds up to 10,000,000 ticks, a full second. No carry is needed here
          // because the fraction is added to the clock as ticks.
          if (next > 5 || (next == 5 && (restNonZero || (fractionTicks & 1) != 0))) ++fractionTicks;
        }
      }
    }
    // Must precede the TimeToTicks call below, which throws on these values.
    if (hour > 23 || minute > 59 || second > 59) return false;
    if (pos < s.size()) {
      const char sign = s[pos++];
      if (sign == 'Z' || sign == 'z') {
        out.hasOffset = true;
      } else if (sign == '+' || sign == '-') {
        std::int32_t oh = 0, om = 0;
        if (!Fixed(s, pos, 2, oh)) return false;
        // Accepts "+07", "+0700" and "+07:00"; a colon with no minutes after it fails.
        if (pos < s.size()) {
          if (s[pos] == ':') ++pos;
          if (!Fixed(s, pos, 2, om)) return false;
        }
        if (om > 59 || oh * 60 + om > kMaxOffsetMinutes) return false;
        out.hasOffset = true;
        // The sign covers hours and minutes together, so "-03:30" is -210 and "-00:30" is -30.
        out.offsetMinutes = (sign == '-' ? -1 : 1) * (oh * 60 + om);
      } else {
        return false;
      }
    }
    if (pos != s.size()) return false;
  }
  out.clockTicks = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0) + fractionTicks;
  // Rounding the fraction up in the last second of year 9999 can pass the maximum, so the sum is
  // checked again.
  return ValidTicks(out.clockTicks);
}

// Both public parsers end here. The offset in the text wins over the default, which must already
// be valid because the constructor throws on a bad one.
std::optional<DateTimeOffset> ParseOffset(std::string_view text, TimeSpan defaultOffset) {
  ParsedIso p;
  if (!ParseIso(text, p)) return std::nullopt;
  const std::int64_t offsetTicks =
      p.hasOffset ? static_cast<std::int64_t>(p.offsetMinutes) * TimeSpan::TicksPerMinute : defaultOffset.Ticks();
  const std::int64_t utc = p.clockTicks - offsetTicks;
  // Clock time and offset can each be valid while the UTC time is not, as with
  // 0001-01-01T00:00+07:00. Returning nothing here avoids the constructor's exception.
  if (!ValidTicks(utc)) return std::nullopt;
  return DateTimeOffset(p.clockTicks, TimeSpan(offsetTicks));
}

// Expects 0 to 99; a larger value would not give two digits.
void Append2(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

// Writes exactly 27 characters with no offset, independent of any culture. The seven fraction
// digits cover every tick, so ParseIso reads back the same clock ticks.
void AppendIsoClock(std::string& out, std::int64_t ticks) {
  const Civil c = CivilOf(ticks);
  Append2(out, c.year / 100);
  Append2(out, c.year % 100);
  out += '-';
  Append2(out, c.month);
  out += '-';
  Append2(out, c.day);
  out += 'T';
  Append2(out, static_cast<int>(ticks / TimeSpan::TicksPerHour % 24));
  out += ':';
  Append2(out, static_cast<int>(ticks / TimeSpan::TicksPerMinute % 60));
  out += ':';
  Append2(out, static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60));
  out += '.';
  std::int64_t f = ticks % TimeSpan::TicksPerSecond;
  char digits[7];
  // Filled from the right so that leading zeros are kept: 50,000 ticks is written as 0050000.
  for (int i = 6; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + f % 10);
    f /= 10;
  }
  out.append(digits, 7);
}

}  // namespace

// ---- DateTime ----

DateTime::DateTime(std::int64_t ticks) : ticks_(ticks) {
  if (!ValidTicks(ticks)) OutOfRange("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(std::int32_t year, std::int32_t month, std::int32_t day) : ticks_(DateToTicks(year, month, day)) {}

DateTime::DateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
                   std::int32_t second, std::int32_t millisecond)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)) {}

bool DateTime::IsLeapYear(std::int32_t year) {
  if (year < 1 || year > 9999) OutOfRange("Year must be between 1 and 9999.");
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int32_t DateTime::DaysInMonth(std::int32_t year, std::int32_t month) {
  if (month < 1 || month > 12) OutOfRange("Month must be between one and twelve.");
  static constexpr std::int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The year is examined just for February, through IsLeapYear, which throws outside 1 to 9999.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Each of these three repeats the whole conversion; code in this file that needs several fields
// calls CivilOf once.
std::int32_t DateTime::Year() const { return CivilOf(ticks_).year; }
std::int32_t DateTime::Month() const { return CivilOf(ticks_).month; }
std::int32_t DateTime::Day() const { return CivilOf(ticks_).day; }

// Distance from January 1 of the same year, counted from 1: 2024-03-01 is 31 + 29 + 1 = 61.
std::int32_t DateTime::DayOfYear() const {
  const Civil c = CivilOf(ticks_);
  return static_cast<std::int32_t>(ticks_ / TimeSpan::TicksPerDay - kDaysTo1970 - DaysFromCivil(c.year, 1, 1)) + 1;
}

// Requires the enum to count from Sunday as 0. 1970-01-01 gives (719,162 + 1) % 7 = 4, a Thursday.
DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<::lv::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

// Removing the time of day cannot leave the valid range, so the unchecked constructor is enough.
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, Unchecked{}); }

DateTime DateTime::AddTicks(std::int64_t value) const { return DateTime(AddChecked(ticks_, value), Unchecked{}); }
DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(RoundedMillisTicks(value, 1)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(RoundedMillisTicks(value, 1000)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(RoundedMillisTicks(value, 60'000)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(RoundedMillisTicks(value, 3'600'000)); }
DateTime DateTime::AddDays(double value) const { return AddTicks(RoundedMillisTicks(value, 86'400'000)); }
DateTime DateTime::AddMonths(std::int32_t months) const { return DateTime(AddMonthsTicks(ticks_, months), Unchecked{}); }
DateTime DateTime::AddYears(std::int32_t years) const {
  // Bounds the product below to 120,000 months, the limit AddMonthsTicks accepts, and keeps it
  // from overflowing. February 29 moved to a common year becomes February 28.
  if (years < -10000 || years > 10000) OutOfRange("Years value must be between +/-10000.");
  return AddMonths(years * 12);
}

std::string DateTime::ToString() const { return FormatDateTime(*this, std::nullopt, "", CultureInfo::Current()); }
std::string DateTime::ToString(std::string_view format) const {
  return FormatDateTime(*this, std::nullopt, format, CultureInfo::Current());
}
std::string DateTime::ToString(std::string_view format, const CultureInfo& culture) const {
  return FormatDateTime(*this, std::nullopt, format, culture);
}

std::string DateTime::ToIsoString() const {
  std::string out;
  out.reserve(27);
  AppendIsoClock(out, ticks_);
  return out;
}

DateTime DateTime::Parse(std::string_view text) {
  if (auto v = TryParse(text)) return *v;
  throw FormatError("The text \"" + std::string(text) + "\" is not a valid ISO 8601 date-time.");
}

// The result is in UTC, and the offset itself is not kept: "2024-05-01T08:00+07:00" gives 01:00.
// Text without an offset is taken as UTC already.
std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  auto v = ParseOffset(text, TimeSpan());
  if (!v) return std::nullopt;
  return v->UtcDateTime();
}

// ---- DateTimeOffset ----

DateTimeOffset::DateTimeOffset(const ::lv::DateTime& clockTime, TimeSpan offset)
    : DateTimeOffset(clockTime.Ticks(), offset) {}

// Takes clock ticks and stores UTC ticks: 08:00 at +07:00 is kept as 01:00. The offset is
// validated first, in the initializer, because the subtraction uses it.
DateTimeOffset::DateTimeOffset(std::int64_t clockTicks, TimeSpan offset) : offsetMinutes_(OffsetMinutes(offset)) {
  if (!ValidTicks(clockTicks))
    OutOfRange("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
  const std::int64_t utc = clockTicks - static_cast<std::int64_t>(offsetMinutes_) * TimeSpan::TicksPerMinute;
  if (!ValidTicks(utc)) OutOfRange(kUtcOutOfRange);
  utcTicks_ = utc;
}

DateTimeOffset::DateTimeOffset(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                               std::int32_t minute, std::int32_t second, TimeSpan offset)
    : DateTimeOffset(::lv::DateTime(year, month, day, hour, minute, second), offset) {}

DateTimeOffset::DateTimeOffset(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                               std::int32_t minute, std::int32_t second, std::int32_t millisecond, TimeSpan offset)
    : DateTimeOffset(::lv::DateTime(year, month, day, hour, minute, second, millisecond), offset) {}

DateTimeOffset DateTimeOffset::MaxValue() { return DateTimeOffset(::lv::DateTime::MaxTicks, TimeSpan()); }
DateTimeOffset DateTimeOffset::UnixEpoch() { return DateTimeOffset(::lv::DateTime::UnixEpochTicks, TimeSpan()); }

// The counterpart of the constructor: UTC is given and the clock time follows from it. Both fields
// must be set before ClockTicks is checked, and an instant near either end of the range can fail
// for some offsets.
DateTimeOffset DateTimeOffset::FromUtcTicks(std::int64_t utcTicks, TimeSpan offset) {
  if (!ValidTicks(utcTicks)) OutOfRange(kUtcOutOfRange);
  DateTimeOffset r;
  r.offsetMinutes_ = OffsetMinutes(offset);
  r.utcTicks_ = utcTicks;
  if (!ValidTicks(r.ClockTicks())) OutOfRange(kUnrepresentable);
  return r;
}

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(std::int64_t seconds) {
  // Checked before the multiplication, which could overflow 64 bits for an arbitrary input.
  if (seconds < kUnixMinSeconds || seconds > kUnixMaxSeconds)
    OutOfRange("Valid values are between -62135596800 and 253402300799, inclusive.");
  return FromUtcTicks(seconds * TimeSpan::TicksPerSecond + ::lv::DateTime::UnixEpochTicks);
}

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
  // The extra 999 admits the milliseconds within the last second of year 9999.
  if (milliseconds < kUnixMinSeconds * 1000 || milliseconds > kUnixMaxSeconds * 1000 + 999)
    OutOfRange("Valid values are between -62135596800000 and 253402300799999, inclusive.");
  return FromUtcTicks(milliseconds * TimeSpan::TicksPerMillisecond + ::lv::DateTime::UnixEpochTicks);
}

std::int64_t DateTimeOffset::ToUnixTimeSeconds() const {
  // Dividing before subtracting rounds down on both sides of 1970, since ticks are non-negative.
  // Half a second before the epoch gives -1; subtracting first would truncate to 0.
  return utcTicks_ / TimeSpan::TicksPerSecond - ::lv::DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
}

std::int64_t DateTimeOffset::ToUnixTimeMilliseconds() const {
  return utcTicks_ / TimeSpan::TicksPerMillisecond - ::lv::DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

// Keeps the instant and changes the clock time shown for it.
DateTimeOffset DateTimeOffset::ToOffset(TimeSpan offset) const { return FromUtcTicks(utcTicks_, offset); }

DateTimeOffset DateTimeOffset::AddTicks(std::int64_t value) const {
  // The sum is made on the clock time and the constructor derives UTC again, so both must stay in
  // range. The offset is kept as it is; no daylight saving rule is applied.
  return DateTimeOffset(AddChecked(ClockTicks(), value), Offset());
}
DateTimeOffset DateTimeOffset::AddMilliseconds(double value) const { return AddTicks(RoundedMillisTicks(value, 1)); }
DateTimeOffset DateTimeOffset::AddSeconds(double value) const { return AddTicks(RoundedMillisTicks(value, 1000)); }
DateTimeOffset DateTimeOffset::AddMinutes(double value) const { return AddTicks(RoundedMillisTicks(value, 60'000)); }
DateTimeOffset DateTimeOffset::AddHours(double value) const { return AddTicks(RoundedMillisTicks(value, 3'600'000)); }
DateTimeOffset DateTimeOffset::AddDays(double value) const { return AddTicks(RoundedMillisTicks(value, 86'400'000)); }
DateTimeOffset DateTimeOffset::AddMonths(std::int32_t months) const {
  // DateTime() here is the member that returns the clock time, which is why the type is written
  // ::lv::DateTime in this class. Month ends are therefore adjusted by the local date, not the UTC
  // one.
  return DateTimeOffset(DateTime().AddMonths(months), Offset());
}
DateTimeOffset DateTimeOffset::AddYears(std::int32_t years) const {
  return DateTimeOffset(DateTime().AddYears(years), Offset());
}

std::string DateTimeOffset::ToString() const { return FormatDateTime(DateTime(), Offset(), "", CultureInfo::Current()); }
std::string DateTimeOffset::ToString(std::string_view format) const {
  return FormatDateTime(DateTime(), Offset(), format, CultureInfo::Current());
}
std::string DateTimeOffset::ToString(std::string_view format, const CultureInfo& culture) const {
  return FormatDateTime(DateTime(), Offset(), format, culture);
}

std::string DateTimeOffset::ToIsoString() const {
  std::string out;
  out.reserve(33);
  AppendIsoClock(out, ClockTicks());
  // The sign is split off first: -30 minutes has zero hours, so the hour digits could not carry
  // it. A zero offset is written +00:00, not Z.
  const int m = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
  out += offsetMinutes_ < 0 ? '-' : '+';
  Append2(out, m / 60);
  out += ':';
  Append2(out, m % 60);
  return out;
}

std::string DateTimeOffset::ToIsoUtcString() const {
  std::string out;
  out.reserve(28);
  AppendIsoClock(out, utcTicks_);
  out += 'Z';
  return out;
}

DateTimeOffset DateTimeOffset::Parse(std::string_view text, TimeSpan defaultOffset) {
  OffsetMinutes(defaultOffset);  // a bad default is the caller's error, not the text's
  if (auto v = ParseOffset(text, defaultOffset)) return *v;
  throw FormatError("The text \"" + std::string(text) + "\" is not a valid ISO 8601 date-time.");
}

std::optional<DateTimeOffset> DateTimeOffset::TryParse(std::string_view text, TimeSpan defaultOffset) {
  // Throws on a bad default even though this is a Try method, and even when the text carries its
  // own offset; an empty result speaks for the text alone.
  OffsetMinutes(defaultOffset);
  return ParseOffset(text, defaultOffset);
}

}  // namespace lv
