#pragma once
// ShopDataContainer: the master data of the shops and auctions; it asks for "Static"/"Shops",
// "Static"/"AuctionPrototypes" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class ShopDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  ShopDataContainer() : RawStorageDataContainer({"Shops", "AuctionPrototypes"}) {}
};

}  // namespace Lumaville
