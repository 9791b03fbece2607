#pragma once
// WeddingDialogueDataContainer: the lines spoken during a wedding ceremony, from the local file
// "Data/DialogueWeddingData".
#include <string_view>
#include <vector>

#include "data/base_data_container.hpp"
#include "data/records/work_records.hpp"

namespace Lumaville {

class WeddingDialogueDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view DialogueWeddingDataPath = "Data/DialogueWeddingData";

  // Asks for no storage object.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Reads the lines with the blocking read: a missing or unreadable file yields false, a null line
  // throws MasterDataError; both keep the previous list. Main thread.
  lv::engine::Task<bool> InitAsync() override;

  // The lines of the last load, in file order; empty before.
  const std::vector<DialogueWeddingData>& DialogueList() const { return dialogueList_; }

 private:
  std::vector<DialogueWeddingData> dialogueList_;
};

}  // namespace Lumaville
