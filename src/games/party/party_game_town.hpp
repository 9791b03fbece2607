#pragma once
// PartyGameTown: the town the party games stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct PartyGameTown : TownHold<PartyGameTown> {};

}  // namespace Lumaville
