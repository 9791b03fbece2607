#pragma once
// SelfieArea: the selfie spots of the world. The furniture ids of the spots active now come from
// the server; a non-empty answer replaces the active ones.
#include <string>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

class SelfieArea {
 public:
  SelfieArea() = delete;

  // Asks "get_latest_selfie_point" (an empty payload); a non-empty list of furniture ids becomes
  // the active spots. No answer, or an empty one, changes nothing.
  static lv::engine::Task<void> RefreshSelfieArea();
  // The content of the notification of new spots, {"furnituresUid": [...]}: when it reads, its ids
  // (also none) become the active spots; an empty or unreadable text changes nothing.
  static void UpdateActivePointsFromNotification(const std::string& notificationValueJson);
  // The furniture ids of the active selfie spots.
  static const std::vector<std::string>& ActiveSelfieFurnitureIds();

  static void ResetForTests();
};

}  // namespace Lumaville
