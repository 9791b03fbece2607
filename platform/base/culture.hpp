#pragma once
// Cultures ("en-US", "th-TH" on the Thai Buddhist calendar, invariant) with the runtime's date and
// number formats and invariant number parsing; ICU gives names and symbols, the patterns are ours.
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/date_time.hpp"
#include "base/time_span.hpp"

namespace lv {

enum class CalendarKind { Gregorian, ThaiBuddhist };

// A calendar over the proleptic Gregorian days. The Thai Buddhist calendar has the Gregorian
// months and days; its year number is the Gregorian year plus 543.
class Calendar {
 public:
  static const Calendar& Gregorian();
  static const Calendar& ThaiBuddhist();

  CalendarKind Kind() const { return kind_; }
  std::int32_t YearOffset() const { return yearOffset_; }
  std::int32_t ToCalendarYear(std::int32_t gregorianYear) const { return gregorianYear + yearOffset_; }
  std::int32_t GetYear(const DateTime& time) const { return time.Year() + yearOffset_; }
  std::int32_t GetMonth(const DateTime& time) const { return time.Month(); }
  std::int32_t GetDayOfMonth(const DateTime& time) const { return time.Day(); }
  ::lv::DayOfWeek GetDayOfWeek(const DateTime& time) const { return time.DayOfWeek(); }
  // Year in this calendar's numbering.
  std::int32_t GetDaysInMonth(std::int32_t year, std::int32_t month) const {
    return DateTime::DaysInMonth(year - yearOffset_, month);
  }

 private:
  constexpr Calendar(CalendarKind kind, std::int32_t yearOffset) : kind_(kind), yearOffset_(yearOffset) {}
  CalendarKind kind_;
  std::int32_t yearOffset_;
};

struct NumberFormatInfo {
  std::string numberDecimalSeparator = ".";
  std::string numberGroupSeparator = ",";
  std::vector<std::int32_t> numberGroupSizes{3};
  std::string negativeSign = "-";
  std::string positiveSign = "+";
  std::string percentSymbol = "%";
  std::string perMilleSymbol = "\u2030";
  std::string nanSymbol = "NaN";
  std::string positiveInfinitySymbol = "Infinity";
  std::string negativeInfinitySymbol = "-Infinity";
  std::int32_t numberDecimalDigits = 2;
  std::int32_t percentDecimalDigits = 2;
  // 0 "n %", 1 "n%", 2 "%n", 3 "% n"
  std::int32_t percentPositivePattern = 0;
  // 0 "-n %", 1 "-n%", 2 "-%n", 3 "%-n", 4 "%n-", 5 "n-%", 6 "n%-"
  std::int32_t percentNegativePattern = 0;
};

struct DateTimeFormatInfo {
  std::string amDesignator;
  std::string pmDesignator;
  std::string dateSeparator = "/";
  std::string timeSeparator = ":";
  std::array<std::string, 7> dayNames;  // Sunday first
  std::array<std::string, 7> abbreviatedDayNames;
  std::array<std::string, 12> monthNames;
  std::array<std::string, 12> abbreviatedMonthNames;
  std::string eraName;
  std::string shortDatePattern;
  std::string longDatePattern;
  std::string shortTimePattern;
  std::string longTimePattern;
  std::string fullDateTimePattern;
  std::string monthDayPattern;
  std::string yearMonthPattern;
};

class CultureInfo {
 public:
  // The cultures this client knows: "" (invariant), "en-US" and "th-TH" (names compare without
  // case; "_" is read as "-"). Any other name throws ArgumentError. The objects live for the
  // whole run.
  static const CultureInfo& GetCultureInfo(std::string_view name);
  static const CultureInfo& InvariantCulture();
  static const CultureInfo& EnUs();
  static const CultureInfo& ThTh();

  // The culture that formats when none is given; the invariant culture until one is set.
  static const CultureInfo& Current();
  static void SetCurrent(const CultureInfo& culture);

  const std::string& Name() const { return name_; }
  const NumberFormatInfo& NumberFormat() const { return numberFormat_; }
  const DateTimeFormatInfo& DateTimeFormat() const { return dateTimeFormat_; }
  const ::lv::Calendar& Calendar() const { return *calendar_; }

  CultureInfo(const CultureInfo&) = delete;
  CultureInfo& operator=(const CultureInfo&) = delete;

 private:
  CultureInfo(std::string name, NumberFormatInfo numbers, DateTimeFormatInfo dates, const ::lv::Calendar& calendar);
  friend struct CultureFactory;
  std::string name_;
  NumberFormatInfo numberFormat_;
  DateTimeFormatInfo dateTimeFormat_;
  const ::lv::Calendar* calendar_;
};

// ---- Date-time formats ----
// Formats a clock time, with the offset it is written in when it has one. The empty format is
// "G" (with " zzz" when there is an offset). One letter is a standard format: d D f F g G M m
// o O r R s t T u U y Y ("o", "r", "s", "u" are invariant and Gregorian; "r" and "u" convert a
// value with offset to UTC; "U" is for values without offset). Anything longer is custom: d dd
// ddd dddd, M MM MMM MMMM, y yy yyy yyyy (the culture's calendar year), g (era), h hh H HH, m mm,
// s ss, f.. F.. (up to 7), t tt (AM/PM designator), z zz zzz (offset; +00:00 without one), K
// (offset, empty without one), ':' and '/' (the culture's separators), 'quoted' and "quoted"
// text, \x (x literally), %x (x as a one-letter custom format); other characters are copied.
// Unknown standard letters, more than 7 f/F, open quotes or a trailing \ or % throw FormatError.
std::string FormatDateTime(const DateTime& clockTime, std::optional<TimeSpan> offset, std::string_view format,
                           const CultureInfo& culture);

// ---- Number formats ----
// Standard formats: a letter and an optional precision (0-999): D (integers), E, F, G, N, P,
// R (floating point), X (integers). Custom formats: 0 # . , % (per mille) E+0 e-0, sections
// "pos;neg;zero", quoted text and \ escapes. The empty format is G.
// Rounding: integers are exact and round half away from zero. Floating-point standard formats
// round the exact binary value to the nearest result, ties to even (0.125 "F2" -> "0.12", 1.005
// "F2" -> "1.00"); custom formats first take 15 significant digits (7 for float) and then round
// half away from zero (1.005 "0.##" -> "1.01"). G and the empty format give the shortest text
// that reads back to the same value, in scientific form above 15 digits (7 for float) of integer
// part or below 1E-04. The sign follows the sign bit ("-0" for -0.0). NaN and infinities give the
// culture's symbols. A bad standard format throws FormatError.
std::string FormatNumber(std::int64_t value, std::string_view format, const CultureInfo& culture);
std::string FormatNumber(std::uint64_t value, std::string_view format, const CultureInfo& culture);
std::string FormatNumber(double value, std::string_view format, const CultureInfo& culture);
std::string FormatNumber(float value, std::string_view format, const CultureInfo& culture);
// Integers of a given width (X writes the two's complement of that width: -1 as int32 is FFFFFFFF).
std::string FormatInteger(std::int64_t value, int byteWidth, std::string_view format, const CultureInfo& culture);

template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string FormatNumber(T value, std::string_view format, const CultureInfo& culture) {
  if constexpr (std::is_signed_v<T>) {
    return FormatInteger(static_cast<std::int64_t>(value), static_cast<int>(sizeof(T)), format, culture);
  } else if constexpr (sizeof(T) == 8) {
    return FormatNumber(static_cast<std::uint64_t>(value), format, culture);
  } else {
    return FormatInteger(static_cast<std::int64_t>(value), 8, format, culture);
  }
}
template <typename T>
  requires std::is_arithmetic_v<T> && (!std::same_as<T, bool>)
std::string FormatNumber(T value, std::string_view format = {}) {
  return FormatNumber(value, format, CultureInfo::Current());
}

// ---- Number parsing (invariant) ----
// Integers: optional blanks, an optional "+" or "-", decimal digits, optional blanks. Parse throws
// FormatError naming the text, or OverflowError beyond the type; TryParse gives nothing.
std::int32_t ParseInt32(std::string_view text);
std::optional<std::int32_t> TryParseInt32(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
std::optional<std::int64_t> TryParseInt64(std::string_view text);
// Floating point: blanks, sign, digits with optional "," group separators before the decimal
// point, a fraction, an exponent "e+12"; also "NaN", "Infinity", "-Infinity" and "∞" without
// case. Correctly rounded; a value beyond the range gives an infinity. Parse throws FormatError.
double ParseDouble(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
float ParseFloat(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);

}  // namespace lv
