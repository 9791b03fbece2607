/*
 * Checks how dates and numbers become text under a culture, and how text becomes numbers again.
 * The first tests look up the shared culture objects and compare their calendar and names with
 * ICU, which serves as an independent reference. The formatting tests then mostly walk tables of
 * input, format and expected text, and pass the culture explicitly so that the result does not
 * hang on the current one. Only the first test changes the current culture, and it puts the
 * earlier one back at its end. Bad formats and bad numbers are checked by the error type they
 * raise.
 */
#include "base/culture.hpp"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "base/errors.hpp"

namespace lv {
namespace {

const TimeSpan kPlus7 = TimeSpan::FromHours(7);

// Cultures are compared by address, so a lookup has to return the one shared object and not an
// equal copy. The lookup takes "th_th" for th-TH, so neither letter case nor the underscore
// matters, while an unknown name throws instead of falling back to the invariant culture.
TEST(CultureInfo, KnownCulturesAndCurrent) {
  EXPECT_EQ(CultureInfo::GetCultureInfo("en-US").Name(), "en-US");
  EXPECT_EQ(&CultureInfo::GetCultureInfo("th_th"), &CultureInfo::ThTh());
  EXPECT_EQ(&CultureInfo::GetCultureInfo(""), &CultureInfo::InvariantCulture());
  EXPECT_THROW(CultureInfo::GetCultureInfo("fr-FR"), ArgumentError);
  EXPECT_EQ(CultureInfo::EnUs().Calendar().Kind(), CalendarKind::Gregorian);
  EXPECT_EQ(CultureInfo::ThTh().Calendar().Kind(), CalendarKind::ThaiBuddhist);

  // The earlier culture is kept so that it can be restored below. The checks in between must stay
  // EXPECT and not ASSERT, because an ASSERT returns from the test at once and would leave Thai
  // current for the tests that follow.
  const CultureInfo& before = CultureInfo::Current();
  CultureInfo::SetCurrent(CultureInfo::ThTh());
  EXPECT_EQ(&CultureInfo::Current(), &CultureInfo::ThTh());
  // No culture is passed here, so the current one decides: 2024 + 543 = 2567. The number check
  // below cannot show the switch by itself, since Thai and English share the same separators.
  EXPECT_EQ(DateTime(2024, 1, 5).ToString("yyyy"), "2567");
  EXPECT_EQ(FormatNumber(1234.5, "N1"), "1,234.5");
  CultureInfo::SetCurrent(before);
}

// The sample years include both ends of the supported range. Mid-June at noon is far from New
// Year, so a shift of some days between calendar rules in the early years cannot change the year
// being compared.
TEST(CultureInfo, ThaiBuddhistYearAgreesWithIcu) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> buddhist(
      icu::Calendar::createInstance(icu::Locale("th_TH@calendar=buddhist"), status));
  ASSERT_TRUE(U_SUCCESS(status));
  // Without a fixed zone ICU would read the fields in the default zone of the machine running the
  // test.
  buddhist->setTimeZone(*icu::TimeZone::getGMT());
  for (std::int32_t year : {1, 543, 1970, 1999, 2000, 2024, 2025, 9999}) {
    const DateTime t(year, 6, 15, 12, 0, 0);
    // ICU wants milliseconds from the Unix epoch as a double, while ticks count from the year 1,
    // so the epoch is subtracted first. Years before 1970 give negative values, and noon leaves no
    // remainder in the integer division.
    const double millis = static_cast<double>((t.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond);
    buddhist->setTime(millis, status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(Calendar::ThaiBuddhist().GetYear(t), buddhist->get(UCAL_YEAR, status)) << year;
  }
  // The year argument is the Buddhist one, 2567 - 543 = 2024. Read as a Gregorian year, 2567 would
  // give 28 days.
  EXPECT_EQ(Calendar::ThaiBuddhist().GetDaysInMonth(2567, 2), 29);  // 2024 is a leap year
}

TEST(CultureInfo, NamesAndDesignators) {
  const auto& en = CultureInfo::EnUs().DateTimeFormat();
  EXPECT_EQ(en.amDesignator, "AM");
  EXPECT_EQ(en.pmDesignator, "PM");
  // The name arrays count from zero: month index 2 is March and day index 0 is Sunday.
  EXPECT_EQ(en.monthNames[2], "March");
  EXPECT_EQ(en.abbreviatedDayNames[0], "Sun");
  const auto& th = CultureInfo::ThTh().DateTimeFormat();
  // The designators of th-TH are the Latin ones; the Thai texts write "น." themselves.
  EXPECT_EQ(th.amDesignator, "AM");
  EXPECT_EQ(th.pmDesignator, "PM");
  EXPECT_EQ(th.monthNames[2], "มีนาคม");
  EXPECT_EQ(th.abbreviatedMonthNames[2], "มี.ค.");
  EXPECT_EQ(th.abbreviatedDayNames[0], "อา.");
  EXPECT_EQ(CultureInfo::ThTh().NumberFormat().numberDecimalSeparator, ".");
  EXPECT_EQ(CultureInfo::ThTh().NumberFormat().numberGroupSeparator, ",");
}

// Every name and designator is ICU's own for the locale's format context (the Thai designators are
// the game's Latin ones).
TEST(CultureInfo, NamesAreIcusFormatNames) {
  // ICU strings hold UTF-16 and the culture tables hold UTF-8, so they are converted before
  // comparing. toUTF8String appends to its target, which is why each call starts with an empty
  // string.
  const auto utf8 = [](const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
  };
  // Both pairs must deduce to the same type, here a C string and a culture pointer, or the braced
  // list would not compile in this loop.
  for (const auto& [locale, culture] : {std::pair{"en_US", &CultureInfo::EnUs()}, std::pair{"th_TH", &CultureInfo::ThTh()}}) {
    SCOPED_TRACE(locale);
    UErrorCode status = U_ZERO_ERROR;
    // This object owns the name arrays fetched below, so they are not freed here and must not be
    // used after it goes out of scope.
    const icu::DateFormatSymbols symbols(icu::Locale(locale), status);
    ASSERT_TRUE(U_SUCCESS(status));
    const DateTimeFormatInfo& dates = culture->DateTimeFormat();
    using Symbols = icu::DateFormatSymbols;
    // Each getter writes its array length here. The value is not read, as the loops use the fixed
    // counts of 12 months and 7 days.
    std::int32_t n = 0;
    const icu::UnicodeString* months = symbols.getMonths(n, Symbols::FORMAT, Symbols::WIDE);
    const icu::UnicodeString* shortMonths = symbols.getMonths(n, Symbols::FORMAT, Symbols::ABBREVIATED);
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(dates.monthNames[i], utf8(months[i])) << i;
      EXPECT_EQ(dates.abbreviatedMonthNames[i], utf8(shortMonths[i])) << i;
    }
    const icu::UnicodeString* days = symbols.getWeekdays(n, Symbols::FORMAT, Symbols::WIDE);
    const icu::UnicodeString* shortDays = symbols.getWeekdays(n, Symbols::FORMAT, Symbols::ABBREVIATED);
    for (int i = 0; i < 7; ++i) {
      // ICU numbers weekdays from 1 for Sunday and leaves element 0 unused, hence the shift by one
      // against the zero-based culture table.
      EXPECT_EQ(dates.dayNames[i], utf8(days[i + 1])) << i;
      EXPECT_EQ(dates.abbreviatedDayNames[i], utf8(shortDays[i + 1])) << i;
    }
    if (culture == &CultureInfo::EnUs()) {
      const icu::UnicodeString* ampm = symbols.getAmPmStrings(n);
      EXPECT_EQ(dates.amDesignator, utf8(ampm[0]));
      EXPECT_EQ(dates.pmDesignator, utf8(ampm[1]));
    }
  }
}

// One format with its expected text in each culture, so a row shows directly what depends on the
// culture.
struct DateCase {
  const char* format;
  const char* en;
  const char* th;
};

TEST(DateFormat, CustomTokensInBothCultures) {
  // Sunday 2024-03-10 23:59:30.1234567 at +07:00.
  const DateTimeOffset t = DateTimeOffset(2024, 3, 10, 23, 59, 30, kPlus7).AddTicks(1234567);
  // The rows fix several rules. The tt token follows the hour even beside HH, and empty quotes add
  // nothing, so the blanks on both sides remain. Fraction digits are cut and not rounded: .1234567
  // under ffff gives 1234, where rounding would give 1235. A leading % makes a single letter a
  // custom token, since "d" alone would select a standard format.
  const DateCase cases[] = {
      {"dd/MM/yy HH:mm tt", "10/03/24 23:59 PM", "10/03/67 23:59 PM"},
      {"dd/MM/yy '' HH:mm tt", "10/03/24  23:59 PM", "10/03/67  23:59 PM"},
      {"dd/MM/yy 'เวลา' HH:mm 'น.'", "10/03/24 เวลา 23:59 น.", "10/03/67 เวลา 23:59 น."},
      {"d/M/yyyy", "10/3/2024", "10/3/2567"},
      {"ddd dddd", "Sun Sunday", "อา. วันอาทิตย์"},
      {"MMM MMMM", "Mar March", "มี.ค. มีนาคม"},
      {"y yy yyy yyyy yyyyy", "24 24 2024 2024 02024", "67 67 2567 2567 02567"},
      {"h hh H HH", "11 11 23 23", "11 11 23 23"},
      {"m mm s ss", "59 59 30 30", "59 59 30 30"},
      {"f ff fff ffff fffffff", "1 12 123 1234 1234567", "1 12 123 1234 1234567"},
      {"FFFFFFF", "1234567", "1234567"},
      {"t tt", "P PM", "P PM"},
      {"z zz zzz K", "+7 +07 +07:00 +07:00", "+7 +07 +07:00 +07:00"},
      {"gg", "A.D.", "พ.ศ."},
      {"%d", "10", "10"},
      {"%M", "3", "3"},
      {"\"HH\" \\H 'mm'", "HH H mm", "HH H mm"},
      {"HH:mm:ss.fff", "23:59:30.123", "23:59:30.123"},
      {"yyyy-MM-ddTHH:mm:ss", "2024-03-10T23:59:30", "2567-03-10T23:59:30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t.ToString(c.format, CultureInfo::EnUs()), c.en) << c.format;
    EXPECT_EQ(t.ToString(c.format, CultureInfo::ThTh()), c.th) << c.format;
  }
}

// With h, hours 0 and 12 both print as 12, so only tt tells midnight from noon.
TEST(DateFormat, MorningHoursAndZeroFractions) {
  const DateTimeOffset midnight(2024, 1, 5, 0, 5, 0, TimeSpan());
  EXPECT_EQ(midnight.ToString("h:mm tt", CultureInfo::EnUs()), "12:05 AM");
  EXPECT_EQ(midnight.AddHours(12).ToString("h:mm tt", CultureInfo::EnUs()), "12:05 PM");
  EXPECT_EQ(midnight.ToString("ss.FFF", CultureInfo::EnUs()), "00");  // the point goes with the zero fraction
  EXPECT_EQ(midnight.ToString("%z", CultureInfo::EnUs()), "+0");
  // The sign is written once in front, and the minutes of a negative offset appear as plain 30.
  EXPECT_EQ(DateTimeOffset(2024, 1, 5, 0, 0, 0, -TimeSpan(3, 30, 0)).ToString("zzz", CultureInfo::EnUs()), "-03:30");
  // A plain date-time has no offset for K.
  EXPECT_EQ(DateTime(2024, 1, 5).ToString("yyyyMMddK", CultureInfo::EnUs()), "20240105");
}

// A single letter picks a whole pattern, mostly from the culture, and an empty format gives the
// general pattern followed by the offset.
TEST(DateFormat, StandardFormats) {
  const DateTimeOffset t(2024, 3, 10, 23, 59, 30, kPlus7);
  const auto& en = CultureInfo::EnUs();
  const auto& th = CultureInfo::ThTh();
  EXPECT_EQ(t.ToString("d", en), "3/10/2024");
  EXPECT_EQ(t.ToString("d", th), "10/3/2567");
  EXPECT_EQ(t.ToString("D", en), "Sunday, March 10, 2024");
  EXPECT_EQ(t.ToString("t", en), "11:59 PM");
  EXPECT_EQ(t.ToString("T", th), "23:59:30");
  EXPECT_EQ(t.ToString("G", en), "3/10/2024 11:59:30 PM");
  EXPECT_EQ(t.ToString("", en), "3/10/2024 11:59:30 PM +07:00");
  EXPECT_EQ(t.ToString("", th), "10/3/2567 23:59:30 +07:00");
  EXPECT_EQ(t.ToString("M", en), "March 10");
  EXPECT_EQ(t.ToString("Y", th), "มีนาคม 2567");
  // Invariant forms stay Gregorian whatever the culture.
  EXPECT_EQ(t.ToString("o", th), "2024-03-10T23:59:30.0000000+07:00");
  EXPECT_EQ(t.ToString("s", th), "2024-03-10T23:59:30");
  // The u and r forms convert to UTC before printing, 23:59:30 less 7 hours being 16:59:30,
  // whereas o and s above keep the local clock time.
  EXPECT_EQ(t.ToString("u", th), "2024-03-10 16:59:30Z");
  EXPECT_EQ(t.ToString("r", en), "Sun, 10 Mar 2024 16:59:30 GMT");
  EXPECT_EQ(DateTime(2024, 3, 10).ToString("o", en), "2024-03-10T00:00:00.0000000");
}

TEST(DateFormat, BadFormatsThrow) {
  const DateTimeOffset t(2024, 3, 10, 23, 59, 30, kPlus7);
  // These are an unknown letter, nine f's where a tick has only seven fraction digits, an unclosed
  // quote, a backslash or % with nothing after it, a doubled %, and U, which a value with an
  // offset does not support.
  for (const char* format : {"Q", "fffffffff", "'open", "HH\\", "%", "%%", "U"}) {
    EXPECT_THROW(t.ToString(format, CultureInfo::EnUs()), FormatError) << format;
  }
}

// The value is a double, so whole numbers in the table also take the floating-point path; real
// integers have their own test.
struct NumberCase {
  double value;
  const char* format;
  const char* expected;
};

TEST(NumberFormat, DoubleStandardAndCustomFormats) {
  // The same value can round differently by kind of format. 1.005 is stored slightly below its
  // decimal form, so F2 gives 1.00, while "0.##" first rounds it to 15 digits, 1.00500000000000,
  // and then up to 1.01.
  const NumberCase cases[] = {
      // standard: the exact binary value, ties to even
      {1234.5678, "N2", "1,234.57"},
      {1234567.891, "N0", "1,234,568"},
      {0.5, "N0", "0"},
      {1.5, "N0", "2"},
      {2.5, "F0", "2"},
      {0.125, "F2", "0.12"},
      {0.375, "F2", "0.38"},
      {1.005, "F2", "1.00"},  // 1.00499999999999989...
      {0.45, "F1", "0.5"},    // 0.450000000000000011...
      {2.675, "N2", "2.67"},
      {1234.5, "N3", "1,234.500"},
      {-1234.5, "N", "-1,234.50"},
      {1e21, "N0", "1,000,000,000,000,000,000,000"},
      {3.14159, "F", "3.14"},
      {0.1234, "P1", "12.3%"},
      {-0.5, "P0", "-50%"},
      {123.456, "E2", "1.23E+002"},
      {0.000123, "e3", "1.230e-004"},
      {123.456, "G4", "123.5"},
      {1234.5, "G4", "1234"},
      {123456, "G3", "1.23E+05"},
      // shortest round-trip
      {0.1 + 0.2, "", "0.30000000000000004"},
      {1e15, "", "1E+15"},
      {123456789012345.0, "", "123456789012345"},
      {1234567890123456.0, "", "1234567890123456"},
      {0.0001, "", "0.0001"},
      {0.00001, "R", "1E-05"},
      {-0.0, "", "-0"},
      {100, "G", "100"},
      // custom: 15 significant digits, then half away from zero
      {1.005, "0.##", "1.01"},
      {2.5, "0", "3"},
      {0.125, "0.00", "0.13"},
      {1.0, "0.##", "1"},
      {1.5, "0.##", "1.5"},
      {0.456, "0.##", "0.46"},
      {1234567.891, "#,##0", "1,234,568"},
      {1234567.891, "#,0", "1,234,568"},
      {12, "#,0", "12"},
      {0, "#,0", "0"},
      {0.4, "#,#", ""},
      {1234.5, "0.0", "1234.5"},
      {0.06, "0.0", "0.1"},
      {7, "0000", "0007"},
      {123456, "0000", "123456"},
      {12.6, "0.", "13"},
      {50, " 0", " 50"},
      {-0.1, "0", "-0"},
      {1234567, "0,,", "1"},
      {1234567, "#,##0,K", "1,235K"},
      {1.5, "0%", "150%"},
      {-5, "0;(0)", "(5)"},
      {0, "0;(0);zero", "zero"},
      {-0.04, "0.0;(0.0)", "-0.0"},
      {1234.5, "00.00E+0", "12.35E+2"},
      {0.00012, "0.0e0", "1.2e-4"},
      {42, "'#'0' pts'", "#42 pts"},
      {42, "\\#0", "#42"},
      {123456789, "###-##-####", "123-45-6789"},
  };
  // In custom formats each comma after the last digit place divides by 1000, so 1234567 under
  // "#,##0,K" becomes 1234.567 and prints as 1,235K. The section is chosen after rounding: -0.04
  // rounds to zero and uses the first section, keeping its minus sign, instead of the bracketed
  // one for negatives.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format, CultureInfo::EnUs()), c.expected) << c.value << " " << c.format;
  }
}

TEST(NumberFormat, FloatUsesItsOwnPrecision) {
  const auto& en = CultureInfo::EnUs();
  EXPECT_EQ(FormatNumber(0.1f, "", en), "0.1");
  EXPECT_EQ(FormatNumber(1e7f, "", en), "1E+07");
  EXPECT_EQ(FormatNumber(1234567.f, "", en), "1234567");
  EXPECT_EQ(FormatNumber(16777216.f, "0", en), "16777220");  // 7 significant digits
  // F0 prints the exact stored value, while the custom format above first cuts it to 7 significant
  // digits and fills up with a zero.
  EXPECT_EQ(FormatNumber(16777216.f, "F0", en), "16777216");
  EXPECT_EQ(FormatNumber(0.1f, "0.##########", en), "0.1");
  // Widening to double exposes the error of the float, about 0.10000000149, which ten decimals
  // then show. Callers must therefore pass a float as a float.
  EXPECT_EQ(FormatNumber(static_cast<double>(0.1f), "0.##########", en), "0.1000000015");
}

TEST(NumberFormat, Integers) {
  const auto& en = CultureInfo::EnUs();
  EXPECT_EQ(FormatNumber(7, "D2", en), "07");
  EXPECT_EQ(FormatNumber(-7, "D3", en), "-007");
  EXPECT_EQ(FormatNumber(123, "D2", en), "123");
  EXPECT_EQ(FormatNumber(1234567, "N0", en), "1,234,567");
  EXPECT_EQ(FormatNumber(-1234567, "N2", en), "-1,234,567.00");
  EXPECT_EQ(FormatNumber(255, "X", en), "FF");
  EXPECT_EQ(FormatNumber(255, "x4", en), "00ff");
  // Hex output shows the two's complement at the width of the argument's own type: 8 digits for
  // int, 16 for 64-bit and 4 for 16-bit values.
  EXPECT_EQ(FormatNumber(-1, "X", en), "FFFFFFFF");
  EXPECT_EQ(FormatNumber(std::int64_t{-1}, "X", en), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(FormatNumber(std::int16_t{-2}, "X", en), "FFFE");
  EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min(), "", en), "-9223372036854775808");
  // This value fits neither a signed 64-bit integer nor a double exactly, so it proves that
  // integers are not converted to either on the way.
  EXPECT_EQ(FormatNumber(std::numeric_limits<std::uint64_t>::max(), "N0", en), "18,446,744,073,709,551,615");
  EXPECT_EQ(FormatNumber(12345, "G2", en), "1.2E+04");
  EXPECT_EQ(FormatNumber(25, "E0", en), "3E+001");  // integers round half away from zero
  EXPECT_EQ(FormatNumber(1500, "#,##0", en), "1,500");
  EXPECT_EQ(FormatNumber(-5, "0", en), "-5");
  EXPECT_EQ(FormatNumber(0, "0.00", en), "0.00");
  EXPECT_EQ(FormatNumber(1234, "0.##", en), "1234");
  // 12 is scaled by 100 before grouping. The invariant culture puts a blank before the percent
  // sign, which en-US does not.
  EXPECT_EQ(FormatNumber(12, "P0", CultureInfo::InvariantCulture()), "1,200 %");
}

// NaN and the infinities ignore the format's digits and take their text from the culture, so
// infinity is a symbol in en-US and a word in the invariant culture.
TEST(NumberFormat, SpecialValuesAndBadFormats) {
  const auto& en = CultureInfo::EnUs();
  EXPECT_EQ(FormatNumber(std::nan(""), "N2", en), "NaN");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "0.0", en), "∞");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "", CultureInfo::InvariantCulture()), "-Infinity");
  for (const char* format : {"D2", "X", "Q", "N1000"}) {
    EXPECT_THROW(FormatNumber(1.5, format, en), FormatError) << format;
  }
  // R is accepted for floating-point values but rejected for integers, just as D and X are
  // rejected for a double above.
  EXPECT_THROW(FormatNumber(1, "R", en), FormatError);
  EXPECT_THROW(FormatNumber(1, "Z9", en), FormatError);
}

// Blanks are allowed around the number but not between sign and digits, and group separators are
// refused.
TEST(NumberParse, IntegersWithSignAndBlanks) {
  EXPECT_EQ(ParseInt32(" 42 "), 42);
  EXPECT_EQ(ParseInt32("+7"), 7);
  EXPECT_EQ(ParseInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(ParseInt64("\t9223372036854775807\n"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  for (const char* bad : {"", " ", "+", "1.0", "1,000", "0x10", "12a", "- 1", "1 2"}) {
    EXPECT_FALSE(TryParseInt32(bad).has_value()) << bad;
    EXPECT_THROW(ParseInt32(bad), FormatError) << bad;
  }
  EXPECT_FALSE(TryParseInt32("2147483648").has_value());
  // Well-formed digits that do not fit raise OverflowError, not FormatError. The Try variants
  // report both cases alike, as an empty result.
  EXPECT_THROW(ParseInt32("2147483648"), OverflowError);
  EXPECT_THROW(ParseInt64("99999999999999999999999"), OverflowError);
  EXPECT_FALSE(TryParseInt64("9223372036854775808").has_value());
}

TEST(NumberParse, FloatingPoint) {
  EXPECT_DOUBLE_EQ(ParseDouble(" -1.5 "), -1.5);
  EXPECT_DOUBLE_EQ(ParseDouble("1,234.25"), 1234.25);
  EXPECT_DOUBLE_EQ(ParseDouble(".5"), 0.5);
  EXPECT_DOUBLE_EQ(ParseDouble("5."), 5.0);
  EXPECT_DOUBLE_EQ(ParseDouble("1e3"), 1000.0);
  EXPECT_DOUBLE_EQ(ParseDouble("+2.5E-2"), 0.025);
  // EXPECT_DOUBLE_EQ accepts a difference of a few units in the last place, so only an exact
  // comparison can demand the nearest double.
  EXPECT_EQ(ParseDouble("0.1"), 0.1);  // correctly rounded
  EXPECT_FLOAT_EQ(ParseFloat("3.25"), 3.25f);
  EXPECT_TRUE(std::isnan(ParseDouble("NaN")));
  EXPECT_EQ(ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDouble("∞"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDouble("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDouble("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDouble("1e-400"), 0.0);
  // 1e39 fits a double but lies above the float maximum of about 3.4e38. Unlike the integer
  // parsers, these return infinity when the value is too large.
  EXPECT_EQ(ParseFloat("1e39"), std::numeric_limits<float>::infinity());
  // A digit is needed somewhere: ".5" and "5." pass above, but "." fails, and so does an exponent
  // without digits.
  for (const char* bad : {"", ".", "e5", "1e", "1.2.3", ",1", "abc", "1 2", "--1"}) {
    EXPECT_FALSE(TryParseDouble(bad).has_value()) << bad;
  }
  EXPECT_THROW(ParseFloat("x"), FormatError);
}

}  // namespace
}  // namespace lv
