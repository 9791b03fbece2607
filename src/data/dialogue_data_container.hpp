#pragma once
// DialogueDataContainer: the quest and NPC dialogue lines of the local file
// "Data/DialogueLoadedData", each numbered within its quest; the dialog manager looks a quest's
// lines up by that number.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "data/base_data_container.hpp"
#include "data/dialogue_master_data.hpp"

namespace Lumaville {

class DialogueDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view DialogueDataPath = "Data/DialogueLoadedData";

  // Asks for no storage object.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Reads the rows and numbers them: a row whose questId differs from the row before it starts
  // again at 0. A missing or unreadable file yields false; a null row throws MasterDataError.
  // Both keep the previous list. Main thread.
  lv::engine::Task<bool> InitAsync() override;

  // The lines of the last load, in file order; empty before.
  const std::vector<std::shared_ptr<DialogueMasterData>>& DialogueList() const { return dialogueList_; }

 private:
  std::vector<std::shared_ptr<DialogueMasterData>> dialogueList_;
};

}  // namespace Lumaville
