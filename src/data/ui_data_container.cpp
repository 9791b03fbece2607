/*
 * Reads the character creation entries from a local file and returns just their item ids, keeping
 * no state between calls.
 */
#include "data/ui_data_container.hpp"

#include <optional>

#include "data/data_resource.hpp"
#include "data/master_data_error.hpp"
#include "data/records/community_records.hpp"

namespace Lumaville {

std::vector<std::string> UiDataContainer::GetCreateCharacterStartPartItems() const {
  const std::optional<std::vector<std::optional<CreateCharacterData>>> entries =
      DataResource::GetData<std::vector<std::optional<CreateCharacterData>>>(CreateCharacterStartPartItemDataPath);
  // Only a failed read ends here: a readable file with an empty array passes and gives an empty
  // result.
  if (!entries) {
    throw MasterDataError("UiDataContainer: the local file " + std::string(CreateCharacterStartPartItemDataPath) +
                          " is missing or unreadable");
  }
  std::vector<std::string> items;
  items.reserve(entries->size());
  for (std::size_t i = 0; i < entries->size(); ++i) {
    // The elements are optional so that a null reaches this check with its index; a single one
    // rejects the whole list.
    if (!(*entries)[i]) {
      throw MasterDataError("UiDataContainer: character creation entry " + std::to_string(i) + " is null");
    }
    items.push_back((*entries)[i]->itemId);
  }
  return items;
}

}  // namespace Lumaville
