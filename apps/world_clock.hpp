#pragma once
// The clock of a world started by one of the executables, moved on to a time of day: the world
// process's "--clock-at HH:MM" (its test world) and the client's script action "clock HH:MM" for
// the world in its process. The world's calendar zone is UTC+7; the clock runs on from there at the
// system's pace, so that what a time of day decides (an NPC's hours, a quest's daily window) is the
// same whenever the world runs.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/culture.hpp"
#include "server/local_world.hpp"
#include "server/player_records.hpp"
#include "server/world.hpp"

namespace Lumaville {

// "HH:MM" (hours 0-23, minutes 0-59) as seconds after midnight; nullopt for any other text.
inline std::optional<std::int64_t> TimeOfDayOf(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 2 || text.size() - colon != 3) return std::nullopt;
  const std::optional<std::int32_t> hours = lv::TryParseInt32(text.substr(0, colon));
  const std::optional<std::int32_t> minutes = lv::TryParseInt32(text.substr(colon + 1));
  if (!hours || !minutes || *hours < 0 || *hours > 23 || *minutes < 0 || *minutes > 59) return std::nullopt;
  return std::int64_t{*hours} * 3600 + std::int64_t{*minutes} * 60;
}

// The world's clock moved on from the system's to the next moment that reads `secondOfDay` in the
// world's calendar zone, on the day of the week `weekday` (0 Sunday to 6 Saturday) when given; the
// line that says so.
inline std::string SetWorldClockAt(LocalWorld& world, std::int64_t secondOfDay, std::optional<int> weekday) {
  using Server::kDaySeconds;
  const auto systemSeconds = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const std::int64_t local = Server::CalendarSecondOfDay(systemSeconds());
  std::int64_t ahead = ((secondOfDay - local) % kDaySeconds + kDaySeconds) % kDaySeconds;
  if (weekday) {
    const int today = Server::CalendarWeekday(systemSeconds() + ahead);
    ahead += ((*weekday - today) % 7 + 7) % 7 * kDaySeconds;
  }
  world.Server().SetClock([systemSeconds, ahead] { return systemSeconds() + ahead; });
  char line[96];
  std::snprintf(line, sizeof line, "World clock at %02lld:%02lld (UTC+7), %lld s ahead of the system's",
                static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay % 3600 / 60),
                static_cast<long long>(ahead));
  return line;
}

}  // namespace Lumaville
