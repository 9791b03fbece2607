#pragma once
// AreaBgm: the music of a freshly loaded area (one per level controller). Two overrides: a one-shot
// BGM name for the end of the next load (seasonal furniture) and a flag that silences the area
// while a video board plays. The level clears both at the start of every segment load.
#include <string>

namespace Lumaville {

class AreaBgm {
 public:
  // Played once at the end of the next load instead of the area's music; emptied when used.
  std::string OverrideBgmOnLoadFinish;
  // While set the area has no music at all.
  bool IsOverrideBgm = false;

  void SetOverrideBgmOnLoadFinish(std::string bgmName) { OverrideBgmOnLoadFinish = std::move(bgmName); }

  // In order: silenced: stop the music; a one-shot override that plays: done (one that has no
  // clip is dropped); the pub map: stop the music and start the room radio of this map channel;
  // otherwise the clip named after the zone, else the one named after the map. Nothing without a
  // sound manager.
  void PlayBgmSound();
};

}  // namespace Lumaville
