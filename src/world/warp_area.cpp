/*
 * Turns the player's step into a warp trigger into a travel to the stored zone and spawn point.
 * Initialize stores both and may switch the warp off from the travel data; OnTriggerEnter then
 * either starts the warp or, in guide mode, reports the zone to the world's doors.
 */
#include "world/warp_area.hpp"

#include "data/game_database.hpp"
#include "data/travel_data_container.hpp"
#include "town/beginner_guide_events.hpp"
#include "town/world_doors.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tags.hpp"
#include "world/travel_controller.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

void WarpArea::Initialize(std::int32_t pointId, std::string zoneId, const std::vector<lv::engine::GameObject*>& vfxObjects,
                          bool isCheckEnable) {
  ZoneId = std::move(zoneId);
  spawnPointId = pointId;
  // The zoneId parameter was moved from above, so the check must read the member.
  if (isCheckEnable) SetWarpEnable(ZoneId, vfxObjects);
}

void WarpArea::SetWarpEnable(const std::string& zoneId, const std::vector<lv::engine::GameObject*>& vfxObjects) {
  const TravelDataContainer& travel = WorldTown::Database().TravelDataContainer();
  // Both conditions must hold; an enabled zone that is not open still switches the warp off.
  if (travel.IsZoneEnable(zoneId) && travel.IsZoneOpen(zoneId)) return;
  for (lv::engine::GameObject* vfx : vfxObjects) {
    if (vfx != nullptr) vfx->SetActive(false);
  }
  isEnable = false;
}

void WarpArea::GoToSegmentAsync() {
  if (ZoneId.empty()) return;
  TravelController::WarpToSegment(ZoneId, spawnPointId, nullptr);
}

void WarpArea::OnTriggerEnter(lv::engine::Collider& other) {
  if (!isEnable || other.gameObject() == nullptr || !other.gameObject()->CompareTag(lv::engine::Tags::Player)) return;
  if (!BeginnerGuideEvents::LocationGuideMode()) {
    GoToSegmentAsync();
    return;
  }
  // With no doors handed over, a guide step does nothing; it never falls back to warping.
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->ReachWarpPointInGuide(ZoneId);
}

}  // namespace Lumaville
