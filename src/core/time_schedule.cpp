/*
 * Checks a moment against an optional weekday list, then against a daily time window. The
 * _hasAllowedDay flag, not the list's size, decides whether the weekday check runs.
 */
#include "core/time_schedule.hpp"

#include <algorithm>
#include <utility>

namespace Lumaville::Tools {

TimeSchedule::TimeSchedule(lv::TimeSpan startTime, lv::TimeSpan endTime) : _startTime(startTime), _endTime(endTime) {}

TimeSchedule::TimeSchedule(lv::TimeSpan startTime, lv::TimeSpan endTime, std::vector<lv::DayOfWeek> days)
    : _startTime(startTime), _endTime(endTime), _allowedDays(std::move(days)), _hasAllowedDay(true) {}

TimeSchedule::TimeSchedule(lv::TimeSpan startTime, lv::TimeSpan endTime, std::nullopt_t)
    : _startTime(startTime), _endTime(endTime), _hasAllowedDay(true) {}

bool TimeSchedule::IsWithinSchedule(const lv::DateTimeOffset& now) const {
  if (_hasAllowedDay && std::find(_allowedDays.begin(), _allowedDays.end(), now.DayOfWeek()) == _allowedDays.end()) {
    return false;
  }
  const lv::TimeSpan timeOfDay = now.TimeOfDay();
  // With a window of 18:00 to 20:00, exactly 20:00:00 still matches, but one tick later does not.
  return _startTime <= timeOfDay && timeOfDay <= _endTime;
}

}  // namespace Lumaville::Tools
