#pragma once
// WorldTown: the town the world's characters, input, areas and photo mode stand on, handed by the
// composition root when it registers the feature; the world's doors into the client above it
// (town/world_doors.hpp) are the town's, `WorldTown::Door<WorldDoors>()`, and the makers of what
// the features above it give the world's objects (an NPC's conversation) are its own,
// `WorldTown::Own()`.
#include "town/town.hpp"
#include "world/world_kinds.hpp"

namespace Lumaville {

struct WorldTown : TownHold<WorldTown, WorldKinds> {};

}  // namespace Lumaville
