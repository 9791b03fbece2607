#pragma once
// TutorialDataContainer: the master data of the tutorials (local data files); it asks for no
// storage key.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class TutorialDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  TutorialDataContainer() : RawStorageDataContainer({}) {}
};

}  // namespace Lumaville
