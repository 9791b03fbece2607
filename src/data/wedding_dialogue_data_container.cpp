/*
 * Loads the wedding lines from a local file into a list that is replaced as a whole. Rows are read
 * as optionals, checked for null and moved into a local vector, which becomes the member only once
 * all have passed.
 */
#include "data/wedding_dialogue_data_container.hpp"

#include <optional>
#include <string>
#include <utility>

#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/master_data_error.hpp"

namespace Lumaville {

void WeddingDialogueDataContainer::AddStaticStorageObjects(StorageRequestList& /*storageInitializeObjects*/) {}

void ReadLocalDataAhead(const WeddingDialogueDataContainer&) {
  DataResource::ReadAhead<std::vector<std::optional<DialogueWeddingData>>>(WeddingDialogueDataContainer::DialogueWeddingDataPath);
}

lv::engine::Task<bool> WeddingDialogueDataContainer::InitAsync() {
  // Nothing is awaited in this coroutine, so the thread running it is held until the read is done.
  std::optional<std::vector<std::optional<DialogueWeddingData>>> rows =
      DataResource::GetData<std::vector<std::optional<DialogueWeddingData>>>(DialogueWeddingDataPath);
  // A readable file with an empty array is no failure: it goes on, clears the list and yields
  // true.
  if (!rows) co_return false;
  std::vector<DialogueWeddingData> lines;
  lines.reserve(rows->size());
  for (std::size_t i = 0; i < rows->size(); ++i) {
    if (!(*rows)[i]) {
      throw MasterDataError("WeddingDialogueDataContainer: wedding line " + std::to_string(i) + " is null");
    }
    lines.push_back(std::move(*(*rows)[i]));
  }
  dialogueList_ = std::move(lines);
  co_return true;
}

}  // namespace Lumaville
