#pragma once
// TimeSchedule: whether a moment falls in a daily time window, optionally only on some days of the
// week. Events that are active at set hours (the pirate fight) ask it with the server clock.
#include <optional>
#include <vector>

#include "base/date_time.hpp"
#include "base/time_span.hpp"

namespace Lumaville::Tools {

class TimeSchedule {
 public:
  // Every day, from startTime to endTime (times of day, both ends included).
  TimeSchedule(lv::TimeSpan startTime, lv::TimeSpan endTime);
  // Only on the given days. An empty list matches no day.
  TimeSchedule(lv::TimeSpan startTime, lv::TimeSpan endTime, std::vector<lv::DayOfWeek> days);
  // A missing day list: stored as an empty one, so no day matches.
  TimeSchedule(lv::TimeSpan startTime, lv::TimeSpan endTime, std::nullopt_t days);

  // The day of the week and the time of day of now, both in now's own offset: the day must be an
  // allowed one (when days were given) and startTime <= time of day <= endTime. The window never
  // wraps past midnight: a start later than the end never matches.
  bool IsWithinSchedule(const lv::DateTimeOffset& now) const;

  lv::TimeSpan startTime() const { return _startTime; }
  lv::TimeSpan endTime() const { return _endTime; }
  const std::vector<lv::DayOfWeek>& allowedDays() const { return _allowedDays; }
  bool hasAllowedDay() const { return _hasAllowedDay; }

 private:
  lv::TimeSpan _startTime;
  lv::TimeSpan _endTime;
  std::vector<lv::DayOfWeek> _allowedDays;
  bool _hasAllowedDay = false;
};

}  // namespace Lumaville::Tools
