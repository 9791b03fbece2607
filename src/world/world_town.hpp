#pragma once
// WorldTown: the town the world's characters, input, areas and photo mode stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct WorldTown : TownHold<WorldTown> {};

}  // namespace Lumaville
