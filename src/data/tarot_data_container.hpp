#pragma once
// TarotDataContainer: the master data of the tarot cards (local data files); it asks for no storage
// key.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class TarotDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  TarotDataContainer() : RawStorageDataContainer({}) {}
};

}  // namespace Lumaville
