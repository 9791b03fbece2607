#pragma once
// The Christmas tree's reading of the event's progress ("SystemActivities", "EventChismasActivity",
// system-owned, {count}) and the model of its level on the piece. Main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "protocol/storage_documents.hpp"

namespace Lumaville {

class BaseFurnitureObject;

class ChristmasTreeShow {
 public:
  ChristmasTreeShow() = delete;
  static constexpr std::string_view Collection = StorageDocuments::kSystemActivities;
  static constexpr std::string_view Key = "EventChismasActivity";

  // The progress count of the record's text (a missing record counts 0); none for a text that does
  // not read.
  static std::optional<std::int64_t> CountOf(const std::optional<std::string>& text);
  // Reads the progress and shows the level's tree; a failed read, or a piece removed meanwhile,
  // leaves the piece as it was.
  static lv::engine::Task<void> ReadAndShowTree(lv::engine::Ref<BaseFurnitureObject> furniture);
  // The piece's model rebuilt as the level's tree; a model that does not load destroys the piece.
  static bool ShowChristmasTreeByLevel(BaseFurnitureObject& furniture, std::int32_t level);
};

}  // namespace Lumaville
