#pragma once
// UnlockableManager: the avatar frames the local player may use, from the unlocked items of the
// activity record and from the careers whose skill records grant frame items.
#include <string>
#include <string_view>
#include <vector>

namespace Lumaville {

class UnlockableManager {
 public:
  static constexpr std::string_view FramePrefix = "frame_";

  // The unlocked frames in order (duplicates kept), then the frames of the active career and of
  // each fully levelled career not listed yet. No unlocked items: no frames at all.
  std::vector<std::string> GetFrames() const;
  static bool IsFrameItem(std::string_view itemId) { return itemId.starts_with(FramePrefix); }
};

}  // namespace Lumaville
