#pragma once
// NpcDataContainer: the master data of the NPCs; it asks for "Static"/"Npcs" and keeps each value
// as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class NpcDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  NpcDataContainer() : RawStorageDataContainer({"Npcs"}) {}
};

}  // namespace Lumaville
