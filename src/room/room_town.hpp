#pragma once
// RoomTown: the town the rooms, their furniture and areas stand on, handed by the composition root
// when it registers the feature; what the features above it carry out for its pieces (the pirate
// fight's schedule, the arcade's games) is its own, `RoomTown::Own()`.
#include "room/room_kinds.hpp"
#include "town/town.hpp"

namespace Lumaville {

struct RoomTown : TownHold<RoomTown, RoomKinds> {};

}  // namespace Lumaville
