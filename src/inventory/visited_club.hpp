#pragma once
// The club whose house the player stands in, as the club machines' requests name it: the town's
// houses' answer, "" before the inventory is registered. Main thread.
#include <string>

#include "inventory/inventory_town.hpp"
#include "town/house_doors.hpp"

namespace Lumaville {

inline std::string VisitedClubId() {
  const HouseDoors* houses = InventoryTown::Door<HouseDoors>();
  return houses != nullptr ? houses->VisitingClubId() : std::string();
}

}  // namespace Lumaville
