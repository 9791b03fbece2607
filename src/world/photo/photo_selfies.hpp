#pragma once
// PhotoSelfies: the selfie spots of the photo mode: its points read as it opens, and after a photo
// the active, unclaimed spots in view claimed. The minigame makes them (the maker of
// world/world_kinds.hpp, which the composition root hands the world at registration); a photo mode
// made without them claims nothing. Main thread.
#include "engine/tasks.hpp"

namespace Lumaville {

class PhotoSelfies {
 public:
  virtual ~PhotoSelfies() = default;

  // The selfie points of the photo mode that opens.
  virtual void Setup() = 0;
  // After a photo: the spots in view claimed while a point is left.
  virtual lv::engine::Task<void> CheckAndClaimSelfieRewardAsync() = 0;
};

}  // namespace Lumaville
