#pragma once
// WorkMasterDataContainer: the master data of the work boards; it asks for "Static"/"WorkBoards"
// and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class WorkMasterDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  WorkMasterDataContainer() : RawStorageDataContainer({"WorkBoards"}) {}
};

}  // namespace Lumaville
