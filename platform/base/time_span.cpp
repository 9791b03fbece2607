/*
 * Converts durations between a 64-bit tick count, floating point units, separate parts and text.
 * The unit factories compute in double and the constructors from parts in __int128, and both check
 * the 64-bit range before they narrow the result. Formatting goes from ToString to FormatStandard
 * or FormatCustom, which split the absolute value into parts and append to the caller's string.
 * Parsing goes through ParseSpan, which reports a status instead of throwing, so that Parse can
 * turn it into exceptions and TryParse into an empty optional.
 */
#include "base/time_span.hpp"

#include <cmath>
#include <limits>

#include "base/culture.hpp"
#include "base/errors.hpp"
#include "base/text.hpp"

namespace lv {
namespace {

constexpr char kOverflow[] = "TimeSpan overflowed because the duration is too long.";

// Scales value to ticks and cuts the fraction off toward zero: 1.5 with TicksPerSecond gives
// 15,000,000. The range check has to come before the cast, because converting a double that does
// not fit to an integer is undefined. Infinity passes the NaN test and ends as an OverflowError.
TimeSpan FromUnits(double value, double ticksPerUnit) {
  if (std::isnan(value)) throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.");
  const double ticks = value * ticksPerUnit;
  // 2^63 is exactly representable; anything at or beyond it (or below -2^63) does not fit.
  if (!(ticks < 9223372036854775808.0) || ticks < -9223372036854775808.0) throw OverflowError(kOverflow);
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Takes a count that is already in ticks and already rounded by the caller. For Multiply and
// Divide the NaN test matters for results too: a zero span divided by 0.0 arrives here as NaN,
// while any other span divided by 0.0 arrives as an infinity and overflows.
TimeSpan FromDoubleTicks(double ticks) {
  if (std::isnan(ticks)) throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.");
  if (!(ticks < 9223372036854775808.0) || ticks < -9223372036854775808.0) throw OverflowError(kOverflow);
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Parts may exceed their usual range or differ in sign, since they are simply summed: 1 hour and
// -30 minutes make 30 minutes. For 1 day 2:03:04.005 the seconds are 93,784, the milliseconds
// 93,784,005 and the ticks 937,840,050,000.
TimeSpan FromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                   std::int64_t milliseconds) {
  const __int128 total = (static_cast<__int128>(days) * 86400 + static_cast<__int128>(hours) * 3600 +
                          static_cast<__int128>(minutes) * 60 + seconds) *
                             1000 +
                         milliseconds;
  // The largest int32 number of days comes to about 1.9e21 ticks, far beyond 64 bits, so the
  // product must stay in __int128 until the check below has passed.
  const __int128 ticks = total * TimeSpan::TicksPerMillisecond;
  if (ticks > std::numeric_limits<std::int64_t>::max() || ticks < std::numeric_limits<std::int64_t>::min())
    throw ArgumentOutOfRange(kOverflow);
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

// minDigits is a lower bound only: 5 with 2 gives "05", but 123 with 2 stays "123".
void AppendPadded(std::string& out, std::uint64_t value, int minDigits) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
  out += digits;
}

// Length of the run of equal characters that starts at pos, which must be inside the format. For
// "hh\:mm" at 0 it is 2.
int RepeatCount(std::string_view format, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < format.size() && format[end] == format[pos]) ++end;
  return static_cast<int>(end - pos);
}

[[noreturn]] void BadFormat(std::string_view format, std::string_view why) {
  throw FormatError("Invalid time span format \"" + std::string(format) + "\": " + std::string(why));
}

// Custom pattern: components of the absolute value, no sign.
void FormatCustom(std::string& out, TimeSpan value, std::string_view format, std::string_view whole) {
  // The sign is dropped in unsigned arithmetic because the minimum, -2^63, has no positive
  // counterpart in int64; 0 minus its unsigned value gives 2^63 correctly.
  const std::int64_t ticks = value.Ticks();
  const std::uint64_t magnitude =
      ticks < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  const std::uint64_t days = magnitude / TimeSpan::TicksPerDay;
  const std::uint64_t hours = magnitude / TimeSpan::TicksPerHour % 24;
  const std::uint64_t minutes = magnitude / TimeSpan::TicksPerMinute % 60;
  const std::uint64_t seconds = magnitude / TimeSpan::TicksPerSecond % 60;
  const std::uint64_t fraction = magnitude % TimeSpan::TicksPerSecond;

  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    int len = 1;
    switch (c) {
      case 'h':
      case 'm':
      case 's': {
        len = RepeatCount(format, i);
        // Errors quote whole rather than format, because inside a % token format is only the one
        // character after the percent sign.
        if (len > 2) BadFormat(whole, std::string(1, c) + " may appear at most twice in a row");
        AppendPadded(out, c == 'h' ? hours : c == 'm' ? minutes : seconds, len);
        break;
      }
      case 'd': {
        len = RepeatCount(format, i);
        // Eight digits are enough for any span: the longest has 10,675,199 whole days.
        if (len > 8) BadFormat(whole, "d may appear at most 8 times in a row");
        AppendPadded(out, days, len);
        break;
      }
      case 'f':
      case 'F': {
        len = RepeatCount(format, i);
        if (len > 7) BadFormat(whole, "more than 7 fraction digits");
        std::uint64_t f = fraction;
        // Keeps the leading len digits of the seven-digit fraction, cutting rather than rounding.
        // With "fff", 1,234,567 is divided four times and leaves 123; 50,000 leaves 5, which the
        // padding turns into "005".
        for (int k = len; k < 7; ++k) f /= 10;
        int digits = len;
        // F also drops trailing zeros: "FFF" with a fraction of 1,200,000 starts from 120 and
        // writes "12".
        if (c == 'F') {
          while (digits > 0 && f % 10 == 0) {
            f /= 10;
            --digits;
          }
          // Nothing is left to write. This leaves the switch with len still covering the whole
          // run, so the scan moves past every F.
          if (digits == 0) break;
        }
        AppendPadded(out, f, digits);
        break;
      }
      case '\'':
      case '"': {
        // The text ends at the next quote of the same kind, so the other kind may stand inside it.
        // A backslash has no special meaning there.
        const std::size_t close = format.find(c, i + 1);
        if (close == std::string_view::npos) BadFormat(whole, "unterminated quoted text");
        out.append(format.substr(i + 1, close - i - 1));
        // Counts both quotes, so an empty pair advances by 2 and writes nothing.
        len = static_cast<int>(close - i + 1);
        break;
      }
      case '\\': {
        if (i + 1 >= format.size()) BadFormat(whole, "escape character at the end");
        out += format[i + 1];
        len = 2;
        break;
      }
      case '%': {
        if (i + 1 >= format.size() || format[i + 1] == '%') BadFormat(whole, "% must be followed by one token");
        // The single character is formatted as a pattern of its own. This is how a lone token such
        // as "%h" is written, since ToString takes a one-character format as a standard one. The
        // recursion goes one level deep, because a second % is refused above.
        FormatCustom(out, value, format.substr(i + 1, 1), whole);
        len = 2;
        break;
      }
      default:
        // Separators such as ':' and '.' land here as well, so a custom pattern has to escape or
        // quote them.
        BadFormat(whole, std::string("unescaped character '") + c + "'");
    }
    i += static_cast<std::size_t>(len);
  }
}

// kind must be 'c', 'g' or 'G', and anything else is written as 'G'. The sign is written once in
// front and all parts come from the absolute value, so minus 90 minutes is "-1:30:00" in 'g'. The
// culture is read for 'g' and 'G' only; 'c' has a fixed '.'.
void FormatStandard(std::string& out, TimeSpan value, char kind, const CultureInfo& culture) {
  const std::int64_t ticks = value.Ticks();
  const std::uint64_t magnitude =
      ticks < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  const std::uint64_t days = magnitude / TimeSpan::TicksPerDay;
  const std::uint64_t hours = magnitude / TimeSpan::TicksPerHour % 24;
  const std::uint64_t minutes = magnitude / TimeSpan::TicksPerMinute % 60;
  const std::uint64_t seconds = magnitude / TimeSpan::TicksPerSecond % 60;
  const std::uint64_t fraction = magnitude % TimeSpan::TicksPerSecond;
  if (ticks < 0) out += '-';
  if (kind == 'c') {
    if (days != 0) {
      out += std::to_string(days);
      out += '.';
    }
    AppendPadded(out, hours, 2);
  } else if (kind == 'g') {
    if (days != 0) {
      out += std::to_string(days);
      out += ':';
    }
    out += std::to_string(hours);
  } else {  // 'G'
    out += std::to_string(days);
    out += ':';
    AppendPadded(out, hours, 2);
  }
  out += ':';
  AppendPadded(out, minutes, 2);
  out += ':';
  AppendPadded(out, seconds, 2);
  if (kind == 'c') {
    if (fraction != 0) {
      out += '.';
      AppendPadded(out, fraction, 7);
    }
  } else if (kind == 'g') {
    if (fraction != 0) {
      std::uint64_t f = fraction;
      int digits = 7;
      // Ends because fraction is not zero here. 5,000,000 becomes 5 with one digit; 50,000 becomes
      // 5 with three digits, so the padding restores "005".
      while (f % 10 == 0) {
        f /= 10;
        --digits;
      }
      out += culture.NumberFormat().numberDecimalSeparator;
      AppendPadded(out, f, digits);
    }
  } else {
    out += culture.NumberFormat().numberDecimalSeparator;
    AppendPadded(out, fraction, 7);
  }
}

// Reads 1+ decimal digits at pos into value (false on none or on overflow of the limit).
bool ReadNumber(std::string_view s, std::size_t& pos, std::uint64_t limit, std::uint64_t& value, int& count) {
  value = 0;
  count = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
    value = value * 10 + static_cast<std::uint64_t>(s[pos] - '0');
    // Checking after each digit keeps value at or below limit before the next multiplication, so
    // long input cannot wrap around. On this return pos and count leave out the digit that went
    // over.
    if (value > limit) return false;
    ++pos;
    ++count;
  }
  return count > 0;
}

enum class ParseStatus { Ok, Format, Overflow };

// Writes result only when it returns Ok. Format means the text has the wrong shape, Overflow that
// the shape is right but a part or the total is out of range.
ParseStatus ParseSpan(std::string_view s, TimeSpan& result) {
  while (!s.empty() && IsAsciiBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsAsciiBlank(s.back())) s.remove_suffix(1);
  std::size_t pos = 0;
  bool negative = false;
  if (pos < s.size() && s[pos] == '-') {
    negative = true;
    ++pos;
  }
  // As a count of days this is already far beyond the tick range, yet small enough for the
  // __int128 product below.
  constexpr std::uint64_t kBig = 100'000'000'000ULL;
  std::uint64_t first = 0;
  int n = 0;
  // A count above zero means digits were read and the limit stopped them; zero means there was no
  // digit at all.
  if (!ReadNumber(s, pos, kBig, first, n)) return n > 0 ? ParseStatus::Overflow : ParseStatus::Format;
  std::uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  if (pos == s.size()) {
    // A number on its own is days, not hours: "5" is five days, while "5:00" is five hours.
    days = first;
  } else {
    if (s[pos] == '.') {
      days = first;
      ++pos;
      if (!ReadNumber(s, pos, 99, hours, n)) return ParseStatus::Format;
    } else {
      // Hours without days take at most two digits, so "100:00" is a Format error, while "24:00"
      // passes here and becomes Overflow below.
      if (n > 2) return ParseStatus::Format;
      hours = first;
    }
    if (pos >= s.size() || s[pos] != ':') return ParseStatus::Format;
    ++pos;
    if (!ReadNumber(s, pos, 99, minutes, n)) return ParseStatus::Format;
    if (pos < s.size()) {
      if (s[pos] != ':') return ParseStatus::Format;
      ++pos;
      if (!ReadNumber(s, pos, 99, seconds, n)) return ParseStatus::Format;
      if (pos < s.size()) {
        if (s[pos] != '.') return ParseStatus::Format;
        ++pos;
        // The digit count is tested as well as the value, because leading zeros keep a long
        // fraction such as "00000001" under the limit.
        if (!ReadNumber(s, pos, 9'999'999, fraction, n) || n > 7) return ParseStatus::Format;
        // Scales to ticks by position: "5" is multiplied six times and becomes 5,000,000, half a
        // second.
        for (int k = n; k < 7; ++k) fraction *= 10;
      }
    }
    if (pos != s.size()) return ParseStatus::Format;
    if (hours > 23 || minutes > 59 || seconds > 59) return ParseStatus::Overflow;
  }
  const __int128 ticks = static_cast<__int128>(days) * TimeSpan::TicksPerDay +
                         static_cast<__int128>(hours) * TimeSpan::TicksPerHour +
                         static_cast<__int128>(minutes) * TimeSpan::TicksPerMinute +
                         static_cast<__int128>(seconds) * TimeSpan::TicksPerSecond + fraction;
  // The sign goes on before the range check, so "-10675199.02:48:05.4775808", the minimum, parses
  // although its absolute value does not fit in 64 bits.
  const __int128 signedTicks = negative ? -ticks : ticks;
  if (signedTicks > std::numeric_limits<std::int64_t>::max() || signedTicks < std::numeric_limits<std::int64_t>::min())
    return ParseStatus::Overflow;
  result = TimeSpan(static_cast<std::int64_t>(signedTicks));
  return ParseStatus::Ok;
}

}  // namespace

TimeSpan::TimeSpan(std::int32_t hours, std::int32_t minutes, std::int32_t seconds)
    : ticks_(FromParts(0, hours, minutes, seconds, 0).Ticks()) {}

TimeSpan::TimeSpan(std::int32_t days, std::int32_t hours, std::int32_t minutes, std::int32_t seconds,
                   std::int32_t milliseconds)
    : ticks_(FromParts(days, hours, minutes, seconds, milliseconds).Ticks()) {}

TimeSpan TimeSpan::FromDays(double value) { return FromUnits(value, static_cast<double>(TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double value) { return FromUnits(value, static_cast<double>(TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromUnits(value, static_cast<double>(TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromUnits(value, static_cast<double>(TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double value) {
  return FromUnits(value, static_cast<double>(TicksPerMillisecond));
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
  std::int64_t r = 0;
  // The builtin reports overflow without the undefined behaviour that a plain signed addition
  // would have.
  if (__builtin_add_overflow(ticks_, other.ticks_, &r)) throw OverflowError(kOverflow);
  return TimeSpan(r);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
  std::int64_t r = 0;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) throw OverflowError(kOverflow);
  return TimeSpan(r);
}

TimeSpan TimeSpan::Negate() const {
  // The range reaches one tick further below zero than above it, so this one value cannot be
  // negated.
  if (ticks_ == std::numeric_limits<std::int64_t>::min())
    throw OverflowError("Negating the minimum value of a time span is invalid.");
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
  if (ticks_ == std::numeric_limits<std::int64_t>::min())
    throw OverflowError("The duration cannot be returned for the minimum time span.");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

// Rounds to a whole tick with the current rounding mode, by default to nearest with halves to
// even: 5 ticks times 0.5 is 2.5 and gives 2. The unit factories cut instead.
TimeSpan TimeSpan::Multiply(double factor) const {
  return FromDoubleTicks(std::nearbyint(static_cast<double>(ticks_) * factor));
}

TimeSpan TimeSpan::Divide(double divisor) const {
  return FromDoubleTicks(std::nearbyint(static_cast<double>(ticks_) / divisor));
}

std::string TimeSpan::ToString() const {
  std::string out;
  FormatStandard(out, *this, 'c', CultureInfo::InvariantCulture());
  return out;
}

std::string TimeSpan::ToString(std::string_view format) const { return ToString(format, CultureInfo::Current()); }

std::string TimeSpan::ToString(std::string_view format, const CultureInfo& culture) const {
  std::string out;
  if (format.empty()) {
    FormatStandard(out, *this, 'c', culture);
  } else if (format.size() == 1) {
    switch (format[0]) {
      case 'c':
      case 't':
      case 'T':
        FormatStandard(out, *this, 'c', culture);
        break;
      case 'g':
        FormatStandard(out, *this, 'g', culture);
        break;
      case 'G':
        FormatStandard(out, *this, 'G', culture);
        break;
      default:
        BadFormat(format, "not a standard time span format (a one-token custom format needs %)");
    }
  } else {
    FormatCustom(out, *this, format, format);
  }
  return out;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
  TimeSpan result;
  switch (ParseSpan(text, result)) {
    case ParseStatus::Ok:
      return result;
    case ParseStatus::Overflow:
      throw OverflowError("The time span \"" + std::string(text) + "\" is out of range.");
    case ParseStatus::Format:
      break;
  }
  // Format leaves the switch and is thrown here.
  throw FormatError("The text \"" + std::string(text) + "\" is not a valid time span.");
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
  TimeSpan result;
  if (ParseSpan(text, result) != ParseStatus::Ok) return std::nullopt;
  return result;
}

}  // namespace lv
