#pragma once
// The periodic reset of a record's counters (a player's or a club's achievement stats): the ones
// keyed "daily", "weekly" or "monthly" go back to 0 once their period has turned since they were
// last counted. Main thread (it reads the game's clock).
#include <cstdint>
#include <string>

#include "base/date_time.hpp"
#include "base/json/ordered_map.hpp"

namespace Lumaville {

// The counters last counted at lastActivityAt: nothing without counters, before the server's clock
// is known, or when lastActivityAt is at or after today's daily reset; else every counter whose key
// holds "daily" goes to 0, "weekly" too when lastActivityAt is before this week's reset, and
// "monthly" when before this month's.
void ResetPeriodicStats(lv::OrderedMap<std::string, std::int32_t>* stats, const lv::DateTimeOffset& lastActivityAt);

}  // namespace Lumaville
