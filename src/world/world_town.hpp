#pragma once
// WorldTown: the town the world's characters, input, areas and photo mode stand on, handed by the
// composition root when it registers the feature; the world's doors into the client above it
// (town/world_doors.hpp) are the town's, `WorldTown::Door<WorldDoors>()`.
#include "town/town.hpp"

namespace Lumaville {

struct WorldTown : TownHold<WorldTown> {};

}  // namespace Lumaville
