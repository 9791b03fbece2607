#pragma once
// RoomTown: the town the rooms, their furniture and areas stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct RoomTown : TownHold<RoomTown> {};

}  // namespace Lumaville
