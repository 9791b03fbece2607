#pragma once
// TimeUtils: the game's one clock (server time plus the device's real time since the last sync), its
// calendar rules at UTC+7, and the duration and date texts in the player's language. Main thread.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/culture.hpp"
#include "base/date_time.hpp"
#include "base/time_span.hpp"

namespace Lumaville {

enum class TimeUnit : std::int32_t { None = 0, Second = 1, Minute = 2, Hour = 3, Day = 4, Year = 5 };

class TimeUtils {
 public:
  static constexpr float MultiplierToMilli = 1000.0f;
  static constexpr std::string_view PeriodicDailyKey = "daily";
  static constexpr std::string_view PeriodicWeeklyKey = "weekly";
  static constexpr std::string_view PeriodicMonthlyKey = "monthly";
  static constexpr lv::TimeSpan ThTimeOffset = lv::TimeSpan(7 * lv::TimeSpan::TicksPerHour);
  // Seconds per unit (no entry for Year).
  static inline const std::map<TimeUnit, std::int32_t> UnitDurationInSeconds = {
      {TimeUnit::Second, 1}, {TimeUnit::Minute, 60}, {TimeUnit::Hour, 3600}, {TimeUnit::Day, 86400}};

  // ---- the clock ----
  // Stores the server's time and the device's real time since start-up.
  static void SetServerTime(const lv::DateTimeOffset& serverTime);
  // The server's time now, in the offset the server gave. Before the first synchronisation it
  // logs the error "serverSyncedTime is not init!!!" and gives the zero value.
  static lv::DateTimeOffset Now();
  // True once the server's time was stored (Now gives a real time).
  static bool IsServerTimeSynced();
  static lv::DateTimeOffset ClientNow();            // Now at UTC+7
  static lv::DateTimeOffset ClientNowOrOverride();  // the same as ClientNow
  static lv::DateTimeOffset GetDateTimeThai(const lv::DateTimeOffset& dateTime);  // the instant at UTC+7
  // A plain date-time taken as clock time at UTC+7; the zero value stays zero.
  static lv::DateTimeOffset GetDateTimeThai(const lv::DateTime& dateTime);
  // Whole seconds since 1970-01-01 UTC, at UTC+7; zero for an empty or non-integer text and
  // (logged) for a value outside the date range.
  static lv::DateTimeOffset UnixToDateTimeOffsetTh(std::string_view unixTimeString);

  // ---- resets (offset 0; need a synchronised clock, else they throw lv::ArgumentOutOfRange) ----
  static lv::DateTimeOffset ResetTimeDaily();    // 00:00 UTC+7 of today
  static lv::DateTimeOffset ResetTimeWeekly();   // 00:00 UTC+7 of this week's Monday
  static lv::DateTimeOffset ResetTimeMonthly();  // 00:00 UTC+7 of the 1st of this month
  static lv::TimeSpan GetDurationUntilNextDayReset();

  // ---- comparisons ----
  static bool IsTimePassed(const lv::DateTimeOffset& time, const lv::DateTimeOffset& now);  // time <= now
  static lv::TimeSpan GetDiffTimeSpan(const lv::DateTimeOffset& time1, const lv::DateTimeOffset& time2);
  // startAt <= time <= endAt
  static bool IsTimeInRange(const lv::DateTimeOffset& startAt, const lv::DateTimeOffset& endAt,
                            const lv::DateTimeOffset& time);
  static bool IsNowInRange(const lv::DateTimeOffset& startAt, const lv::DateTimeOffset& endAt,
                           bool useOverrideTime = false);
  // A daily window of clock times at UTC+7 (hours, minutes, seconds of each span); a start not
  // before the end wraps over midnight, equal ends are the whole day.
  static bool IsNowInRange(lv::TimeSpan startAt, lv::TimeSpan endAt, bool useOverrideTime = false);
  // How many times the clock reached targetHour o'clock (UTC+7) since start.
  static std::int32_t CountTimesPassed(const lv::DateTimeOffset& start, std::int32_t targetHour);

  // ---- cultures ----
  static const lv::CultureInfo& CultureInfo();  // "en-US", for texts alike in every language
  static const lv::Calendar& Calendar();
  // Reads the player's language: Thai gives "th-TH" on the Thai Buddhist calendar, any other
  // language "en-US", as the display culture.
  static void SetCultureFormatAfterLanguage();
  static bool IsThai();

  // ---- texts ----
  static std::string HourText();
  static std::string MinuteText();
  static std::string SecondText();
  static std::string HourTextShort();
  static std::string MinuteTextShort();
  static std::string SecondTextShort();
  // At most two units, largest first, each as "{number} {unit} ".
  static std::string GetDurationText(lv::TimeSpan duration, bool unitInShort = false);
  // Hours (then "<br>"), minutes and seconds; days are dropped.
  static std::string GetDurationSecText(lv::TimeSpan duration, bool unitInShort = false);
  // Up to unitNumber parts "{number}{unit}", largest first, joined by blanks. unit is the
  // largest unit written, or Second whenever a seconds part is written.
  static std::string GetBiggestUnitTimespan(lv::TimeSpan time, bool shorten, TimeUnit& unit, std::int32_t& unitValue,
                                            std::int32_t unitNumber = 1);
  static std::string GetPassedTimeText(const lv::DateTimeOffset& time);
  static std::string GetHourAndMinTimeTextFromTimeSpan(lv::TimeSpan time, bool shorten = false);
  static std::string GetHourAndMinTimeTextFromSecond(double second, bool shorten = false);
  // (time1 - time2) seconds as hh:mm:ss (days dropped, no sign).
  static std::string GetHMSTimeFormatFromDiff(double time1, double time2);
  // Date and clock time at UTC+7 in the display culture (the current culture before the
  // language is applied), e.g. "10/03/24  23:59 PM" or, for Thai, "10/03/67  23:59 น.".
  static std::string GetDateTimeTextFull(const lv::DateTimeOffset& dateTime, bool showSec = false,
                                         bool showYear = true, bool isShowTimeText = false,
                                         std::string_view separator = " ");

  // Back to the state of a fresh start (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
