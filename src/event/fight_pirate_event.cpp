#include "event/fight_pirate_event.hpp"

#include "core/time_utils.hpp"
#include "engine/game_object.hpp"

namespace Lumaville {

bool FightPirateEvent::IsInSchedule(const lv::DateTimeOffset& now) {
  const lv::DateTimeOffset thai = now.ToOffset(lv::TimeSpan::FromHours(7));
  const lv::DayOfWeek day = thai.DayOfWeek();
  if (day != lv::DayOfWeek::Monday && day != lv::DayOfWeek::Wednesday && day != lv::DayOfWeek::Friday) return false;
  const int secondOfDay = thai.Hour() * 3600 + thai.Minute() * 60 + thai.Second();
  return secondOfDay >= StartHour * 3600 && secondOfDay <= EndHour * 3600;
}

void PirateShip::Initialize(lv::engine::GameObject& ship) { Initialize(ship, TimeUtils::Now()); }

void PirateShip::Initialize(lv::engine::GameObject& ship, const lv::DateTimeOffset& now) {
  ship.SetActive(FightPirateEvent::IsInSchedule(now));
}

}  // namespace Lumaville
