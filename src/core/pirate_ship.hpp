#pragma once
// PirateShip: the pirate fight's ship's display component, shown only inside the ship's schedule
// (FightPirateSchedule). On the ship furniture's model (or the furniture itself without one), added
// by the room's event furniture. It decides once, when the furniture is set up, whether the ship
// stands; the fight's spot hides it when the pirates flee. Main thread.
#include "base/date_time.hpp"
#include "engine/component.hpp"

namespace Lumaville {

class PirateShip : public lv::engine::Cloneable<PirateShip> {
 public:
  // Shows the ship only while now (the game clock) lies inside the schedule.
  void Initialize();
  void Initialize(const lv::DateTimeOffset& now);
  // Activates or deactivates the ship's object when its state differs.
  void SetActive(bool isActive);
};

}  // namespace Lumaville
