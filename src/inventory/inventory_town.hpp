#pragma once
// InventoryTown: the town the inventory and crafting stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct InventoryTown : TownHold<InventoryTown> {};

}  // namespace Lumaville
