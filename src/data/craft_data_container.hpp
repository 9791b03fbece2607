#pragma once
// CraftDataContainer: the master data of the crafting recipes; it asks for "Static"/"Crafts" and
// keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class CraftDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  CraftDataContainer() : RawStorageDataContainer({"Crafts"}) {}
};

}  // namespace Lumaville
