#pragma once
// CareerMasterDataContainer: the master data of the careers; it asks for
// "Static"/"CareerPrototypes" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class CareerMasterDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  CareerMasterDataContainer() : RawStorageDataContainer({"CareerPrototypes"}) {}
};

}  // namespace Lumaville
