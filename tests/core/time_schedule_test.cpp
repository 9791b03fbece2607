// TimeSchedule: both ends of the window included, no wrap past midnight, days of the week in the
// moment's own offset.
#include "core/time_schedule.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Lumaville::Tools {
namespace {

using lv::DateTimeOffset;
using lv::DayOfWeek;
using lv::TimeSpan;

const TimeSpan kPlus7(7, 0, 0);

// 2024-06-03 is a Monday.
DateTimeOffset At(int day, int hour, int minute, int second, TimeSpan offset = kPlus7) {
  // Day 3 is that Monday, so day 5 is a Wednesday, day 8 the Saturday, day 9 the Sunday and day 10
  // the next Monday.
  return DateTimeOffset(2024, 6, day, hour, minute, second, offset);
}

TEST(TimeSchedule, WindowWithoutDays) {
  const TimeSchedule morning(TimeSpan(10, 0, 0), TimeSpan(12, 0, 0));
  // The start lies after the end, so no time of day can be both at or after the one and at or
  // before the other. IsNowInRange in TimeUtils does wrap such a window.
  const TimeSchedule overnight(TimeSpan(22, 0, 0), TimeSpan(2, 0, 0));
  struct Case {
    const char* what;
    // Points at the schedules above, which are declared before the table and so outlive it.
    const TimeSchedule* schedule;
    DateTimeOffset now;
    bool within;
  };
  const std::vector<Case> cases = {
      {"start included", &morning, At(3, 10, 0, 0), true},
      {"inside", &morning, At(5, 11, 30, 0), true},
      {"end included", &morning, At(3, 12, 0, 0), true},
      {"one tick after the end", &morning, At(3, 12, 0, 0).AddTicks(1), false},
      {"one tick before the start", &morning, At(3, 10, 0, 0).AddTicks(-1), false},
      {"a window from 22:00 to 02:00 never matches, late", &overnight, At(3, 23, 0, 0), false},
      {"a window from 22:00 to 02:00 never matches, early", &overnight, At(4, 1, 0, 0), false},
      // 03:30 UTC is 10:30 at +07:00 but 03:30 in the moment's own zero offset.
      {"the time of day is the moment's own", &morning, At(3, 3, 30, 0, TimeSpan()), false},
      {"the same instant at +07:00", &morning, At(3, 10, 30, 0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.schedule->IsWithinSchedule(c.now), c.within);
  }
  // Built without a day argument, so no day filter applies: Monday the 3rd and Wednesday the 5th
  // both match above.
  EXPECT_FALSE(morning.hasAllowedDay());
}

TEST(TimeSchedule, WindowOnSomeDays) {
  // The end is inclusive to the tick, so the window covers the day up to 23:59:59 exactly and
  // leaves out the rest of that last second.
  const TimeSchedule weekend(TimeSpan(0, 0, 0), TimeSpan(23, 59, 59), {DayOfWeek::Saturday, DayOfWeek::Sunday});
  const TimeSchedule noDays(TimeSpan(0, 0, 0), TimeSpan(23, 59, 59), std::vector<DayOfWeek>());
  const TimeSchedule missingDays(TimeSpan(0, 0, 0), TimeSpan(23, 59, 59), std::nullopt);
  struct Case {
    const char* what;
    const TimeSchedule* schedule;
    DateTimeOffset now;
    bool within;
  };
  const std::vector<Case> cases = {
      {"Monday is not a weekend day", &weekend, At(3, 12, 0, 0), false},
      {"Saturday", &weekend, At(8, 12, 0, 0), true},
      {"Sunday", &weekend, At(9, 0, 0, 0), true},
      // Sunday 20:00 UTC is Monday 03:00 at +07:00: the day is the moment's own.
      {"Sunday in its own offset", &weekend, At(9, 20, 0, 0, TimeSpan()), true},
      {"the same instant at +07:00 is a Monday", &weekend, At(10, 3, 0, 0), false},
      {"an empty day list matches no day", &noDays, At(8, 12, 0, 0), false},
      {"a missing day list matches no day", &missingDays, At(3, 12, 0, 0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.schedule->IsWithinSchedule(c.now), c.within);
  }
  // Passing std::nullopt is not the same as leaving the argument out: it counts as a day list that
  // is present but empty and matches no day, whereas the two-argument schedule has no day filter.
  EXPECT_TRUE(missingDays.hasAllowedDay());
  EXPECT_TRUE(missingDays.allowedDays().empty());
}

}  // namespace
}  // namespace Lumaville::Tools
