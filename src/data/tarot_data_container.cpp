/*
 * Loads the tarot cards from a local JSON table and finds them by id. InitAsync checks the table's
 * shape, converts the cards and fills a separate map, which becomes TarotDictById only once it is
 * complete. Until then a lookup answers null or uses the cards loaded earlier.
 */
#include "data/tarot_data_container.hpp"

#include <utility>
#include <vector>

#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/master_data_error.hpp"

namespace Lumaville {

void TarotDataContainer::AddStaticStorageObjects(StorageRequestList& /*storageInitializeObjects*/) {}

// Names the same path and value type as the load in InitAsync; change the two together.
void ReadLocalDataAhead(const TarotDataContainer&) {
  DataResource::ReadAhead<boost::json::value>(TarotDataContainer::TarotDataPath);
}

lv::engine::Task<bool> TarotDataContainer::InitAsync() {
  std::optional<boost::json::value> table =
      co_await DataResource::GetDataAsync<boost::json::value>(std::string(TarotDataPath));
  if (!table || !table->is_object()) {
    throw MasterDataError("TarotDataContainer: the tarot table " + std::string(TarotDataPath) +
                          " is missing or is not a JSON object");
  }
  const boost::json::value* prototypes = table->as_object().if_contains("prototypes");
  if (prototypes == nullptr) {
    throw MasterDataError("TarotDataContainer: the tarot table has no \"prototypes\" member");
  }
  if (prototypes->is_null()) co_return false;

  std::vector<TarotMasterData> cards;
  try {
    cards = lv::json::Read<std::vector<TarotMasterData>>(*prototypes);
  } catch (const lv::json::JsonError& error) {
    throw MasterDataError(std::string("TarotDataContainer: the tarot cards cannot be read: ") + error.what());
  }
  lv::OrderedMap<std::string, TarotMasterData> byId;
  for (auto& card : cards) {
    // Copied first because the card is moved in the call below, while the key and the error text
    // still need its id.
    std::string id = card.id;
    if (!byId.TryAdd(id, std::move(card))) {
      throw MasterDataError("TarotDataContainer: the tarot id \"" + id + "\" is given twice");
    }
  }
  // Pointers that GetTarotDataByTarotId gave out before this assignment must not be used after it.
  TarotDictById = std::move(byId);
  co_return true;
}

const TarotMasterData* TarotDataContainer::GetTarotDataByTarotId(std::string_view id) const {
  if (!TarotDictById) return nullptr;
  return TarotDictById->Find(std::string(id));
}

}  // namespace Lumaville
