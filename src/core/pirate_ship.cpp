/*
 * Turns a schedule check into the active state of the component's own object, with the current
 * time supplied when the caller gives none.
 */
#include "core/pirate_ship.hpp"

#include "core/fight_pirate_schedule.hpp"
#include "core/time_utils.hpp"
#include "engine/game_object.hpp"

namespace Lumaville {

void PirateShip::Initialize() { Initialize(TimeUtils::ClientNowOrOverride()); }

void PirateShip::Initialize(const lv::DateTimeOffset& now) { SetActive(FightPirateSchedule::IsInSchedule(now)); }

void PirateShip::SetActive(bool isActive) {
  lv::engine::GameObject* ship = gameObject();
  // Compares the object's own flag, so an inactive parent is no difference.
  if (ship != nullptr && ship->activeSelf() != isActive) ship->SetActive(isActive);
}

}  // namespace Lumaville
