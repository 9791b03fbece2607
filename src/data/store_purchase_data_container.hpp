#pragma once
// StorePurchaseDataContainer: the master data of the store purchase offers of the in-app shops; it
// asks for "Static"/"IapShops" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class StorePurchaseDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  StorePurchaseDataContainer() : RawStorageDataContainer({"IapShops"}) {}
};

}  // namespace Lumaville
