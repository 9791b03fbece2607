#pragma once
// FusionDataContainer: the master data of the item fusion; it asks for "Static"/"FusionPrototypes"
// and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class FusionDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  FusionDataContainer() : RawStorageDataContainer({"FusionPrototypes"}) {}
};

}  // namespace Lumaville
