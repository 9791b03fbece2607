#pragma once
// WorldTown: the town the world's characters, input, areas and photo mode stand on,
// handed by the composition root when it registers the feature, with the world's doors into the
// client above it (town/world_doors.hpp).
#include "town/town.hpp"

namespace Lumaville {

class WorldDoors;

struct WorldTown : TownHold<WorldTown> {
  static void HandDoors(WorldDoors* doors) { doors_ = doors; }
  // The world's doors, null before the feature is registered (nothing is done through them).
  static WorldDoors* Doors() { return doors_; }

 private:
  static inline WorldDoors* doors_ = nullptr;
};

}  // namespace Lumaville
