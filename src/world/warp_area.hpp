#pragma once
// WarpArea: the trigger of a warp furniture. The local player's character (its collider tagged
// "Player") walking into it warps the player to the warp's zone of the current map at its spawn
// point; while the location guide runs, the zone is only recorded for the guide. A warp whose zone
// is disabled or closed in the travel data hides its effects and stays inert.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/physics/physics.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class WarpArea : public lv::engine::Behaviour, public lv::engine::ITriggerHandler {
 public:
  std::int32_t spawnPointId = 1;
  bool isEnable = true;
  std::string ZoneId;

  // The warp furniture's zone and spawn point; with isCheckEnable, SetWarpEnable.
  void Initialize(std::int32_t pointId, std::string zoneId, const std::vector<lv::engine::GameObject*>& vfxObjects,
                  bool isCheckEnable);
  // Nothing while the zone is enabled and open now; otherwise the effects are hidden and the warp
  // is inert for the life of the object.
  void SetWarpEnable(const std::string& zoneId, const std::vector<lv::engine::GameObject*>& vfxObjects);
  // The warp to ZoneId at spawnPointId, not awaited; nothing without a zone.
  void GoToSegmentAsync();

  void OnTriggerEnter(lv::engine::Collider& other) override;
  void OnTriggerExit(lv::engine::Collider& other) override { static_cast<void>(other); }
};

}  // namespace Lumaville
