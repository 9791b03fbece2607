#pragma once
// LocationGuide: the beginner guide that leads the player to a place. While it runs, a warp the
// player walks into records its zone here instead of travelling; the guide decides when to warp.
#include <string>

namespace Lumaville {

class LocationGuide {
 public:
  LocationGuide() = delete;

  static inline bool IsLocationGuideMode = false;
  // The zone of the warp walked into while the guide runs (empty when none).
  static inline std::string warpZoneId;

  static void ResetForTests() {
    IsLocationGuideMode = false;
    warpZoneId.clear();
  }
};

}  // namespace Lumaville
