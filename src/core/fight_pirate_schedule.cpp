/*
 * Tests whether a moment falls in the pirate event by shifting it to UTC+7 and checking it against
 * a schedule built anew on each call; no state is kept.
 */
#include "core/fight_pirate_schedule.hpp"

#include <vector>

namespace Lumaville {

namespace {

std::vector<lv::DayOfWeek> PirateDays() {
  return {lv::DayOfWeek::Monday, lv::DayOfWeek::Wednesday, lv::DayOfWeek::Friday};
}

}  // namespace

lv::DateTimeOffset FightPirateSchedule::OnThaiTime(const lv::DateTimeOffset& now) {
  // Weekday and hour both change with the shift: Friday 18:30 UTC becomes Saturday 01:30, which is
  // no pirate day.
  return now.ToOffset(lv::TimeSpan::FromHours(7));
}

Tools::TimeSchedule FightPirateSchedule::ShipSchedule() { return Tools::TimeSchedule(StartTime(), EndTime(), PirateDays()); }

Tools::TimeSchedule FightPirateSchedule::RewardSchedule() {
  return Tools::TimeSchedule(StartTime(), EndRewardTime(), PirateDays());
}

bool FightPirateSchedule::IsInSchedule(const lv::DateTimeOffset& now) {
  return ShipSchedule().IsWithinSchedule(OnThaiTime(now));
}

bool FightPirateSchedule::IsInRewardHours(const lv::DateTimeOffset& now) {
  return RewardSchedule().IsWithinSchedule(OnThaiTime(now));
}

}  // namespace Lumaville
