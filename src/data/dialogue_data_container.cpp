/*
 * Turns the rows of the dialogue file into numbered lines and swaps the finished list in only at
 * the end. The read-ahead function uses the same path and record type as InitAsync, as the kept
 * result is matched by both.
 */
#include "data/dialogue_data_container.hpp"

#include <string>
#include <utility>

#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/master_data_error.hpp"

namespace Lumaville {

void DialogueDataContainer::AddStaticStorageObjects(StorageRequestList& /*storageInitializeObjects*/) {}

void ReadLocalDataAhead(const DialogueDataContainer&) {
  DataResource::ReadAhead<std::vector<std::optional<RawDialogData>>>(DialogueDataContainer::DialogueDataPath);
}

lv::engine::Task<bool> DialogueDataContainer::InitAsync() {
  std::optional<std::vector<std::optional<RawDialogData>>> rows =
      co_await DataResource::GetDataAsync<std::vector<std::optional<RawDialogData>>>(std::string(DialogueDataPath));
  if (!rows) co_return false;

  std::vector<std::shared_ptr<DialogueMasterData>> lines;
  lines.reserve(rows->size());
  std::int32_t index = 0;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const std::optional<RawDialogData>& row = (*rows)[i];
    if (!row) throw MasterDataError("DialogueDataContainer: dialogue row " + std::to_string(i) + " is null");
    // The previous row is known not to be null, since a null row throws. Only neighbours are
    // compared: quests a, a, b, a number 0, 1, 0, 0.
    if (i > 0 && row->questId != (*rows)[i - 1]->questId) index = 0;
    lines.push_back(DialogueMasterData::Convert(&*row, index));
    ++index;
  }
  dialogueList_ = std::move(lines);
  co_return true;
}

}  // namespace Lumaville
