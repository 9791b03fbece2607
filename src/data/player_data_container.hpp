#pragma once
// PlayerDataContainer: the master data of the player's local data files; it asks for no storage
// key.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class PlayerDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  PlayerDataContainer() : RawStorageDataContainer({}) {}
};

}  // namespace Lumaville
