#pragma once
// BoardGameTown: the town the board games stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct BoardGameTown : TownHold<BoardGameTown> {};

}  // namespace Lumaville
