#pragma once
// TravelDataContainer: the master data of the travels; it asks for "Static"/"Travels" and keeps
// each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class TravelDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  TravelDataContainer() : RawStorageDataContainer({"Travels"}) {}
};

}  // namespace Lumaville
