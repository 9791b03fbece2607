#pragma once
// The pirate fight's calendar: Monday, Wednesday and Friday on Thai time, the ship and its fight
// spot out from 18:00 to 22:00, the event page's fighting hours from 18:00 to 23:00 (both ends
// included). Read by the event's page, the ship and the gathering spot alike.
#include "base/date_time.hpp"
#include "base/time_span.hpp"
#include "core/time_schedule.hpp"

namespace Lumaville {

class FightPirateSchedule {
 public:
  static constexpr int StartHour = 18;
  static constexpr int EndHour = 22;
  static constexpr int EndRewardHour = 23;
  static lv::TimeSpan StartTime() { return lv::TimeSpan::FromHours(StartHour); }
  // The end of the ship's appearance.
  static lv::TimeSpan EndTime() { return lv::TimeSpan::FromHours(EndHour); }
  // The end of the page's fighting hours.
  static lv::TimeSpan EndRewardTime() { return lv::TimeSpan::FromHours(EndRewardHour); }

  // The ship's and the spot's schedule; the page's.
  static Tools::TimeSchedule ShipSchedule();
  static Tools::TimeSchedule RewardSchedule();
  // Whether `now` (any offset, read on Thai time) lies inside the ship's schedule; inside the page's
  // fighting hours.
  static bool IsInSchedule(const lv::DateTimeOffset& now);
  static bool IsInRewardHours(const lv::DateTimeOffset& now);
  // The moment on Thai time, the calendar's own.
  static lv::DateTimeOffset OnThaiTime(const lv::DateTimeOffset& now);
};

}  // namespace Lumaville
