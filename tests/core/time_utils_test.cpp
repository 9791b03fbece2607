/*
 * Drives TimeUtils on virtual time and checks the synchronised clock, the reset starts, the range
 * checks, and the duration and date texts. A test gives a server time to SetServerTime and moves
 * on with loop_.Tick, after which Now is that time plus the ticked seconds, rounded to
 * milliseconds. Before a sync, Now logs an error and gives the zero date, so tests that depend on
 * the current time sync first. TimeUtils and LocalizationHooks hold static state, which the
 * fixture resets around its tests; unit words come from words_ through the lookup hook.
 */
#include "core/time_utils.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/errors.hpp"
#include "core/localization_hooks.hpp"
#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::DateTimeOffset;
using lv::TimeSpan;
using lv::engine::SystemLanguage;

const TimeSpan kPlus7 = TimeSpan::FromHours(7);

// A wall-clock time at +07:00. Midnight there is 17:00 UTC of the day before, which is why the
// reset tests expect 17:00 at offset zero.
DateTimeOffset Th(int y, int mo, int d, int h, int mi, int s) { return DateTimeOffset(y, mo, d, h, mi, s, kPlus7); }

// A clock driven by a frame loop on virtual time, with unit words from a small table.
class TimeUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TimeUtils::ResetForTests();
    LocalizationHooks::ResetForTests();
    // The lookup captures this and reads words_ at each call, so a test can change a word midway.
    // A key without an entry comes back in brackets, which shows up in a failed comparison.
    LocalizationHooks::SetTextLookup([this](std::string_view key) {
      const auto it = words_.find(std::string(key));
      return it != words_.end() ? it->second : "[" + std::string(key) + "]";
    });
  }
  // The hooks are static and would keep a lookup pointing at a destroyed fixture, so they are
  // cleared here as well as in SetUp.
  void TearDown() override {
    TimeUtils::ResetForTests();
    LocalizationHooks::ResetForTests();
  }

  // Synchronises to `server`, then lets `seconds` of real time pass.
  void SyncAndWait(const DateTimeOffset& server, double seconds) {
    TimeUtils::SetServerTime(server);
    loop_.Tick(seconds);
  }

  lv::engine::PlayerLoop loop_{std::make_shared<lv::engine::VirtualClock>()};
  std::map<std::string, std::string> words_ = {
      {"timeUnit_day", "day"},          {"timeUnit_hour", "hour"},          {"timeUnit_minute", "min"},
      {"timeUnit_second", "sec"},       {"timeUnit_day_short", "d"},        {"timeUnit_hour_short", "h"},
      {"timeUnit_minute_short", "m"},   {"timeUnit_second_short", "s"},     {"ago", "ago"},
      {"time", "at"},
  };
};

TEST_F(TimeUtilsTest, UnsynchronisedClockLogsAndGivesZero) {
  lv::test::LogCapture log;
  EXPECT_TRUE(TimeUtils::Now().EqualsExact(DateTimeOffset()));
  EXPECT_TRUE(TimeUtils::Now().EqualsExact(DateTimeOffset()));
  EXPECT_EQ(log.Count("serverSyncedTime is not init!!!"), 2);  // on every read
  EXPECT_EQ(log.CountOf(lv::engine::LogType::Error), 2);
  EXPECT_EQ(TimeUtils::ClientNow().ToIsoString(), "0001-01-01T07:00:00.0000000+07:00");
  // The reset starts need a synchronised clock: the error reaches the caller and nothing is cached.
  EXPECT_THROW(TimeUtils::ResetTimeDaily(), lv::ArgumentOutOfRange);
  // 0001-01-01 is a Monday and the first of its month, so the day, the week and the month start at
  // the same midnight. At +07:00 that is seven hours before the earliest date in UTC, hence out of
  // range.
  EXPECT_THROW(TimeUtils::ResetTimeWeekly(), lv::ArgumentOutOfRange);
  EXPECT_THROW(TimeUtils::ResetTimeMonthly(), lv::ArgumentOutOfRange);
  SyncAndWait(Th(2024, 3, 10, 12, 0, 0), 0);
  EXPECT_TRUE(TimeUtils::ResetTimeDaily().EqualsExact(DateTimeOffset(2024, 3, 9, 17, 0, 0, TimeSpan())));
}

TEST_F(TimeUtilsTest, NowAddsRealTimeInTheServersOffset) {
  SyncAndWait(Th(2024, 3, 10, 23, 59, 30), 45);
  EXPECT_TRUE(TimeUtils::Now().EqualsExact(Th(2024, 3, 11, 0, 0, 15)));

  // A server time at offset 0 stays at offset 0; ClientNow is the same instant at +07:00.
  const DateTimeOffset utc(2024, 3, 10, 16, 59, 30, TimeSpan());
  TimeUtils::SetServerTime(utc);
  // EqualsExact compares the offset too, while == compares only the instant: the next lines find
  // ClientNow equal to utc although its offset is +07:00.
  EXPECT_TRUE(TimeUtils::Now().EqualsExact(utc));
  EXPECT_EQ(TimeUtils::ClientNow(), utc);
  EXPECT_EQ(TimeUtils::ClientNow().Offset(), kPlus7);
  EXPECT_TRUE(TimeUtils::ClientNowOrOverride().EqualsExact(TimeUtils::ClientNow()));

  // Elapsed milliseconds round half away from zero (62.5 ms -> 63 ms).
  loop_.Tick(0.0625);
  // 0.0625 s is exact in binary, so this is a true tie; rounding half to even would give 62.
  EXPECT_EQ(TimeUtils::Now() - utc, TimeSpan::FromMilliseconds(63));
}

TEST_F(TimeUtilsTest, RealTimeIsReadAsA32BitFloat) {
  // Ticked before the sync so that the clock's float is large. Between 65536 and 131072
  // neighbouring floats are 2^-7 s apart, which is 7.8125 ms: 1 ms more rounds back to 100000, 8
  // ms more rounds to the next float, and the 7.8125 ms then round to 8.
  loop_.Tick(100000.0);
  TimeUtils::SetServerTime(Th(2024, 3, 10, 12, 0, 0));
  loop_.Tick(0.001);  // below the float's resolution at 100000 s
  EXPECT_EQ(TimeUtils::Now(), Th(2024, 3, 10, 12, 0, 0));
  loop_.Tick(0.007);  // now one float step (7.8125 ms) later
  EXPECT_EQ(TimeUtils::Now() - Th(2024, 3, 10, 12, 0, 0), TimeSpan::FromMilliseconds(8));
}

TEST_F(TimeUtilsTest, DailyResetFollowsMidnightAtUtcPlus7) {
  lv::test::LogCapture log;
  SyncAndWait(Th(2024, 3, 10, 23, 59, 30), 0);
  // 23:59:30 on the 10th belongs to the day that began at local midnight on the 10th, or 17:00 UTC
  // on the 9th; the result carries offset zero.
  EXPECT_TRUE(TimeUtils::ResetTimeDaily().EqualsExact(DateTimeOffset(2024, 3, 9, 17, 0, 0, TimeSpan())));
  EXPECT_EQ(log.Count("<color=orange>GetStartOfToday, "), 1);
  EXPECT_TRUE(log.Contains(", ---- next reset time utc in 30 sec </color>"));
  EXPECT_EQ(TimeUtils::GetDurationUntilNextDayReset(), TimeSpan::FromSeconds(30));
  TimeUtils::ResetTimeDaily();
  EXPECT_EQ(log.Count("GetStartOfToday"), 1);  // cached

  loop_.Tick(45);
  EXPECT_TRUE(TimeUtils::ResetTimeDaily().EqualsExact(DateTimeOffset(2024, 3, 10, 17, 0, 0, TimeSpan())));
  EXPECT_EQ(log.Count("GetStartOfToday"), 2);
  EXPECT_EQ(TimeUtils::GetDurationUntilNextDayReset(), TimeSpan(23, 59, 45));
}

TEST_F(TimeUtilsTest, WeeklyResetIsMondayAndNeverLags) {
  lv::test::LogCapture log;
  // Monday 2024-03-11: the daily value read at 00:10, the weekly one at 00:30.
  SyncAndWait(Th(2024, 3, 11, 0, 10, 0), 0);
  TimeUtils::ResetTimeDaily();
  loop_.Tick(20 * 60);
  EXPECT_TRUE(TimeUtils::ResetTimeWeekly().EqualsExact(DateTimeOffset(2024, 3, 10, 17, 0, 0, TimeSpan())));
  EXPECT_TRUE(log.Contains("<color=orange>GetStartOfThisWeek, "));

  // Sunday: the Monday six days before.
  TimeUtils::SetServerTime(Th(2024, 3, 17, 23, 0, 0));
  EXPECT_TRUE(TimeUtils::ResetTimeWeekly().EqualsExact(DateTimeOffset(2024, 3, 10, 17, 0, 0, TimeSpan())));
  // One hour later a new week has begun.
  loop_.Tick(3600);
  EXPECT_TRUE(TimeUtils::ResetTimeWeekly().EqualsExact(DateTimeOffset(2024, 3, 17, 17, 0, 0, TimeSpan())));
  // Two computations for three reads: the Sunday read fell in the same week and came from the
  // cache, even though SetServerTime was called in between.
  EXPECT_EQ(log.Count("GetStartOfThisWeek"), 2);
}

TEST_F(TimeUtilsTest, MonthlyResetIsTheFirstAtUtcPlus7) {
  lv::test::LogCapture log;
  SyncAndWait(Th(2024, 3, 1, 6, 0, 0), 0);
  // 06:00 on 1 March at +07:00 is still 29 February in UTC, so this shows that the month is chosen
  // by the +07:00 date.
  EXPECT_TRUE(TimeUtils::ResetTimeMonthly().EqualsExact(DateTimeOffset(2024, 2, 29, 17, 0, 0, TimeSpan())));
  EXPECT_TRUE(log.Contains("<color=orange>GetStartOfThisMonth "));
  TimeUtils::SetServerTime(Th(2024, 3, 31, 23, 59, 59));
  TimeUtils::ResetTimeMonthly();
  EXPECT_EQ(log.Count("GetStartOfThisMonth"), 1);  // still March
  loop_.Tick(1);
  EXPECT_TRUE(TimeUtils::ResetTimeMonthly().EqualsExact(DateTimeOffset(2024, 3, 31, 17, 0, 0, TimeSpan())));
}

TEST_F(TimeUtilsTest, RangesAndDailyWindows) {
  const DateTimeOffset a = Th(2024, 3, 10, 8, 0, 0);
  const DateTimeOffset b = Th(2024, 3, 10, 20, 0, 0);
  EXPECT_TRUE(TimeUtils::IsTimeInRange(a, b, a));
  EXPECT_TRUE(TimeUtils::IsTimeInRange(a, b, b));
  EXPECT_FALSE(TimeUtils::IsTimeInRange(a, b, b.AddTicks(1)));
  EXPECT_TRUE(TimeUtils::IsTimePassed(a, a));
  EXPECT_FALSE(TimeUtils::IsTimePassed(b, a));
  EXPECT_EQ(TimeUtils::GetDiffTimeSpan(a, b), TimeSpan::FromHours(12));

  struct Case {
    TimeSpan start, end;
    int hour, minute;
    bool expected;
  };
  // A window whose start is not before its end wraps past midnight. So 22:00 to 02:00 holds 23:00
  // and 01:00 but not 03:00, and 05:00 to 05:00 takes in 04:00.
  const Case cases[] = {
      {TimeSpan(22, 0, 0), TimeSpan(2, 0, 0), 23, 0, true},  {TimeSpan(22, 0, 0), TimeSpan(2, 0, 0), 1, 0, true},
      {TimeSpan(22, 0, 0), TimeSpan(2, 0, 0), 3, 0, false},  {TimeSpan(22, 0, 0), TimeSpan(2, 0, 0), 21, 59, false},
      {TimeSpan(8, 0, 0), TimeSpan(20, 0, 0), 20, 0, true},  {TimeSpan(8, 0, 0), TimeSpan(20, 0, 0), 20, 1, false},
      {TimeSpan(8, 0, 0), TimeSpan(20, 0, 0), 7, 59, false}, {TimeSpan(5, 0, 0), TimeSpan(5, 0, 0), 4, 0, true},
      // Whole spans are compared: 1.08:00 is not before 20:00, so the window wraps and covers 21:00.
      {TimeSpan(1, 8, 0, 0, 0), TimeSpan(20, 0, 0), 21, 0, true},
  };
  for (const auto& c : cases) {
    // Gives hour:minute at +07:00 as a moment with offset zero: 23:00 becomes 16:00 UTC. A match
    // then shows that the window is compared in +07:00 and not in the server's offset.
    TimeUtils::SetServerTime(DateTimeOffset(2024, 3, 10, c.hour, c.minute, 0, TimeSpan()).AddHours(-7));
    EXPECT_EQ(TimeUtils::IsNowInRange(c.start, c.end), c.expected)
        << c.start.ToString() << "-" << c.end.ToString() << " at " << c.hour << ":" << c.minute;
  }
  TimeUtils::SetServerTime(Th(2024, 3, 10, 12, 0, 0));
  EXPECT_TRUE(TimeUtils::IsNowInRange(a, b, true));
  EXPECT_FALSE(TimeUtils::IsNowInRange(b, b.AddDays(1)));
}

TEST_F(TimeUtilsTest, CountTimesPassed) {
  SyncAndWait(Th(2024, 3, 11, 21, 0, 0), 0);
  // Counts the 20:00 marks at +07:00 from the start to now. A start exactly on a mark includes it:
  // the 10th and the 11th give 2, and one second later only the 11th is left.
  EXPECT_EQ(TimeUtils::CountTimesPassed(Th(2024, 3, 10, 20, 0, 0), 20), 2);
  EXPECT_EQ(TimeUtils::CountTimesPassed(Th(2024, 3, 10, 20, 0, 1), 20), 1);
  EXPECT_EQ(TimeUtils::CountTimesPassed(Th(2024, 3, 8, 21, 0, 0), 20), 3);  // 9th, 10th, 11th
  EXPECT_EQ(TimeUtils::CountTimesPassed(Th(2024, 3, 11, 19, 0, 0), 20), 1);
  EXPECT_EQ(TimeUtils::CountTimesPassed(Th(2024, 3, 12, 0, 0, 0), 20), 0);  // start in the future
  TimeUtils::SetServerTime(Th(2024, 3, 11, 19, 0, 0));
  EXPECT_EQ(TimeUtils::CountTimesPassed(Th(2024, 3, 10, 20, 0, 0), 20), 1);
  EXPECT_EQ(TimeUtils::CountTimesPassed(Th(2024, 3, 11, 18, 0, 0), 20), 0);
}

TEST_F(TimeUtilsTest, ThaiDateHelpersAndUnixTexts) {
  EXPECT_TRUE(TimeUtils::GetDateTimeThai(lv::DateTime()).EqualsExact(DateTimeOffset()));
  // A DateTime without an offset is taken as +07:00 wall time and keeps its 08:00, whereas the
  // DateTimeOffset below is converted from 01:00 UTC to 08:00.
  EXPECT_TRUE(TimeUtils::GetDateTimeThai(lv::DateTime(2024, 3, 10, 8, 0, 0)).EqualsExact(Th(2024, 3, 10, 8, 0, 0)));
  EXPECT_TRUE(TimeUtils::GetDateTimeThai(DateTimeOffset(2024, 3, 10, 1, 0, 0, TimeSpan()))
                  .EqualsExact(Th(2024, 3, 10, 8, 0, 0)));
  EXPECT_TRUE(TimeUtils::UnixToDateTimeOffsetTh("1710089970").EqualsExact(Th(2024, 3, 10, 23, 59, 30)));
  EXPECT_TRUE(TimeUtils::UnixToDateTimeOffsetTh(" -1 ").EqualsExact(Th(1970, 1, 1, 6, 59, 59)));
  lv::test::LogCapture log;
  // The first four texts do not parse as a 64-bit whole number and give the zero date without a
  // log. The last does parse but lies far past the year 9999, and is the one error counted below.
  for (const char* bad : {"", "abc", "1.5", "99999999999999999999", "9999999999999"}) {
    EXPECT_TRUE(TimeUtils::UnixToDateTimeOffsetTh(bad).EqualsExact(DateTimeOffset())) << bad;
  }
  EXPECT_EQ(log.CountOf(lv::engine::LogType::Error), 1);  // only the value outside the date range
}

TEST_F(TimeUtilsTest, DurationTexts) {
  struct Case {
    TimeSpan span;
    bool shortUnits;
    const char* expected;
  };
  // A zero part after the first is left out and ends the text, so 1 day 0 h 5 min is just "1 day
  // ", yet an empty span still gives "0 sec ". Each part keeps its trailing space.
  const Case cases[] = {
      {TimeSpan(1, 0, 5, 0), false, "1 day "},
      {TimeSpan(1, 3, 5, 0), false, "1 day 3 hour "},
      {TimeSpan(2, 0, 7), false, "2 hour "},  // no minutes part, so no seconds either
      {TimeSpan(2, 0, 0), true, "2 h "},
      {TimeSpan(2, 30, 0), true, "2 h 30 m "},
      {TimeSpan(0, 5, 0), false, "5 min "},
      {TimeSpan(0, 5, 9), false, "5 min 9 sec "},
      {TimeSpan(0, 0, 0), false, "0 sec "},
      {TimeSpan(0, 0, 42), true, "42 s "},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeUtils::GetDurationText(c.span, c.shortUnits), c.expected);

  // The day is dropped, not turned into 24 hours. Unlike GetDurationText, a zero seconds part is
  // kept here, as the 2 minute case shows.
  EXPECT_EQ(TimeUtils::GetDurationSecText(TimeSpan(1, 1, 2, 3)), "1 hour<br>2 min 3 sec ");
  EXPECT_EQ(TimeUtils::GetDurationSecText(TimeSpan(0, 0, 3), true), "3 s ");
  EXPECT_EQ(TimeUtils::GetDurationSecText(TimeSpan(0, 2, 0)), "2 min 0 sec ");

  EXPECT_EQ(TimeUtils::GetHourAndMinTimeTextFromTimeSpan(TimeSpan(2, 3, 4, 5)), "3 hour 4 min");
  EXPECT_EQ(TimeUtils::GetHourAndMinTimeTextFromSecond(3725, true), "1 h 2 m");
  EXPECT_EQ(TimeUtils::GetHMSTimeFormatFromDiff(3725.5, 0), "01:02:05");
  EXPECT_EQ(TimeUtils::GetHMSTimeFormatFromDiff(90000 + 61, 0), "01:01:01");  // days dropped
  EXPECT_EQ(TimeUtils::GetHMSTimeFormatFromDiff(0, 65), "00:01:05");         // no sign
  EXPECT_EQ(TimeUtils::HourText(), "hour");
  EXPECT_EQ(TimeUtils::SecondTextShort(), "s");
}

TEST_F(TimeUtilsTest, BiggestUnitTimespan) {
  struct Case {
    TimeSpan span;
    bool shorten;
    std::int32_t unitNumber;
    const char* text;
    TimeUnit unit;
    std::int32_t value;
  };
  // unitNumber limits how many non-zero units are written: 1:00:30 with 2 skips the minutes and
  // gives hours and seconds. With 0 the whole span is given in seconds, 3 days as 3 * 86400 =
  // 259200; 30000 days would be 2592000000, beyond the 32-bit maximum.
  const Case cases[] = {
      {TimeSpan(1, 0, 30), false, 2, "1hour 30sec", TimeUnit::Second, 30},
      {TimeSpan(1, 0, 30), false, 1, "1hour", TimeUnit::Hour, 0},
      {TimeSpan(2, 3, 4, 5), true, 2, "2day 3h", TimeUnit::Day, 4},  // the day word is never short
      {TimeSpan(2, 3, 4, 5), false, 3, "2day 3hour 4min", TimeUnit::Day, 4},
      {TimeSpan(2, 3, 4, 5), false, 4, "2day 3hour 4min 5sec", TimeUnit::Second, 5},
      {TimeSpan(0, 5, 30), true, 2, "5m 30s", TimeUnit::Second, 30},
      {TimeSpan(0, 5, 30), true, 1, "5m", TimeUnit::Minute, 5},
      {TimeSpan(0, 0, 9), false, 1, "9sec", TimeUnit::Second, 9},
      {TimeSpan(0, 0, 0), false, 1, "0sec", TimeUnit::Second, 0},
      {TimeSpan(3, 0, 0, 0), false, 0, "259200sec", TimeUnit::Second, 259200},
      {TimeSpan::FromDays(30000), false, 0, "2147483647sec", TimeUnit::Second, 2147483647},  // clamped
  };
  for (const auto& c : cases) {
    // Start values that no case expects, so an output the call left unwritten would fail the
    // checks.
    TimeUnit unit = TimeUnit::None;
    std::int32_t value = -1;
    EXPECT_EQ(TimeUtils::GetBiggestUnitTimespan(c.span, c.shorten, unit, value, c.unitNumber), c.text);
    EXPECT_EQ(unit, c.unit) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  SyncAndWait(Th(2024, 3, 10, 12, 0, 0), 0);
  EXPECT_EQ(TimeUtils::GetPassedTimeText(Th(2024, 3, 10, 9, 0, 0)), "3hour ago");
}

TEST_F(TimeUtilsTest, DateTimeTextFullInBothLanguages) {
  const DateTimeOffset t(2024, 3, 10, 16, 59, 30, TimeSpan());  // 23:59:30 at UTC+7
  const lv::CultureInfo& before = lv::CultureInfo::Current();

  // Before the language is applied: the current culture, and not Thai.
  lv::CultureInfo::SetCurrent(lv::CultureInfo::ThTh());
  EXPECT_FALSE(TimeUtils::IsThai());
  // The Thai culture counts Buddhist years, 2024 + 543 = 2567, hence 67. The suffix stays PM
  // because no language has been applied yet.
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t), "10/03/67  23:59 PM");

  SystemLanguage language = SystemLanguage::English;
  // The getter reads the local by reference, so assigning Thai to it later changes the answer, and
  // the second SetCultureFormatAfterLanguage call picks that up.
  LocalizationHooks::SetLanguageGetter([&] { return language; });
  TimeUtils::SetCultureFormatAfterLanguage();
  EXPECT_FALSE(TimeUtils::IsThai());
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t), "10/03/24  23:59 PM");
  // The false argument drops the year; the two true flags add the word for the "time" key and the
  // seconds, and the last argument is put before that word.
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t, true, false, true, " - "), "10/03 - at 23:59:30 PM");
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t.AddHours(-18)), "10/03/24  05:59 AM");

  language = SystemLanguage::Thai;
  words_["time"] = "เวลา";
  TimeUtils::SetCultureFormatAfterLanguage();
  EXPECT_TRUE(TimeUtils::IsThai());
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t), "10/03/67  23:59 น.");
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t, true, true, true), "10/03/67 เวลา 23:59:30 น.");

  // The stamp culture is en-US on the Gregorian calendar whatever the language.
  EXPECT_EQ(TimeUtils::CultureInfo().Name(), "en-US");
  EXPECT_EQ(TimeUtils::Calendar().Kind(), lv::CalendarKind::Gregorian);
  lv::CultureInfo::SetCurrent(before);
}

// A suite of its own: googletest does not allow TEST and TEST_F under one suite name, and
// constants need no clock.
TEST(TimeUtilsConstants, ValuesAndUnitTable) {
  EXPECT_EQ(TimeUtils::ThTimeOffset, TimeSpan::FromHours(7));
  EXPECT_EQ(TimeUtils::MultiplierToMilli, 1000.0f);
  EXPECT_EQ(TimeUtils::PeriodicDailyKey, "daily");
  EXPECT_EQ(TimeUtils::PeriodicWeeklyKey, "weekly");
  EXPECT_EQ(TimeUtils::PeriodicMonthlyKey, "monthly");
  const std::map<TimeUnit, std::int32_t> expected = {
      {TimeUnit::Second, 1}, {TimeUnit::Minute, 60}, {TimeUnit::Hour, 3600}, {TimeUnit::Day, 86400}};
  EXPECT_EQ(TimeUtils::UnitDurationInSeconds, expected);
  EXPECT_EQ(static_cast<int>(TimeUnit::Year), 5);
}

TEST(LocalizationHooksDefaults, BracketedKeysAndEnglish) {
  // No fixture runs here, so hooks set elsewhere are cleared first and the defaults are what gets
  // read.
  LocalizationHooks::ResetForTests();
  EXPECT_EQ(LocalizationHooks::GetText("timeUnit_hour"), "[timeUnit_hour]");
  EXPECT_EQ(LocalizationHooks::GetText(""), "");
  EXPECT_EQ(LocalizationHooks::GetLanguage(), SystemLanguage::English);
}

}  // namespace
}  // namespace Lumaville
