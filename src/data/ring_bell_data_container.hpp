#pragma once
// RingBellDataContainer: the master data of the ring-a-bell rewards; it asks for
// "Static"/"RingABells" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class RingBellDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  RingBellDataContainer() : RawStorageDataContainer({"RingABells"}) {}
};

}  // namespace Lumaville
