/*
 * Picks the music for a freshly loaded area by walking a priority list in which the first match
 * returns, reading map, zone and channel from AreaData.
 */
#include "world/areas/area_bgm.hpp"

#include <utility>

#include "town/world_doors.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/areas/area_data.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

void AreaBgm::PlayBgmSound() {
  SoundManager* sound = SoundManager::GetExitInstance();
  if (sound == nullptr) return;
  if (IsOverrideBgm) {
    sound->StopBGM();
    return;
  }
  if (!OverrideBgmOnLoadFinish.empty()) {
    // The name is emptied before the attempt, so one that fails to play is not tried again after
    // the next load.
    std::string once = std::exchange(OverrideBgmOnLoadFinish, std::string());
    if (sound->TryPlayBGM(std::move(once))) return;
  }
  if (AreaData::CurrentMapId == AreaConfig::PoseidonpubMapId) {
    sound->StopBGM();
    if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->PlayRoomRadio(AreaData::GetRadioKey());
    return;
  }
  if (!sound->TryPlayBGM(AreaData::CurrentZoneId)) sound->PlayBGM(AreaData::CurrentMapId);
}

}  // namespace Lumaville
