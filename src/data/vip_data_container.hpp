#pragma once
// VipDataContainer: the master data of the VIP tiers; it asks for "Static"/"VIPs" and keeps each
// value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class VipDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  VipDataContainer() : RawStorageDataContainer({"VIPs"}) {}
};

}  // namespace Lumaville
