#pragma once
// GachaDataContainer: the master data of the gachas; it asks for "Static"/"Gachas" and keeps each
// value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class GachaDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  GachaDataContainer() : RawStorageDataContainer({"Gachas"}) {}
};

}  // namespace Lumaville
