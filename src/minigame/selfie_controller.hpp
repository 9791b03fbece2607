#pragma once
// SelfieController: the photo mode's selfie section. The selfie points are the spots a player may
// still claim (the server configuration's limit less the spots claimed since the daily reset, as
// the player's reward counters list them); after each photo the points are read again and the
// active spots asked for when none are known. Claiming a spot needs the selfie furniture of the
// rooms on screen; until a room shows one, a photo claims nothing. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace lv::engine::ui {
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

namespace Minigame {

// The selfie points: the capacity and the points left, shown as "{left}/{capacity}".
class SelfiePoints {
 public:
  lv::engine::Ref<lv::engine::ui::Text> selfiePointText;
  std::int32_t maxSelfiePointCap = 0;
  std::vector<std::string> claimedSelfieFurnitureIds;

  // Points left: the capacity less the claimed spots (negative when the capacity fell).
  std::int32_t CurrentSelfiePoint() const {
    return maxSelfiePointCap - static_cast<std::int32_t>(claimedSelfieFurnitureIds.size());
  }
  // When the photo mode opens: the capacity, then the text.
  void SetupSelfiePoint();
  // The capacity from the server configuration's selfie limit.
  void SetSelfiePointCapacity();
  // The claimed spots from the player's reward counters, and the text.
  void RefreshAndShowSelfiePointText();
  // A point is left: none when the capacity fell below the spots already claimed.
  bool IsSelfiePointAvailable() const { return CurrentSelfiePoint() > 0; }
  bool IsPointClaimed(std::string_view furnitureId) const;
};

}  // namespace Minigame

class SelfieController {
 public:
  static constexpr std::string_view DefaultSpotId = "selfie_01";

  Minigame::SelfiePoints selfiePoints;

  // The selfie points of the photo mode that opens.
  void Setup();
  // After a photo: the points read again; with a point left, the active spots (asked for when
  // none are known). True when a claim could go on: a point left and an active spot.
  lv::engine::Task<bool> CheckAndClaimSelfieRewardAsync();
};

}  // namespace Lumaville
