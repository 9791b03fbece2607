#pragma once
// VuduvAdidoDataContainer: the master data of the VuduvAdido party game; it asks for
// "Static"/"MinigameVuduvAdido" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class VuduvAdidoDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  VuduvAdidoDataContainer() : RawStorageDataContainer({"MinigameVuduvAdido"}) {}
};

}  // namespace Lumaville
