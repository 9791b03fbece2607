#pragma once
// Where the boards are drawn: the placement records of the content asset "GraphicBoardTransform"
// (its "GraphicBoardDatas" array), the loader GraphicBoardConst::Initialize awaits in the client.
#include <optional>
#include <vector>

#include "data/interaction_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class GraphicBoardPlacements {
 public:
  GraphicBoardPlacements() = delete;

  // The records; nothing when the asset does not load. Without a running content system no board
  // is placed (a warning) and the records are empty. A record that does not read fails the task.
  static lv::engine::Task<std::optional<std::vector<GraphicBoardTransformData>>> LoadFromContent();
};

}  // namespace Lumaville
