#pragma once
// InteractableObjectDataContainer: the master data of the plants, advanced crafting stations and
// mini-game objects; it asks for "Static"/"Plants", "Static"/"CraftAdvancedPrototypes",
// "Static"/"Minigames" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class InteractableObjectDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  InteractableObjectDataContainer() : RawStorageDataContainer({"Plants", "CraftAdvancedPrototypes", "Minigames"}) {}
};

}  // namespace Lumaville
