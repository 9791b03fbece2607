#pragma once
// WorkTown: the town the work board, the careers and the skills stand on,
// handed by the composition root when it registers the feature, with who above the work hears a
// career changed (CareerListeners).
#include "town/town.hpp"
#include "work/career_listeners.hpp"

namespace Lumaville {

struct WorkTown : TownHold<WorkTown, CareerListeners> {};

}  // namespace Lumaville
