#pragma once
// EventTown: the town the events and their pages stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct EventTown : TownHold<EventTown> {};

}  // namespace Lumaville
