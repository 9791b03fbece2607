#pragma once
// The pirate fight's schedule: Monday, Wednesday and Friday from 18:00 to 22:00 Thai time (+07:00),
// both ends included; PirateShip, the event object that is shown only inside it.
#include "base/date_time.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class FightPirateEvent {
 public:
  static constexpr int StartHour = 18;
  static constexpr int EndHour = 22;

  // Whether `now` (any offset) lies inside the schedule.
  static bool IsInSchedule(const lv::DateTimeOffset& now);
};

class PirateShip {
 public:
  // Shows the object only while now (the server's clock) lies inside the schedule.
  static void Initialize(lv::engine::GameObject& ship);
  static void Initialize(lv::engine::GameObject& ship, const lv::DateTimeOffset& now);
};

}  // namespace Lumaville
