/*
 * Turns dates and numbers into culture-dependent text and reads numbers back in one fixed
 * notation. A culture joins number symbols, date names and patterns with a calendar; the built-in
 * ones are made on first use and kept. One-letter date formats mostly expand to a custom pattern,
 * which a token loop writes with the culture's data. Numbers mostly become a digit string with a
 * scale and sign, are rounded in that form, and are then laid out by a standard or custom format.
 * Parsing consults no culture and has one core for integers and one for floating point, with
 * throwing and optional-returning wrappers.
 */
#include "base/culture.hpp"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "base/errors.hpp"
#include "base/text.hpp"

namespace lv {

// ============================================================================================
// Calendars and cultures
// ============================================================================================

const Calendar& Calendar::Gregorian() {
  // Built once on the first call, even when threads race for it. Cultures keep this object's
  // address, so it must not turn into a temporary or a copy.
  static const Calendar calendar(CalendarKind::Gregorian, 0);
  return calendar;
}

const Calendar& Calendar::ThaiBuddhist() {
  // The Buddhist era runs 543 years ahead of the Gregorian one, so 2024 is 2567.
  static const Calendar calendar(CalendarKind::ThaiBuddhist, 543);
  return calendar;
}

// Moves the name and both tables in but keeps only the address of the calendar, which must
// therefore outlive the culture. The parameter type is fully scoped because the class also has a
// member named Calendar.
CultureInfo::CultureInfo(std::string name, NumberFormatInfo numbers, DateTimeFormatInfo dates,
                         const ::lv::Calendar& calendar)
    : name_(std::move(name)),
      numberFormat_(std::move(numbers)),
      dateTimeFormat_(std::move(dates)),
      calendar_(&calendar) {}

namespace {

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

[[noreturn]] void MissingData(const char* locale, const char* what) {
  throw std::runtime_error(std::string("ICU has no ") + what + " for the locale " + locale);
}

// One resource of ICU's locale data, closed when it goes.
class IcuResource {
 public:
  // Takes over the bundle, which may be null after a failed open or lookup; the destructor then
  // has nothing to close.
  explicit IcuResource(UResourceBundle* bundle) : bundle_(bundle) {}
  // Two owners would close the same bundle twice, so copying is ruled out.
  IcuResource(const IcuResource&) = delete;
  IcuResource& operator=(const IcuResource&) = delete;
  ~IcuResource() {
    if (bundle_ != nullptr) ures_close(bundle_);
  }
  UResourceBundle* get() const { return bundle_; }
  // The entry under `key` (the locale's parents are looked in for the keys at the top).
  IcuResource At(const char* key, UErrorCode& status) const {
    // With a failure already in status ICU does no lookup, so calls can be chained and checked
    // once at the end. The result is built in place, so the deleted copy constructor is no
    // obstacle.
    return IcuResource(ures_getByKey(bundle_, key, nullptr, &status));
  }

 private:
  UResourceBundle* bundle_ = nullptr;
};

// The first `count` texts of a list of the locale's data.
void ReadIcuTexts(const IcuResource& list, UErrorCode status, const char* locale, const char* what, std::string* out,
                  int count) {
  // status arrives with the outcome of the caller's lookups and is tested before the list is
  // measured. A longer list is accepted and its tail ignored; a shorter one throws, because the
  // caller relies on all count entries being filled.
  if (U_FAILURE(status) || ures_getSize(list.get()) < count) MissingData(locale, what);
  for (int i = 0; i < count; ++i) {
    std::int32_t length = 0;
    const UChar* text = ures_getStringByIndex(list.get(), i, &length, &status);
    if (U_FAILURE(status)) MissingData(locale, what);
    out[i] = Utf8(icu::UnicodeString(text, length));
  }
}

// Month and day names, and number symbols, of an ICU locale. The names are read from the locale's
// Gregorian calendar data itself: the date symbols' object would read every calendar field and
// width, where the game needs four lists and the designators.
void ReadIcuNames(const char* locale, DateTimeFormatInfo& dates, NumberFormatInfo& numbers) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale loc(locale);
  {
    const IcuResource top(ures_open(nullptr, locale, &status));
    // The temporary handle on "calendar" is closed at the end of this statement; the child handle
    // stays usable on its own.
    const IcuResource gregorian = top.At("calendar", status).At("gregorian", status);
    // ICU warnings, such as a fallback to a parent locale, do not count as failures, so only a
    // real miss throws.
    if (U_FAILURE(status)) MissingData(locale, "date symbols");
    // One of the calendar's lists of names, as "monthNames", "wide".
    const auto names = [&gregorian, locale](const char* what, const char* list, const char* width, std::string* out,
                                            int count) {
      // A fresh status for each list, since ICU functions do nothing once a failure is set.
      UErrorCode at = U_ZERO_ERROR;
      const IcuResource texts = gregorian.At(list, at).At("format", at).At(width, at);
      ReadIcuTexts(texts, at, locale, what, out, count);
    };
    // The count must match the array behind the pointer: 12 slots from January at index 0, which
    // FormatCustomDate reads with month - 1, and 7 slots for the days.
    names("month names", "monthNames", "wide", dates.monthNames.data(), 12);
    names("month abbreviations", "monthNames", "abbreviated", dates.abbreviatedMonthNames.data(), 12);
    // The week starts on Sunday in ICU's lists as in ours.
    names("day names", "dayNames", "wide", dates.dayNames.data(), 7);
    names("day abbreviations", "dayNames", "abbreviated", dates.abbreviatedDayNames.data(), 7);
    std::string ampm[2];
    UErrorCode at = U_ZERO_ERROR;
    const IcuResource markers = gregorian.At("AmPmMarkers", at);
    ReadIcuTexts(markers, at, locale, "AM/PM designators", ampm, 2);
    dates.amDesignator = std::move(ampm[0]);
    dates.pmDesignator = std::move(ampm[1]);
  }

  icu::DecimalFormatSymbols decimals(loc, status);
  if (U_FAILURE(status)) MissingData(locale, "number symbols");
  auto symbol = [&](icu::DecimalFormatSymbols::ENumberFormatSymbol s) { return Utf8(decimals.getSymbol(s)); };
  numbers.numberDecimalSeparator = symbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
  numbers.numberGroupSeparator = symbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
  numbers.negativeSign = symbol(icu::DecimalFormatSymbols::kMinusSignSymbol);
  numbers.positiveSign = symbol(icu::DecimalFormatSymbols::kPlusSignSymbol);
  numbers.percentSymbol = symbol(icu::DecimalFormatSymbols::kPercentSymbol);
  numbers.perMilleSymbol = symbol(icu::DecimalFormatSymbols::kPerMillSymbol);
  numbers.nanSymbol = symbol(icu::DecimalFormatSymbols::kNaNSymbol);
  numbers.positiveInfinitySymbol = symbol(icu::DecimalFormatSymbols::kInfinitySymbol);
  // Joined from two symbols read above, so it has to come after both.
  numbers.negativeInfinitySymbol = numbers.negativeSign + numbers.positiveInfinitySymbol;
}

}  // namespace

// Builds each culture on the heap for the accessors below, which keep the pointer for good. Where
// ICU names are read, that happens first, so the values set afterwards win over what ICU supplied.
struct CultureFactory {
  // Looks nothing up in ICU, so this culture, which Current() falls back to, is available even
  // where locale data is missing.
  static CultureInfo* Invariant() {
    NumberFormatInfo numbers;  // the defaults are the invariant symbols
    DateTimeFormatInfo dates;
    dates.amDesignator = "AM";
    dates.pmDesignator = "PM";
    dates.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    dates.abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    dates.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    dates.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    dates.eraName = "A.D.";
    // In a pattern '/' and ':' are tokens replaced by the culture's separators, and a run of one
    // letter is a single token whose length picks the form: MM is the padded month number, MMMM
    // the full name.
    dates.shortDatePattern = "MM/dd/yyyy";
    dates.longDatePattern = "dddd, dd MMMM yyyy";
    dates.shortTimePattern = "HH:mm";
    dates.longTimePattern = "HH:mm:ss";
    dates.fullDateTimePattern = "dddd, dd MMMM yyyy HH:mm:ss";
    dates.monthDayPattern = "MMMM dd";
    dates.yearMonthPattern = "yyyy MMMM";
    return new CultureInfo("", std::move(numbers), std::move(dates), Calendar::Gregorian());
  }

  static CultureInfo* EnUs() {
    NumberFormatInfo numbers;
    DateTimeFormatInfo dates;
    ReadIcuNames("en_US", dates, numbers);
    numbers.percentPositivePattern = 1;  // "n%"
    numbers.percentNegativePattern = 1;  // "-n%"
    // Our own patterns, not ICU's styles: ICU's en-US time style puts a narrow no-break space
    // before AM/PM, which the game's texts never had.
    dates.eraName = "A.D.";
    // Single letters leave numbers unpadded: March 5 is written with 3 and 5, where the invariant
    // pattern writes 03 and 05.
    dates.shortDatePattern = "M/d/yyyy";
    dates.longDatePattern = "dddd, MMMM d, yyyy";
    dates.shortTimePattern = "h:mm tt";
    dates.longTimePattern = "h:mm:ss tt";
    dates.fullDateTimePattern = "dddd, MMMM d, yyyy h:mm:ss tt";
    dates.monthDayPattern = "MMMM d";
    dates.yearMonthPattern = "MMMM yyyy";
    return new CultureInfo("en-US", std::move(numbers), std::move(dates), Calendar::Gregorian());
  }

  static CultureInfo* ThTh() {
    NumberFormatInfo numbers;
    DateTimeFormatInfo dates;
    ReadIcuNames("th_TH", dates, numbers);
    // ICU gives the Thai words for the designators; the game's runtime wrote "AM" and "PM" for
    // th-TH, and its Thai date texts use the literal "น." instead of a designator.
    dates.amDesignator = "AM";
    dates.pmDesignator = "PM";
    numbers.percentPositivePattern = 1;
    numbers.percentNegativePattern = 1;
    dates.eraName = "\xE0\xB8\x9E.\xE0\xB8\xA8.";  // "พ.ศ." (Buddhist era)
    dates.shortDatePattern = "d/M/yyyy";
    dates.longDatePattern = "d MMMM yyyy";
    dates.shortTimePattern = "H:mm";
    dates.longTimePattern = "H:mm:ss";
    dates.fullDateTimePattern = "d MMMM yyyy H:mm:ss";
    dates.monthDayPattern = "d MMMM";
    dates.yearMonthPattern = "MMMM yyyy";
    // The calendar decides the year that the y tokens write, so it has to fit the era name set
    // above. Day and month do not pass through it.
    return new CultureInfo("th-TH", std::move(numbers), std::move(dates), Calendar::ThaiBuddhist());
  }
};

// The cultures are never destroyed: formatting may run during static destruction of other objects.
const CultureInfo& CultureInfo::InvariantCulture() {
  static const CultureInfo* culture = CultureFactory::Invariant();
  return *culture;
}

const CultureInfo& CultureInfo::EnUs() {
  // If the factory throws for missing ICU data, the static stays uninitialized and the next call
  // tries again.
  static const CultureInfo* culture = CultureFactory::EnUs();
  return *culture;
}

const CultureInfo& CultureInfo::ThTh() {
  static const CultureInfo* culture = CultureFactory::ThTh();
  return *culture;
}

// Treats "en-US", "en_us" and "EN-US" alike by lowering letters and turning underscores into
// hyphens. An empty name means the invariant culture, and an unknown one throws with the name as
// the caller wrote it.
const CultureInfo& CultureInfo::GetCultureInfo(std::string_view name) {
  std::string key;
  // The cast is needed because tolower is undefined for negative values, which a byte of UTF-8
  // text can be in a plain char.
  for (char c : name) key += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (key.empty()) return InvariantCulture();
  if (key == "en-us") return EnUs();
  if (key == "th-th") return ThTh();
  throw ArgumentError("Culture is not supported: \"" + std::string(name) + "\"");
}

namespace {
// Null means that no culture was set, which Current() reads as invariant. Being
// constant-initialized, it can be read during the static initialization of other objects.
std::atomic<const CultureInfo*> g_current{nullptr};
}

const CultureInfo& CultureInfo::Current() {
  // Pairs with the release store in SetCurrent, so a thread that sees the new pointer also sees
  // the finished culture behind it.
  const CultureInfo* c = g_current.load(std::memory_order_acquire);
  return c != nullptr ? *c : InvariantCulture();
}

// Stores only the address, so the culture must live as long as it is current. The setting is
// shared by the whole process, not kept per thread.
void CultureInfo::SetCurrent(const CultureInfo& culture) { g_current.store(&culture, std::memory_order_release); }

// ============================================================================================
// Date-time formats
// ============================================================================================

namespace {

[[noreturn]] void BadDateFormat(std::string_view format, std::string_view why) {
  throw FormatError("Invalid date-time format \"" + std::string(format) + "\": " + std::string(why));
}

// The sign does not count towards minDigits: -5 with 2 gives -05. Longer values are written in
// full, not cut.
void AppendPadded(std::string& out, std::int64_t value, int minDigits) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value < 0 ? -value : value);
  (void)ec;
  const int n = static_cast<int>(end - buf);
  if (value < 0) out += '-';
  if (n < minDigits) out.append(static_cast<std::size_t>(minDigits - n), '0');
  out.append(buf, end);
}

// Length of the run of equal characters that starts at i, which must lie inside the text. For
// "yyyy-MM" at 0 it is 4.
int Repeat(std::string_view f, std::size_t i) {
  std::size_t j = i + 1;
  while (j < f.size() && f[j] == f[i]) ++j;
  return static_cast<int>(j - i);
}

// The first character (code point) of a UTF-8 text.
std::string_view FirstCharacter(const std::string& s) {
  if (s.empty()) return {};
  const auto lead = static_cast<unsigned char>(s[0]);
  // The lead byte of a UTF-8 sequence tells its length. Taking a single byte would split a
  // designator that starts with a non-ASCII letter.
  std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::string_view(s).substr(0, std::min(n, s.size()));
}

// tokenLen is the number of z letters: 420 minutes give +7 for 1, +07 for 2 and +07:00 for 3 or
// more. The sign is written apart from the hours, so -30 minutes become -00:30 and do not lose it.
void AppendOffset(std::string& out, std::int64_t offsetMinutes, int tokenLen) {
  out += offsetMinutes < 0 ? '-' : '+';
  const std::int64_t m = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  if (tokenLen == 1) {
    AppendPadded(out, m / 60, 1);
  } else {
    AppendPadded(out, m / 60, 2);
    if (tokenLen >= 3) {
      out += ':';
      AppendPadded(out, m % 60, 2);
    }
  }
}

// Each case sets len to the pattern bytes it consumed, and the end of the loop advances by that
// much. Output is appended, so the function can call itself for one token; whole is the full
// format, kept for error messages. Token characters are ASCII, so bytes of other UTF-8 text reach
// the default case and are copied one by one.
void FormatCustomDate(std::string& out, const DateTime& t, std::optional<TimeSpan> offset, std::string_view format,
                      const CultureInfo& culture, std::string_view whole) {
  const DateTimeFormatInfo& dfi = culture.DateTimeFormat();
  const Calendar& calendar = culture.Calendar();
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    int len = 1;
    switch (c) {
      case 'd': {
        len = Repeat(format, i);
        // One or two letters give a number of that minimum width, three the short name, four or
        // more the full name. Months follow the same rule.
        if (len <= 2) {
          AppendPadded(out, t.Day(), len);
        } else {
          const auto dow = static_cast<int>(t.DayOfWeek());
          out += len == 3 ? dfi.abbreviatedDayNames[dow] : dfi.dayNames[dow];
        }
        break;
      }
      case 'M': {
        len = Repeat(format, i);
        const int month = t.Month();
        if (len <= 2) {
          AppendPadded(out, month, len);
        } else {
          out += len == 3 ? dfi.abbreviatedMonthNames[month - 1] : dfi.monthNames[month - 1];
        }
        break;
      }
      case 'y': {
        len = Repeat(format, i);
        const int year = calendar.GetYear(t);
        // One or two letters keep the last two digits: 2005 gives 5 for y and 05 for yy. Longer
        // runs write the whole year with that minimum width.
        if (len <= 2) {
          AppendPadded(out, year % 100, len);
        } else {
          AppendPadded(out, year, len);
        }
        break;
      }
      case 'g':
        len = Repeat(format, i);
        out += dfi.eraName;
        break;
      case 'h': {
        len = Repeat(format, i);
        // On the 12-hour clock both 0 and 12 leave remainder 0 and are shown as 12, while 13
        // becomes 1.
        int hour = t.Hour() % 12;
        if (hour == 0) hour = 12;
        // The whole run is consumed but the width stops at two, so hhhh writes the same as hh.
        AppendPadded(out, hour, std::min(len, 2));
        break;
      }
      case 'H':
        len = Repeat(format, i);
        AppendPadded(out, t.Hour(), std::min(len, 2));
        break;
      case 'm':
        len = Repeat(format, i);
        AppendPadded(out, t.Minute(), std::min(len, 2));
        break;
      case 's':
        len = Repeat(format, i);
        AppendPadded(out, t.Second(), std::min(len, 2));
        break;
      case 'f':
      case 'F': {
        len = Repeat(format, i);
        if (len > 7) BadDateFormat(whole, "more than 7 fraction digits");
        std::int64_t fraction = t.Ticks() % TimeSpan::TicksPerSecond;
        // The fraction starts with seven digits, and dividing cuts off those not asked for without
        // rounding: 0.9876543 with fff gives 987.
        for (int k = len; k < 7; ++k) fraction /= 10;
        if (c == 'f') {
          AppendPadded(out, fraction, len);
        } else {
          int digits = len;
          // F drops trailing zeros and narrows the width along with them, which keeps the leading
          // ones: 0.05 with FFF starts as 50 in three digits and ends as 5 in two, written 05.
          while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
          }
          if (digits > 0) {
            AppendPadded(out, fraction, digits);
          } else if (!out.empty() && out.back() == '.') {
            out.pop_back();  // a zero fraction takes its decimal point with it
          }
        }
        break;
      }
      case 't': {
        len = Repeat(format, i);
        const std::string& designator = t.Hour() < 12 ? dfi.amDesignator : dfi.pmDesignator;
        if (len == 1) {
          out += FirstCharacter(designator);
        } else {
          out += designator;
        }
        break;
      }
      case 'z': {
        len = Repeat(format, i);
        // Without an offset the z tokens write a zero offset, +00:00 for zzz, whereas K below
        // writes nothing.
        AppendOffset(out, offset ? offset->Ticks() / TimeSpan::TicksPerMinute : 0, len);
        break;
      }
      case 'K':
        if (offset) AppendOffset(out, offset->Ticks() / TimeSpan::TicksPerMinute, 3);
        break;
      case ':':
        out += dfi.timeSeparator;
        break;
      case '/':
        out += dfi.dateSeparator;
        break;
      case '\'':
      case '"': {
        std::size_t j = i + 1;
        // Only the same quote character closes the text, so the other kind can stand inside it,
        // and a backslash takes the next byte literally, even a quote. If j reaches the end of the
        // format, no closing quote was found.
        for (; j < format.size() && format[j] != c; ++j) {
          if (format[j] == '\\') {
            if (++j >= format.size()) break;
          }
          out += format[j];
        }
        if (j >= format.size()) BadDateFormat(whole, "unterminated quoted text");
        // Counts both quotes: for 'GMT' j - i is 4 and len is 5.
        len = static_cast<int>(j - i + 1);
        break;
      }
      case '\\':
        if (i + 1 >= format.size()) BadDateFormat(whole, "escape character at the end");
        out += format[i + 1];
        len = 2;
        break;
      case '%':
        if (i + 1 >= format.size() || format[i + 1] == '%') BadDateFormat(whole, "% must be followed by one token");
        // Makes a custom token out of a single letter: "%d" is the day number, while "d" alone is
        // the standard short date. The slice is one character long, so in "%dd" the second d is a
        // token of its own.
        FormatCustomDate(out, t, offset, format.substr(i + 1, 1), culture, whole);
        len = 2;
        break;
      default:
        out += c;
        break;
    }
    i += static_cast<std::size_t>(len);
  }
}

}  // namespace

// The length of the format decides: empty gives short date and long time, plus the offset if there
// is one; two or more characters are a custom pattern; one character names a standard format,
// mostly expanded to a pattern for the same token loop. clockTime is the time as shown on the
// clock, and offset is its distance from UTC.
std::string FormatDateTime(const DateTime& clockTime, std::optional<TimeSpan> offset, std::string_view format,
                           const CultureInfo& culture) {
  const DateTimeFormatInfo& dfi = culture.DateTimeFormat();
  std::string out;
  if (format.empty()) {
    const std::string pattern = dfi.shortDatePattern + " " + dfi.longTimePattern + (offset ? " zzz" : "");
    FormatCustomDate(out, clockTime, offset, pattern, culture, pattern);
    return out;
  }
  if (format.size() > 1) {
    FormatCustomDate(out, clockTime, offset, format, culture, format);
    return out;
  }
  const CultureInfo& invariant = CultureInfo::InvariantCulture();
  std::string pattern;
  DateTime t = clockTime;
  const CultureInfo* use = &culture;
  std::optional<TimeSpan> off = offset;
  switch (format[0]) {
    case 'd': pattern = dfi.shortDatePattern; break;
    case 'D': pattern = dfi.longDatePattern; break;
    case 'f': pattern = dfi.longDatePattern + " " + dfi.shortTimePattern; break;
    case 'F': pattern = dfi.fullDateTimePattern; break;
    case 'g': pattern = dfi.shortDatePattern + " " + dfi.shortTimePattern; break;
    case 'G': pattern = dfi.shortDatePattern + " " + dfi.longTimePattern; break;
    case 'm':
    case 'M': pattern = dfi.monthDayPattern; break;
    case 't': pattern = dfi.shortTimePattern; break;
    case 'T': pattern = dfi.longTimePattern; break;
    case 'y':
    case 'Y': pattern = dfi.yearMonthPattern; break;
    case 'o':
    case 'O':
      // The round-trip text comes from the date types' own ISO conversion; culture and token loop
      // play no part.
      return offset ? DateTimeOffset(clockTime, *offset).ToIsoString() : clockTime.ToIsoString();
    case 'r':
    case 'R':
      // The literal GMT needs a UTC time, so 10:00 at +07:00 is written as 03:00. Without an
      // offset the time is written as it stands.
      if (offset) t = DateTimeOffset(clockTime, *offset).UtcDateTime();
      // The colons are quoted so that the culture's separator does not replace them, and GMT is
      // quoted because its M would be read as a month.
      pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
      use = &invariant;
      break;
    case 's':
      // Writes the clock time unshifted, with no trace of the offset.
      pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
      use = &invariant;
      break;
    case 'u':
      if (offset) t = DateTimeOffset(clockTime, *offset).UtcDateTime();
      pattern = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
      use = &invariant;
      break;
    case 'U':
      if (offset) BadDateFormat(format, "\"U\" is not available for a date-time with offset");
      pattern = dfi.fullDateTimePattern;
      break;
    default:
      BadDateFormat(format, "not a standard date-time format");
  }
  FormatCustomDate(out, t, off, pattern, *use, pattern);
  return out;
}

// ============================================================================================
// Number formats
// ============================================================================================

namespace {

// A decimal number 0.d1d2d3... x 10^scale with its sign. Digits carry no leading or trailing
// zeros; no digits is zero.
struct Digits {
  // 1234.5 is "12345" with scale 4, 1200 is "12" with scale 4, and 0.05 is "5" with scale -1. The
  // exponent in scientific notation is therefore scale - 1.
  std::string d;
  int scale = 0;
  bool negative = false;
  bool floating = false;  // a floating-point value keeps its sign bit at zero ("-0")
  bool IsZero() const { return d.empty(); }
};

// Restores the rule on trailing zeros. The scale can stay, since it counts from the left: "1200"
// and "12" with scale 4 are the same number. Only zero needs its scale reset.
void Trim(Digits& n) {
  while (!n.d.empty() && n.d.back() == '0') n.d.pop_back();
  if (n.d.empty()) n.scale = 0;
}

Digits FromMagnitude(std::uint64_t magnitude, bool negative) {
  Digits n;
  n.negative = negative;
  if (magnitude == 0) return n;
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude);
  (void)ec;
  n.d.assign(buf, end);
  n.scale = static_cast<int>(n.d.size());
  Trim(n);
  return n;
}

// Reads std::to_chars' scientific text "d.ddde+XX" into digits.
Digits FromScientific(const char* begin, const char* end, bool negative) {
  Digits n;
  n.negative = negative;
  n.floating = true;
  const char* e = std::find(begin, end, 'e');
  for (const char* p = begin; p < e; ++p) {
    if (*p != '.') n.d += *p;
  }
  int exponent = 0;
  // from_chars rejects a leading plus, so it is stepped over. One digit stands before the point in
  // this notation, hence the extra 1 in the scale: 1.5e+03 becomes "15" with scale 4.
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
  n.scale = exponent + 1;
  // In this notation only zero begins with a 0, so this empties its digits and Trim then resets
  // the scale.
  std::size_t lead = 0;
  while (lead < n.d.size() && n.d[lead] == '0') ++lead;
  n.d.erase(0, lead);
  Trim(n);
  return n;
}

// A finite double rounded to `decimals` fraction digits, to the nearest result of its exact
// binary value with ties to even (std::to_chars rounds exactly).
Digits RoundedFixed(double v, int decimals) {
  // The largest double has 309 digits before the point, so 330 plus the fraction digits is room
  // enough.
  std::string buf(static_cast<std::size_t>(330 + decimals), '\0');
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::fixed, decimals);
  if (ec != std::errc()) throw std::logic_error("number text buffer too small");
  Digits n;
  n.negative = std::signbit(v);
  n.floating = true;
  bool point = false;
  for (const char* p = buf.data(); p < end; ++p) {
    if (*p == '.') {
      point = true;
    } else {
      n.d += *p;
      // The scale first counts the integer digits and later loses one for each leading zero
      // removed: 0.05 reads as "005" with scale 1 and ends as "5" with scale -1.
      if (!point) ++n.scale;
    }
  }
  std::size_t lead = 0;
  while (lead < n.d.size() && n.d[lead] == '0') ++lead;
  n.d.erase(0, lead);
  n.scale -= static_cast<int>(lead);
  Trim(n);
  return n;
}

// A finite double rounded to `digits` significant digits (ties to even on the exact value).
Digits RoundedSignificant(double v, int digits) {
  // digits must be at least 1. One of them stands before the point, so digits - 1 are requested
  // behind it; the spare 16 characters take the point and the exponent.
  std::string buf(static_cast<std::size_t>(digits + 16), '\0');
  auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::scientific, digits - 1);
  if (ec != std::errc()) throw std::logic_error("number text buffer too small");
  return FromScientific(buf.data(), end, std::signbit(v));
}

// The fewest digits that read back as the same double: 0.1 gives just "1".
Digits ShortestDigits(double v) {
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  (void)ec;
  return FromScientific(buf, end, std::signbit(v));
}

// A separate overload matters because the shortest text depends on the type: 0.1f gives "1" here,
// but once widened to double it would need 0.10000000149011612.
Digits ShortestDigits(float v) {
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  (void)ec;
  return FromScientific(buf, end, std::signbit(v));
}

enum class Ties { AwayFromZero, ToEven };

// Keeps the first `pos` digits (pos counts from the first significant digit; <= 0 keeps none),
// rounding the rest away.
void Round(Digits& n, int pos, Ties ties) {
  // Nothing to cut. The number is returned as it is, sign included.
  if (pos >= static_cast<int>(n.d.size())) return;
  bool up = false;
  // With pos below 0 the first dropped place is a zero ahead of the digits, so nothing rounds up:
  // 0.06 to no decimals has scale -1, pos -1, and becomes zero. With pos 0 the first digit still
  // decides: 0.6 becomes 1.
  if (pos >= 0) {
    const char next = n.d[static_cast<std::size_t>(pos)];
    if (next > '5') {
      up = true;
    } else if (next == '5') {
      if (ties == Ties::AwayFromZero) {
        up = true;
      } else {
        const bool beyond = static_cast<std::size_t>(pos) + 1 < n.d.size();  // digits are trimmed: any is non-zero
        // For 2.5 to no decimals the 2 is even and nothing follows the 5, so it stays 2. 3.5 goes
        // to 4, and 2.51 goes up because of the digit beyond.
        const bool odd = pos > 0 && ((n.d[static_cast<std::size_t>(pos) - 1] - '0') & 1) != 0;
        up = beyond || odd;
      }
    }
  }
  n.d.resize(static_cast<std::size_t>(std::max(pos, 0)));
  if (up) {
    // Carries over nines, which become zeros and are dropped. 9.96 to one decimal keeps "99",
    // finds no digit to raise, and becomes "1" with scale 2 instead of 1, which is 10.
    int i = pos - 1;
    while (i >= 0 && n.d[static_cast<std::size_t>(i)] == '9') --i;
    if (i < 0) {
      n.d = "1";
      n.scale += 1;
    } else {
      n.d.resize(static_cast<std::size_t>(i) + 1);
      ++n.d[static_cast<std::size_t>(i)];
    }
  }
  Trim(n);
  // An integer that rounds to nothing becomes plain zero; only floating values can show "-0".
  if (n.IsZero() && !n.floating) n.negative = false;
}

// Places outside the stored digits read as zero on both sides, which gives back trimmed zeros and
// those between the point and the first digit.
char DigitAt(const Digits& n, int index) {
  return index >= 0 && index < static_cast<int>(n.d.size()) ? n.d[static_cast<std::size_t>(index)] : '0';
}

// Integer digits with group separators (sizes repeat the last entry; a size of 0 ends grouping).
void AppendGrouped(std::string& out, const std::string& integer, const NumberFormatInfo& nfi) {
  std::vector<std::size_t> cuts;  // positions from the right after which a separator goes
  std::size_t total = 0;
  std::size_t gi = 0;
  const auto& sizes = nfi.numberGroupSizes;
  while (!sizes.empty()) {
    const auto size = static_cast<std::size_t>(sizes[gi]);
    if (size == 0) break;
    total += size;
    // Stops when no digit would remain in front of the separator: 123456 gets a cut at 3 but none
    // at 6.
    if (total >= integer.size()) break;
    cuts.push_back(total);
    // Moves on through the sizes and then repeats the last: with sizes 3 and 2, 1234567 is cut at
    // 3 and 5, giving 12,34,567.
    if (gi + 1 < sizes.size()) ++gi;
  }
  std::size_t next = cuts.size();
  for (std::size_t i = 0; i < integer.size(); ++i) {
    const std::size_t fromRight = integer.size() - i;
    if (next > 0 && fromRight == cuts[next - 1]) {
      out += nfi.numberGroupSeparator;
      --next;
    }
    out += integer[i];
  }
}

// Fixed notation of a rounded number with `decimals` fraction digits.
void AppendFixed(std::string& out, const Digits& n, int decimals, const NumberFormatInfo& nfi, bool grouped) {
  std::string integer;
  if (n.scale > 0) {
    for (int i = 0; i < n.scale; ++i) integer += DigitAt(n, i);
  } else {
    integer = "0";
  }
  if (grouped) {
    AppendGrouped(out, integer, nfi);
  } else {
    out += integer;
  }
  if (decimals > 0) {
    out += nfi.numberDecimalSeparator;
    // The index can be negative: 0.05 has scale -1, so its first fraction digit is index -1, a
    // zero, and its second is index 0, the 5.
    for (int i = 0; i < decimals; ++i) out += DigitAt(n, n.scale + i);
  }
}

void AppendExponent(std::string& out, int exponent, char e, int minDigits, bool plusSign, const NumberFormatInfo& nfi) {
  out += e;
  if (exponent < 0) {
    out += nfi.negativeSign;
    exponent = -exponent;
  } else if (plusSign) {
    out += nfi.positiveSign;
  }
  AppendPadded(out, exponent, minDigits);
}

void AppendScientific(std::string& out, const Digits& n, int decimals, char e, const NumberFormatInfo& nfi) {
  // Zero has no digits to take, so it is written as 0 with exponent 0. 1234.5 has scale 4 and
  // becomes 1.234500E+003 with six decimals.
  out += n.IsZero() ? '0' : n.d[0];
  if (decimals > 0) {
    out += nfi.numberDecimalSeparator;
    for (int i = 1; i <= decimals; ++i) out += DigitAt(n, i);
  }
  AppendExponent(out, n.IsZero() ? 0 : n.scale - 1, e, 3, true, nfi);
}

// General notation: fixed unless the exponent is beyond maxDigits or below -5.
void AppendGeneral(std::string& out, const Digits& n, int maxDigits, char e, const NumberFormatInfo& nfi) {
  int pointPos = n.scale;
  bool scientific = false;
  // The scale is one above the exponent. 0.0001 has scale -3 and stays fixed, with three zeros
  // behind the point; 0.00001 has scale -4 and becomes 1E-05.
  if (!n.IsZero() && (pointPos > maxDigits || pointPos < -3)) {
    pointPos = 1;
    scientific = true;
  }
  int i = 0;
  const int count = static_cast<int>(n.d.size());
  if (pointPos > 0) {
    // The digits may run out before the point does, as for 1200 with its two digits and scale 4;
    // zeros fill the rest.
    for (int k = 0; k < pointPos; ++k) out += i < count ? n.d[static_cast<std::size_t>(i++)] : '0';
  } else {
    out += '0';
  }
  if (i < count) {
    out += nfi.numberDecimalSeparator;
    for (int k = pointPos; k < 0; ++k) out += '0';
    while (i < count) out += n.d[static_cast<std::size_t>(i++)];
  }
  if (scientific) AppendExponent(out, n.scale - 1, e, 2, true, nfi);
}

// number comes without a sign, because the pattern decides where the sign goes. Negative pattern 1
// turns 12.5 into -12.5%.
void AppendPercent(std::string& out, const std::string& number, bool negative, const NumberFormatInfo& nfi) {
  const std::string& pct = nfi.percentSymbol;
  const std::string& neg = nfi.negativeSign;
  if (!negative) {
    switch (nfi.percentPositivePattern) {
      case 1: out += number + pct; break;
      case 2: out += pct + number; break;
      case 3: out += pct + " " + number; break;
      default: out += number + " " + pct; break;
    }
    return;
  }
  switch (nfi.percentNegativePattern) {
    case 1: out += neg + number + pct; break;
    case 2: out += neg + pct + number; break;
    case 3: out += pct + neg + number; break;
    case 4: out += pct + number + neg; break;
    case 5: out += number + neg + pct; break;
    case 6: out += number + pct + neg; break;
    default: out += neg + number + " " + pct; break;
  }
}

struct StandardFormat {
  char letter = 0;
  int precision = -1;  // -1: none given
};

// A letter with up to three digits is a standard format; anything else is custom.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
  if (format.empty()) return StandardFormat{'G', -1};
  const char c = format[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
  for (std::size_t i = 1; i < format.size(); ++i) {
    if (format[i] < '0' || format[i] > '9') return std::nullopt;
  }
  // Only a letter followed by nothing but digits gets here: "N1000" throws, while "N1000x" was
  // already left to the custom formatter. The limit also bounds the buffers that are sized from
  // the precision.
  if (format.size() > 4) throw FormatError("Format precision too large (at most 999): \"" + std::string(format) + "\"");
  StandardFormat f{c, -1};
  if (format.size() > 1) {
    f.precision = 0;
    for (std::size_t i = 1; i < format.size(); ++i) f.precision = f.precision * 10 + (format[i] - '0');
  }
  return f;
}

[[noreturn]] void BadNumberFormat(std::string_view format, std::string_view why) {
  throw FormatError("Invalid number format \"" + std::string(format) + "\": " + std::string(why));
}

// ---- custom formats ----

// Start of section `section` (0, 1, 2), or 0 when the format has no such (non-empty) section.
std::size_t FindSection(std::string_view f, int section) {
  if (section == 0) return 0;
  // Quoted and escaped text is skipped, so a semicolon inside it does not separate. In "0;;none"
  // section 1 is empty and yields 0, the first section, while section 2 starts at 3.
  std::size_t i = 0;
  while (i < f.size()) {
    const char c = f[i++];
    if (c == '\'' || c == '"') {
      while (i < f.size() && f[i++] != c) {
      }
    } else if (c == '\\') {
      if (i < f.size()) ++i;
    } else if (c == ';') {
      if (--section != 0) continue;
      if (i < f.size() && f[i] != ';') return i;
      return 0;
    }
  }
  return 0;
}

// `n` holds the digits the custom format starts from (already limited to the source's
// precision); rounding here is half away from zero.
std::string FormatCustomNumber(Digits n, std::string_view f, const NumberFormatInfo& nfi) {
  // Zero takes the third section, negative numbers the second and the rest the first. The loop
  // below measures the chosen section, and repeats with another one if rounding turns the number
  // into zero.
  std::size_t section = FindSection(f, n.IsZero() ? 2 : n.negative ? 1 : 0);
  // digitCount is the number of # and 0 places, decimalPos how many of them stand before the
  // point, firstDigit the index of the first 0, and lastDigit one past the last 0. For "#,##0.00"
  // these are 6, 4, 3 and 6.
  int digitCount = 0, decimalPos = -1, firstDigit = 0, lastDigit = 0;
  bool scientific = false, thousandSeps = false;
  constexpr int kNone = std::numeric_limits<int>::max();
  while (true) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = kNone;
    lastDigit = 0;
    scientific = false;
    int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
    thousandSeps = false;
    std::size_t i = section;
    while (i < f.size() && f[i] != ';') {
      const char c = f[i++];
      switch (c) {
        case '#':
          ++digitCount;
          break;
        case '0':
          if (firstDigit == kNone) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          // A comma counts only after a digit place and before the point. Commas that end up right
          // at the point divide by a thousand each, so "0,," shows 5000000 as 5; elsewhere, as in
          // "#,##0", they ask for group separators.
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          // Raising the scale by 2 multiplies by 100 without touching the digits.
          scaleAdjust += 2;
          break;
        case '\'':
        case '"':
          while (i < f.size() && f[i++] != c) {
          }
          break;
        case '\\':
          if (i < f.size()) ++i;
          break;
        case 'E':
        case 'e':
          // E starts an exponent only when a 0 follows, with at most a sign between them;
          // otherwise it is a plain letter.
          if ((i < f.size() && f[i] == '0') ||
              (i + 1 < f.size() && (f[i] == '+' || f[i] == '-') && f[i + 1] == '0')) {
            while (++i < f.size() && f[i] == '0') {
            }
            scientific = true;
          }
          break;
        default:
          // The per-mille sign is the UTF-8 sequence E2 80 B0.
          if (static_cast<unsigned char>(c) == 0xE2 && i + 1 < f.size() &&
              static_cast<unsigned char>(f[i]) == 0x80 && static_cast<unsigned char>(f[i + 1]) == 0xB0) {
            scaleAdjust += 3;
            i += 2;
          }
          break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      if (thousandPos == decimalPos) {
        scaleAdjust -= thousandCount * 3;
      } else {
        thousandSeps = true;
      }
    }
    if (!n.IsZero()) {
      n.scale += scaleAdjust;
      // Scientific output keeps one significant digit per place, other output as many decimals as
      // there are places behind the point. 2.675 with "0.00" has scale 1, so pos is 1 + 3 - 1 = 3.
      const int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
      Round(n, pos, Ties::AwayFromZero);
      if (n.IsZero()) {
        // 0.004 with "0.00;-0.00;none" rounds to zero and moves to the third section. That section
        // has to be measured anew; the second pass finds n zero and leaves the loop.
        const std::size_t zeroSection = FindSection(f, 2);
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      if (!n.floating) n.negative = false;
      n.scale = 0;
    }
    break;
  }

  // From here both values count from the point: firstDigit is the number of integer places that
  // must show, lastDigit minus the number of forced decimals. "#,##0.00" gives 4 - 3 = 1 and 4 - 6
  // = -2.
  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos = 0, adjust = 0;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    // digPos is the place to be written next: 1 is the units, 0 the first decimal. adjust is how
    // many more integer digits than integer places there are, negative when places stay without a
    // digit. 1234567 with "#,##0" starts with digPos 7 and adjust 3.
    digPos = n.scale > decimalPos ? n.scale : decimalPos;
    adjust = n.scale - decimalPos;
  }

  // Positions (digits left of the point) after which a group separator is written.
  std::vector<int> groupAt;
  if (thousandSeps && !nfi.numberGroupSeparator.empty() && !nfi.numberGroupSizes.empty()) {
    std::size_t gi = 0;
    int groupSize = nfi.numberGroupSizes[0];
    int total = groupSize;
    // Places without a digit do not count unless a 0 in the format forces them, so no separator
    // appears ahead of the number.
    const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
    const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
    while (numDigits > total && groupSize != 0) {
      groupAt.push_back(total);
      if (gi + 1 < nfi.numberGroupSizes.size()) groupSize = nfi.numberGroupSizes[++gi];
      total += groupSize;
    }
  }
  int groupIndex = static_cast<int>(groupAt.size()) - 1;
  auto maybeGroup = [&](std::string& out) {
    // Runs after a digit is written and before digPos drops, using the cuts from the largest down.
    // 1234567 has cuts 3 and 6, so separators follow the digits at places 7 and 4.
    if (thousandSeps && digPos > 1 && groupIndex >= 0 && digPos == groupAt[static_cast<std::size_t>(groupIndex)] + 1) {
      out += nfi.numberGroupSeparator;
      --groupIndex;
    }
  };

  std::string out;
  std::size_t cur = 0;  // next digit of n.d
  bool decimalWritten = false;
  std::size_t i = section;
  while (i < f.size() && f[i] != ';') {
    char c = f[i++];
    // Integer digits beyond the places go out ahead of the first one, so none is lost: 1234567
    // with "#,##0" writes 1,23 here and leaves 4567 to the four places.
    if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
      while (adjust > 0) {
        out += cur < n.d.size() ? n.d[cur++] : '0';
        maybeGroup(out);
        --digPos;
        --adjust;
      }
    }
    switch (c) {
      case '#':
      case '0': {
        char digit = 0;
        if (adjust < 0) {
          ++adjust;
          // This place lies left of the number's first digit and shows a 0 only within the forced
          // width: 5 with "000" gets two zeros, with "###" none.
          digit = digPos <= firstDigit ? '0' : 0;
        } else {
          // Once the digits run out, zeros follow only down to the last forced place: 1.5 with
          // "0.00#" gives 1.50.
          digit = cur < n.d.size() ? n.d[cur++] : digPos > lastDigit ? '0' : 0;
        }
        if (digit != 0) {
          out += digit;
          maybeGroup(out);
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;  // a repeated point is not written
        // The point is written only if a decimal follows: "0.##" shows 3 as 3 and 3.5 as 3.5.
        if (lastDigit < 0 || (decimalPos < digitCount && cur < n.d.size())) {
          out += nfi.numberDecimalSeparator;
          decimalWritten = true;
        }
        break;
      case '%':
        out += nfi.percentSymbol;
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (i < f.size() && f[i] != c) out += f[i++];
        if (i < f.size()) ++i;
        break;
      case '\\':
        if (i < f.size()) out += f[i++];
        break;
      case 'E':
      case 'e': {
        if (!scientific) {
          out += c;
          if (i < f.size() && (f[i] == '+' || f[i] == '-')) out += f[i++];
          while (i < f.size() && f[i] == '0') out += f[i++];
          break;
        }
        bool plus = false;
        int zeros = 0;
        // An unsigned 0 is counted here at once. In the signed branches i still stands on the
        // sign, so zeros starts at 0 and the loop below counts them.
        if (i < f.size() && f[i] == '0') {
          zeros = 1;
        } else if (i + 1 < f.size() && f[i] == '+' && f[i + 1] == '0') {
          plus = true;
        } else if (i + 1 < f.size() && f[i] == '-' && f[i + 1] == '0') {
        } else {
          out += c;
          break;
        }
        while (++i < f.size() && f[i] == '0') ++zeros;
        zeros = std::min(zeros, 10);
        // decimalPos digits stand before the point, so they come off the scale: 12345 with
        // "0.00E+00" has scale 5 and gives 1.23E+04. Clearing the flag afterwards makes a second
        // exponent in the section plain text.
        AppendExponent(out, n.IsZero() ? 0 : n.scale - decimalPos, c, zeros, plus, nfi);
        scientific = false;
        break;
      }
      default:
        if (static_cast<unsigned char>(c) == 0xE2 && i + 1 < f.size() && static_cast<unsigned char>(f[i]) == 0x80 &&
            static_cast<unsigned char>(f[i + 1]) == 0xB0) {
          out += nfi.perMilleSymbol;
          i += 2;
        } else {
          out += c;
        }
        break;
    }
  }
  // A second section spells out its own sign. The symbol is added only for the first section,
  // which also takes negative numbers when the format has no second one.
  if (n.negative && section == 0 && !out.empty()) out.insert(0, nfi.negativeSign);
  return out;
}

// ---- standard formats ----

enum class Source { Integer, Double, Float };

// Rounds and lays out F, N, E, P, G and R; the callers deal with D and X beforehand. For floating
// values shortest must be set for R and for G without a positive precision, as it is read without
// a check. Integers round halves away from zero.
std::string FormatStandardNumber(Digits n, const StandardFormat& sf, Source source, std::string_view format,
                                 const NumberFormatInfo& nfi, const Digits* shortest) {
  const Ties ties = source == Source::Integer ? Ties::AwayFromZero : Ties::ToEven;
  std::string body;
  // Clearing this bit makes an ASCII letter upper case; ParseStandard has ensured that it is a
  // letter.
  const char upper = static_cast<char>(sf.letter & ~0x20);
  bool negative = false;
  switch (upper) {
    case 'F':
    case 'N': {
      const int decimals = sf.precision >= 0 ? sf.precision : nfi.numberDecimalDigits;
      Round(n, n.scale + decimals, ties);
      AppendFixed(body, n, decimals, nfi, upper == 'N');
      negative = n.negative;
      break;
    }
    case 'E': {
      const int decimals = sf.precision >= 0 ? sf.precision : 6;
      Round(n, decimals + 1, ties);
      AppendScientific(body, n, decimals, sf.letter == 'e' ? 'e' : 'E', nfi);
      negative = n.negative;
      break;
    }
    case 'P': {
      const int decimals = sf.precision >= 0 ? sf.precision : nfi.percentDecimalDigits;
      // Multiplies by 100 through the scale alone: 0.125 has scale 0 and becomes 12.5 with scale
      // 2. Zero has to keep scale 0.
      if (!n.IsZero()) n.scale += 2;
      Round(n, n.scale + decimals, ties);
      std::string number;
      AppendFixed(number, n, decimals, nfi, true);
      std::string out;
      AppendPercent(out, number, n.negative, nfi);
      return out;
    }
    case 'G':
    case 'R': {
      const char e = sf.letter == 'g' || sf.letter == 'r' ? 'e' : 'E';
      if (upper == 'R' && source == Source::Integer) BadNumberFormat(format, "R is for floating-point numbers");
      if (upper == 'R' || sf.precision <= 0) {
        if (source == Source::Integer) {
          body = n.IsZero() ? "0" : std::string();
          if (!n.IsZero()) AppendFixed(body, n, 0, nfi, false);
        } else {
          const Digits& s = *shortest;
          // The limit grows with the digits, so a double with 17 digits before the point stays in
          // fixed notation, while 1E+15, with one digit and scale 16, exceeds 15 and turns
          // scientific.
          const int maxDigits = std::max(static_cast<int>(s.d.size()), source == Source::Float ? 7 : 15);
          AppendGeneral(body, s, maxDigits, e, nfi);
          // The sign is taken from n below, and FormatFloating passes an empty n in this case.
          n = s;
        }
      } else {
        Round(n, sf.precision, ties);
        AppendGeneral(body, n, sf.precision, e, nfi);
      }
      negative = n.negative;
      break;
    }
    default:
      BadNumberFormat(format, "not a standard number format");
  }
  return negative ? nfi.negativeSign + body : body;
}

std::string FormatFloating(double v, bool isFloat, std::string_view format, const NumberFormatInfo& nfi) {
  // Handled before the format is parsed, so for NaN and the infinities even an invalid format goes
  // unreported.
  if (std::isnan(v)) return nfi.nanSymbol;
  if (std::isinf(v)) return v > 0 ? nfi.positiveInfinitySymbol : nfi.negativeInfinitySymbol;
  const auto sf = ParseStandard(format);
  if (!sf) {
    // Custom formats start from 15 significant digits (7 for float), correctly rounded.
    char buf[40];
    // Fifteen digits hide the binary remainder: 2.675 is stored slightly below that value but
    // reads 2.67500000000000 here, so "0.00" gives 2.68, while F2 rounds the exact value to 2.67.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, isFloat ? 6 : 14);
    (void)ec;
    return FormatCustomNumber(FromScientific(buf, end, std::signbit(v)), format, nfi);
  }
  const char upper = static_cast<char>(sf->letter & ~0x20);
  if (upper == 'D' || upper == 'X') BadNumberFormat(format, "D and X are for integers");
  const Source source = isFloat ? Source::Float : Source::Double;
  // The digits come rounded for the format; FormatStandardNumber's own rounding then keeps them.
  Digits n;
  switch (upper) {
    case 'F':
    case 'N':
      n = RoundedFixed(v, sf->precision >= 0 ? sf->precision : nfi.numberDecimalDigits);
      break;
    case 'P':
      // Two more decimals than will be shown, since percent moves the point by two: 0.1234 with P1
      // is rounded to 0.123 and shown as 12.3.
      n = RoundedFixed(v, (sf->precision >= 0 ? sf->precision : nfi.percentDecimalDigits) + 2);
      break;
    case 'E':
      n = RoundedSignificant(v, (sf->precision >= 0 ? sf->precision : 6) + 1);
      break;
    case 'G':
    case 'R': {
      // Narrowing back to float is exact, as the value came from one, and it selects the shortest
      // digits for that type.
      const Digits shortest = isFloat ? ShortestDigits(static_cast<float>(v)) : ShortestDigits(v);
      if (upper == 'G' && sf->precision > 0) n = RoundedSignificant(v, sf->precision);
      return FormatStandardNumber(std::move(n), *sf, source, format, nfi, &shortest);
    }
    default:
      break;  // not a standard format: FormatStandardNumber reports it
  }
  return FormatStandardNumber(std::move(n), *sf, source, format, nfi, nullptr);
}

// magnitude and negative serve the decimal formats, while X shows the raw bits from
// twosComplement.
std::string FormatIntegral(std::uint64_t magnitude, bool negative, std::uint64_t twosComplement, int byteWidth,
                           std::string_view format, const NumberFormatInfo& nfi) {
  const auto sf = ParseStandard(format);
  if (!sf) return FormatCustomNumber(FromMagnitude(magnitude, negative), format, nfi);
  const char upper = static_cast<char>(sf->letter & ~0x20);
  if (upper == 'D') {
    std::string digits = std::to_string(magnitude);
    // The precision counts digits only, and the zeros go behind the sign: -5 with D3 gives -005.
    if (sf->precision > static_cast<int>(digits.size()))
      digits.insert(0, static_cast<std::size_t>(sf->precision) - digits.size(), '0');
    return negative ? nfi.negativeSign + digits : digits;
  }
  if (upper == 'X') {
    std::uint64_t bits = twosComplement;
    // Cuts the sign extension down to the value's own width: -1 with width 4 gives FFFFFFFF and
    // not sixteen Fs. Width 8 has to skip this, since shifting a 64-bit value by 64 is undefined.
    if (byteWidth < 8) bits &= (std::uint64_t{1} << (byteWidth * 8)) - 1;
    char buf[20];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, bits, 16);
    (void)ec;
    std::string digits(buf, end);
    if (sf->letter == 'X') {
      for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (sf->precision > static_cast<int>(digits.size()))
      digits.insert(0, static_cast<std::size_t>(sf->precision) - digits.size(), '0');
    return digits;
  }
  return FormatStandardNumber(FromMagnitude(magnitude, negative), *sf, Source::Integer, format, nfi, nullptr);
}

}  // namespace

std::string FormatInteger(std::int64_t value, int byteWidth, std::string_view format, const CultureInfo& culture) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude 2^63 does
  // not fit the signed type.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return FormatIntegral(magnitude, negative, static_cast<std::uint64_t>(value), byteWidth, format,
                        culture.NumberFormat());
}

std::string FormatNumber(std::int64_t value, std::string_view format, const CultureInfo& culture) {
  return FormatInteger(value, 8, format, culture);
}

std::string FormatNumber(std::uint64_t value, std::string_view format, const CultureInfo& culture) {
  return FormatIntegral(value, false, value, 8, format, culture.NumberFormat());
}

std::string FormatNumber(double value, std::string_view format, const CultureInfo& culture) {
  return FormatFloating(value, false, format, culture.NumberFormat());
}

std::string FormatNumber(float value, std::string_view format, const CultureInfo& culture) {
  return FormatFloating(static_cast<double>(value), true, format, culture.NumberFormat());
}

// ============================================================================================
// Number parsing
// ============================================================================================

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsAsciiBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsAsciiBlank(s.back())) s.remove_suffix(1);
  return s;
}

enum class IntStatus { Ok, Format, Overflow };

// Takes blanks around the number, one optional ASCII sign and then digits only, with no group
// separators. result is written only when the status is Ok.
IntStatus ParseInteger(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& result) {
  std::string_view s = TrimBlanks(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return IntStatus::Format;
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (char c : s) {
    if (c < '0' || c > '9') return IntStatus::Format;
    if (!overflow) {
      // Up to this bound, times 10 plus 9 still fits, so the step cannot wrap. After an overflow
      // the loop goes on checking characters, so a long run of digits that ends in a letter is a
      // format error.
      if (magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) {
        overflow = true;
      } else {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
      }
    }
  }
  // Negating min itself would overflow for the smallest int64, so min + 1 is negated and the 1
  // added back unsigned. For Int32 the limits are 2147483648 below zero and 2147483647 above.
  const std::uint64_t limit =
      negative ? static_cast<std::uint64_t>(-(min + 1)) + 1 : static_cast<std::uint64_t>(max);
  if (overflow || magnitude > limit) return IntStatus::Overflow;
  result = negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude) : static_cast<std::int64_t>(magnitude);
  return IntStatus::Ok;
}

std::int64_t ParseIntegerOrThrow(std::string_view text, std::int64_t min, std::int64_t max, const char* type) {
  std::int64_t v = 0;
  switch (ParseInteger(text, min, max, v)) {
    case IntStatus::Ok:
      return v;
    case IntStatus::Overflow:
      throw OverflowError("Value was either too large or too small for " + std::string(type) + ": \"" +
                          std::string(text) + "\"");
    case IntStatus::Format:
      break;
  }
  throw FormatError("The text \"" + std::string(text) + "\" is not a valid " + type + ".");
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Copies the number without its sign and commas into clean and lets from_chars convert that. The
// decimal separator is a point whatever the current culture. Malformed text gives no value, but a
// number out of range gives an infinity or zero.
template <typename T>
std::optional<T> ParseFloating(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  bool negative = false;
  std::string_view body = s;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (EqualsNoCase(body, "nan")) return std::numeric_limits<T>::quiet_NaN();
  if (EqualsNoCase(body, "infinity") || body == "\u221E") {
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  }
  // digits[,digits...][.digits][(e|E)[sign]digits]
  std::string clean;
  std::size_t i = 0;
  bool mantissaDigits = false;
  // Commas after the first digit are dropped wherever they stand in the integer part: 1,234 and
  // 1,2,34 both read as 1234. A leading comma fails.
  while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || (body[i] == ',' && mantissaDigits))) {
    if (body[i] != ',') {
      clean += body[i];
      mantissaDigits = true;
    }
    ++i;
  }
  if (i < body.size() && body[i] == '.') {
    clean += '.';
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
      clean += body[i++];
      mantissaDigits = true;
    }
  }
  // Turns away empty text, a lone sign and a lone point. Digits on one side of the point are
  // enough, so 5. and .5 pass.
  if (!mantissaDigits) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    clean += 'e';
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean += body[i++];
    const std::size_t start = i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') clean += body[i++];
    if (i == start) return std::nullopt;
  }
  // Leftover characters fail the whole text: 12abc does not read as 12.
  if (i != body.size()) return std::nullopt;
  if (clean.front() == '.') clean.insert(0, "0");
  T value{};
  const auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large gives an infinity; too small gives zero. The decimal magnitude tells which.
    long magnitude = 0;
    std::size_t k = 0;
    while (k < clean.size() && clean[k] == '0') ++k;
    // magnitude becomes the count of integer digits, or minus the zeros right behind the point,
    // and the exponent is added later. 1e400 gives 1 + 400 and so infinity; 0.001e-400 gives -2 -
    // 400 and so zero.
    if (k < clean.size() && clean[k] >= '1' && clean[k] <= '9') {
      while (k < clean.size() && clean[k] >= '0' && clean[k] <= '9') {
        ++magnitude;
        ++k;
      }
    } else if (k < clean.size() && clean[k] == '.') {
      ++k;
      while (k < clean.size() && clean[k] == '0') {
        --magnitude;
        ++k;
      }
    }
    const std::size_t e = clean.find('e');
    if (e != std::string::npos) {
      long exponent = 0;
      const char* first = clean.data() + e + 1 + (clean[e + 1] == '+' ? 1 : 0);
      // The exponent may itself be too long for a long. Half the type's limit then takes its
      // place, which leaves room for adding magnitude.
      if (std::from_chars(first, clean.data() + clean.size(), exponent).ec != std::errc())
        exponent = clean[e + 1] == '-' ? std::numeric_limits<long>::min() / 2 : std::numeric_limits<long>::max() / 2;
      magnitude += exponent;
    }
    value = magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
  } else if (ec != std::errc() || ptr != clean.data() + clean.size()) {
    return std::nullopt;
  }
  // The sign comes last, so -0 and a negative number too small to represent both give negative
  // zero.
  return negative ? -value : value;
}

}  // namespace

std::int32_t ParseInt32(std::string_view text) {
  // The range was checked in 64 bits, so the narrowing loses nothing.
  return static_cast<std::int32_t>(ParseIntegerOrThrow(text, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max(), "Int32"));
}

// Malformed text and a value out of range look the same to the caller: no value.
std::optional<std::int32_t> TryParseInt32(std::string_view text) {
  std::int64_t v = 0;
  if (ParseInteger(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v) !=
      IntStatus::Ok)
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::int64_t ParseInt64(std::string_view text) {
  return ParseIntegerOrThrow(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                             "Int64");
}

std::optional<std::int64_t> TryParseInt64(std::string_view text) {
  std::int64_t v = 0;
  if (ParseInteger(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), v) !=
      IntStatus::Ok)
    return std::nullopt;
  return v;
}

// Text beyond the range does not throw: 1e400 returns infinity.
double ParseDouble(std::string_view text) {
  if (auto v = ParseFloating<double>(text)) return *v;
  throw FormatError("The text \"" + std::string(text) + "\" is not a valid number.");
}

std::optional<double> TryParseDouble(std::string_view text) { return ParseFloating<double>(text); }

// Converts to float directly; going through double would round twice.
float ParseFloat(std::string_view text) {
  if (auto v = ParseFloating<float>(text)) return *v;
  throw FormatError("The text \"" + std::string(text) + "\" is not a valid number.");
}

std::optional<float> TryParseFloat(std::string_view text) { return ParseFloating<float>(text); }

}  // namespace lv
