#pragma once
// The gathering minigames' round as the client writes it and the world reads it (JSON keys: the
// member names).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "do_minigame" and "event_songkran": the caller's club ("" for none), the spot, the equipment and
// bait the round used ("" for none) and the round's fever verdict.
struct MinigameRequest {
  std::string groupId;
  std::string spotId;
  std::string equipmentId;
  bool isFever = false;
  std::string baitId;
};
LV_JSON_STRUCT(MinigameRequest, (), (groupId, spotId, equipmentId, isFever, baitId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::MinigameRequest)
