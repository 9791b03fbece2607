#pragma once
// DateTime (clock time without zone) and DateTimeOffset (an instant with the offset it is written
// in), in 100-ns ticks since 0001-01-01: calendar fields, arithmetic, Unix time, ISO 8601.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/time_span.hpp"

namespace lv {

class CultureInfo;

enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

  constexpr DateTime() = default;  // 0001-01-01 00:00:00
  // Throws ArgumentOutOfRange outside [0, MaxTicks].
  explicit DateTime(std::int64_t ticks);
  // Throws ArgumentOutOfRange for a field out of range (month 13, 30 February, hour 24, ...).
  DateTime(std::int32_t year, std::int32_t month, std::int32_t day);
  DateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
           std::int32_t second, std::int32_t millisecond = 0);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static DateTime UnixEpoch() { return DateTime(UnixEpochTicks); }
  static bool IsLeapYear(std::int32_t year);
  static std::int32_t DaysInMonth(std::int32_t year, std::int32_t month);

  constexpr std::int64_t Ticks() const { return ticks_; }
  std::int32_t Year() const;
  std::int32_t Month() const;
  std::int32_t Day() const;
  std::int32_t DayOfYear() const;
  ::lv::DayOfWeek DayOfWeek() const;
  std::int32_t Hour() const { return static_cast<std::int32_t>(ticks_ / TimeSpan::TicksPerHour % 24); }
  std::int32_t Minute() const { return static_cast<std::int32_t>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  std::int32_t Second() const { return static_cast<std::int32_t>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  std::int32_t Millisecond() const {
    return static_cast<std::int32_t>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
  }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
  DateTime Date() const;  // midnight of the same day

  // Results outside the range throw ArgumentOutOfRange. The fractional Add* round the value to
  // a whole millisecond, half away from zero.
  DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
  DateTime AddTicks(std::int64_t value) const;
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;
  // Calendar months and years; the day is clamped to the length of the target month.
  DateTime AddMonths(std::int32_t months) const;
  DateTime AddYears(std::int32_t years) const;

  DateTime operator+(TimeSpan value) const { return Add(value); }
  DateTime operator-(TimeSpan value) const { return AddTicks(-value.Ticks()); }
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
  constexpr auto operator<=>(const DateTime&) const = default;
  constexpr bool operator==(const DateTime&) const = default;

  // Culture formats: a standard one-letter format or a custom pattern (see culture.hpp).
  // Without a culture the current culture formats; the empty format is "G".
  std::string ToString() const;
  std::string ToString(std::string_view format) const;
  std::string ToString(std::string_view format, const CultureInfo& culture) const;
  // "yyyy-MM-ddTHH:mm:ss.fffffff" (the round-trip form without offset).
  std::string ToIsoString() const;

  // ISO 8601 (see DateTimeOffset::Parse); a text with an offset or "Z" gives its UTC clock time.
  static DateTime Parse(std::string_view text);
  static std::optional<DateTime> TryParse(std::string_view text);

 private:
  struct Unchecked {};
  constexpr DateTime(std::int64_t ticks, Unchecked) : ticks_(ticks) {}
  friend class DateTimeOffset;
  std::int64_t ticks_ = 0;
};

class DateTimeOffset {
 public:
  // The zero value 0001-01-01T00:00:00+00:00, also the smallest.
  constexpr DateTimeOffset() = default;
  // A clock time at an offset. Throws ArgumentOutOfRange when the offset is beyond +-14:00 or its
  // UTC instant falls outside 0001-01-01 .. 9999-12-31, ArgumentError when the offset is not a
  // whole number of minutes.
  DateTimeOffset(const ::lv::DateTime& clockTime, TimeSpan offset);
  DateTimeOffset(std::int64_t clockTicks, TimeSpan offset);
  DateTimeOffset(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
                 std::int32_t second, TimeSpan offset);
  DateTimeOffset(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
                 std::int32_t second, std::int32_t millisecond, TimeSpan offset);

  static constexpr DateTimeOffset MinValue() { return DateTimeOffset(); }
  static DateTimeOffset MaxValue();
  static DateTimeOffset UnixEpoch();
  // The instant given as UTC ticks, written at the offset.
  static DateTimeOffset FromUtcTicks(std::int64_t utcTicks, TimeSpan offset = TimeSpan());

  // Unix time at offset 0; out of range throws ArgumentOutOfRange. To*: floor of the instant.
  static DateTimeOffset FromUnixTimeSeconds(std::int64_t seconds);
  static DateTimeOffset FromUnixTimeMilliseconds(std::int64_t milliseconds);
  std::int64_t ToUnixTimeSeconds() const;
  std::int64_t ToUnixTimeMilliseconds() const;

  std::int64_t Ticks() const { return ClockTicks(); }  // of the clock time
  std::int64_t UtcTicks() const { return utcTicks_; }
  TimeSpan Offset() const { return TimeSpan(static_cast<std::int64_t>(offsetMinutes_) * TimeSpan::TicksPerMinute); }
  ::lv::DateTime DateTime() const { return ::lv::DateTime(ClockTicks(), ::lv::DateTime::Unchecked{}); }
  ::lv::DateTime UtcDateTime() const { return ::lv::DateTime(utcTicks_, ::lv::DateTime::Unchecked{}); }
  // Calendar fields of the clock time in the value's own offset.
  std::int32_t Year() const { return DateTime().Year(); }
  std::int32_t Month() const { return DateTime().Month(); }
  std::int32_t Day() const { return DateTime().Day(); }
  std::int32_t DayOfYear() const { return DateTime().DayOfYear(); }
  ::lv::DayOfWeek DayOfWeek() const { return DateTime().DayOfWeek(); }
  std::int32_t Hour() const { return DateTime().Hour(); }
  std::int32_t Minute() const { return DateTime().Minute(); }
  std::int32_t Second() const { return DateTime().Second(); }
  std::int32_t Millisecond() const { return DateTime().Millisecond(); }
  TimeSpan TimeOfDay() const { return DateTime().TimeOfDay(); }
  ::lv::DateTime Date() const { return DateTime().Date(); }

  // The same instant written at another offset (throws like the constructor).
  DateTimeOffset ToOffset(TimeSpan offset) const;
  DateTimeOffset ToUniversalTime() const { return ToOffset(TimeSpan()); }

  // Arithmetic keeps the offset; results outside the range throw ArgumentOutOfRange. The
  // fractional Add* round to a whole millisecond, half away from zero.
  DateTimeOffset Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
  DateTimeOffset AddTicks(std::int64_t value) const;
  DateTimeOffset AddMilliseconds(double value) const;
  DateTimeOffset AddSeconds(double value) const;
  DateTimeOffset AddMinutes(double value) const;
  DateTimeOffset AddHours(double value) const;
  DateTimeOffset AddDays(double value) const;
  DateTimeOffset AddMonths(std::int32_t months) const;
  DateTimeOffset AddYears(std::int32_t years) const;

  DateTimeOffset operator+(TimeSpan value) const { return Add(value); }
  DateTimeOffset operator-(TimeSpan value) const { return AddTicks(-value.Ticks()); }
  TimeSpan operator-(const DateTimeOffset& other) const { return TimeSpan(utcTicks_ - other.utcTicks_); }
  // Equality and order by instant, whatever the offsets.
  std::strong_ordering operator<=>(const DateTimeOffset& other) const { return utcTicks_ <=> other.utcTicks_; }
  bool operator==(const DateTimeOffset& other) const { return utcTicks_ == other.utcTicks_; }
  // Same instant and same offset.
  bool EqualsExact(const DateTimeOffset& other) const {
    return utcTicks_ == other.utcTicks_ && offsetMinutes_ == other.offsetMinutes_;
  }

  // Culture formats of the clock time (see culture.hpp); "z", "zz", "zzz" and "K" write the
  // offset. The empty format is "G" followed by " zzz".
  std::string ToString() const;
  std::string ToString(std::string_view format) const;
  std::string ToString(std::string_view format, const CultureInfo& culture) const;
  // "yyyy-MM-ddTHH:mm:ss.fffffff+07:00" (the round-trip form "o").
  std::string ToIsoString() const;
  // The UTC clock time as "yyyy-MM-ddTHH:mm:ss.fffffffZ".
  std::string ToIsoUtcString() const;

  // ISO 8601, with surrounding blanks allowed: "yyyy-MM-dd", optionally followed by "T" (or a
  // blank) and "HH:mm", ":ss", a fraction ("." or "," and 1+ digits, rounded to whole ticks), and
  // an offset "Z", "+HH:mm", "+HHmm" or "+HH". A text without offset is read at defaultOffset.
  // Impossible dates and times, offsets beyond +-14:00 and instants outside the range are
  // rejected: Parse throws FormatError naming the text, TryParse gives nothing. An invalid
  // defaultOffset is the caller's error and throws like the constructor.
  static DateTimeOffset Parse(std::string_view text, TimeSpan defaultOffset = TimeSpan());
  static std::optional<DateTimeOffset> TryParse(std::string_view text, TimeSpan defaultOffset = TimeSpan());

 private:
  std::int64_t ClockTicks() const { return utcTicks_ + static_cast<std::int64_t>(offsetMinutes_) * TimeSpan::TicksPerMinute; }
  std::int64_t utcTicks_ = 0;
  std::int16_t offsetMinutes_ = 0;
};

}  // namespace lv
