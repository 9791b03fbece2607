/*
 * Derives the current time from the last server time plus the real time elapsed since it was
 * stored, and builds resets, range checks and texts on that clock. One function-local State holds
 * the sync point, the cached reset times and the display culture. SetServerTime has to come first,
 * as Now gives only a zero value until then. The reset getters reuse their cached start and work
 * out a new one when it no longer fits the clock. Calendar dates are taken at UTC+7, while the
 * cached starts are stored at offset 0.
 */
#include "core/time_utils.hpp"

#include <cmath>
#include <limits>

#include "base/errors.hpp"
#include "base/format.hpp"
#include "core/localization_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/player_loop.hpp"

namespace Lumaville {
namespace {

using lv::DateTimeOffset;
using lv::TimeSpan;
using lv::engine::Debug;

// A zero date-time means not synchronised or not computed yet, and a null culture means not chosen
// yet, so assigning a fresh State resets everything.
struct State {
  DateTimeOffset resetTimeDaily;
  DateTimeOffset resetTimeWeekly;
  DateTimeOffset resetTimeMonthly;
  DateTimeOffset serverSyncedTime;
  const lv::CultureInfo* cultureInfo = nullptr;
  const lv::CultureInfo* cultureInfoForDisplay = nullptr;
  // Seconds since start-up at the moment the server time was stored; it is not a time-zone offset.
  float lastestSyncedTimeOffset = 0;
  bool isThai = false;
};

State& S() {
  static State state;
  return state;
}

// The zero value, compared by instant like every date-time.
bool IsZero(const DateTimeOffset& value) { return value == DateTimeOffset(); }

// Midnight UTC+7 of the calendar date of a value already at UTC+7.
DateTimeOffset StartOfDayTh(const DateTimeOffset& clientTime) {
  // The date is read in the value's own offset, so the caller converts first: 10 March 18:00 UTC
  // is already 11 March 01:00 at UTC+7.
  return DateTimeOffset(clientTime.Date(), TimeUtils::ThTimeOffset);
}

// A double truncated toward zero into the 32-bit range.
std::int32_t TruncateToInt32(double value) {
  // NaN and values beyond the range are handled before the cast, because converting them to an
  // integer is undefined behaviour in C++.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::string UnitText(std::string_view key, bool shortForm) {
  std::string full(key);
  if (shortForm) full += "_short";
  return LocalizationHooks::GetText(full);
}

}  // namespace

void TimeUtils::SetServerTime(const DateTimeOffset& serverTime) {
  // The two fields form one sync point and must change together, since Now adds the time elapsed
  // since the second to the first.
  S().serverSyncedTime = serverTime;
  S().lastestSyncedTimeOffset = lv::engine::Time::RealtimeSinceStartup();
}

bool TimeUtils::IsServerTimeSynced() { return !IsZero(S().serverSyncedTime); }

DateTimeOffset TimeUtils::Now() {
  const State& s = S();
  if (IsZero(s.serverSyncedTime)) {
    Debug::LogError("serverSyncedTime is not init!!!");
    return DateTimeOffset();
  }
  // A sync stored at 12.5 s and read at 14.0 s gives 1500 ms to add.
  const float elapsedMs = (lv::engine::Time::RealtimeSinceStartup() - s.lastestSyncedTimeOffset) * MultiplierToMilli;
  return s.serverSyncedTime.AddMilliseconds(static_cast<double>(elapsedMs));
}

DateTimeOffset TimeUtils::ClientNow() { return Now().ToOffset(ThTimeOffset); }

DateTimeOffset TimeUtils::ClientNowOrOverride() { return ClientNow(); }

DateTimeOffset TimeUtils::GetDateTimeThai(const DateTimeOffset& dateTime) { return dateTime.ToOffset(ThTimeOffset); }

DateTimeOffset TimeUtils::GetDateTimeThai(const lv::DateTime& dateTime) {
  // Returned before an offset is attached, so callers can still recognise a missing date by
  // comparing with DateTimeOffset().
  if (dateTime == lv::DateTime()) return DateTimeOffset();
  return DateTimeOffset(dateTime, ThTimeOffset);
}

DateTimeOffset TimeUtils::UnixToDateTimeOffsetTh(std::string_view unixTimeString) {
  if (unixTimeString.empty()) return DateTimeOffset();
  const auto seconds = lv::TryParseInt64(unixTimeString);
  if (!seconds) return DateTimeOffset();
  try {
    return DateTimeOffset::FromUnixTimeSeconds(*seconds).ToOffset(ThTimeOffset);
  } catch (const lv::ArgumentOutOfRange&) {
    Debug::LogError("Unix time out of the date range: " + std::string(unixTimeString));
    return DateTimeOffset();
  }
}

DateTimeOffset TimeUtils::ResetTimeDaily() {
  State& s = S();
  // The comparison is by instant, so the cached start at offset 0 and Now in the server's offset
  // can be compared directly. UTC+7 is a fixed offset here, so one day after the start is the next
  // local midnight.
  if (IsZero(s.resetTimeDaily) || s.resetTimeDaily.AddDays(1) <= Now()) {
    const DateTimeOffset clientNow = ClientNow();
    // The same instant expressed at offset 0: midnight of 11 March at UTC+7 becomes 10 March
    // 17:00.
    const DateTimeOffset start = StartOfDayTh(clientNow).ToOffset(TimeSpan());
    s.resetTimeDaily = start;
    Debug::Log(lv::Format("<color=orange>GetStartOfToday, {0}, ---- next reset time utc in {1}</color>", start,
                          GetDurationText(start.AddDays(1) - clientNow)));
  }
  return s.resetTimeDaily;
}

DateTimeOffset TimeUtils::ResetTimeWeekly() {
  State& s = S();
  const DateTimeOffset clientNow = ClientNow();
  // Both ends are checked, so a clock that moved back before the cached Monday also leads to a new
  // start.
  const bool current = !IsZero(s.resetTimeWeekly) && s.resetTimeWeekly <= clientNow &&
                       clientNow < s.resetTimeWeekly.AddDays(7);
  if (!current) {
    DateTimeOffset start = StartOfDayTh(clientNow);
    // Steps back to Monday: none from a Monday, two from a Wednesday, six from a Sunday.
    for (int step = 0; step < 6 && start.DayOfWeek() != lv::DayOfWeek::Monday; ++step) start = start.AddDays(-1);
    start = start.ToOffset(TimeSpan());
    s.resetTimeWeekly = start;
    Debug::Log(lv::Format("<color=orange>GetStartOfThisWeek, {0}</color>", start));
  }
  return s.resetTimeWeekly;
}

DateTimeOffset TimeUtils::ResetTimeMonthly() {
  State& s = S();
  const DateTimeOffset clientNow = ClientNow();
  bool current = false;
  if (!IsZero(s.resetTimeMonthly)) {
    // The month has to be added at UTC+7. The start of March 2024 is stored as 29 February 17:00;
    // a month added to that would give 29 March 17:00, two days before April begins at UTC+7.
    const DateTimeOffset startTh = s.resetTimeMonthly.ToOffset(ThTimeOffset);
    current = startTh <= clientNow && clientNow < startTh.AddMonths(1);
  }
  if (!current) {
    const DateTimeOffset start =
        DateTimeOffset(clientNow.Year(), clientNow.Month(), 1, 0, 0, 0, ThTimeOffset).ToOffset(TimeSpan());
    s.resetTimeMonthly = start;
    Debug::Log(lv::Format("<color=orange>GetStartOfThisMonth {0}</color>", start));
  }
  return s.resetTimeMonthly;
}

TimeSpan TimeUtils::GetDurationUntilNextDayReset() { return ResetTimeDaily().AddDays(1) - Now(); }

bool TimeUtils::IsTimePassed(const DateTimeOffset& time, const DateTimeOffset& now) { return time <= now; }

TimeSpan TimeUtils::GetDiffTimeSpan(const DateTimeOffset& time1, const DateTimeOffset& time2) { return time2 - time1; }

bool TimeUtils::IsTimeInRange(const DateTimeOffset& startAt, const DateTimeOffset& endAt, const DateTimeOffset& time) {
  return startAt <= time && time <= endAt;
}

bool TimeUtils::IsNowInRange(const DateTimeOffset& startAt, const DateTimeOffset& endAt, bool useOverrideTime) {
  (void)useOverrideTime;
  return IsTimeInRange(startAt, endAt, ClientNow());
}

bool TimeUtils::IsNowInRange(TimeSpan startAt, TimeSpan endAt, bool useOverrideTime) {
  (void)useOverrideTime;
  const DateTimeOffset now = ClientNow();
  const DateTimeOffset midnight = StartOfDayTh(now);
  const DateTimeOffset start = midnight + TimeSpan(startAt.Hours(), startAt.Minutes(), startAt.Seconds());
  const DateTimeOffset end = midnight + TimeSpan(endAt.Hours(), endAt.Minutes(), endAt.Seconds());
  // A window such as 22:00 to 02:00 is tested as two pieces of today: 22:00 to the next midnight,
  // and midnight to 02:00. At 01:00 the first piece fails and the second matches.
  if (startAt < endAt) return IsTimeInRange(start, end, now);
  if (IsTimeInRange(start, midnight.AddDays(1), now)) return true;
  return IsTimeInRange(midnight, end, now);
}

// Across several dates, adds the first day if start was not past the hour, one for each full day
// between, and the last day if the hour has been reached. For hour 5, from 1 March 06:00 to 4
// March 05:00, that is 0 + 2 + 1 = 3. The date of start is read in its own offset and then used as
// a UTC+7 date, so pass start at UTC+7.
std::int32_t TimeUtils::CountTimesPassed(const DateTimeOffset& start, std::int32_t targetHour) {
  const DateTimeOffset now = ClientNowOrOverride();
  if (start > now) return 0;
  const std::int64_t days = (now.Date() - start.Date()).Ticks() / TimeSpan::TicksPerDay;
  // A start that is not after now can still carry a later calendar date if its offset is ahead of
  // UTC+7.
  if (days < 0) return 0;
  const TimeSpan target = TimeSpan::FromHours(targetHour);
  const bool lastCounts = now >= DateTimeOffset(now.Date() + target, ThTimeOffset);
  if (days == 0) return lastCounts ? 1 : 0;
  const bool firstCounts = start <= DateTimeOffset(start.Date() + target, ThTimeOffset);
  const std::int64_t count = (firstCounts ? 1 : 0) + (days - 1) + (lastCounts ? 1 : 0);
  return static_cast<std::int32_t>(count);
}

const lv::CultureInfo& TimeUtils::CultureInfo() {
  State& s = S();
  if (s.cultureInfo == nullptr) s.cultureInfo = &lv::CultureInfo::EnUs();
  return *s.cultureInfo;
}

const lv::Calendar& TimeUtils::Calendar() { return CultureInfo().Calendar(); }

void TimeUtils::SetCultureFormatAfterLanguage() {
  // Nothing here watches the language, so this must be called again after it changes. It sets the
  // flag and the culture together because GetDateTimeTextFull uses both for one text.
  State& s = S();
  s.isThai = LocalizationHooks::GetLanguage() == lv::engine::SystemLanguage::Thai;
  s.cultureInfoForDisplay = s.isThai ? &lv::CultureInfo::ThTh() : &lv::CultureInfo::EnUs();
}

bool TimeUtils::IsThai() { return S().isThai; }

std::string TimeUtils::HourText() { return LocalizationHooks::GetText("timeUnit_hour"); }
std::string TimeUtils::MinuteText() { return LocalizationHooks::GetText("timeUnit_minute"); }
std::string TimeUtils::SecondText() { return LocalizationHooks::GetText("timeUnit_second"); }
std::string TimeUtils::HourTextShort() { return LocalizationHooks::GetText("timeUnit_hour_short"); }
std::string TimeUtils::MinuteTextShort() { return LocalizationHooks::GetText("timeUnit_minute_short"); }
std::string TimeUtils::SecondTextShort() { return LocalizationHooks::GetText("timeUnit_second_short"); }

std::string TimeUtils::GetDurationText(TimeSpan duration, bool unitInShort) {
  std::string text;
  auto part = [&](std::int32_t value, std::string_view key) {
    // The text so far is passed back in as the first argument, so each part is appended and ends
    // with a blank.
    text = lv::Format("{0}{1} {2} ", text, value, UnitText(key, unitInShort));
  };
  // The largest non-zero unit picks the branch, and only the unit just below it may follow: 1 day
  // 0 h 45 min writes the day alone.
  if (duration.Days() >= 1) {
    part(duration.Days(), "timeUnit_day");
    if (duration.Hours() != 0) part(duration.Hours(), "timeUnit_hour");
  } else if (duration.Hours() >= 1) {
    part(duration.Hours(), "timeUnit_hour");
    if (duration.Minutes() != 0) part(duration.Minutes(), "timeUnit_minute");
  } else {
    const bool minutesWritten = duration.Minutes() > 0;
    if (minutesWritten) part(duration.Minutes(), "timeUnit_minute");
    // Zero seconds are left out only after a minutes part, so a zero duration still yields a
    // seconds part rather than an empty text.
    if (!(minutesWritten && duration.Seconds() == 0)) part(duration.Seconds(), "timeUnit_second");
  }
  return text;
}

std::string TimeUtils::GetDurationSecText(TimeSpan duration, bool unitInShort) {
  std::string text;
  if (duration.Hours() > 0)
    text = lv::Format("{0}{1} {2}<br>", text, duration.Hours(), UnitText("timeUnit_hour", unitInShort));
  if (duration.Minutes() > 0)
    text = lv::Format("{0}{1} {2} ", text, duration.Minutes(), UnitText("timeUnit_minute", unitInShort));
  // Written even when zero, so the text is never empty; zero hours and zero minutes are skipped
  // above.
  text = lv::Format("{0}{1} {2} ", text, duration.Seconds(), UnitText("timeUnit_second", unitInShort));
  return text;
}

std::string TimeUtils::GetBiggestUnitTimespan(TimeSpan time, bool shorten, TimeUnit& unit, std::int32_t& unitValue,
                                              std::int32_t unitNumber) {
  std::string text;
  unit = TimeUnit::Second;
  unitValue = 0;
  std::int32_t remaining = unitNumber;
  bool written = false;
  auto write = [&](std::int32_t value, const std::string& word) {
    text += lv::Format(written ? " {0}{1}" : "{0}{1}", value, word);
    written = true;
  };

  unitValue = TruncateToInt32(time.TotalDays());
  if (remaining > 0 && time.TotalDays() >= 1) {
    write(unitValue, LocalizationHooks::GetText("timeUnit_day"));
    unit = TimeUnit::Day;
    --remaining;
  }

  // After a larger unit has been written only the remainder counts, otherwise the whole duration
  // does: 1 day 3 h with two parts allowed writes 1 and then 3. The minutes step follows the same
  // rule.
  unitValue = written ? time.Hours() : TruncateToInt32(time.TotalHours());
  if (remaining > 0 && unitValue >= 1) {
    const bool first = !written;
    write(unitValue, shorten ? HourTextShort() : HourText());
    if (first) unit = TimeUnit::Hour;
    --remaining;
  }

  unitValue = written ? time.Minutes() : TruncateToInt32(time.TotalMinutes());
  if (remaining > 0 && unitValue > 0) {
    const bool first = !written;
    write(unitValue, shorten ? MinuteTextShort() : MinuteText());
    if (first) unit = TimeUnit::Minute;
    --remaining;
  }

  // Seconds are the fallback when nothing else was written, which covers durations under a minute,
  // negative ones and a unitNumber of 0. They also fill a part still left over: 90 s gives only
  // the minute with one part allowed, but 1 minute and 30 seconds with two.
  if (!written || remaining > 0) {
    unitValue = written ? time.Seconds() : TruncateToInt32(time.TotalSeconds());
    write(unitValue, shorten ? SecondTextShort() : SecondText());
    unit = TimeUnit::Second;
  }
  return text;
}

std::string TimeUtils::GetPassedTimeText(const DateTimeOffset& time) {
  TimeUnit unit = TimeUnit::None;
  std::int32_t value = 0;
  // Only one part is asked for, so 3 h 50 min shows as 3 hours; the unit and value outputs are not
  // used.
  return GetBiggestUnitTimespan(Now() - time, false, unit, value, 1) + " " + LocalizationHooks::GetText("ago");
}

std::string TimeUtils::GetHourAndMinTimeTextFromTimeSpan(TimeSpan time, bool shorten) {
  return lv::Format("{0:%h} {1} {2:%m} {3}", time, shorten ? HourTextShort() : HourText(), time,
                    shorten ? MinuteTextShort() : MinuteText());
}

std::string TimeUtils::GetHourAndMinTimeTextFromSecond(double second, bool shorten) {
  return GetHourAndMinTimeTextFromTimeSpan(TimeSpan::FromSeconds(second), shorten);
}

std::string TimeUtils::GetHMSTimeFormatFromDiff(double time1, double time2) {
  return TimeSpan::FromSeconds(time1 - time2).ToString("hh\\:mm\\:ss", lv::CultureInfo::InvariantCulture());
}

std::string TimeUtils::GetDateTimeTextFull(const DateTimeOffset& dateTime, bool showSec, bool showYear,
                                           bool isShowTimeText, std::string_view separator) {
  const State& s = S();
  std::string format = "dd/MM";
  if (showYear) format += "/yy";
  format += separator;
  // The quotes keep the letters of the translated word from being read as date pattern letters.
  // Without the word the pair stays empty, leaving the separator and the blank before HH side by
  // side. The separator itself stands outside the quotes and is read as part of the pattern.
  format += "'";
  if (isShowTimeText) format += LocalizationHooks::GetText("time");
  format += "' HH:mm";
  if (showSec) format += ":ss";
  format += s.isThai ? " '\xE0\xB8\x99.'" : " tt";  // " 'น.'"
  const lv::CultureInfo& culture =
      s.cultureInfoForDisplay != nullptr ? *s.cultureInfoForDisplay : lv::CultureInfo::Current();
  return GetDateTimeThai(dateTime).ToString(format, culture);
}

void TimeUtils::ResetForTests() { S() = State{}; }

}  // namespace Lumaville
