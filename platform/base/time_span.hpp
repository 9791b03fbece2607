#pragma once
// TimeSpan: a signed duration counted in 100-nanosecond ticks (64-bit), with its components, totals,
// arithmetic and the duration formats game texts use ("c", "g", "G" and custom ones like hh\:mm\:ss).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.hpp"

namespace lv {

class CultureInfo;

class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 600'000'000;
  static constexpr std::int64_t TicksPerHour = 36'000'000'000;
  static constexpr std::int64_t TicksPerDay = 864'000'000'000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  // Throws ArgumentOutOfRange when the total does not fit in the tick range.
  TimeSpan(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
  TimeSpan(std::int32_t days, std::int32_t hours, std::int32_t minutes, std::int32_t seconds,
           std::int32_t milliseconds = 0);

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

  // value * unit, truncated to whole ticks. NaN throws ArgumentError; a result beyond the tick
  // range throws OverflowError.
  static TimeSpan FromDays(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMilliseconds(double value);
  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

  constexpr std::int64_t Ticks() const { return ticks_; }
  // Components: whole days, then hours 0-23, minutes 0-59, seconds 0-59, milliseconds 0-999;
  // all negative for a negative span.
  constexpr std::int32_t Days() const { return static_cast<std::int32_t>(ticks_ / TicksPerDay); }
  constexpr std::int32_t Hours() const { return static_cast<std::int32_t>(ticks_ / TicksPerHour % 24); }
  constexpr std::int32_t Minutes() const { return static_cast<std::int32_t>(ticks_ / TicksPerMinute % 60); }
  constexpr std::int32_t Seconds() const { return static_cast<std::int32_t>(ticks_ / TicksPerSecond % 60); }
  constexpr std::int32_t Milliseconds() const {
    return static_cast<std::int32_t>(ticks_ / TicksPerMillisecond % 1000);
  }
  constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  // Arithmetic throws OverflowError when the result leaves the tick range.
  TimeSpan Add(TimeSpan other) const;
  TimeSpan Subtract(TimeSpan other) const;
  TimeSpan Negate() const;
  TimeSpan Duration() const;  // absolute value
  TimeSpan Multiply(double factor) const;
  TimeSpan Divide(double divisor) const;
  double Divide(TimeSpan divisor) const { return static_cast<double>(ticks_) / static_cast<double>(divisor.ticks_); }

  TimeSpan operator+(TimeSpan other) const { return Add(other); }
  TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
  TimeSpan operator-() const { return Negate(); }
  TimeSpan operator*(double factor) const { return Multiply(factor); }
  TimeSpan operator/(double divisor) const { return Divide(divisor); }
  double operator/(TimeSpan divisor) const { return Divide(divisor); }
  TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
  TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
  constexpr auto operator<=>(const TimeSpan&) const = default;
  constexpr bool operator==(const TimeSpan&) const = default;

  // The constant form "[-][d.]hh:mm:ss[.fffffff]".
  std::string ToString() const;
  // Standard formats "c" (also "t", "T"), "g" ("[-][d:]h:mm:ss[.FFFFFFF]") and "G"
  // ("[-]d:hh:mm:ss.fffffff"), or a custom pattern of d..dddddddd, h, hh, m, mm, s, ss,
  // f..fffffff, F..FFFFFFF, 'quoted' or "quoted" literals, \-escaped characters and %x for a
  // one-token pattern. Custom patterns write the components without sign. Any other character, a
  // token repeated too often or an open quote throws FormatError. "g" and "G" take the decimal
  // separator of the culture (the current one when none is given).
  std::string ToString(std::string_view format) const;
  std::string ToString(std::string_view format, const CultureInfo& culture) const;

  // Reads "[-][d.]h:m[:s[.f]]" or "[-]d" with surrounding blanks (hours 0-23, minutes and seconds
  // 0-59, 1 to 7 fraction digits). Parse throws FormatError naming the text, OverflowError for a
  // value beyond the range; TryParse gives nothing for either.
  static TimeSpan Parse(std::string_view text);
  static std::optional<TimeSpan> TryParse(std::string_view text);

 private:
  std::int64_t ticks_ = 0;
};

}  // namespace lv
