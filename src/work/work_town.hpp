#pragma once
// WorkTown: the town the work board, the careers and the skills stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct WorkTown : TownHold<WorkTown> {};

}  // namespace Lumaville
