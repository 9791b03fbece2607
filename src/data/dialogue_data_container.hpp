#pragma once
// DialogueDataContainer: the master data of the dialogues (local data files); it asks for no
// storage key.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class DialogueDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  DialogueDataContainer() : RawStorageDataContainer({}) {}
};

}  // namespace Lumaville
