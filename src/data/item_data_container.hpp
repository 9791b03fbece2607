#pragma once
// ItemDataContainer: the master data of the item prototypes, categories, 3D assets and item sets;
// it asks for "Static"/"ItemPrototypes", "Static"/"Categories", "Static"/"Asset3Ds",
// "Static"/"ItemSets" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class ItemDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  ItemDataContainer() : RawStorageDataContainer({"ItemPrototypes", "Categories", "Asset3Ds", "ItemSets"}) {}
};

}  // namespace Lumaville
