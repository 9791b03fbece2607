#pragma once
// MinigameTown: the town the gathering and farming minigames stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct MinigameTown : TownHold<MinigameTown> {};

}  // namespace Lumaville
