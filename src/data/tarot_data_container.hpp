#pragma once
// TarotDataContainer: the tarot cards of the daily tarot, read from the local table
// "Data/TarotLoadedData", so that a drawn card id leads to its item and skill.
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"

namespace Lumaville {

// One tarot card: the item it stands for and its skill.
struct TarotMasterData {
  std::string id;
  std::string itemId;
  std::string skillId;
};
LV_JSON_STRUCT(TarotMasterData, (), (id, itemId, skillId))

class TarotDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view TarotDataPath = "Data/TarotLoadedData";

  // Asks for no storage object.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Reads the table (a JSON object whose member "prototypes" is the array of cards) and indexes the
  // cards by id. A null "prototypes" yields false; a table that is missing or unreadable, has no
  // "prototypes" member, holds a card that is not a card record or repeats an id throws
  // MasterDataError. Every failure keeps the previous cards. Main thread.
  lv::engine::Task<bool> InitAsync() override;

  // The card stored under id, or null.
  const TarotMasterData* GetTarotDataByTarotId(std::string_view id) const;

  // Card id -> card, in table order; none until initialised.
  std::optional<lv::OrderedMap<std::string, TarotMasterData>> TarotDictById;
};

}  // namespace Lumaville
