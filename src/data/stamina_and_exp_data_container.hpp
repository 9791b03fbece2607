#pragma once
// StaminaAndExpDataContainer: the master data of the player and club levels; it asks for
// "Static"/"Levels", "Static"/"ClubLevels" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class StaminaAndExpDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  StaminaAndExpDataContainer() : RawStorageDataContainer({"Levels", "ClubLevels"}) {}
};

}  // namespace Lumaville
