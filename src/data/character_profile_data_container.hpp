#pragma once
// CharacterProfileDataContainer: the master data of the character profiles (local data files); it
// asks for no storage key.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class CharacterProfileDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  CharacterProfileDataContainer() : RawStorageDataContainer({}) {}
};

}  // namespace Lumaville
