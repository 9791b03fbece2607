/*
 * Filters by zone before handing over to the guide code: one check takes the zone id passed in,
 * the other the shared onsen flag, which must already be set for the new zone.
 */
#include "world/areas/area_tutorial.hpp"

#include "town/beginner_guide_events.hpp"
#include "town/tutorial_keys.hpp"
#include "town/world_doors.hpp"
#include "world/areas/area_data.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

void AreaTutorial::CheckTutorial(const std::string& zoneId) {
  if (zoneId != Park01ZoneId && zoneId != Park02ZoneId && zoneId != Mall01ZoneId) return;
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->CheckZoneGuide(zoneId);
}

void AreaTutorial::TryShowTutorial() {
  if (!AreaConfig::IsOnsenMode) return;
  BeginnerGuideEvents::ShowTutorial(TutorialKey::Onsen_System);
}

}  // namespace Lumaville
