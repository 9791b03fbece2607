#pragma once
// WeddingDialogueDataContainer: the master data of the wedding dialogues (local data files); it
// asks for no storage key.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class WeddingDialogueDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  WeddingDialogueDataContainer() : RawStorageDataContainer({}) {}
};

}  // namespace Lumaville
